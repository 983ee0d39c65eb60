// Catalogue rows as the back end delivers them, read into the records the
// rows, the details screen and the pages show. The input is a JSON array of
// rows, or an object {"rows": [...], "page": n, "size": n, "genre": "..."}.
#include "fuzz_input.h"
#include "providers/content_records.h"
#include "screens/details/detail_records.h"
#include "utils/genre_utils.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

namespace {

// Passes one catalogue row through the record readers and drops the results, so what a run can
// show is a crash, a sanitizer report or an unexpected exception. The entry point below turns the
// input into rows, sends each one through here, then calls the functions that work on the whole
// list. Rows are not checked first, so the readers meet missing members and values of the wrong
// type.
void readRecord(const QVariantMap &row, const QString &genre)
{
    (void)ContentRecords::idText(row);
    (void)ContentRecords::createdAt(row);
    (void)ContentRecords::genreNames(row);
    (void)ContentRecords::hasGenre(row, genre);
    (void)ContentRecords::count(row, QStringLiteral("views"));
    // Only std::invalid_argument is an accepted refusal; another exception type would leave the
    // fuzz target and end the run.
    try {
        (void)GenreUtils::contentContainsGenre(row, genre);
    } catch (const std::invalid_argument &) {
        // A "genre" that is not a list is refused this way.
    }
    (void)DetailRecords::genreNames(row);
    (void)DetailRecords::durationText(row);
    (void)DetailRecords::wholeNumber(row.value(QStringLiteral("season_number")));
    (void)DetailRecords::seasonNumber(row, 0);
    (void)DetailRecords::episodeNumberText(row);
    (void)DetailRecords::vjName(row);
    (void)DetailRecords::episodeStill(row, row, QStringLiteral("https://image.example"));
    for (const QVariant &member : DetailRecords::castMembers(row.value(QStringLiteral("cast_members")))) {
        // toMap gives an empty map for a value that is not an object, so the three cast readers
        // must cope with that as well.
        const QVariantMap cast = member.toMap();
        (void)DetailRecords::castName(cast);
        (void)DetailRecords::castRole(cast);
        (void)DetailRecords::castPhoto(cast, QStringLiteral("w185"), QStringLiteral("https://image.example"));
    }
    (void)DetailRecords::filmographyYear(row);
    (void)DetailRecords::filmographyIsSeries(row);
    (void)DetailRecords::quickYear(row);
    (void)DetailRecords::quickRuntime(row);
    (void)DetailRecords::quickRating(row);
    (void)DetailRecords::statsRating(row);
    (void)DetailRecords::statsYear(row);
    (void)DetailRecords::continueCaption(row);
    for (const QVariant &season : row.value(QStringLiteral("seasons")).toList())
        for (const QVariant &episode : DetailRecords::publishedEpisodes(season.toMap()))
            (void)DetailRecords::episodeNumberText(episode.toMap());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Broken JSON gives a null document, which yields no options and no rows. The list functions
    // below still run, on an empty list.
    const QJsonDocument document = QJsonDocument::fromJson(fuzzing::bytes(data, size));
    const QJsonObject options = document.object();
    QVariantList rows = document.isArray() ? document.array().toVariantList()
                                           : options.value(QStringLiteral("rows")).toArray().toVariantList();
    // For a bare array the options are empty, so the genre falls back to Action, the page to 1 and
    // the size to 20. A page or size of 0 or below is passed on as given.
    const QString genre = options.value(QStringLiteral("genre")).toString(QStringLiteral("Action"));
    for (const QVariant &row : std::as_const(rows))
        readRecord(row.toMap(), genre);
    (void)ContentRecords::datedNewestFirst(rows);
    (void)DetailRecords::otherTitles(rows, rows.value(0).toMap());
    // Taken before the sort below reorders rows in place, so the paging works on the input's own
    // order.
    const QVariantList typed = ContentRecords::withContentType(rows, QStringLiteral("movie"));
    // A fixed time, not the current one, so that the same input repeats the same run.
    ContentRecords::sortNewestFirst(rows, QDateTime::fromSecsSinceEpoch(0));
    (void)ContentRecords::pageOf(typed, options.value(QStringLiteral("page")).toInt(1),
                                 options.value(QStringLiteral("size")).toInt(20));
    return 0;
}
