/*
 * Sends a picture to the support chat in two dependent steps: the upload comes first because the
 * message row needs the address it returns. Local checks run before the back end is touched, so an
 * unreadable or oversized file leaves nothing behind there. When the insert fails, send tries to
 * remove the uploaded object and then reports the insert's own error.
 */
#include "chat_image_sender.h"

#include "backend/backend_error.h"
#include "backend/session.h"
#include "backend/storage_client.h"
#include "backend/supabase_client.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

#include <algorithm>
#include <stdexcept>

namespace {

QVariantMap imageRow(const backend::AuthUser &user, const QString &caption, const QUrl &address,
                     const QString &createdAt)
{
    return { { QStringLiteral("sender_email"), user.email },
             { QStringLiteral("sender_id"), user.id },
             { QStringLiteral("message"), caption.trimmed().isEmpty() ? ChatImageSender::kNoCaption : caption.trimmed() },
             { QStringLiteral("type"), QStringLiteral("image") },
             { QStringLiteral("url"), address.toString(QUrl::FullyEncoded) },
             { QStringLiteral("status"), QStringLiteral("sent") },
             { QStringLiteral("created_at"), createdAt },
             { QStringLiteral("is_read"), false } };
}

void warnKept(const backend::BackendError &error)
{
    qWarning().noquote() << "ChatImageSender: the unsent picture stays in storage:" << error.message();
}

} // namespace

QString ChatImageSender::safeFileName(const QString &fileName)
{
    QString name = fileName;
    // Both separators are looked for whatever the platform: "C:\pics\cat..png" is cut to
    // "cat..png", and taking out ".." then leaves "catpng".
    const qsizetype cut = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    name = name.mid(cut + 1);
    name.remove(QStringLiteral(".."));
    return name.isEmpty() ? QStringLiteral("image") : name;
}

QString ChatImageSender::objectName(qint64 epochMs, const QString &fileName)
{
    return kBucket + u'/' + QString::number(epochMs) + u'_' + safeFileName(fileName);
}

ChatImageSender::ChatImageSender(backend::SupabaseClient *client)
    : m_client(client)
{
}

// The arguments are taken by value because user and caption are read again after the upload, when
// a caller's originals may be gone.
QCoro::Task<ChatImageSender::Outcome> ChatImageSender::send(backend::AuthUser user, QString path, QString caption)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(file.errorString().toStdString());
    // Tested before reading, so an oversized file is never loaded into memory. A file of exactly
    // 5,242,880 bytes still passes.
    if (file.size() > kMaxBytes)
        co_return Outcome::TooLarge;
    const QByteArray bytes = file.readAll();
    // readAll has no error result of its own; a short read shows only in the byte count.
    if (bytes.size() != file.size())
        throw std::runtime_error(file.errorString().toStdString());
    file.close();

    // This copy lives in the coroutine frame, so it can be tested after each wait even if the
    // sender itself has been destroyed meanwhile.
    QPointer<backend::SupabaseClient> client = m_client;
    if (!client)
        throw backend::BackendError(0, backend::BackendError::NotConfiguredCode, QString::fromLatin1("No back end"));
    const QString createdAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    const QString object = objectName(QDateTime::currentMSecsSinceEpoch(), QFileInfo(path).fileName());
    backend::UploadOptions options;
    options.contentType = QMimeDatabase().mimeTypeForFile(path).name();
    const QUrl address = co_await client->storage().upload(kBucket, object, bytes, options);
    if (!client)
        throw backend::BackendError(0, backend::BackendError::CanceledCode, QString::fromLatin1("The back end went away"));

    const QVariantMap row = imageRow(user, caption, address, createdAt);
    // co_await is not allowed inside a catch handler, so the exception is stored and the cleanup
    // runs after the block.
    std::exception_ptr failure;
    try {
        co_await client->from(kTable).insert(row).execute();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // A picture without its message is of no use to anyone.
        if (client) {
            // A BackendError from the cleanup is only logged, so that the caller receives the
            // insert's failure and not this one.
            try {
                co_await client->storage().remove(kBucket, QStringList(object));
            } catch (const backend::BackendError &error) {
                warnKept(error);
            }
        }
        std::rethrow_exception(failure);
    }
    co_return Outcome::Sent;
}
