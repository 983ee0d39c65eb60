/*
 * Uploads and removes stored objects and builds their public addresses. The two coroutines prepare
 * a call, await the client's reply and throw a BackendError if it is no success; callers otherwise
 * get the public address or the removed names.
 */
#include "storage_client.h"

#include "backend_error.h"
#include "filter_syntax.h"
#include "supabase_client.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace backend {

namespace {

// Leading, trailing and repeated slashes go; each segment is percent-encoded.
QString objectPath(const QString &bucket, const QString &path)
{
    // In bucket "x", the path "/a//b/" becomes "x/a/b". An empty path leaves just the bucket,
    // which remove() relies on.
    QStringList segments { bucket };
    segments += path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (QString &segment : segments)
        segment = QString::fromLatin1(syntax::encode(segment));
    return segments.join(QLatin1Char('/'));
}

} // namespace

StorageClient::StorageClient(SupabaseClient *client) : m_client(client) { }

// Makes no request, so a result does not show that the object exists.
QUrl StorageClient::publicUrl(const QString &bucket, const QString &path) const
{
    return m_client->keys().endpoint(QStringLiteral("storage/v1/object/public/")
                                     + objectPath(bucket, path));
}

QCoro::Task<QUrl> StorageClient::upload(const QString &bucket, const QString &path,
                                        const QByteArray &data, const UploadOptions &options)
{
    QPointer<SupabaseClient> client = m_client;
    HttpCall call;
    call.method = "POST";
    call.url = client->keys().endpoint(QStringLiteral("storage/v1/object/") + objectPath(bucket, path));
    call.headers = { { "Content-Type", options.contentType.toUtf8() },
                     { "cache-control", options.cacheControl.toUtf8() },
                     { "x-upsert", options.upsert ? "true" : "false" } };
    call.body = data;
    // Worked out before the co_await: bucket and path are references, and they or this object may
    // be gone by the time the coroutine resumes.
    const QUrl address = publicUrl(bucket, path);
    const HttpReply reply = co_await client->send(call);
    if (!reply.isSuccess())
        throw BackendError::fromReply(reply);
    co_return address;
}

QCoro::Task<QStringList> StorageClient::remove(const QString &bucket, const QStringList &paths)
{
    QPointer<SupabaseClient> client = m_client;
    HttpCall call;
    call.method = "DELETE";
    // The address names just the bucket; the objects go into the body as given, without the
    // percent-encoding used in addresses.
    call.url = client->keys().endpoint(QStringLiteral("storage/v1/object/") + objectPath(bucket, QString()));
    call.headers = { { "Content-Type", "application/json" } };
    call.body = QJsonDocument(QJsonObject { { QStringLiteral("prefixes"), QJsonArray::fromStringList(paths) } })
                        .toJson(QJsonDocument::Compact);
    const HttpReply reply = co_await client->send(call);
    if (!reply.isSuccess())
        throw BackendError::fromReply(reply);
    // Lists what the reply names, not what was asked for. A body that is no JSON array gives an
    // empty list, and an entry without a name gives an empty string.
    QStringList removed;
    for (const QJsonValue &value : QJsonDocument::fromJson(reply.body).array())
        removed.append(value.toObject().value(QStringLiteral("name")).toString());
    co_return removed;
}

} // namespace backend
