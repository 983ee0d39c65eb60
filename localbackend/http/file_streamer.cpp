/*
 * Feeds a slice of an open file to a socket without letting much pile up in the socket's buffer.
 * start positions the file and creates the streamer, then pump writes until the buffer is full,
 * the rate is used up or the slice ends. The socket's bytesWritten signal or the wait timer calls
 * pump again. Both pump and the disconnected signal end in finish, which frees the file and
 * schedules deletion.
 */
#include "http/file_streamer.h"

#include "http/answer_turns.h"

namespace localbackend {

namespace {

constexpr qint64 kChunk = 64 * 1024;
constexpr qint64 kHighWater = 256 * 1024;

} // namespace

void FileStreamer::start(QTcpSocket *socket, std::unique_ptr<QFile> file, qint64 offset, qint64 length,
                         Limits limits, bool closeWhenDone)
{
    if (!file->seek(offset)) {
        socket->abort();
        return;
    }
    auto *streamer = new FileStreamer(socket, std::move(file), length, std::move(limits), closeWhenDone);
    streamer->pump();
}

FileStreamer::FileStreamer(QTcpSocket *socket, std::unique_ptr<QFile> file, qint64 length, Limits limits,
                           bool closeWhenDone)
    : QObject(socket), m_socket(socket), m_file(std::move(file)), m_remaining(length),
      m_limits(std::move(limits)), m_closeWhenDone(closeWhenDone)
{
    m_clock.start();
    m_wait.setSingleShot(true);
    connect(&m_wait, &QTimer::timeout, this, &FileStreamer::pump);
    connect(socket, &QTcpSocket::bytesWritten, this, &FileStreamer::pump);
    connect(socket, &QTcpSocket::disconnected, this, [this] { finish(false); });
}

void FileStreamer::pump()
{
    if (!m_socket || !m_file)
        return;
    while (m_remaining > 0 && m_socket->bytesToWrite() < kHighWater) {
        qint64 allowance = qMin(kChunk, m_remaining);
        if (m_limits.dropAfter > 0) {
            allowance = qMin(allowance, m_limits.dropAfter - m_sent);
            if (allowance <= 0) {
                finish(true);
                return;
            }
        }
        const qint64 rate = m_limits.bytesPerSecond ? m_limits.bytesPerSecond() : 0;
        if (rate > 0) {
            // Bytes earned since the start plus a small burst. At a rate of 100000 the burst is
            // 5000, so 5000 bytes may go at 0 ms; the budget is then 0 and the timer waits 1000 *
            // 1024 / 100000 = 10 ms.
            const qint64 earned = rate * m_clock.elapsed() / 1000 + qMax<qint64>(1024, rate / 20);
            const qint64 budget = earned - m_sent;
            if (budget <= 0) {
                m_wait.start(qMax<qint64>(5, 1000 * (-budget + 1024) / rate));
                return;
            }
            allowance = qMin(allowance, budget);
        }
        const QByteArray data = m_file->read(allowance);
        // No data while bytes remain means the file ended early or could not be read; the
        // connection closes, since no other answer can follow a short one.
        if (data.isEmpty()) {
            finish(true);
            return;
        }
        m_socket->write(data);
        m_sent += data.size();
        m_remaining -= data.size();
    }
    if (m_remaining <= 0)
        finish(m_closeWhenDone);
}

void FileStreamer::finish(bool closeConnection)
{
    m_wait.stop();
    m_file.reset();
    if (closeConnection && m_socket)
        m_socket->disconnectFromHost();
    if (m_socket) {
        disconnect(m_socket, nullptr, this, nullptr);
        if (!closeConnection)
            AnswerTurns::release(m_socket);
    }
    deleteLater();
}

} // namespace localbackend
