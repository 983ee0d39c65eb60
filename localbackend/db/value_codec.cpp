/*
 * Converts column values between filter literals, JSON request bodies, SQL variants and the JSON
 * form used for rows. fromLiteral() and fromBody() take client input, bring it into canonical form
 * and throw a RestError when it does not fit the column type; a string in a body goes through
 * fromLiteral() too, so both routes share the same casts. toSql() and fromSql() then carry the
 * canonical value to and from the database. compare() works on the canonical form, and the JSON
 * text helpers serve storage, error messages and comparison alike.
 */
#include "db/value_codec.h"

#include "db/timestamp.h"
#include "rest/rest_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>

namespace localbackend::values {

namespace {

// Builds the error without throwing it, so callers can choose between this and outOfRange().
// Arrays replace the message but keep the other fields that invalidInput() set.
RestError invalid(ColumnType type, const QString &text)
{
    if (type == ColumnType::TextArray) {
        RestError e = RestError::invalidInput(QString(), text);
        e.message = QStringLiteral("malformed array literal: \"%1\"").arg(text);
        return e;
    }
    return RestError::invalidInput(postgresDisplayTypeName(type), text);
}

// Postgres tells a number that does not fit from text that is no number.
RestError outOfRange(ColumnType type, const QString &text)
{
    RestError e;
    e.code = QStringLiteral("22003");
    e.message = type == ColumnType::Int8
        ? QStringLiteral("value \"%1\" is out of range for type bigint").arg(text)
        : QStringLiteral("\"%1\" is out of range for type double precision").arg(text);
    return e;
}

// Consulted after a conversion to double has failed, to pick the error: "1e999" is a number that
// does not fit, "abc" is no number.
bool looksNumeric(const QString &text)
{
    static const QRegularExpression number(
        QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)"));
    return number.match(text).hasMatch();
}

// Case and surrounding blanks do not matter. Any other spelling gives nullopt, which fromLiteral()
// turns into an error.
std::optional<bool> parseBool(const QString &text)
{
    const QString t = text.trimmed().toLower();
    static const QStringList yes{QStringLiteral("t"), QStringLiteral("true"), QStringLiteral("y"),
                                 QStringLiteral("yes"), QStringLiteral("on"), QStringLiteral("1")};
    static const QStringList no{QStringLiteral("f"), QStringLiteral("false"), QStringLiteral("n"),
                                QStringLiteral("no"), QStringLiteral("off"), QStringLiteral("0")};
    if (yes.contains(t))
        return true;
    if (no.contains(t))
        return false;
    return std::nullopt;
}

// Braces and dashes are optional on input, but the result has lower case and four dashes, so two
// spellings of one uuid compare equal as plain text.
std::optional<QString> parseUuid(const QString &text)
{
    static const QRegularExpression re(QStringLiteral(
        R"(^\{?([0-9a-fA-F]{8})-?([0-9a-fA-F]{4})-?([0-9a-fA-F]{4})-?([0-9a-fA-F]{4})-?([0-9a-fA-F]{12})\}?$)"));
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    return QStringList{m.captured(1), m.captured(2), m.captured(3), m.captured(4), m.captured(5)}
        .join(u'-')
        .toLower();
}

} // namespace

QString jsonText(const QJsonValue &value)
{
    // The value is wrapped in a one-element array so that scalars can be serialized as a document
    // as well. Cutting off the first and last byte removes the brackets: 5 becomes [5] and then 5
    // again.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

bool parseJsonText(const QString &text, QJsonValue *out)
{
    QJsonParseError error;
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray("[") + text.toUtf8() + QByteArray("]"), &error);
    // The size check rejects text that is valid only because of the added brackets: "1,2" parses
    // as two elements and an empty text as none. On failure *out stays untouched.
    if (error.error != QJsonParseError::NoError || doc.array().size() != 1)
        return false;
    *out = doc.array().first();
    return true;
}

// Scans the text between the outer braces one element per round and fills *out only on success.
// For {a,"b,c",NULL} the result is "a", "b,c" and a JSON null.
bool parseArrayLiteral(const QString &text, QJsonArray *out)
{
    const QString t = text.trimmed();
    if (t.size() < 2 || !t.startsWith(u'{') || !t.endsWith(u'}'))
        return false;
    QJsonArray result;
    const QString inner = t.mid(1, t.size() - 2);
    if (inner.trimmed().isEmpty()) {
        *out = result;
        return true;
    }
    int i = 0;
    while (i <= inner.size()) {
        while (i < inner.size() && inner[i].isSpace())
            ++i;
        QString element;
        bool quoted = false;
        if (i < inner.size() && inner[i] == u'"') {
            quoted = true;
            ++i;
            bool closed = false;
            while (i < inner.size()) {
                const QChar c = inner[i++];
                // A backslash makes the next character literal, so an escaped quote does not end
                // the element.
                if (c == u'\\' && i < inner.size()) {
                    element += inner[i++];
                } else if (c == u'"') {
                    closed = true;
                    break;
                } else {
                    element += c;
                }
            }
            if (!closed)
                return false;
            while (i < inner.size() && inner[i].isSpace())
                ++i;
        } else {
            while (i < inner.size() && inner[i] != u',') {
                // Bare braces or quotes inside an unquoted element make the literal malformed;
                // this is also what rejects nested arrays such as {{a},{b}}.
                if (inner[i] == u'{' || inner[i] == u'}' || inner[i] == u'"')
                    return false;
                if (inner[i] == u'\\' && i + 1 < inner.size())
                    ++i;
                element += inner[i++];
            }
            element = element.trimmed();
            // An empty element must be written as "" in quotes; {a,,b} is malformed.
            if (element.isEmpty())
                return false;
        }
        // Only the unquoted word means null. In quotes, "NULL" remains a text of four letters.
        if (!quoted && element.compare(QStringLiteral("NULL"), Qt::CaseInsensitive) == 0)
            result.append(QJsonValue::Null);
        else
            result.append(element);
        if (i >= inner.size())
            break;
        if (inner[i] != u',')
            return false;
        ++i;
        if (i >= inner.size())
            return false; // trailing comma
    }
    *out = result;
    return true;
}

QVariant toSql(const QJsonValue &value, ColumnType type)
{
    // An invalid QVariant binds as SQL NULL. A JSON null in a Jsonb column is therefore stored as
    // SQL NULL too, not as the text null.
    if (value.isNull() || value.isUndefined())
        return QVariant();
    switch (type) {
    case ColumnType::Int8:
        return QVariant::fromValue<qlonglong>(value.toInteger());
    case ColumnType::Float8:
        return value.toDouble();
    case ColumnType::Bool:
        // Booleans are stored as the integers 1 and 0, which fromSql() reads back as a comparison
        // with zero.
        return value.toBool() ? 1 : 0;
    case ColumnType::Jsonb:
    case ColumnType::TextArray:
        return jsonText(value);
    default:
        return value.toString();
    }
}

QJsonValue fromSql(const QVariant &value, ColumnType type)
{
    if (value.isNull())
        return QJsonValue::Null;
    switch (type) {
    case ColumnType::Int8:
        return QJsonValue(value.toLongLong());
    case ColumnType::Float8:
        return value.toDouble();
    case ColumnType::Bool:
        return value.toLongLong() != 0;
    case ColumnType::Jsonb:
    case ColumnType::TextArray: {
        QJsonValue parsed;
        // Stored text that does not parse as JSON is delivered as null instead of failing the
        // whole read.
        return parseJsonText(value.toString(), &parsed) ? parsed : QJsonValue(QJsonValue::Null);
    }
    default:
        return value.toString();
    }
}

// Trims and casts by column type. The returned value is what toSql() expects for the same type, so
// a filter literal and a stored value can be compared directly.
QJsonValue fromLiteral(const QString &text, const ColumnDef &column)
{
    switch (column.type) {
    case ColumnType::Int8: {
        bool ok = false;
        const qlonglong n = text.trimmed().toLongLong(&ok);
        // The conversion fails both for bad text and for overflow, so the pattern decides:
        // "99999999999999999999" is out of range, "12a" is invalid input.
        if (!ok) {
            static const QRegularExpression integer(QStringLiteral(R"(^\s*[+-]?\d+\s*$)"));
            throw integer.match(text).hasMatch() ? outOfRange(column.type, text) : invalid(column.type, text);
        }
        return QJsonValue(static_cast<qint64>(n));
    }
    case ColumnType::Float8: {
        bool ok = false;
        const double d = text.trimmed().toDouble(&ok);
        // The conversion accepts words such as "inf", but JSON has no form for a non-finite
        // number. As these words do not look numeric, they are reported as invalid input.
        if (!ok || !std::isfinite(d))
            throw looksNumeric(text) ? outOfRange(column.type, text) : invalid(column.type, text);
        return d;
    }
    case ColumnType::Bool: {
        const auto b = parseBool(text);
        if (!b)
            throw invalid(column.type, text);
        return *b;
    }
    case ColumnType::Jsonb: {
        QJsonValue parsed;
        if (!parseJsonText(text, &parsed))
            throw invalid(column.type, text);
        return parsed;
    }
    case ColumnType::TextArray: {
        QJsonArray array;
        if (!parseArrayLiteral(text, &array))
            throw invalid(column.type, text);
        return array;
    }
    case ColumnType::Timestamptz: {
        const auto micros = timestamp::parse(text);
        if (!micros)
            throw invalid(column.type, text);
        // Reformatting gives one spelling per instant: "2026-08-01 12:00+02" becomes
        // "2026-08-01T10:00:00+00:00".
        return timestamp::format(*micros);
    }
    case ColumnType::Date: {
        const auto date = timestamp::parseDate(text);
        if (!date)
            throw invalid(column.type, text);
        return *date;
    }
    case ColumnType::Uuid: {
        const auto uuid = parseUuid(text);
        if (!uuid)
            throw invalid(column.type, text);
        return *uuid;
    }
    case ColumnType::Text:
        return text;
    }
    return text;
}

QJsonValue fromBody(const QJsonValue &value, const ColumnDef &column)
{
    // This test comes before the Jsonb case, so a null body value means SQL NULL for document
    // columns as well.
    if (value.isNull() || value.isUndefined())
        return QJsonValue::Null;
    // Must precede the string case: in a Jsonb column the string "5" is itself the document and
    // must not be parsed into the number 5.
    if (column.type == ColumnType::Jsonb)
        return value;
    if (value.isString())
        return fromLiteral(value.toString(), column);
    switch (column.type) {
    case ColumnType::Int8: {
        const double d = value.toDouble();
        if (!value.isDouble() || std::floor(d) != d)
            throw invalid(column.type, jsonText(value));
        // 2^63 and beyond do not fit (and must not reach the conversion).
        if (!(std::fabs(d) < 9223372036854775808.0))
            throw outOfRange(column.type, jsonText(value));
        // Reads the integer itself and not d, since a double cannot hold every integer above 2^53:
        // 9007199254740993 would turn into 9007199254740992. The cast value is just the fallback.
        return QJsonValue(value.toInteger(static_cast<qint64>(d)));
    }
    case ColumnType::Float8:
        if (!value.isDouble())
            throw invalid(column.type, jsonText(value));
        return value.toDouble();
    case ColumnType::Bool:
        if (!value.isBool())
            throw invalid(column.type, jsonText(value));
        return value;
    case ColumnType::Text:
        return jsonText(value); // numbers, booleans and documents become their text
    case ColumnType::TextArray: {
        if (!value.isArray())
            throw invalid(column.type, jsonText(value));
        QJsonArray texts;
        // Nulls stay null and strings stay as they are; other elements become their JSON text, so
        // [1,"a",null] gives "1", "a" and null.
        for (const QJsonValue &element : value.toArray())
            texts.append(element.isNull() ? QJsonValue(QJsonValue::Null)
                         : element.isString() ? element
                                              : QJsonValue(jsonText(element)));
        return texts;
    }
    default:
        // Timestamps, dates and uuids end here, because they are accepted only as strings, which
        // were handled above.
        throw invalid(column.type, jsonText(value));
    }
}

// Callers should use just the sign of the result, as some branches return the raw string
// comparison. Nulls must be sorted out beforehand: for Int8 a null reads as 0 and would equal a
// real 0.
int compare(const QJsonValue &a, const QJsonValue &b, ColumnType type)
{
    switch (type) {
    case ColumnType::Int8: {
        const qint64 x = a.toInteger(), y = b.toInteger();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case ColumnType::Float8: {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case ColumnType::Bool:
        return int(a.toBool()) - int(b.toBool());
    case ColumnType::Timestamptz: {
        // Comparing instants makes 12:00+02:00 equal to 10:00Z. If either side does not parse,
        // plain text order is used.
        const auto x = timestamp::parse(a.toString()), y = timestamp::parse(b.toString());
        if (x && y)
            return *x < *y ? -1 : (*x > *y ? 1 : 0);
        return QString::compare(a.toString(), b.toString());
    }
    case ColumnType::Jsonb:
    case ColumnType::TextArray:
        // Equality is tested on the values first; the order of unequal ones is that of their
        // compact text.
        if (a == b)
            return 0;
        return QString::compare(jsonText(a), jsonText(b));
    default: {
        const int c = QString::compare(a.toString(), b.toString());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    }
}

bool equal(const QJsonValue &a, const QJsonValue &b, ColumnType type)
{
    return compare(a, b, type) == 0;
}

// Strings in a Jsonb column keep their JSON quotes, while text, date and uuid values come back
// bare.
QString asText(const QJsonValue &value, ColumnType type)
{
    switch (type) {
    case ColumnType::Jsonb:
    case ColumnType::TextArray:
    case ColumnType::Int8:
    case ColumnType::Float8:
    case ColumnType::Bool:
        return jsonText(value);
    default:
        return value.toString();
    }
}

} // namespace localbackend::values
