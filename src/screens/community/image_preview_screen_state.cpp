/*
 * Holds the picked picture's path, the chat it goes to and a sending flag, and carries out the
 * send. send() starts sendImage() detached; that coroutine raises the flag, awaits the chat's
 * sendMedia() and then either lowers the flag and reports the failure or pops the preview.
 */
#include "image_preview_screen_state.h"

#include "platform/detached_task.h"
#include "platform/navigator.h"
#include "platform/snack_bar_queue.h"
#include "screens/community/chat_screen_state.h"

#include <QFileInfo>

#include <exception>

namespace {

void showSendFailure(const QString &error)
{
    SnackBarQueue::messenger().show({ QStringLiteral("Failed to send image: ") + error, {}, QColor(0xFFF44336),
                                      Qt::white, 4000, true, 6 });
}

// An exception_ptr shows its content only when rethrown and caught. It must not be null, so
// sendImage() tests it before calling.
QString messageOf(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace

void ImagePreviewScreenState::setPath(const QString &path)
{
    if (path == m_path)
        return;
    m_path = path;
    Q_EMIT pathChanged();
}

QString ImagePreviewScreenState::fileName() const
{
    return QFileInfo(m_path).fileName();
}

void ImagePreviewScreenState::setChat(ChatScreenState *chat)
{
    if (chat == m_chat)
        return;
    m_chat = chat;
    Q_EMIT chatChanged();
}

void ImagePreviewScreenState::setSending(bool sending)
{
    if (sending == m_isSending)
        return;
    m_isSending = sending;
    Q_EMIT isSendingChanged();
}

void ImagePreviewScreenState::send(const QString &caption)
{
    if (m_isSending)
        return;
    startDetached(sendImage(caption), QStringLiteral("ImagePreviewScreenState: send"));
}

QCoro::Task<> ImagePreviewScreenState::sendImage(QString caption)
{
    // The preview may be destroyed while the upload runs, so everything after the await reaches
    // the object through this guard.
    QPointer<ImagePreviewScreenState> self(this);
    setSending(true);
    std::exception_ptr failure;
    if (QPointer<ChatScreenState> chat = m_chat) {
        try {
            co_await chat->sendMedia(m_path, caption.trimmed());
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure) {
        // Lowering the flag lets send() accept another try; the error shows even when the preview
        // is gone.
        if (self)
            self->setSending(false);
        showSendFailure(messageOf(failure));
        co_return;
    }
    // A preview that Back already closed has nothing left to close.
    if (self)
        Navigator::instance().maybePop();
}
