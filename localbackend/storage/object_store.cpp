/*
 * Keeps each stored object as a database row plus a file of bytes, tied together by the row's file
 * column. Lookups go by bucket and name, and that pair is also the conflict key that decides
 * between insert and update. put calls find first so that a replacement reuses the old id and
 * file, and pathOf turns the file column into a path in the storage folder. Failed SQL throws
 * std::runtime_error, while a failed file write comes back from put as false.
 */
#include "storage/object_store.h"

#include "core/crypto.h"
#include "db/timestamp.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

namespace localbackend {

std::optional<StoredObject> ObjectStore::find(const QString &bucket, const QString &name) const
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT id, file, content_type, cache_control, size, owner FROM storage_objects "
                                 "WHERE bucket = ? AND name = ?"));
    query.addBindValue(bucket);
    query.addBindValue(name);
    if (!query.exec())
        throw std::runtime_error(query.lastError().text().toStdString());
    if (!query.next())
        return std::nullopt;
    StoredObject object;
    object.id = query.value(0).toString();
    object.bucket = bucket;
    object.name = name;
    object.file = query.value(1).toString();
    object.contentType = query.value(2).toString();
    object.cacheControl = query.value(3).toString();
    object.size = query.value(4).toLongLong();
    object.owner = query.value(5).toString();
    return object;
}

QString ObjectStore::pathOf(const StoredObject &object) const
{
    return m_folder + u'/' + object.file;
}

// The row goes first: if the DELETE throws, the bytes stay in place for the row that still names
// them.
void ObjectStore::remove(const StoredObject &object)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("DELETE FROM storage_objects WHERE id = ?"));
    query.addBindValue(object.id);
    if (!query.exec())
        throw std::runtime_error(query.lastError().text().toStdString());
    QFile::remove(pathOf(object));
}

// Fills in id, file and size on the caller's object; the caller supplies the other fields.
bool ObjectStore::put(StoredObject &object, const QByteArray &bytes)
{
    QDir().mkpath(m_folder);
    const std::optional<StoredObject> existing = find(object.bucket, object.name);
    object.id = existing ? existing->id : newUuid();
    object.file = existing ? existing->file : newUuid();
    object.size = bytes.size();
    // QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves the
    // previous bytes as they were and returns before the row is touched.
    QSaveFile file(pathOf(object));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return false;
    const QString now = timestamp::nowText();
    QSqlQuery query(m_db);
    // On conflict the id, file and created_at columns are left alone, so the row keeps naming the
    // file just rewritten.
    query.prepare(QStringLiteral("INSERT INTO storage_objects (id, bucket, name, file, content_type, cache_control, "
                                 "size, owner, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                                 "ON CONFLICT (bucket, name) DO UPDATE SET content_type = excluded.content_type, "
                                 "cache_control = excluded.cache_control, size = excluded.size, "
                                 "owner = excluded.owner, updated_at = excluded.updated_at"));
    // An empty owner is stored as NULL, which find reads back as an empty string.
    for (const QVariant &v : {QVariant(object.id), QVariant(object.bucket), QVariant(object.name),
                              QVariant(object.file), QVariant(object.contentType),
                              QVariant(object.cacheControl), QVariant(object.size),
                              object.owner.isEmpty() ? QVariant() : QVariant(object.owner), QVariant(now),
                              QVariant(now)})
        query.addBindValue(v);
    if (!query.exec())
        throw std::runtime_error(query.lastError().text().toStdString());
    return true;
}

} // namespace localbackend
