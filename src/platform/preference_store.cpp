/*
 * Stores numbers and string lists by key as JSON values in one SQLite table and checks the kind of
 * value when reading. open() must succeed first: until then reads come back empty and writes
 * return false.
 */
#include "preference_store.h"

#include <QJsonArray>
#include <QStandardPaths>

PreferenceStore::PreferenceStore()
    : PreferenceStore(defaultFilePath())
{ }

PreferenceStore::PreferenceStore(QString filePath)
    : m_table(std::move(filePath))
{ }

QString PreferenceStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        + QStringLiteral("/preferences.sqlite");
}

std::optional<double> PreferenceStore::getDouble(const QString &key) const
{
    const std::optional<QJsonValue> value = m_table.read(key);
    if (!value || !value->isDouble())
        return std::nullopt;
    return value->toDouble();
}

bool PreferenceStore::setDouble(const QString &key, double value)
{
    return m_table.write(key, value);
}

std::optional<QStringList> PreferenceStore::getStringList(const QString &key) const
{
    const std::optional<QJsonValue> value = m_table.read(key);
    if (!value || !value->isArray())
        return std::nullopt;
    QStringList list;
    // One entry that is not a string rejects the whole list, so ["a", 1] gives nullopt, not ["a"].
    // An empty array gives an empty list.
    for (const QJsonValue item : value->toArray()) {
        if (!item.isString())
            return std::nullopt;
        list.append(item.toString());
    }
    return list;
}

bool PreferenceStore::setStringList(const QString &key, const QStringList &value)
{
    return m_table.write(key, QJsonArray::fromStringList(value));
}
