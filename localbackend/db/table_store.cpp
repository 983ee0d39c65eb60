/*
 * Reads and writes whole rows as JSON objects, building each SQL statement from a TableDef and
 * converting values by column type. Names are quoted into the text while values are bound to
 * placeholders, so the order of binding must follow the order of the question marks. A failed
 * statement is thrown as std::runtime_error. No method opens a transaction, so a caller that needs
 * several steps to hold together wraps them in one.
 */
#include "db/table_store.h"

#include "db/database.h"
#include "db/value_codec.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <stdexcept>

namespace localbackend {

namespace {

void exec(QSqlQuery &query)
{
    if (!query.exec())
        throw std::runtime_error(query.lastError().text().toStdString());
}

const ColumnDef &keyColumn(const TableDef &table)
{
    // Dereferences without a check, so primaryKey has to name one of the table's columns.
    return *table.column(table.primaryKey);
}

} // namespace

QJsonObject TableStore::rowFrom(const TableDef &table, const QSqlRecord &record) const
{
    QJsonObject row;
    // Values are taken by position, which works only because selectList lists the columns in this
    // same order.
    for (int i = 0; i < table.columns.size(); ++i)
        row.insert(table.columns[i].name, values::fromSql(record.value(i), table.columns[i].type));
    return row;
}

static QString selectList(const TableDef &table)
{
    QStringList names;
    for (const ColumnDef &c : table.columns)
        names << quoteIdentifier(c.name);
    return names.join(QStringLiteral(", "));
}

QList<QJsonObject> TableStore::readAll(const TableDef &table) const
{
    QSqlQuery query(m_db);
    // The rows are read once from first to last, so Qt need not keep the ones already passed.
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                      .arg(selectList(table), quoteIdentifier(table.name),
                           quoteIdentifier(table.primaryKey)));
    // The whole table is loaded into memory, ordered by primary key.
    exec(query);
    QList<QJsonObject> rows;
    while (query.next())
        rows << rowFrom(table, query.record());
    return rows;
}

std::optional<QJsonObject> TableStore::readByKey(const TableDef &table, const QJsonValue &key) const
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                      .arg(selectList(table), quoteIdentifier(table.name),
                           quoteIdentifier(table.primaryKey)));
    query.addBindValue(values::toSql(key, keyColumn(table).type));
    exec(query);
    if (!query.next())
        return std::nullopt;
    return rowFrom(table, query.record());
}

bool TableStore::otherRowHolds(const TableDef &table, const QString &column, const QJsonValue &value,
                               const QJsonValue &exceptKey) const
{
    // column must exist in the table; the lookup is not checked for null.
    const ColumnDef &def = *table.column(column);
    QSqlQuery query(m_db);
    QString statement = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?")
                            .arg(quoteIdentifier(table.name), quoteIdentifier(column));
    // An undefined exceptKey searches all rows, as for a new row. For an update, passing the row's
    // own key keeps it from clashing with itself.
    if (!exceptKey.isUndefined())
        statement += QStringLiteral(" AND %1 <> ?").arg(quoteIdentifier(table.primaryKey));
    query.prepare(statement + QStringLiteral(" LIMIT 1"));
    // In SQL a comparison with NULL is not true, so a value bound as NULL finds no row.
    query.addBindValue(values::toSql(value, def.type));
    if (!exceptKey.isUndefined())
        query.addBindValue(values::toSql(exceptKey, keyColumn(table).type));
    exec(query);
    return query.next();
}

QJsonObject TableStore::insert(const TableDef &table, const QJsonObject &row)
{
    QStringList names, marks;
    QVariantList bound;
    for (const ColumnDef &c : table.columns) {
        // Walking the table's columns instead of the row's fields means that unknown fields are
        // ignored. Absent columns end up NULL, as the tables carry no SQL defaults;
        // withColumnDefaults can fill them beforehand.
        if (!row.contains(c.name))
            continue;
        if (c.name == table.primaryKey && row.value(c.name).isNull())
            continue; // let the database assign it
        names << quoteIdentifier(c.name);
        marks << QStringLiteral("?");
        bound << values::toSql(row.value(c.name), c.type);
    }
    QSqlQuery query(m_db);
    // SQLite has no form with empty brackets, so a row that supplies nothing needs DEFAULT VALUES.
    query.prepare(names.isEmpty()
                      ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdentifier(table.name))
                      : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(quoteIdentifier(table.name), names.join(QStringLiteral(", ")),
                                 marks.join(QStringLiteral(", "))));
    for (const QVariant &v : bound)
        query.addBindValue(v);
    exec(query);
    // A key given by the caller is used as it is. Otherwise SQLite has just assigned one, and an
    // integer primary key is the same as the last inserted row id.
    QJsonValue key = row.value(table.primaryKey);
    if (key.isNull() || key.isUndefined())
        key = QJsonValue(query.lastInsertId().toLongLong());
    // Reading the row back returns what was stored, including the assigned key and any change made
    // by conversion.
    const auto stored = readByKey(table, key);
    if (!stored)
        throw std::runtime_error("inserted row vanished");
    return *stored;
}

void TableStore::update(const TableDef &table, const QJsonValue &key, const QJsonObject &changes)
{
    QStringList assignments;
    QVariantList bound;
    for (const ColumnDef &c : table.columns) {
        if (!changes.contains(c.name))
            continue;
        assignments << quoteIdentifier(c.name) + QStringLiteral(" = ?");
        bound << values::toSql(changes.value(c.name), c.type);
    }
    // With no known column to set, the SQL would have an empty SET list and fail.
    if (assignments.isEmpty())
        return;
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                      .arg(quoteIdentifier(table.name), assignments.join(QStringLiteral(", ")),
                           quoteIdentifier(table.primaryKey)));
    for (const QVariant &v : bound)
        query.addBindValue(v);
    // The key is bound last because its placeholder comes after the assignments. It is the old
    // key, so changes may include a new one. A key that matches no row is not reported.
    query.addBindValue(values::toSql(key, keyColumn(table).type));
    exec(query);
}

void TableStore::remove(const TableDef &table, const QJsonValue &key)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                      .arg(quoteIdentifier(table.name), quoteIdentifier(table.primaryKey)));
    query.addBindValue(values::toSql(key, keyColumn(table).type));
    // Removes just this row. Rows that refer to it stay unless the caller deletes them, as SQLite
    // knows nothing of the cascade flags.
    exec(query);
}

void TableStore::replaceText(const TableDef &table, const QString &from, const QString &to)
{
    for (const ColumnDef &c : table.columns) {
        // JSON and array columns are TEXT in SQLite too, so the replacement works on their stored
        // text and not on decoded values.
        if (c.type != ColumnType::Text && c.type != ColumnType::Jsonb
            && c.type != ColumnType::TextArray)
            continue;
        QSqlQuery query(m_db);
        const QString name = quoteIdentifier(c.name);
        // Every occurrence is replaced, with regard to case: "old" to "new" turns "old/1 old/2"
        // into "new/1 new/2". The instr test leaves rows without a match, and NULLs, unwritten.
        query.prepare(QStringLiteral("UPDATE %1 SET %2 = replace(%2, ?, ?) WHERE instr(%2, ?) > 0")
                          .arg(quoteIdentifier(table.name), name));
        query.addBindValue(from);
        query.addBindValue(to);
        // from is bound a second time for the instr test, the third placeholder.
        query.addBindValue(from);
        exec(query);
    }
}

} // namespace localbackend
