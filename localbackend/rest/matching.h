#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QString>

namespace localbackend::matching {

// SQL LIKE: '%' any run, '_' one character, '\' escapes the next one.
// ILIKE compares both sides lower-cased as Postgres' lower() does. A pattern
// ending in a lone '\' throws RestError 22025 where Postgres would.
bool like(const QString &text, const QString &pattern, bool caseInsensitive);

// jsonb @>: objects by key, arrays by element, scalars by value.
bool jsonContains(const QJsonValue &container, const QJsonValue &contained);

// Text-array containment. Elements are compared by their name: an element
// that is an object (or the JSON text of one) with "name" stands for that
// name, any other element for its trimmed text. So {Drama} and
// [{"name":"Drama"}] select the same titles, whichever form a row stores.
bool textArrayContains(const QJsonArray &container, const QJsonArray &contained);

// A text-array operand: a Postgres array literal or a JSON array; false when neither.
bool parseTextArrayOperand(const QString &text, QJsonArray *out);

} // namespace localbackend::matching
