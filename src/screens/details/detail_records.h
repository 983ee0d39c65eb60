#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// How the details screen reads a title's record, its seasons, episodes and
// cast: the texts and choices its views show, kept apart from the views so
// that they can be checked without a window.
namespace DetailRecords {

// The genre names of "genre": each entry a JSON object text with a "name";
// entries that cannot be read so are left out.
QStringList genreNames(const QVariantMap &record);

// The running time of the narrow hero: "N/A" for a film and "Series" for a
// series without "duration", a whole number of seconds as "1h 30m", "N/A"
// for anything else.
QString durationText(const QVariantMap &record);

// A whole number held by the value (an integer, or a text of one); none for
// reals, other texts and nothing.
std::optional<qint64> wholeNumber(const QVariant &value);

// The season's number as the back end stores it, else its position + 1.
int seasonNumber(const QVariantMap &season, int position);

// The published episodes of a season, in the order delivered.
QVariantList publishedEpisodes(const QVariantMap &season);

// "order" written with two digits below 10 ("00" when absent).
QString episodeNumberText(const QVariantMap &episode);

// The series' "vj" → "name", else "vjs" → "name", else "Unknown".
QString vjName(const QVariantMap &series);

// The still of an episode: the image base, "/t/p/original/" and
// "thumbnail_medium"; else the series' "poster_url"; else "".
QString episodeStill(const QVariantMap &episode, const QVariantMap &series, const QString &imageBase);

// The cast members of "cast_members": a list, or a JSON text of one; any
// other value gives none.
QVariantList castMembers(const QVariant &value);
// "name", else "character", else "Unknown".
QString castName(const QVariantMap &member);
// "character", else "role", else "".
QString castRole(const QVariantMap &member);
// A photo text beginning with "http" unchanged, any other the image base,
// the size segment ("/t/p/w185") and the text; "" without a photo.
QString castPhoto(const QVariantMap &member, const QString &size, const QString &imageBase);

// A filmography row's year: "date" up to its first "-", else "release_date"
// the same way, else "".
QString filmographyYear(const QVariantMap &title);
// "content_type" "series", or no "content_type" and a "seasons" value.
bool filmographyIsSeries(const QVariantMap &title);
// The filmography of an actor without the open title.
QVariantList otherTitles(const QVariantList &titles, const QVariantMap &openTitle);

// The narrow hero's quick facts and statistics.
QString quickYear(const QVariantMap &record);   // "year", else the year of "release_date", else ""
QString quickRuntime(const QVariantMap &record); // "<runtime> min" for a whole "runtime", else ""
QString quickRating(const QVariantMap &record);  // "rating", else "vote_average", else ""
QString statsRating(const QVariantMap &record);  // "rating", else "7.1"
QString statsYear(const QVariantMap &record);    // the year of "date", else "2024"

// The continue-watching caption: "Continue S2 E5" for a series entry with
// both numbers, else "Continue watching".
QString continueCaption(const QVariantMap &entry);

} // namespace DetailRecords
