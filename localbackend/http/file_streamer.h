#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>

namespace localbackend {

// Sends part of a file over a connection in chunks, as fast as the
// connection drains (or slower, when throttled), never holding the file in
// memory. Can cut the connection after a number of bytes, for tests.
class FileStreamer : public QObject {
    Q_OBJECT
public:
    struct Limits {
        std::function<qint64()> bytesPerSecond;  // read on every chunk; 0 = unlimited
        qint64 dropAfter = 0;                    // 0 = never
    };

    // Takes ownership of the open file; lives as a child of the socket.
    static void start(QTcpSocket *socket, std::unique_ptr<QFile> file, qint64 offset, qint64 length,
                      Limits limits, bool closeWhenDone);

private:
    FileStreamer(QTcpSocket *socket, std::unique_ptr<QFile> file, qint64 length, Limits limits,
                 bool closeWhenDone);
    void pump();
    void finish(bool closeConnection);

    QPointer<QTcpSocket> m_socket;
    std::unique_ptr<QFile> m_file;
    qint64 m_remaining;
    qint64 m_sent = 0;
    Limits m_limits;
    bool m_closeWhenDone;
    QElapsedTimer m_clock;
    QTimer m_wait;
};

} // namespace localbackend
