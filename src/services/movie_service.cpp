/*
 * Reads and raises view counters, and answers simple questions about catalogue records. The shape
 * of a record decides which table or procedure is used, so the classification helpers steer both
 * counter methods. Database failures end inside those methods, as 0 or as nothing.
 */
#include "movie_service.h"

#include "platform/registry.h"
#include "providers/edge_provider.h"
#include "providers/view_counts.h"

#include "backend/backend_error.h"
#include "backend/supabase_client.h"

namespace {

const QString idKey = QStringLiteral("id");
const QString filmViewsProcedure = QStringLiteral("increment_views");
const QString filmIdArgument = QStringLiteral("movie_id");

// Looked up anew for each call rather than stored, because the provider's client can disappear.
// The exception for a missing one is thrown inside the callers' try blocks.
backend::SupabaseClient *catalogueClient()
{
    backend::SupabaseClient *client = Registry::global().find<EdgeProvider>()->client();
    if (!client) {
        throw backend::BackendError(0, backend::BackendError::NotConfiguredCode,
                                    QStringLiteral("The back-end client is gone"));
    }
    return client;
}

bool isEpisode(const QVariantMap &item)
{
    return item.contains(QStringLiteral("season_id"));
}

QString viewsTable(const QVariantMap &item)
{
    // The episode test has to come first: an episode with neither "type" nor "seasons" would pass
    // isMovie and be looked up among the films.
    if (isEpisode(item))
        return QStringLiteral("episodes");
    return MovieService::isMovie(item) ? QStringLiteral("movies") : QStringLiteral("series");
}

} // namespace

QCoro::Task<qint64> MovieService::fetchViews(QVariantMap item)
{
    try {
        co_return co_await catalogue::readViews(catalogueClient(), viewsTable(item), item.value(idKey));
    } catch (...) {
        co_return 0;
    }
}

QCoro::Task<> MovieService::incrementViews(QVariantMap item)
{
    try {
        backend::SupabaseClient *client = catalogueClient();
        const QVariant id = item.value(idKey);
        if (!isEpisode(item) && isMovie(item)) {
            const QVariantMap arguments { { filmIdArgument, id } };
            co_await client->rpc(filmViewsProcedure, arguments).execute();
        } else {
            co_await catalogue::raiseViews(client, viewsTable(item), id);
        }
    } catch (...) {
        // A view that was not counted is not worth a failure of its own.
    }
}

std::optional<QVariantMap> MovieService::getFirstEpisodeOfSeries(const QVariantMap &series)
{
    for (const QVariant &season : series.value(QStringLiteral("seasons")).toList()) {
        for (const QVariant &episode : season.toMap().value(QStringLiteral("episodes")).toList()) {
            const QVariant published = episode.toMap().value(QStringLiteral("published"));
            // Strict about the type: a text "true" or the number 1 does not count as published
            // here.
            if (published.typeId() == QMetaType::Bool && published.toBool())
                return episode.toMap();
        }
    }
    return std::nullopt;
}

bool MovieService::isMovie(const QVariantMap &item)
{
    const QVariant type = item.value(QStringLiteral("type"));
    // A "type" settles it alone: "Movie" is a film even with seasons, and "series" is none even
    // without them.
    if (type.isValid() && !type.isNull())
        return type.toString().toLower() == QLatin1String("movie");
    const QVariant seasons = item.value(QStringLiteral("seasons"));
    return seasons.typeId() != QMetaType::QVariantList || seasons.toList().isEmpty();
}
