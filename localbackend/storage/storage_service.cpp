/*
 * Serves uploads, public downloads and deletions of stored objects over HTTP. handle picks the
 * operation from the path and the method; a public download is answered without an API key, and
 * the other routes go through the gateway's key check first. Uploads and deletions then read the
 * bearer token, since its claims decide whether the caller may write and which objects count as
 * theirs. Each operation checks its bucket against a fixed table, works through an ObjectStore
 * made for the request, and reports refusals through fail.
 */
#include "storage/storage_service.h"

#include "http/file_response.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace localbackend {

namespace {

// The first bucket takes at most 5 * 1024 * 1024 = 5242880 bytes per object; the second has no
// limit, and with usersMayUpload false only service claims can upload to it.
const StorageService::Bucket kBuckets[] = {
    {QStringLiteral("image_messages"), true, 5 * 1024 * 1024, true},
    {QStringLiteral("posters"), true, 0, false},
};

struct Upload {
    QByteArray bytes;
    QByteArray contentType;
    QByteArray cacheControl;
};

// The file part of a multipart/form-data body (the JS and Dart clients send
// one), or the raw body.
Upload uploadFrom(const HttpExchange &exchange)
{
    Upload upload;
    const QByteArray contentType = exchange.header("content-type");
    upload.cacheControl = exchange.header("cache-control");
    if (!contentType.startsWith("multipart/form-data")) {
        upload.bytes = exchange.body();
        upload.contentType = contentType.isEmpty() ? QByteArray("text/plain;charset=UTF-8") : contentType;
        return upload;
    }
    const int b = contentType.indexOf("boundary=");
    // 9 is the length of "boundary=", and the value may be quoted, so boundary="abc" and
    // boundary=abc both give abc.
    QByteArray boundary = b < 0 ? QByteArray() : contentType.mid(b + 9).trimmed();
    if (boundary.startsWith('"') && boundary.endsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray delimiter = "--" + boundary;
    const QByteArray &body = exchange.body();
    qsizetype pos = body.indexOf(delimiter);
    // An empty boundary would make the delimiter a bare "--", which can occur anywhere in a body,
    // so no part is read then.
    while (!boundary.isEmpty() && pos >= 0) {
        const qsizetype headerStart = pos + delimiter.size() + 2;
        const qsizetype headerEnd = body.indexOf("\r\n\r\n", headerStart);
        const qsizetype next = body.indexOf(delimiter, headerStart);
        // After the closing delimiter there is no next one, which ends the loop.
        if (headerEnd < 0 || next < 0)
            break;
        const QByteArray headers = body.mid(headerStart, headerEnd - headerStart);
        // Drops the blank line before the content (4 bytes with the preceding line break) and the
        // line break before the next delimiter. With headerEnd 50 and next 66, the content starts
        // at 54 and is 66 - 50 - 4 - 2 = 10 bytes long.
        const QByteArray content = body.mid(headerEnd + 4, next - headerEnd - 4 - 2);
        QByteArray partType;
        for (const QByteArray &line : headers.split('\n'))
            if (line.toLower().startsWith("content-type:"))
                partType = line.mid(13).trimmed();
        // The field's value is taken as a number of seconds, so "3600" becomes "max-age=3600" and
        // replaces the request header's value.
        if (headers.contains("name=\"cacheControl\""))
            upload.cacheControl = "max-age=" + content.trimmed();
        else if (headers.contains("filename=") || headers.contains("name=\"\"")) {
            upload.bytes = content;
            upload.contentType = partType.isEmpty() ? QByteArray("application/octet-stream") : partType;
        }
        pos = next;
    }
    return upload;
}

} // namespace

// Keeps references to the database and the gateway, so both must outlive the service.
StorageService::StorageService(Database &database, const Gateway &gateway, const QString &folder)
    : m_database(database), m_gateway(gateway), m_folder(folder)
{
}

// Compares ids exactly and returns a pointer into the static table, so callers must not free it;
// null means no such bucket.
const StorageService::Bucket *StorageService::bucket(const QString &id)
{
    for (const Bucket &b : kBuckets)
        if (b.id == id)
            return &b;
    return nullptr;
}

// The logical status travels as a string in the body; httpStatus is the status of the response
// itself and stays 400 unless the caller passes another value.
void StorageService::fail(HttpExchange &exchange, int logicalStatus, const QString &code, const QString &error,
                          const QString &message, int httpStatus)
{
    exchange.respondJson(httpStatus, QJsonObject{{QStringLiteral("statusCode"), QString::number(logicalStatus)},
                                                 {QStringLiteral("code"), code},
                                                 {QStringLiteral("error"), error},
                                                 {QStringLiteral("message"), message}});
}

void StorageService::handle(HttpExchange &exchange, const QString &subPath)
{
    const QByteArray &method = exchange.method();
    // Must come before the key check, so that plain links to public objects work. 14 is the length
    // of "object/public/", and 7 below that of "object/".
    if (subPath.startsWith(QStringLiteral("object/public/")) && (method == "GET" || method == "HEAD")) {
        download(exchange, subPath.mid(14));
        return;
    }
    Claims keyClaims;
    if (!m_gateway.checkApiKey(exchange, &keyClaims))
        return;
    if (subPath.startsWith(QStringLiteral("object/")) && (method == "POST" || method == "PUT")) {
        upload(exchange, subPath.mid(7));
        return;
    }
    if (subPath.startsWith(QStringLiteral("object/")) && method == "DELETE" && !subPath.mid(7).contains(u'/')) {
        removeObjects(exchange, subPath.mid(7));
        return;
    }
    fail(exchange, 404, QStringLiteral("NotFound"), QStringLiteral("not_found"), QStringLiteral("Route not found"), 404);
}

// Bucket, name, token and permission are settled before the body is parsed or the store is
// queried, so a caller without the right to upload costs neither.
void StorageService::upload(HttpExchange &exchange, const QString &bucketAndName)
{
    const int slash = bucketAndName.indexOf(u'/');
    // Splits at the first slash: "posters/a/b.png" is bucket posters and name a/b.png. With no
    // slash, left(-1) returns the whole string and name becomes empty.
    const Bucket *target = bucket(bucketAndName.left(slash));
    if (!target)
        return fail(exchange, 404, QStringLiteral("NoSuchBucket"), QStringLiteral("Bucket not found"),
                    QStringLiteral("Bucket not found"));
    const QString name = slash < 0 ? QString() : bucketAndName.mid(slash + 1);
    if (!isSafeRelativeName(name))
        return fail(exchange, 400, QStringLiteral("InvalidKey"), QStringLiteral("Invalid Input"),
                    QStringLiteral("Invalid key: %1").arg(name));

    const Gateway::Bearer bearer = m_gateway.bearer(exchange);
    if (bearer.status == Gateway::Bearer::Status::Invalid || bearer.status == Gateway::Bearer::Status::Expired)
        return fail(exchange, 400, QStringLiteral("InvalidJWT"), QStringLiteral("InvalidJWT"), bearer.reason);
    // A status other than Valid that gets this far leaves default claims, which still have to pass
    // the permission test.
    const Claims claims = bearer.status == Gateway::Bearer::Status::Valid ? bearer.claims : Claims{};
    const bool allowed = claims.isService() || (target->usersMayUpload && claims.isSignedIn());
    if (!allowed)
        return fail(exchange, 403, QStringLiteral("AccessDenied"), QStringLiteral("Unauthorized"),
                    QStringLiteral("new row violates row-level security policy"));

    const Upload upload = uploadFrom(exchange);
    // Measured on the extracted file, not on the whole body, so multipart framing doesn't count
    // against the limit.
    if (target->sizeLimit > 0 && upload.bytes.size() > target->sizeLimit)
        return fail(exchange, 413, QStringLiteral("EntityTooLarge"), QStringLiteral("Payload too large"),
                    QStringLiteral("The object exceeded the maximum allowed size"));

    ObjectStore store = objects();
    const std::optional<StoredObject> existing = store.find(target->id, name);
    // PUT only replaces; POST creates, and replaces only with x-upsert: true. So a plain POST on a
    // taken name gives 409 and PUT on a free name gives 404.
    const bool replace = exchange.method() == "PUT" || exchange.header("x-upsert") == "true";
    if (existing && !replace)
        return fail(exchange, 409, QStringLiteral("Duplicate"), QStringLiteral("Duplicate"),
                    QStringLiteral("The resource already exists"));
    if (!existing && exchange.method() == "PUT")
        return fail(exchange, 404, QStringLiteral("NoSuchKey"), QStringLiteral("not_found"),
                    QStringLiteral("Object not found"));
    // A PUT or an upsert may not take over another user's object; service claims skip this test.
    if (existing && !claims.isService() && existing->owner != claims.userId)
        return fail(exchange, 403, QStringLiteral("AccessDenied"), QStringLiteral("Unauthorized"),
                    QStringLiteral("new row violates row-level security policy"));

    // id, file and size are left for put to fill; the id is read back for the answer.
    StoredObject object;
    object.bucket = target->id;
    object.name = name;
    object.contentType = QString::fromUtf8(upload.contentType);
    object.cacheControl = upload.cacheControl.isEmpty() ? QStringLiteral("max-age=3600")
                                                        : QString::fromUtf8(upload.cacheControl);
    object.owner = claims.userId;
    if (!store.put(object, upload.bytes))
        return fail(exchange, 500, QStringLiteral("InternalError"), QStringLiteral("internal"),
                    QStringLiteral("The object could not be stored"), 500);
    exchange.respondJson(200, QJsonObject{{QStringLiteral("Id"), object.id},
                                          {QStringLiteral("Key"), target->id + u'/' + name}});
}

void StorageService::download(HttpExchange &exchange, const QString &bucketAndName)
{
    const int slash = bucketAndName.indexOf(u'/');
    const Bucket *target = bucket(bucketAndName.left(slash));
    if (!target || !target->isPublic)
        return fail(exchange, 404, QStringLiteral("NoSuchBucket"), QStringLiteral("Bucket not found"),
                    QStringLiteral("Bucket not found"));
    const QString name = slash < 0 ? QString() : bucketAndName.mid(slash + 1);
    // A name that fails the check doesn't reach the store and is answered like a missing object.
    const std::optional<StoredObject> object =
        isSafeRelativeName(name) ? objects().find(target->id, name) : std::nullopt;
    if (!object)
        return fail(exchange, 404, QStringLiteral("NoSuchKey"), QStringLiteral("not_found"),
                    QStringLiteral("Object not found"));
    HeaderList headers{{"Cache-Control", object->cacheControl.toUtf8()},
                       {"X-Content-Type-Options", "nosniff"}};
    for (const auto &[key, value] : exchange.query())
        if (key == QStringLiteral("download")) {
            // A bare ?download takes the last path segment, so a/b.png is saved as b.png;
            // ?download=x.png gives x.png instead. The name is percent-encoded, as the filename*
            // form needs.
            const QString fileName = value.isEmpty() ? name.section(u'/', -1) : value;
            headers.push_back({"Content-Disposition",
                            "attachment; filename*=UTF-8''" + QUrl::toPercentEncoding(fileName)});
        }
    serveFile(exchange, objects().pathOf(*object), object->contentType.toUtf8(), headers);
}

// DELETE /object/<bucket> {"prefixes": [names]}: removes the named objects
// the caller owns (any, for the service key) and answers the removed ones;
// names that are missing or not the caller's are left out of the answer.
void StorageService::removeObjects(HttpExchange &exchange, const QString &bucketId)
{
    const Bucket *target = bucket(bucketId);
    if (!target)
        return fail(exchange, 404, QStringLiteral("NoSuchBucket"), QStringLiteral("Bucket not found"),
                    QStringLiteral("Bucket not found"));
    const Gateway::Bearer bearer = m_gateway.bearer(exchange);
    if (bearer.status == Gateway::Bearer::Status::Invalid || bearer.status == Gateway::Bearer::Status::Expired)
        return fail(exchange, 400, QStringLiteral("InvalidJWT"), QStringLiteral("InvalidJWT"), bearer.reason);
    const Claims claims = bearer.status == Gateway::Bearer::Status::Valid ? bearer.claims : Claims{};
    // A body that isn't a JSON object yields an undefined value here, which gets the same 400 as a
    // missing property.
    const QJsonValue prefixes = QJsonDocument::fromJson(exchange.body()).object().value(QStringLiteral("prefixes"));
    if (!prefixes.isArray())
        return fail(exchange, 400, QStringLiteral("InvalidRequest"), QStringLiteral("Invalid Input"),
                    QStringLiteral("body must have required property 'prefixes'"));
    ObjectStore store = objects();
    QJsonArray removed;
    for (const QJsonValue &value : prefixes.toArray()) {
        const QString name = value.toString();
        if (!isSafeRelativeName(name))
            continue;
        // A name listed twice is answered once: the second lookup finds the row gone.
        const std::optional<StoredObject> object = store.find(target->id, name);
        // The signed-in test matters for objects stored without an owner: their owner reads as
        // empty and would equal an empty user id.
        if (!object || (!claims.isService() && (!claims.isSignedIn() || object->owner != claims.userId)))
            continue;
        store.remove(*object);
        removed.append(QJsonObject{{QStringLiteral("bucket_id"), target->id}, {QStringLiteral("name"), name},
                                   {QStringLiteral("id"), object->id}});
    }
    exchange.respondJson(200, removed);
}

} // namespace localbackend
