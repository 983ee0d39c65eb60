/*
 * Turns a collection's record into the query that finds its titles. Its "context" picks the table
 * and base query, its "content_type" the filter; a hand-picked row is narrowed to ids the caller
 * passes in, which collectionContentIds can read from the same record. The builder is returned
 * unsent, for the caller to window and run.
 */
#include "collection_titles.h"

#include "catalogue_queries.h"

#include "backend/supabase_client.h"

namespace catalogue {

namespace {

QString contentType(const QVariantMap &collection)
{
    return collection.value(QStringLiteral("content_type")).toString();
}

} // namespace

bool isFeatured(const QVariantMap &collection)
{
    const QString kind = contentType(collection);
    return kind.isEmpty() || kind == QLatin1String("featured");
}

QVariantList collectionContentIds(const QVariantMap &collection)
{
    QVariantList ids;
    const QVariant content = collection.value(QStringLiteral("collections_content"));
    if (content.typeId() != QMetaType::QVariantList)
        return ids;
    for (const QVariant &entry : content.toList()) {
        const QVariant id = entry.toMap().value(QStringLiteral("content_id"));
        // An entry without the key gives an invalid value, which is dropped like a null one;
        // duplicates stay.
        if (id.isValid() && !id.isNull())
            ids.append(id);
    }
    return ids;
}

std::optional<backend::QueryBuilder> collectionTitles(backend::SupabaseClient &client,
                                                      const QVariantMap &collection,
                                                      const QVariantList &featuredIds)
{
    // Any other context, a missing one included, means films.
    const bool series = collection.value(QStringLiteral("context")).toString() == QLatin1String("series");
    backend::QueryBuilder query =
            series ? seriesWithEpisodes(client, true) : publishedTitles(client, moviesTable);
    const QString kind = contentType(collection);
    const QString selected = collection.value(QStringLiteral("content_type_id")).toString();

    if (kind == QLatin1String("popular") || kind == QLatin1String("latest"))
        return newestFirst(query);
    if (kind == QLatin1String("trending"))
        return newestFirst(query).order(QStringLiteral("views"));
    if (kind == QLatin1String("category") || kind == QLatin1String("vj")) {
        // Without a selected id the filter would have nothing to compare with, so there is no
        // query.
        if (selected.isEmpty())
            return std::nullopt;
        query.eq(kind == QLatin1String("vj") ? QStringLiteral("vj") : QStringLiteral("category"), selected);
        return newestFirst(query);
    }
    // A hand-picked row without ids falls through to "no query"; otherwise it would list the whole
    // table.
    if (isFeatured(collection) && !featuredIds.isEmpty()) {
        query.in(QStringLiteral("id"), featuredIds);
        return newestFirst(query);
    }
    return std::nullopt;
}

} // namespace catalogue
