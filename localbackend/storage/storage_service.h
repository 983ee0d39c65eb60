#pragma once

#include "db/database.h"
#include "http/gateway.h"
#include "http/http_exchange.h"
#include "storage/object_store.h"

namespace localbackend {

// File storage under /storage/v1: uploads to a bucket path and public
// downloads, with the storage API's error bodies (HTTP 400 carrying the
// logical status in "statusCode").
class StorageService {
public:
    struct Bucket {
        QString id;
        bool isPublic = true;
        qint64 sizeLimit = 0;     // 0 = none
        bool usersMayUpload = false;
    };

    StorageService(Database &database, const Gateway &gateway, const QString &folder);

    void handle(HttpExchange &exchange, const QString &subPath);
    ObjectStore objects() const { return ObjectStore(m_database.connection(), m_folder); }
    static const Bucket *bucket(const QString &id);

private:
    void upload(HttpExchange &exchange, const QString &bucketAndName);
    void download(HttpExchange &exchange, const QString &bucketAndName);
    void removeObjects(HttpExchange &exchange, const QString &bucketId);
    static void fail(HttpExchange &exchange, int logicalStatus, const QString &code, const QString &error,
                     const QString &message, int httpStatus = 400);

    Database &m_database;
    const Gateway &m_gateway;
    QString m_folder;
};

} // namespace localbackend
