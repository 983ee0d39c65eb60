/*
 * Turns a clicked notification's loosely typed data into a PushClick. A pressed button is matched
 * by its id and reads the title id from the top level alone; a click on the notification itself
 * follows "type" to its id key, first at the top level, then inside "meta_data". Both paths pass
 * the value through pushIdText and the title id check, and a failure gives a default PushClick,
 * whose kind is None.
 */
#include "push_payload.h"

#include "services/deep_link_service.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace {

QVariantMap metaDataOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantMap)
        return value.toMap();
    if (value.typeId() != QMetaType::QString)
        return {};
    // Text that does not parse, or parses to something other than an object, such as "[1]", gives
    // an empty map, in which namedIdKey then finds no key.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(value.toString().toUtf8(), &error);
    return error.error == QJsonParseError::NoError && document.isObject() ? document.object().toVariantMap()
                                                                           : QVariantMap {};
}

// The id key that "type" names when the data hold it: "movie_id" for
// "movie", "series_id" for "series"; empty otherwise.
QString namedIdKey(const QVariantMap &data)
{
    const QString type = data.value(QStringLiteral("type")).toString();
    const QString key = type == QLatin1String("movie")    ? QStringLiteral("movie_id")
                        : type == QLatin1String("series") ? QStringLiteral("series_id")
                                                          : QString();
    return data.contains(key) ? key : QString();
}

PushClick openFor(const QVariantMap &data, const QString &key)
{
    const QString id = pushIdText(data.value(key));
    if (!DeepLinkService::isValidTitleId(id))
        return {};
    return { PushClick::Kind::Open, id, data.value(QStringLiteral("type")).toString() };
}

} // namespace

QString pushIdText(const QVariant &value)
{
    // Switching on the stored type keeps out values that QVariant would otherwise convert, such as
    // a bool.
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Double: {
        // JSON numbers arrive as doubles; only whole ones are ids.
        const double number = value.toDouble();
        // The range is tested before the cast because converting a double outside qint64's range
        // is undefined; below 9.0e15 a double still holds each whole number exactly. 42.0 gives
        // "42", while 42.5 is cast to 42, differs and gives an empty text.
        if (number >= 0 && number < 9.0e15 && number == double(qint64(number)))
            return QString::number(qint64(number));
        return {};
    }
    default:
        return {};
    }
}

PushClick PushClick::fromPayload(const QVariantMap &data, const QString &actionId)
{
    if (data.isEmpty())
        return {};
    const QVariant type = data.value(QStringLiteral("type"));
    // Presence decides, not content: with both keys there, "movie_id" is used even when its value
    // proves invalid.
    const QVariant titleId = data.contains(QStringLiteral("movie_id")) ? data.value(QStringLiteral("movie_id"))
                                                                       : data.value(QStringLiteral("series_id"));
    if (!actionId.isEmpty()) {
        const Kind kind = actionId == QLatin1String("watch")       ? Kind::Watch
                          : actionId == QLatin1String("download")  ? Kind::Download
                          : actionId == QLatin1String("watchlist") ? Kind::Watchlist
                                                                   : Kind::None;
        const QString id = pushIdText(titleId);
        if (kind == Kind::None || !DeepLinkService::isValidTitleId(id))
            return {};
        return { kind, id, type.typeId() == QMetaType::QString ? type.toString() : QString() };
    }
    // Once the top level holds the key its "type" names, the result is final: an invalid id there
    // does not fall back to "meta_data".
    if (const QString key = namedIdKey(data); !key.isEmpty())
        return openFor(data, key);
    if (!data.contains(QStringLiteral("meta_data")))
        return {};
    const QVariantMap meta = metaDataOf(data.value(QStringLiteral("meta_data")));
    const QString key = namedIdKey(meta);
    return key.isEmpty() ? PushClick {} : openFor(meta, key);
}
