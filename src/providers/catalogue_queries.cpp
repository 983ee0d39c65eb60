/*
 * Builds the base queries on which the catalogue's lists rest; filters and orders change a builder
 * in place, and callers add ids, limits or windows before they run it.
 */
#include "catalogue_queries.h"

#include "backend/supabase_client.h"

namespace catalogue {

backend::QueryBuilder publishedTitles(backend::SupabaseClient &client, const QString &table)
{
    return client.from(table).select(titleSelect).eq(QStringLiteral("published"), true);
}

backend::QueryBuilder seriesWithEpisodes(backend::SupabaseClient &client, bool publishedSeries)
{
    backend::QueryBuilder query = client.from(seriesTable).select(seriesWithEpisodesSelect);
    if (publishedSeries)
        query.eq(QStringLiteral("published"), true);
    // These filters narrow the embedded rows only: a series with no published season still comes,
    // with an empty "seasons" list.
    query.eq(QStringLiteral("seasons.published"), true)
            .eq(QStringLiteral("seasons.episodes.published"), true)
            .order(QStringLiteral("order"), { .referencedTable = QStringLiteral("seasons") })
            .order(QStringLiteral("order"),
                   { .ascending = true, .referencedTable = QStringLiteral("seasons.episodes") });
    return query;
}

backend::QueryBuilder &newestFirst(backend::QueryBuilder &query)
{
    // Hands back the caller's own builder, which must outlive the chain built on it.
    return query.order(QStringLiteral("created_at"));
}

} // namespace catalogue
