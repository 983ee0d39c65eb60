#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// Genre names of a title, whatever form the back end delivered its "genre"
// list in: plain names, texts holding a JSON object with a "name", or other
// values.
class GenreUtils
{
public:
    GenreUtils() = delete;

    // Nothing for none (an invalid or null QVariant) and for what gives no
    // name. A text that begins with "{" (after trimming) and decodes to a JSON
    // object gives its "name"; a map gives its "name" the same way. Any other
    // value gives its text, trimmed (lists as compact JSON).
    static std::optional<QString> extractGenreName(const QVariant &element);

    // The names of the elements in order; elements without a name are
    // skipped, duplicates stay.
    static QStringList extractGenreNames(const QVariantList &genres);

    // Whether the item's "genre" list names the genre (case-sensitive); false
    // when the item has no "genre" or it is null. Throws std::invalid_argument
    // when "genre" is something other than a list.
    static bool contentContainsGenre(const QVariantMap &item, const QString &genre);
};
