#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

namespace localbackend {

enum class ColumnType { Int8, Float8, Text, Bool, Jsonb, TextArray, Timestamptz, Date, Uuid };

enum class ColumnDefault { None, Identity, Now, False, True, Zero, Text };

struct ColumnDef {
    QString name;
    ColumnType type = ColumnType::Text;
    bool notNull = false;
    ColumnDefault defaultKind = ColumnDefault::None;
    QString defaultText;
};

struct ForeignKeyDef {
    QString name;       // constraint name, usable as an embedding hint
    QString column;
    QString refTable;
    QString refColumn;
    bool cascadeOnDelete = false;
};

struct TableDef {
    QString name;
    QList<ColumnDef> columns;
    QString primaryKey;
    QStringList uniqueColumns;     // single-column unique constraints besides the key
    QList<ForeignKeyDef> foreignKeys;
    bool realtime = false;         // part of the realtime publication

    const ColumnDef *column(const QString &name) const;
    bool isUnique(const QString &column) const;
};

// The tables the interface exposes. Every table or column name that reaches
// SQL text comes from here, never from a request.
class Schema {
public:
    static const Schema &instance();
    const TableDef *table(const QString &name) const;
    const QList<TableDef> &tables() const { return m_tables; }

private:
    Schema();
    QList<TableDef> m_tables;
};

// The name Postgres gives the type (pg_type.typname), as realtime reports it.
QString postgresTypeName(ColumnType type);
// The name used in Postgres error messages.
QString postgresDisplayTypeName(ColumnType type);

// The row as an insert stores it: every column the row leaves out gets its
// default (null where it has none).
QJsonObject withColumnDefaults(const TableDef &table, QJsonObject row);

} // namespace localbackend
