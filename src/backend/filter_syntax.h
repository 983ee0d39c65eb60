#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

// The one place where values become PostgREST filter text. Every user value
// goes through these helpers, so no typed text can change what a filter means.
namespace backend::syntax {

// A double-quoted string in which \ and " are escaped; PostgREST reads it
// back literally inside in.(...) lists and or=/and= trees.
QString quote(const QString &text);

// A value as PostgREST's untyped literal: true/false, numbers as written,
// date-times in ISO 8601 with milliseconds, text unchanged.
QString literal(const QVariant &value);

bool isNumber(const QVariant &value);

// "(1,"a","b")": numbers bare, everything else quoted.
QString list(const QVariantList &values);

// A Postgres array literal "{"a","b"}" for array containment.
QString pgArray(const QVariantList &values);

// Compact JSON text, for jsonb containment.
QString json(const QVariant &value);

// Text that LIKE matches literally: \ % _ escaped. PostgREST turns every '*'
// into '%' and no escape survives that, so '*' becomes '_' (any one character).
QString escapeLike(const QString &text);

// A regular expression (POSIX ARE, also read alike by PCRE) that matches
// the text literally: every ASCII character other than a letter, a digit or
// a space is preceded by '\'.
QString escapeRegex(const QString &text);

// Quotes a realtime filter value only when it needs it (',', '(', ')', '"',
// '\' or blanks at either end), which older realtime servers do not unquote.
QString realtimeValue(const QString &text);

// Removes white space outside double quotes, as PostgREST's select expects.
QString compactSelect(const QString &columns);

// Percent-encodes a query key or value: everything but A-Z a-z 0-9 - . _ ~.
QByteArray encode(const QString &text);

} // namespace backend::syntax
