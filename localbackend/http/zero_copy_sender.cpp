#include "http/zero_copy_sender.h"

#include "http/answer_turns.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/sendfile.h>
#include <thread>
#include <unistd.h>

namespace localbackend {

namespace {

constexpr qint64 kChunk = 4 * 1024 * 1024;
constexpr int kStallLimitMs = 60000;   // a peer that takes nothing for this long is given up

// Blocks until the range is sent or the connection fails. Works on
// duplicates of the descriptors, so that the socket closing on the event
// loop's side never lets these bytes reach another connection.
bool sendRange(int socketFd, int fileFd, qint64 offset, qint64 length)
{
    off_t position = offset;
    qint64 remaining = length;
    int stalledMs = 0;
    while (remaining > 0) {
        const ssize_t sent = ::sendfile(socketFd, fileFd, &position, size_t(std::min(remaining, kChunk)));
        if (sent > 0) {
            remaining -= sent;
            stalledMs = 0;
            continue;
        }
        if (sent == 0)
            return false; // the file is shorter than it was
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN)
            return false;
        pollfd writable{socketFd, POLLOUT, 0};
        const int ready = ::poll(&writable, 1, 1000);
        if (ready < 0 && errno != EINTR)
            return false;
        if (ready > 0 && (writable.revents & (POLLERR | POLLHUP | POLLNVAL)))
            return false;
        if (ready == 0 && (stalledMs += 1000) >= kStallLimitMs)
            return false;
    }
    return true;
}

} // namespace

void ZeroCopySender::start(QTcpSocket *socket, std::unique_ptr<QFile> file, qint64 offset, qint64 length,
                           bool closeWhenDone)
{
    if (!socket)
        return;
    auto *sender = new ZeroCopySender(socket, std::move(file), offset, length, closeWhenDone);
    sender->launchWhenHeadSent();
}

ZeroCopySender::ZeroCopySender(QTcpSocket *socket, std::unique_ptr<QFile> file, qint64 offset, qint64 length,
                               bool closeWhenDone)
    : QObject(socket), m_socket(socket), m_file(std::move(file)), m_offset(offset), m_length(length),
      m_closeWhenDone(closeWhenDone)
{
    connect(socket, &QTcpSocket::bytesWritten, this, &ZeroCopySender::launchWhenHeadSent);
    connect(socket, &QTcpSocket::disconnected, this, [this] {
        if (!m_launched)
            deleteLater();
    });
}

void ZeroCopySender::launchWhenHeadSent()
{
    if (m_launched || !m_socket)
        return;
    // The head goes through the socket's own buffer; the body must follow it.
    // Flushing may report bytesWritten at once, which must not launch twice.
    m_launched = true;
    m_socket->flush();
    if (m_socket->bytesToWrite() > 0) {
        m_launched = false;
        return;
    }
    disconnect(m_socket, &QTcpSocket::bytesWritten, this, &ZeroCopySender::launchWhenHeadSent);
    const int socketFd = ::fcntl(int(m_socket->socketDescriptor()), F_DUPFD_CLOEXEC, 0);
    const int fileFd = ::fcntl(m_file->handle(), F_DUPFD_CLOEXEC, 0);
    m_file.reset();
    if (socketFd < 0 || fileFd < 0) {
        if (socketFd >= 0)
            ::close(socketFd);
        if (fileFd >= 0)
            ::close(fileFd);
        finished(false);
        return;
    }
    QPointer<ZeroCopySender> self(this);
    std::thread([self, socketFd, fileFd, offset = m_offset, length = m_length] {
        const bool ok = sendRange(socketFd, fileFd, offset, length);
        ::close(fileFd);
        ::close(socketFd);
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self, ok] {
            if (self)
                self->finished(ok);
        }, Qt::QueuedConnection);
    }).detach();
}

void ZeroCopySender::finished(bool ok)
{
    if (m_socket) {
        if (!ok)
            m_socket->abort();
        else if (m_closeWhenDone)
            m_socket->disconnectFromHost();
        else
            AnswerTurns::release(m_socket);
    }
    deleteLater();
}

} // namespace localbackend
