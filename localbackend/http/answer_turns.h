#pragma once

#include <QObject>
#include <QQueue>

#include <functional>

class QTcpSocket;

namespace localbackend {

// HTTP/1.1 lets a client send its next requests before the first one is
// answered (Qt Quick's image loader pipelines them). The answers must leave
// in the order of the requests, each whole: a streamed file body and the
// head of the next answer must never mix on the wire. So one request per
// connection is handled at a time; the ones behind it wait for its answer
// to be written out. Used only on the thread that owns the socket.
class AnswerTurns : public QObject {
    Q_OBJECT
public:
    // Runs `handle` now when the connection is idle, else after the answers
    // before it.
    static void take(QTcpSocket *socket, std::function<void()> handle);
    // The answer in turn on this connection has been written out whole.
    static void release(QTcpSocket *socket);

private:
    explicit AnswerTurns(QTcpSocket *socket);
    static AnswerTurns *of(QTcpSocket *socket, bool create);

    bool m_busy = false;
    QQueue<std::function<void()>> m_waiting;
};

} // namespace localbackend
