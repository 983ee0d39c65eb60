#pragma once

#include "backend/query_builder.h"

#include <QString>

namespace backend {
class SupabaseClient;
}

// The tables, select strings and base queries that the catalogue operations
// share. Only published titles are listed; seasons and episodes embedded in
// a series are always the published ones.
namespace catalogue {

inline const QString moviesTable = QStringLiteral("movies");
inline const QString seriesTable = QStringLiteral("series");

// All columns with the VJ embedded as "vj" {"name"}.
inline const QString titleSelect = QStringLiteral("*, vj: vjs (name)");
inline const QString seriesWithEpisodesSelect =
        QStringLiteral("*, vj: vjs (name), seasons(*, episodes(*))");

// The table's published titles with the title select.
backend::QueryBuilder publishedTitles(backend::SupabaseClient &client, const QString &table);

// Series with their published seasons (highest "order" first), each with its
// published episodes (lowest "order" first). `publishedSeries` adds the
// series' own "published" filter.
backend::QueryBuilder seriesWithEpisodes(backend::SupabaseClient &client, bool publishedSeries);

// Orders by "created_at", newest first.
backend::QueryBuilder &newestFirst(backend::QueryBuilder &query);

} // namespace catalogue
