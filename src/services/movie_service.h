#pragma once

#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <optional>

// View counters of films, series and episodes, and the episode a series
// starts with. Queries go through the registered EdgeProvider's client.
// Nothing here throws.
class MovieService
{
public:
    MovieService() = delete;

    // The record's "views" as stored: of the `movies` row for a film, the
    // `series` row for a series, the `episodes` row for an episode (a record
    // with "season_id"). 0 when empty, missing or on any failure.
    static QCoro::Task<qint64> fetchViews(QVariantMap item);

    // Counts one view: a film through the back end's "increment_views"
    // procedure; a series or an episode by writing its count back plus one.
    // Failures are ignored.
    static QCoro::Task<> incrementViews(QVariantMap item);

    // The first published episode of the first season, in the order
    // delivered, that has one.
    static std::optional<QVariantMap> getFirstEpisodeOfSeries(const QVariantMap &series);

    // A film: "type", when present, lower-cased equals "movie"; without
    // "type", a record without a non-empty "seasons" list.
    static bool isMovie(const QVariantMap &item);
};
