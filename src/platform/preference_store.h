#pragma once

#include "platform/sqlite_key_table.h"
#include "platform/installed_instance.h"

#include <QString>
#include <QStringList>

#include <optional>

// The small second store for numbers and lists of text (picture-in-picture
// geometry, read-notification ids), in a file of its own. Same engine and
// durability as the key-value store.
class PreferenceStore : public InstalledInstance<PreferenceStore>
{
public:
    // The file in the application's data folder.
    PreferenceStore();
    explicit PreferenceStore(QString filePath);

    static QString defaultFilePath();

    bool open() { return m_table.open(); }
    QString filePath() const { return m_table.filePath(); }
    QString lastError() const { return m_table.lastError(); }

    // Empty when the key is absent or holds another kind of value.
    std::optional<double> getDouble(const QString &key) const;
    bool setDouble(const QString &key, double value);
    std::optional<QStringList> getStringList(const QString &key) const;
    bool setStringList(const QString &key, const QStringList &value);
    bool remove(const QString &key) { return m_table.remove(key); }

private:
    SqliteKeyTable m_table;
};
