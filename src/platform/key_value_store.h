#pragma once

#include "platform/sqlite_key_table.h"
#include "platform/installed_instance.h"

#include <QString>
#include <QVariant>

// The application's key-value store on disk: cached catalogue pages with their
// time stamps, personal lists, recent searches, the theme. Values are anything
// JSON can hold (text, numbers, bools, lists and maps of those), kept as JSON
// text; a whole number comes back as a qlonglong, any other number as a double.
// Writes are synchronous and durable when they return (see SqliteKeyTable).
class KeyValueStore : public InstalledInstance<KeyValueStore>
{
public:
    // The file in the application's data folder.
    KeyValueStore();
    explicit KeyValueStore(QString filePath);

    static QString defaultFilePath();

    bool open() { return m_table.open(); }
    QString filePath() const { return m_table.filePath(); }
    QString lastError() const { return m_table.lastError(); }

    // An invalid QVariant when the key is absent.
    QVariant read(const QString &key) const;
    bool contains(const QString &key) const { return m_table.contains(key); }
    // Refuses (returns false, keeps the old value) an invalid QVariant and a
    // value JSON cannot hold; null is stored as null.
    bool write(const QString &key, const QVariant &value);
    bool remove(const QString &key) { return m_table.remove(key); }

private:
    SqliteKeyTable m_table;
};
