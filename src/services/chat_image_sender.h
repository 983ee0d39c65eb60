#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QVariantMap>

namespace backend {
class SupabaseClient;
struct AuthUser;
}

// Sends one picture into the support chat: checks its size, uploads it to the
// "image_messages" bucket and inserts the message row that points at it. An
// upload whose row could not be inserted is removed from storage again.
class ChatImageSender
{
public:
    static inline const QString kBucket = QStringLiteral("image_messages");
    static constexpr qint64 kMaxBytes = 5 * 1024 * 1024;
    static inline const QString kNoCaption = QStringLiteral("Image attachment");
    static inline const QString kTable = QStringLiteral("messages");

    enum class Outcome { Sent, TooLarge };

    // The file's name as it may appear in an object key: its last path
    // component, with "..", "/" and "\" taken out ("image" when nothing is left).
    static QString safeFileName(const QString &fileName);
    // "image_messages/<epoch ms>_<safe file name>".
    static QString objectName(qint64 epochMs, const QString &fileName);

    explicit ChatImageSender(backend::SupabaseClient *client);

    // Throws std::runtime_error when the file cannot be read and BackendError
    // when the upload or the insert fails.
    QCoro::Task<Outcome> send(backend::AuthUser user, QString path, QString caption);

private:
    QPointer<backend::SupabaseClient> m_client;
};
