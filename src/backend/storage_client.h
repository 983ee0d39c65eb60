#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoro/QCoroTask>

namespace backend {

class SupabaseClient;

struct UploadOptions
{
    QString contentType = QStringLiteral("application/octet-stream");
    // Replace an object of the same name instead of failing.
    bool upsert = false;
    QString cacheControl = QStringLiteral("max-age=3600");
};

// File storage: uploads into a bucket and the public address of an object.
class StorageClient
{
public:
    explicit StorageClient(SupabaseClient *client);

    // Uploads the bytes as bucket/path and returns the object's public
    // address. Failures throw BackendError, with the status storage puts in
    // its error body (storage answers HTTP 400 for most failures).
    QCoro::Task<QUrl> upload(const QString &bucket, const QString &path, const QByteArray &data,
                             const UploadOptions &options = {});

    // Removes objects of a bucket by name; returns the names storage
    // reports removed (objects that were missing or not the caller's are not
    // among them).
    QCoro::Task<QStringList> remove(const QString &bucket, const QStringList &paths);

    // The address of an object in a public bucket (not checked to exist).
    QUrl publicUrl(const QString &bucket, const QString &path) const;

private:
    QPointer<SupabaseClient> m_client;
};

} // namespace backend
