/*
 * Turns variants and typed text into the forms PostgREST and Postgres read: filter literals,
 * quoted lists, array literals, JSON, and LIKE or regular-expression patterns. literal() gives the
 * bare text of a value and quote() wraps text in escaped quotes; list() and pgArray() are built
 * from these two. The functions keep no state between calls. Percent-encoding is a separate last
 * step in encode(), so the other helpers return text that is not yet fit for a URL.
 */
#include "filter_syntax.h"

#include "platform/json_text.h"

#include <QDate>
#include <QDateTime>
#include <QJsonValue>
#include <QStringList>
#include <QUrl>

#include <algorithm>

namespace backend::syntax {

QString quote(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// Goes by the stored type, not the content: the string "5" is no number, so list() quotes it.
bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QString literal(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::QDateTime:
        return value.toDateTime().toString(Qt::ISODateWithMs);
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::Nullptr:
    case QMetaType::UnknownType:
        return QStringLiteral("null");
    default:
        return value.toString();
    }
}

QString list(const QVariantList &values)
{
    QStringList items;
    items.reserve(values.size());
    for (const QVariant &value : values)
        items.append(isNumber(value) ? literal(value) : quote(literal(value)));
    return QLatin1Char('(') + items.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString pgArray(const QVariantList &values)
{
    QStringList items;
    items.reserve(values.size());
    // Numbers are quoted here too, unlike in list(): {"1","2"}. Postgres converts quoted elements
    // to the array's element type.
    for (const QVariant &value : values)
        items.append(quote(literal(value)));
    return QLatin1Char('{') + items.join(QLatin1Char(',')) + QLatin1Char('}');
}

QString json(const QVariant &value)
{
    return QString::fromUtf8(JsonText::write(QJsonValue::fromVariant(value)));
}

QString escapeLike(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + 8);
    // 50%_* comes out as 50\%\__: the first two specials are escaped, and the star turns into a
    // bare _ wildcard.
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped.append(QLatin1Char('\\')).append(c);
        else if (c == QLatin1Char('*'))
            escaped.append(QLatin1Char('_'));
        else
            escaped.append(c);
    }
    return escaped;
}

QString escapeRegex(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() * 2);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Code units from 0x80 up pass as they are, which also keeps surrogate pairs whole;
        // control characters below 0x20 are copied without a backslash. a.b becomes a\.b.
        const bool plain = u >= 0x80 || u == u' ' || (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z')
                || (u >= u'A' && u <= u'Z');
        if (!plain && u >= 0x20)
            escaped.append(QLatin1Char('\\'));
        escaped.append(c);
    }
    return escaped;
}

QString realtimeValue(const QString &text)
{
    static const QString special = QStringLiteral(",()\"\\");
    const bool needsQuotes = text != text.trimmed()
            || std::any_of(text.begin(), text.end(),
                           [](QChar c) { return special.contains(c); });
    return needsQuotes ? quote(text) : text;
}

QString compactSelect(const QString &columns)
{
    QString compact;
    compact.reserve(columns.size());
    // A doubled quote inside a quoted name flips this twice, so the scan stays inside the name.
    // id, "first name" becomes id,"first name".
    bool quoted = false;
    for (const QChar c : columns) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (!quoted && c.isSpace())
            continue;
        compact.append(c);
    }
    return compact;
}

QByteArray encode(const QString &text)
{
    return QUrl::toPercentEncoding(text);
}

} // namespace backend::syntax
