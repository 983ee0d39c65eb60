#pragma once

#include <QObject>
#include <QPointer>
#include <QFile>
#include <QTcpSocket>

#include <memory>

namespace localbackend {

// Sends part of a file over a connection with the kernel's sendfile: the
// bytes go from the page cache to the socket without passing through this
// process, on a thread of their own so that the event loop stays free.
// Used for unthrottled downloads; FileStreamer covers the test switches.
class ZeroCopySender : public QObject {
    Q_OBJECT
public:
    // Lives as a child of the socket until the range is sent; the socket
    // closes afterwards when `closeWhenDone`.
    static void start(QTcpSocket *socket, std::unique_ptr<QFile> file, qint64 offset, qint64 length,
                      bool closeWhenDone);

private:
    ZeroCopySender(QTcpSocket *socket, std::unique_ptr<QFile> file, qint64 offset, qint64 length,
                   bool closeWhenDone);
    void launchWhenHeadSent();
    void finished(bool ok);

    QPointer<QTcpSocket> m_socket;
    std::unique_ptr<QFile> m_file;
    qint64 m_offset;
    qint64 m_length;
    bool m_closeWhenDone;
    bool m_launched = false;
};

} // namespace localbackend
