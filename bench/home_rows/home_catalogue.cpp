/*
 * Generates a fixed catalogue as JSON and posts it table by table, from the VJs down to the titles
 * of the featured collections. The order matters: seasons, episodes and featured content carry ids
 * that the back end returned for rows stored earlier. Flags, categories and VJs follow from each
 * title's index by remainders, so the catalogue has the same shape every time. A failed write
 * makes the seeding return false, and rows already stored are left in place.
 */
#include "home_catalogue.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

constexpr int kVJs = 6;
constexpr int kCategories = 3;
constexpr int kFilms = 450;
// Just enough for the series rows: 90 series over three categories, over the three VJs they are
// given, or by the "popular" flag on every third one make 30 each, which is kTitlesPerRow. A
// smaller number would leave such rows short.
constexpr int kSeries = 90;

// The rows written, or an empty array when the write failed.
QJsonArray insert(const testsupport::LocalBackend &backend, const QString &table, const QJsonArray &rows)
{
    int status = 0;
    const QJsonDocument answer =
            backend.serviceRequest("POST", QStringLiteral("/rest/v1/") + table, QJsonDocument(rows), &status);
    // An empty result is the failure signal for the callers, so `rows` itself should not be empty.
    // On success the answer holds the stored rows, including the ids that later tables refer to.
    if (status != 201) {
        std::fprintf(stderr, "seeding %s answered %d: %s\n", qPrintable(table), status, answer.toJson().constData());
        return {};
    }
    return answer.array();
}

// Everything that varies comes from `index`. Index 6, for example, is created at 01:00, falls in
// cat0, is trending and popular but not latest, and has 42 views. Creation times are ten minutes
// apart, so no two titles of a table share one. As 7 and 1000 have no common factor, view counts
// differ too for any index below 1000.
QJsonObject title(const QString &name, int index, int vj)
{
    const QDateTime created = QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC).addSecs(600 * index);
    return { { "title", name },
             { "published", true },
             { "vj", vj },
             { "category", QStringLiteral("cat%1").arg(index % kCategories) },
             { "genre", QJsonArray { "Drama", "{\"name\": \"Action\"}" } },
             { "trending", index % 2 == 0 },
             { "popular", index % 3 == 0 },
             { "latest", index % 4 == 0 },
             { "views", index * 7 % 1000 },
             { "created_at", created.toString(Qt::ISODate) },
             { "cast_members", QJsonArray { QJsonObject { { "name", "Bench Actor" } } } },
             { "overview", QStringLiteral("A title of the home-rows bench.") },
             { "thumbnail_medium", QStringLiteral("http://127.0.0.1/poster.jpg") } };
}

// Takes the first `count` ids, or fewer when there are not that many rows.
QJsonArray idsOf(const QJsonArray &rows, int count)
{
    QJsonArray ids;
    for (int i = 0; i < count && i < rows.size(); ++i)
        ids.append(rows.at(i)[QStringLiteral("id")]);
    return ids;
}

} // namespace

bool seedHomeCatalogue(const testsupport::LocalBackend &backend)
{
    QJsonArray vjs;
    // These ids are set here rather than read from the answer, so titles can refer to VJs 1 to 6
    // directly.
    for (int i = 1; i <= kVJs; ++i)
        vjs.append(QJsonObject { { "id", i }, { "name", QStringLiteral("VJ %1").arg(i) } });
    if (insert(backend, "vjs", vjs).isEmpty())
        return false;

    QJsonArray films;
    for (int i = 0; i < kFilms; ++i) {
        QJsonObject film = title(QStringLiteral("Film %1").arg(i), i, 1 + i % kVJs);
        film.insert("duration", 5400);
        film.insert("video_link", QStringLiteral("http://127.0.0.1/clip01.mp4"));
        films.append(film);
    }
    QJsonArray series;
    for (int i = 0; i < kSeries; ++i)
        series.append(title(QStringLiteral("Series %1").arg(i), i, 1 + i % kCategories));
    const QJsonArray storedFilms = insert(backend, "movies", films);
    const QJsonArray storedSeries = insert(backend, "series", series);
    if (storedFilms.isEmpty() || storedSeries.isEmpty())
        return false;

    // Two seasons for each series and three episodes for each season: 90 series give 180 seasons
    // and 540 episodes.
    QJsonArray seasons;
    for (const QJsonValue &serie : storedSeries) {
        for (int order = 1; order <= 2; ++order)
            seasons.append(QJsonObject { { "serie_id", serie[QStringLiteral("id")] }, { "season_number", order },
                                         { "order", order }, { "published", true } });
    }
    const QJsonArray storedSeasons = insert(backend, "seasons", seasons);
    QJsonArray episodes;
    for (const QJsonValue &season : storedSeasons) {
        for (int order = 1; order <= 3; ++order)
            episodes.append(QJsonObject { { "season_id", season[QStringLiteral("id")] },
                                          { "title", QStringLiteral("Episode %1").arg(order) },
                                          { "order", order }, { "episode_number", order },
                                          { "published", true }, { "runtime", 42 },
                                          { "video_link", QStringLiteral("http://127.0.0.1/clip02.mp4") } });
    }
    // The seasons are checked first, so an empty list of episodes is never posted.
    if (storedSeasons.isEmpty() || insert(backend, "episodes", episodes).isEmpty())
        return false;

    // Every kind, every fifth row of series.
    const QStringList kinds = { "popular", "latest", "trending", "category", "vj", "featured" };
    QJsonArray collections;
    // Six kinds and a step of five have no common factor, so over 30 rows each kind comes up five
    // times, four times for films and once for series. Row index 4 is the "vj" row of series,
    // index 29 the "featured" one.
    for (int i = 0; i < kCollections; ++i) {
        const QString kind = kinds.at(i % kinds.size());
        const bool ofSeries = i % 5 == 4;
        QJsonObject collection { { "name", QStringLiteral("Row %1 (%2)").arg(i + 1).arg(kind) },
                                 { "context", ofSeries ? "series" : "movies" },
                                 { "content_type", kind },
                                 { "content_type_id", QJsonValue::Null },
                                 { "active", true },
                                 { "order", i + 1 } };
        // Both kinds store a string, a category name or a VJ id as text; the other kinds keep
        // null. Index 4 gives "2", and the series of VJ 2 are 1, 4, 7 and so on up to 88, which
        // makes 30.
        if (kind == "category")
            collection.insert("content_type_id", QStringLiteral("cat%1").arg(i % kCategories));
        else if (kind == "vj")
            collection.insert("content_type_id", QString::number(1 + i % kCategories));
        collections.append(collection);
    }
    const QJsonArray storedCollections = insert(backend, "collections", collections);
    if (storedCollections.isEmpty())
        return false;
    QJsonArray content;
    // Only featured rows list their titles one by one. Five such rows of 30 titles make 150 links,
    // each row taking the first stored films or series according to its context.
    for (const QJsonValue &collection : storedCollections) {
        if (collection[QStringLiteral("content_type")].toString() != "featured")
            continue;
        const bool ofSeries = collection[QStringLiteral("context")].toString() == "series";
        for (const QJsonValue &id : idsOf(ofSeries ? storedSeries : storedFilms, kTitlesPerRow))
            content.append(QJsonObject { { "collection_id", collection[QStringLiteral("id")] }, { "content_id", id } });
    }
    return !insert(backend, "collections_content", content).isEmpty();
}
