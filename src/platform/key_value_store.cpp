/*
 * Converts between QVariant and JSON values around an SQLite key table, which does the storing and
 * whose result write() passes on.
 */
#include "key_value_store.h"

#include <QStandardPaths>

KeyValueStore::KeyValueStore()
    : KeyValueStore(defaultFilePath())
{ }

KeyValueStore::KeyValueStore(QString filePath)
    : m_table(std::move(filePath))
{ }

QString KeyValueStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        + QStringLiteral("/key_value_store.sqlite");
}

QVariant KeyValueStore::read(const QString &key) const
{
    const std::optional<QJsonValue> value = m_table.read(key);
    // A stored null comes back as a valid QVariant holding nullptr, so isValid() still tells it
    // from an absent key.
    return value ? value->toVariant() : QVariant();
}

bool KeyValueStore::write(const QString &key, const QVariant &value)
{
    const QJsonValue json = QJsonValue::fromVariant(value);
    // fromVariant turns what it cannot convert into null.
    if (!value.isValid() || (json.isNull() && !value.isNull()))
        return false;
    return m_table.write(key, json);
}
