/*
 * Reduces the different forms of a genre entry to a trimmed name. contentContainsGenre checks the
 * item's "genre" value and passes the list to extractGenreNames, which calls extractGenreName for
 * each element. That function picks a path by type, and names from each path pass through
 * nonEmpty, so a blank name counts as none.
 */
#include "genre_utils.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

namespace {

bool isNone(const QVariant &value)
{
    // A JSON null becomes a valid QVariant holding nullptr, so isValid alone would let it through.
    return !value.isValid() || value.isNull();
}

bool isList(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList;
}

QString textForm(const QVariant &value)
{
    // QVariant::toString has no text for a map or a general list, hence the JSON form.
    if (isList(value) || value.typeId() == QMetaType::QVariantMap)
        return QString::fromUtf8(QJsonDocument::fromVariant(value).toJson(QJsonDocument::Compact));
    return value.toString();
}

std::optional<QString> nonEmpty(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

std::optional<QString> nameOf(const QVariantMap &object)
{
    const QVariant name = object.value(QStringLiteral("name"));
    if (isNone(name))
        return std::nullopt;
    return nonEmpty(textForm(name));
}

} // namespace

std::optional<QString> GenreUtils::extractGenreName(const QVariant &element)
{
    if (isNone(element))
        return std::nullopt;
    if (element.typeId() == QMetaType::QVariantMap)
        return nameOf(element.toMap());
    if (element.typeId() == QMetaType::QString) {
        const QString text = element.toString();
        // Text that starts with "{" but does not decode to an object falls through and is used as
        // a plain name.
        if (text.trimmed().startsWith(u'{')) {
            const QJsonDocument decoded = QJsonDocument::fromJson(text.toUtf8());
            if (decoded.isObject())
                return nameOf(decoded.object().toVariantMap());
        }
    }
    return nonEmpty(textForm(element));
}

QStringList GenreUtils::extractGenreNames(const QVariantList &genres)
{
    QStringList names;
    for (const QVariant &element : genres) {
        if (const std::optional<QString> name = extractGenreName(element))
            names.append(*name);
    }
    return names;
}

bool GenreUtils::contentContainsGenre(const QVariantMap &item, const QString &genre)
{
    const QVariant genres = item.value(QStringLiteral("genre"));
    if (isNone(genres))
        return false;
    if (!isList(genres))
        throw std::invalid_argument("GenreUtils: \"genre\" is not a list");
    return extractGenreNames(genres.toList()).contains(genre);
}
