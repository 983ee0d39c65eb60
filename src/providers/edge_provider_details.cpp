// One title: its details, similar titles, an actor's titles and the episode
// view counter.
#include "edge_provider.h"

#include "catalogue_queries.h"
#include "content_records.h"
#include "view_counts.h"

#include "backend/backend_error.h"
#include "backend/supabase_client.h"
#include "utils/genre_utils.h"

#include <QJsonDocument>

namespace {

// The first constant limits the back end's own genre match in getSimilar; the next two bound the
// fallback, which reads up to 100 titles and keeps at most 25.
constexpr int similarMatched = 50;
constexpr int similarScanned = 100;
constexpr int similarKept = 25;
// Used twice: as the limit for each table and for the merged list, so up to 40 rows are read for
// 20 kept.
constexpr int actorTitles = 20;

using backend::Condition;

// The names to look for: text elements only, trimmed; a text that looks like
// a JSON object but is not one is passed over.
QStringList similarityNames(const QVariant &genre)
{
    QStringList names;
    // A "genre" that is not a list gives no names, and getSimilar then answers with an empty list.
    if (genre.typeId() != QMetaType::QVariantList && genre.typeId() != QMetaType::QStringList)
        return names;
    for (const QVariant &element : genre.toList()) {
        if (element.typeId() != QMetaType::QString)
            continue;
        const QString text = element.toString().trimmed();
        // "Drama" passes and so does a complete JSON object, but "{Drama}" is dropped here.
        if (text.startsWith(u'{') && !QJsonDocument::fromJson(text.toUtf8()).isObject())
            continue;
        if (const std::optional<QString> name = GenreUtils::extractGenreName(text))
            names.append(*name);
    }
    return names;
}

// Compares whole names, case included: "Drama" does not match "drama". One common name is enough.
bool sharesGenre(const QVariantMap &title, const QStringList &names)
{
    const std::optional<QStringList> genres = ContentRecords::genreNames(title);
    if (!genres)
        return false;
    for (const QString &name : *genres) {
        if (names.contains(name))
            return true;
    }
    return false;
}

// {"name": <name>}, as cast members are stored.
QVariantMap named(const QString &name)
{
    return { { QStringLiteral("name"), name } };
}

} // namespace

QCoro::Task<EdgeResponse> EdgeProvider::getDetail(QString id) const
{
    // Declared outside the try block because the handler uses it as well.
    const QString notFound = QStringLiteral("Content not found");
    try {
        const std::optional<QVariantMap> film = co_await backendClient().from(catalogue::moviesTable)
                                                        .select(catalogue::titleSelect)
                                                        .eq(QStringLiteral("id"), id)
                                                        .ownedBy(requestOwner())
                                                        .maybeSingle();
        // Films are asked first, so the series table is read only when no film has the id.
        if (film)
            co_return EdgeResponse::ok({ { QStringLiteral("data"), *film } });
        // The false leaves out the filter on the series' own "published"; the filters on its
        // seasons and episodes stay.
        const std::optional<QVariantMap> series = co_await catalogue::seriesWithEpisodes(backendClient(), false)
                                                          .eq(QStringLiteral("id"), id)
                                                          .ownedBy(requestOwner())
                                                          .maybeSingle();
        if (series)
            co_return EdgeResponse::ok({ { QStringLiteral("data"), *series } });
        co_return EdgeResponse::notFound(notFound);
    } catch (...) {
        co_return EdgeResponse::notFound(notFound);
    }
}

// Reads the source title's genres and type, lets the back end match titles by genre, and if that
// fails or finds nothing, scans a limited number of titles here.
QCoro::Task<EdgeResponse> EdgeProvider::getSimilar(QString id) const
{
    const QString data = QStringLiteral("data");
    try {
        const QString kindColumns = QStringLiteral("genre, type");
        std::optional<QVariantMap> source = co_await backendClient().from(catalogue::moviesTable)
                                                    .select(kindColumns)
                                                    .eq(QStringLiteral("id"), id)
                                                    .ownedBy(requestOwner())
                                                    .maybeSingle();
        // The id does not tell its kind, so the series table is tried when no film has it.
        if (!source) {
            source = co_await backendClient().from(catalogue::seriesTable)
                             .select(kindColumns)
                             .eq(QStringLiteral("id"), id)
                             .ownedBy(requestOwner())
                             .maybeSingle();
        }
        // A missing source gives no names either. Past the next check names is not empty, so
        // source is known to be set and may be dereferenced.
        const QStringList names = source ? similarityNames(source->value(QStringLiteral("genre"))) : QStringList();
        if (names.isEmpty())
            co_return EdgeResponse::ok({ { data, QVariantList() } });
        // The row's "type" decides which table is searched, not the table the row was found in;
        // any value but "Serie" means films.
        const QString table = source->value(QStringLiteral("type")).toString() == QLatin1String("Serie")
                ? catalogue::seriesTable
                : catalogue::moviesTable;

        // "genre" is an array column: a JSON value there is refused, a name matches.
        QList<Condition> sharedGenre;
        // One condition for each name, joined by anyOf below: with "Drama" and "Action" a title
        // needs only one of them. A single condition holding both names would ask for both.
        for (const QString &name : names)
            sharedGenre.append(Condition::contains(QStringLiteral("genre"), { name }));
        // The inner try keeps a refused genre filter from ending the operation with a 500. Only a
        // cancellation passes on to the outer handler; other failures lead to the scan below.
        try {
            const QVariantList matched = co_await catalogue::publishedTitles(backendClient(), table)
                                                 .neq(QStringLiteral("id"), id)
                                                 .anyOf(sharedGenre)
                                                 .limit(similarMatched)
                                                 .ownedBy(requestOwner())
                                                 .rows();
            // An empty match is not final: the scan reads genres through ContentRecords and may
            // recognise entries that the column filter does not.
            if (!matched.isEmpty())
                co_return EdgeResponse::ok({ { data, matched } });
        } catch (...) {
            // Matched here below instead.
            rethrowIfCanceled(std::current_exception());
        }
        const QVariantList others = co_await catalogue::publishedTitles(backendClient(), table)
                                            .neq(QStringLiteral("id"), id)
                                            .limit(similarScanned)
                                            .ownedBy(requestOwner())
                                            .rows();
        QVariantList kept;
        for (const QVariant &title : others) {
            // The size is tested first, so once 25 titles are kept the remaining ones are not
            // examined.
            if (kept.size() < similarKept && sharesGenre(title.toMap(), names))
                kept.append(title);
        }
        co_return EdgeResponse::ok({ { data, kept } });
    } catch (...) {
        co_return EdgeResponse::serverError(failureText(std::current_exception()));
    }
}

QCoro::Task<EdgeResponse> EdgeProvider::getContentByActor(QString name) const
{
    const QString data = QStringLiteral("data");
    const QString actor = name.trimmed();
    // A name of nothing but spaces is answered without asking the back end.
    if (actor.isEmpty())
        co_return EdgeResponse::ok({ { data, QVariantList() } });
    try {
        const QString cast = QStringLiteral("cast_members");
        // The cast is looked for in two shapes: a plain list of {"name"} entries, or an object
        // that holds such a list under "main_cast". Either match is enough.
        const QList<Condition> inCast {
            Condition::containsJson(cast, QVariantList { named(actor) }),
            Condition::containsJson(cast, QVariantMap { { QStringLiteral("main_cast"),
                                                          QVariantList { named(actor) } } }),
        };
        QVariantList titles;
        // Films are read before series, and the stable sort below keeps that order between titles
        // with the same time.
        for (const QString &table : { catalogue::moviesTable, catalogue::seriesTable })
            titles += co_await catalogue::publishedTitles(backendClient(), table).anyOf(inCast).limit(actorTitles).ownedBy(requestOwner()).rows();
        // Titles without a readable time count as created at the start of 2000, so they follow
        // everything newer but are not dropped.
        ContentRecords::sortNewestFirst(titles, QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC));
        co_return EdgeResponse::ok({ { data, titles.mid(0, actorTitles) } });
    } catch (...) {
        co_return EdgeResponse::ok({ { data, QVariantList() } });
    }
}

QCoro::Task<EdgeResponse> EdgeProvider::trackEpisodeView(QString episodeId) const
{
    // The counts are written through the client's own requests.
    QPointer<const EdgeProvider> self(this);
    try {
        const QString episodes = QStringLiteral("episodes");
        // One read brings both the current count and, through the embedded season, the id of the
        // series to raise.
        const QVariantMap episode = co_await backendClient().from(episodes)
                                            .select(QStringLiteral("views, season_id, seasons(serie_id)"))
                                            .eq(QStringLiteral("id"), episodeId)
                                            .ownedBy(requestOwner())
                                            .single();
        // A missing or null count reads as 0, so the first view writes 1; a count of 41 becomes
        // 42.
        const qint64 episodeViews = ContentRecords::count(episode, QStringLiteral("views")) + 1;
        const QVariant seriesId =
                episode.value(QStringLiteral("seasons")).toMap().value(QStringLiteral("serie_id"));
        // The episode is written before the series is touched: if this write fails, the handler
        // answers and the series count stays as it was.
        co_await catalogue::writeViews(&backendClient(), episodes, episodeId, episodeViews);
        // This write is not owned by the gateway, so the gateway may have gone during the wait.
        // The check must stand before the next backendClient(), which reads a member.
        if (!self)
            throw backend::BackendError::canceled();
        const qint64 seriesViews =
                co_await catalogue::raiseViews(&backendClient(), catalogue::seriesTable, seriesId);
        co_return EdgeResponse::ok({ { QStringLiteral("success"), true },
                                     { QStringLiteral("episode_views"), episodeViews },
                                     { QStringLiteral("series_views"), seriesViews } });
    } catch (...) {
        co_return EdgeResponse::serverError(failureText(std::current_exception()));
    }
}
