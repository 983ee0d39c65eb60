#pragma once

#include "screens/community/chat_message_model.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace backend {
class SupabaseClient;
class TableStream;
struct AuthUser;
}

// The support chat: loads the signed-in user's conversation, keeps it current
// through a live stream and a reload every 30 s, sends and deletes text
// messages and sends pictures. Reads the signed-in user afresh each time.
class ChatScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ChatMessageModel *messages READ messages CONSTANT)
    // The text of the send that failed last, offered again by "Retry";
    // empty when nothing waits.
    Q_PROPERTY(QString retryText READ retryText NOTIFY retryTextChanged)
public:
    static constexpr int kReloadIntervalMs = 30000;
    static constexpr int kStreamRetryMs = 5000;
    static constexpr int kReloadAfterSendMs = 100;

    // The application's one back-end client.
    explicit ChatScreenState(QObject *parent = nullptr);
    ChatScreenState(backend::SupabaseClient *client, QObject *parent = nullptr);
    ~ChatScreenState() override;

    ChatMessageModel *messages() { return &m_messages; }
    QString retryText() const { return m_retryText; }
    bool isStreaming() const { return m_stream != nullptr; }

    // The composer's send: text with more than blanks is sent trimmed.
    Q_INVOKABLE void send(const QString &text);
    Q_INVOKABLE void retry();
    Q_INVOKABLE void dismissRetry();
    Q_INVOKABLE void deleteMessage(const QString &id);
    Q_INVOKABLE void copyToClipboard(const QString &text);
    // Opens an address in the system browser ("https://" put in front of one
    // without a scheme); only http(s) addresses are opened.
    Q_INVOKABLE void launchUrl(const QString &url);
    Q_INVOKABLE void openChannel();
    // The picture picker's answer opens the preview above the chat.
    Q_INVOKABLE void pickPhoto();

    QCoro::Task<> loadMessages();
    QCoro::Task<> sendMessage(QString text);
    QCoro::Task<> removeMessage(QString id);
    // Sends one picture with its caption; throws when the file cannot be read
    // or the upload or the insert fails, so the preview keeps it.
    QCoro::Task<> sendMedia(QString path, QString caption);

Q_SIGNALS:
    void retryTextChanged();
    // The list should bring its end into view.
    void scrollToBottomRequested();

private:
    QCoro::Task<> initializeUserChat();
    void startRealtimeListener();
    void setMessages(const QVariantList &rows);
    std::optional<backend::AuthUser> currentUser() const;

    QPointer<backend::SupabaseClient> m_client;
    ChatMessageModel m_messages;
    QTimer m_refreshTimer;
    std::unique_ptr<backend::TableStream> m_stream;
    QString m_retryText;
    // Own messages this screen sent that no list from the back end has held
    // yet (still sending, or stored before the stream or a reload saw them):
    // a list that comes without them keeps them at its end.
    QStringList m_unconfirmed;
};
