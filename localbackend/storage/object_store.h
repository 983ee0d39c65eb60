#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace localbackend {

struct StoredObject {
    QString id;
    QString bucket;
    QString name;
    QString file;          // the object's file in the storage folder
    QString contentType;
    QString cacheControl;
    qint64 size = 0;
    QString owner;
};

// Objects of the storage buckets. Names never become file names: each
// object's bytes live in a file named by a random id.
class ObjectStore {
public:
    ObjectStore(QSqlDatabase db, const QString &folder) : m_db(db), m_folder(folder) {}

    std::optional<StoredObject> find(const QString &bucket, const QString &name) const;
    // Creates or replaces the object; false when the bytes cannot be written.
    bool put(StoredObject &object, const QByteArray &bytes);
    QString pathOf(const StoredObject &object) const;
    // Removes the object's record and its bytes.
    void remove(const StoredObject &object);

private:
    QSqlDatabase m_db;
    QString m_folder;
};

} // namespace localbackend
