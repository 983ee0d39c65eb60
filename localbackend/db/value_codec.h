#pragma once

#include "db/schema.h"

#include <QJsonValue>
#include <QVariant>

namespace localbackend::values {

// Row values travel as JSON in the form the REST interface delivers them:
// numbers, booleans, texts (timestamps, dates and uuids in canonical form),
// JSON documents, and arrays of texts.

QVariant toSql(const QJsonValue &value, ColumnType type);
QJsonValue fromSql(const QVariant &value, ColumnType type);

// An untyped literal from a filter, cast as Postgres casts it; throws RestError 22P02.
QJsonValue fromLiteral(const QString &text, const ColumnDef &column);
// A value from a JSON body, converted as json_populate_record does; throws RestError.
QJsonValue fromBody(const QJsonValue &value, const ColumnDef &column);

// Orders two non-null values of one column type.
int compare(const QJsonValue &a, const QJsonValue &b, ColumnType type);
bool equal(const QJsonValue &a, const QJsonValue &b, ColumnType type);

// Any JSON value, scalars included, as compact text and back.
QString jsonText(const QJsonValue &value);
bool parseJsonText(const QString &text, QJsonValue *out);

// A Postgres array literal such as {a,"b,c",NULL}; false when malformed.
bool parseArrayLiteral(const QString &text, QJsonArray *out);

// The text a value has when Postgres casts it to text (for matching).
QString asText(const QJsonValue &value, ColumnType type);

} // namespace localbackend::values
