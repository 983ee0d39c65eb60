#pragma once

#include "db/schema.h"

#include <QJsonObject>
#include <QList>
#include <QSqlDatabase>

#include <optional>

namespace localbackend {

// Reads and writes rows of the exposed tables. Statements are built from the
// schema's names only; every value is bound.
class TableStore {
public:
    explicit TableStore(QSqlDatabase db) : m_db(db) {}

    QList<QJsonObject> readAll(const TableDef &table) const;
    std::optional<QJsonObject> readByKey(const TableDef &table, const QJsonValue &key) const;
    // Whether a row other than the one with `exceptKey` (undefined: none)
    // holds `value` in `column`.
    bool otherRowHolds(const TableDef &table, const QString &column, const QJsonValue &value,
                       const QJsonValue &exceptKey) const;
    // Returns the stored row (with the key the database assigned).
    QJsonObject insert(const TableDef &table, const QJsonObject &row);
    void update(const TableDef &table, const QJsonValue &key, const QJsonObject &changes);
    void remove(const TableDef &table, const QJsonValue &key);
    // Replaces `from` by `to` inside every text and JSON value of the table.
    void replaceText(const TableDef &table, const QString &from, const QString &to);


private:
    QJsonObject rowFrom(const TableDef &table, const class QSqlRecord &record) const;
    QSqlDatabase m_db;
};

} // namespace localbackend
