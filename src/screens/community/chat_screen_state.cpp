/*
 * Runs the support chat by merging three sources into one message model: a timed reload, a live
 * stream and the user's own sends. Reloads and stream deliveries both end in setMessages(), which
 * replaces the list but keeps own messages it does not hold yet. Network work runs in coroutines
 * that may outlive this object, so they hold a QPointer to it and test that after waiting, before
 * touching members. Failed sends leave their text for a retry.
 */
#include "chat_screen_state.h"

#include <QSet>

#include "backend/auth_client.h"
#include "backend/backend_error.h"
#include "backend/supabase_client.h"
#include "backend/table_stream.h"
#include "platform/detached_task.h"
#include "platform/file_picker.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "platform/snack_bar_queue.h"
#include "platform/system_browser.h"
#include "providers/edge_provider.h"
#include "routes.h"
#include "services/chat_conversation.h"
#include "services/chat_image_sender.h"
#include "utils/feedback.h"
#include "utils/message_format.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QTextStream>

#include <QCoro/QCoroTimer>

namespace {

backend::SupabaseClient *sharedClient()
{
    EdgeProvider *provider = Registry::global().tryFind<EdgeProvider>();
    return provider ? provider->client() : nullptr;
}

void showOversize()
{
    SnackBarQueue::messenger().show({ QStringLiteral("File size exceeds the 5MB limit."), {}, QColor(0xFFE3881F),
                                      Qt::white, 4000, true, 6 });
}

void reportFailure(const QString &message)
{
    ShowSnackBar::showErrorSnackBar(message);
}

} // namespace

ChatScreenState::ChatScreenState(QObject *parent)
    : ChatScreenState(sharedClient(), parent)
{
}

ChatScreenState::ChatScreenState(backend::SupabaseClient *client, QObject *parent)
    : QObject(parent)
    , m_client(client)
{
    // The timer runs from construction on, signed in or not; a tick without a user ends at the
    // start of loadMessages().
    m_refreshTimer.setInterval(kReloadIntervalMs);
    connect(&m_refreshTimer, &QTimer::timeout, this,
            [this] { startDetached(loadMessages(), QStringLiteral("ChatScreenState: reload")); });
    m_refreshTimer.start();
    startDetached(initializeUserChat(), QStringLiteral("ChatScreenState: first load"));
}

// Defined here because unique_ptr needs the full TableStream type, which the header only declares.
ChatScreenState::~ChatScreenState() = default;

// A missing client reads as signed out, so callers that have found a user may use m_client
// straight afterwards.
std::optional<backend::AuthUser> ChatScreenState::currentUser() const
{
    if (!m_client)
        return std::nullopt;
    return m_client->auth().currentUser();
}

QCoro::Task<> ChatScreenState::initializeUserChat()
{
    if (!currentUser())
        co_return;
    QPointer<ChatScreenState> self(this);
    // The stream starts after the first load has finished, even one that failed at the back end,
    // since loadMessages() swallows that error.
    co_await loadMessages();
    if (self)
        startRealtimeListener();
}

QCoro::Task<> ChatScreenState::loadMessages()
{
    const std::optional<backend::AuthUser> user = currentUser();
    if (!user)
        co_return;
    QPointer<ChatScreenState> self(this);
    // Built from the user read before the wait, so the query, the filter and the address set below
    // belong to the same person even if the sign-in changes meanwhile.
    const ChatConversation conversation(user->email);
    QVariantList rows;
    try {
        rows = co_await m_client->from(QStringLiteral("messages"))
                       .select(ChatConversation::kColumns)
                       .where(conversation.queryFilter())
                       .order(QStringLiteral("created_at"), { .ascending = true })
                       .ownedBy(this)
                       .rows();
    } catch (const backend::BackendError &) {
        co_return; // the next reload or delivery tries again
    }
    if (!self)
        co_return;
    m_messages.setUserEmail(user->email);
    setMessages(conversation.filterAndSort(rows, QDateTime::currentDateTimeUtc(), true));
}

// Example: temp_5 and 8 are unconfirmed and the new list holds 8 only. Id 8 is confirmed and
// leaves m_unconfirmed; temp_5 is copied from the shown rows to the end and stays unconfirmed. An
// id found in neither list, such as a deleted message, is dropped.
void ChatScreenState::setMessages(const QVariantList &rows)
{
    QSet<QString> arrived;
    for (const QVariant &row : rows)
        arrived.insert(ChatMessageModel::idOf(row));
    QVariantList shown = rows;
    // An own message the list does not hold yet stays, at its end.
    m_unconfirmed.removeIf([&](const QString &id) {
        const QVariant kept = arrived.contains(id) ? QVariant() : m_messages.rowWithId(id);
        if (kept.isValid())
            shown.append(kept);
        return !kept.isValid();
    });
    // Must come after the loop above, which still reads the kept rows from the old model content.
    m_messages.replace(shown);
    // Queued, so the request goes out after the current call has returned and the views have taken
    // in the reset.
    QMetaObject::invokeMethod(this, &ChatScreenState::scrollToBottomRequested, Qt::QueuedConnection);
}

void ChatScreenState::startRealtimeListener()
{
    const std::optional<backend::AuthUser> user = currentUser();
    if (!user)
        return;
    const ChatConversation conversation(user->email);
    // The back end confines the stream to the rows this user may read.
    m_stream = m_client->stream(QStringLiteral("messages"), { QStringLiteral("id") },
                                QStringLiteral("created_at"), false);
    // The conversation is captured by value because the local one ends with this function, while
    // deliveries keep coming.
    connect(m_stream.get(), &backend::TableStream::rowsChanged, this, [this, conversation](const QVariantList &rows) {
        const QVariantList kept = conversation.filterAndSort(rows, QDateTime::currentDateTimeUtc(), false);
        QTextStream(stdout) << "Real-time: Filtered to " << kept.size() << " messages for user" << Qt::endl;
        // Set before the rows, as the side and label of each bubble are derived from this address.
        m_messages.setUserEmail(conversation.email());
        setMessages(kept);
    });
    connect(m_stream.get(), &backend::TableStream::failed, this, [this] {
        // The failed stream is destroyed only when the timer fires, not inside its own signal,
        // where the emitting object would be deleted under its caller. Until then isStreaming()
        // stays true. With this object as context, the timer does nothing once the screen is gone.
        QTimer::singleShot(kStreamRetryMs, this, [this] {
            m_stream.reset();
            startRealtimeListener();
        });
    });
}

void ChatScreenState::send(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    startDetached(sendMessage(trimmed), QStringLiteral("ChatScreenState: send"), reportFailure);
}

// Takes the text by value, so the coroutine owns it across its waits. The message shows at once as
// a local row, which the stored row later replaces or which is removed on failure.
QCoro::Task<> ChatScreenState::sendMessage(QString text)
{
    const std::optional<backend::AuthUser> user = currentUser();
    if (!user)
        co_return;
    QPointer<ChatScreenState> self(this);
    const QString createdAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    const QString localId = QStringLiteral("temp_") + QString::number(QDateTime::currentMSecsSinceEpoch());
    QVariantMap row { { QStringLiteral("sender_email"), user->email },
                      { QStringLiteral("sender_id"), user->id },
                      { QStringLiteral("message"), text },
                      { QStringLiteral("type"), QStringLiteral("text") },
                      { QStringLiteral("url"), QString() },
                      { QStringLiteral("status"), QStringLiteral("sent") },
                      { QStringLiteral("created_at"), createdAt },
                      { QStringLiteral("is_read"), false } };
    // The back end gets the row without an id. The local copy adds the temporary id and the status
    // "sending", which the model shows as a clock.
    QVariantMap local = row;
    local.insert(QStringLiteral("id"), localId);
    local.insert(QStringLiteral("status"), QStringLiteral("sending"));
    m_messages.setUserEmail(user->email);
    m_messages.append(local);
    // Without this entry, a reload or delivery that arrives during the insert would wipe the
    // bubble from the list.
    m_unconfirmed.append(localId);
    Q_EMIT scrollToBottomRequested();

    // Stays empty when the insert fails, and the code below takes that as the sign of failure.
    std::optional<QVariantMap> stored;
    try {
        stored = co_await m_client->from(QStringLiteral("messages")).insert(row).ownedBy(this).single();
    } catch (const backend::BackendError &) {
    }
    if (!self)
        co_return;
    if (!stored) {
        // The bubble disappears and its text moves to the retry offer, replacing any text that
        // waited there.
        m_messages.removeId(localId);
        m_unconfirmed.removeOne(localId);
        m_retryText = text;
        Q_EMIT retryTextChanged();
        co_return;
    }
    const QString storedId = stored->value(QStringLiteral("id")).toString();
    m_unconfirmed.removeOne(localId);
    // The stream may have brought the stored row before this answer did.
    if (m_messages.contains(storedId)) {
        // The stored row is already shown, so swapping the local one as well would show the
        // message twice.
        m_messages.removeId(localId);
    } else {
        m_messages.replaceRow(localId, *stored);
        // A reload whose query ran before the insert can still come back without this row, so the
        // stored id takes over the protection the temporary one had.
        m_unconfirmed.append(storedId);
    }
    co_await QCoro::sleepFor(std::chrono::milliseconds(kReloadAfterSendMs));
    if (self)
        co_await loadMessages();
}

void ChatScreenState::retry()
{
    // The text is taken out before the send starts, so a second press finds nothing and sends
    // nothing. If this send fails too, sendMessage() fills it again.
    const QString text = std::exchange(m_retryText, {});
    Q_EMIT retryTextChanged();
    if (!text.isEmpty())
        startDetached(sendMessage(text), QStringLiteral("ChatScreenState: retry"), reportFailure);
}

void ChatScreenState::dismissRetry()
{
    m_retryText.clear();
    Q_EMIT retryTextChanged();
}

void ChatScreenState::deleteMessage(const QString &id)
{
    startDetached(removeMessage(id), QStringLiteral("ChatScreenState: delete"), reportFailure);
}

QCoro::Task<> ChatScreenState::removeMessage(QString id)
{
    // The row leaves the list before the back end answers; if the removal fails, the reload below
    // can bring it back.
    m_messages.removeId(id);
    if (!m_client)
        co_return;
    QPointer<ChatScreenState> self(this);
    // Carries the message out of the handler, because C++ allows no co_await inside a catch block
    // and the failure path needs one.
    QString failure;
    try {
        co_await m_client->from(QStringLiteral("messages")).remove().eq(QStringLiteral("id"), id).ownedBy(this).execute();
    } catch (const backend::BackendError &error) {
        failure = error.message();
    }
    if (!self)
        co_return;
    if (failure.isEmpty()) {
        ShowSnackBar::showPlainSnackBar(QStringLiteral("Message deleted"));
        co_return;
    }
    // Reloads before reporting, so the list is refreshed by the time the message appears. A reload
    // that fails is swallowed, and the report still follows.
    co_await loadMessages();
    if (self)
        ShowSnackBar::showPlainSnackBar(QStringLiteral("Failed to delete message: ") + failure);
}

void ChatScreenState::copyToClipboard(const QString &text)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
    ShowSnackBar::showPlainSnackBar(QStringLiteral("Copied to clipboard"));
}

void ChatScreenState::launchUrl(const QString &url)
{
    QString address = url;
    if (!address.startsWith(QLatin1String("http://")) && !address.startsWith(QLatin1String("https://")))
        address.prepend(QStringLiteral("https://"));
    if (!MessageFormat::isWebAddress(address))
        return;
    if (!SystemBrowser::instance().open(QUrl(address, QUrl::StrictMode)))
        ShowSnackBar::showPlainSnackBar(QStringLiteral("Could not launch ") + address);
}

void ChatScreenState::openChannel()
{
    Navigator::instance().pushNamed(Routes::Channel);
}

void ChatScreenState::pickPhoto()
{
    QPointer<ChatScreenState> self(this);
    // The answer may come after the screen has closed, so the callback holds a QPointer instead of
    // this. An empty path opens nothing.
    FilePicker::instance().pickImage([self](const QString &path) {
        if (self && !path.isEmpty())
            Navigator::instance().pushNamed(Routes::ImagePreview,
                                            QVariantMap { { QStringLiteral("path"), path },
                                                          { QStringLiteral("chat"), QVariant::fromValue(self.data()) } });
    });
}

// Errors are not caught here and reach the awaiting caller. A picture over the size limit is an
// outcome, not an error: it is reported here and the task ends normally, as it also does without a
// signed-in user.
QCoro::Task<> ChatScreenState::sendMedia(QString path, QString caption)
{
    const std::optional<backend::AuthUser> user = currentUser();
    if (!user)
        co_return;
    QPointer<ChatScreenState> self(this);
    // Lives in the coroutine's own frame, so it lasts through the wait even if this screen is
    // destroyed.
    ChatImageSender sender(m_client);
    const ChatImageSender::Outcome outcome = co_await sender.send(*user, path, caption);
    if (outcome == ChatImageSender::Outcome::TooLarge && self)
        showOversize();
}
