// Home rows, collection pages and the named lists of whole rows.
#include "edge_provider.h"

#include "catalogue_queries.h"
#include "collection_titles.h"

#include "backend/supabase_client.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QTextStream>
#include <QUrl>

#include <exception>
#include <vector>

namespace {

// Caps each home row's title query; collection pages use rowPageSize instead.
constexpr int homeRowTitles = 30;
constexpr int rowPageSize = 50;
// 900 seconds: home rows stored at 12:00 answer calls until 12:15, and the first call after that
// builds them again.
constexpr qint64 homeCacheSeconds = 15 * 60;

const QString collectionsTable = QStringLiteral("collections");
const QString homeCacheTable = QStringLiteral("collections_cache");
const QString collectionSelect = QStringLiteral("*, collections_content(*)");
const QString homeKey = QStringLiteral("home");

void logLine(const QString &line)
{
    QTextStream(stdout) << "EdgeProvider: " << line << Qt::endl;
}

} // namespace

// Answers from the cache table when it holds a fresh enough row, otherwise builds the rows, stores
// them and returns what was built. A failure to read the cache or to build the rows becomes a 500
// answer, so no exception reaches the caller; a failure to store is only logged.
QCoro::Task<EdgeResponse> EdgeProvider::getHome() const
{
    // The coroutine can resume after this object has been destroyed. QPointer turns null when that
    // happens, which lets the code after the first await tell before it touches a member.
    QPointer<const EdgeProvider> self(this);
    try {
        // The age limit is part of the query itself, so a stale row comes back as no row at all
        // and takes the same path as an empty cache.
        const QDateTime freshSince = QDateTime::currentDateTimeUtc().addSecs(-homeCacheSeconds);
        const std::optional<QVariantMap> cached = co_await backendClient().from(homeCacheTable)
                                                          .select(QStringLiteral("*"))
                                                          .gte(QStringLiteral("created_at"), freshSince)
                                                          .eq(QStringLiteral("key"), homeKey)
                                                          .ownedBy(requestOwner())
                                                          .maybeSingle();
        if (cached)
            co_return EdgeResponse::ok({ { QStringLiteral("data"), cached->value(QStringLiteral("data")) } });

        // Never go on in a gateway that went.
        if (!self)
            co_return EdgeResponse::serverError(QStringLiteral("The catalogue gateway is gone"));
        const QVariantList rows = co_await buildHomeRows();
        // The id and key are fixed so that every build writes to the same cache entry. The time is
        // written explicitly because the freshness filter above compares it; a replaced row that
        // kept its old time would go on counting as stale.
        const QVariantMap cacheRow { { QStringLiteral("id"), 1 },
                                     { QStringLiteral("key"), homeKey },
                                     { QStringLiteral("data"), rows },
                                     { QStringLiteral("created_at"),
                                       QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs) } };
        // This inner try keeps a failed write away from the outer handler, which would turn rows
        // that were built correctly into a 500 answer.
        try {
            co_await backendClient().from(homeCacheTable).upsert(cacheRow).ownedBy(requestOwner()).execute();
        } catch (...) {
            // The rows are good without the shared cache; the next call builds them again.
            logLine(QStringLiteral("Failed to store the home rows in the cache: ")
                    + failureText(std::current_exception()));
        }
        co_return EdgeResponse::ok({ { QStringLiteral("data"), rows } });
    } catch (...) {
        co_return EdgeResponse::serverError(failureText(std::current_exception()));
    }
}

// Works in three steps: read the active collections, start one request per distinct title query,
// then await the answers and put the rows together in the collections' order. A failure is thrown
// to getHome() before it writes to the cache, so a partial build is never stored.
QCoro::Task<QVariantList> EdgeProvider::buildHomeRows() const
{
    const QVariantList collections = co_await backendClient().from(collectionsTable)
                                             .select(collectionSelect)
                                             .eq(QStringLiteral("active"), true)
                                             .order(QStringLiteral("order"), { .ascending = true })
                                             .ownedBy(requestOwner())
                                             .rows();
    // The rows' title queries are independent: they all go out at once (as
    // many at a time as the network manager keeps connections to the host),
    // and rows that ask the same question (popular and latest rows of one
    // context, say) share one request.
    struct Row
    {
        QVariant id;
        QVariant title;
        // Index into both `queries` and `answers`, which therefore have to stay the same length
        // and in the same order.
        int query = -1; // none: a row without titles
    };
    QList<Row> rows;
    // Maps a query's full address to its index. If three rows ask for addresses A, B and A, they
    // get the indexes 0, 1 and 0, and two requests are sent.
    QHash<QUrl, int> queryOfAddress;
    std::vector<QCoro::Task<QVariantList>> queries;
    for (const QVariant &entry : collections) {
        const QVariantMap collection = entry.toMap();
        const QVariant name = collection.value(QStringLiteral("name"));
        // A missing, null or non-text name drops the whole collection, whereas a collection
        // without a title query stays as a row with an empty list.
        if (name.typeId() != QMetaType::QString)
            continue;
        Row row { collection.value(QStringLiteral("id")), name };
        if (auto query = catalogue::collectionTitles(backendClient(), collection,
                                                     catalogue::collectionContentIds(collection))) {
            // The limit has to be set before the address is read, so that the address used as the
            // key describes the request that is really sent.
            query->limit(homeRowTitles);
            const QUrl address = query->url();
            row.query = queryOfAddress.value(address, -1);
            if (row.query < 0) {
                // Taken before push_back(), when the size is still the index the new task is about
                // to get.
                row.query = int(queries.size());
                queryOfAddress.insert(address, row.query);
                queries.push_back(query->ownedBy(requestOwner()).rows()); // sent now
            }
        }
        rows.append(row);
    }

    // Every query is awaited, also after one has failed, so that none is
    // left running unowned; the first failure fails the build.
    QList<QVariantList> answers;
    std::exception_ptr failure;
    for (QCoro::Task<QVariantList> &query : queries) {
        try {
            answers.append(co_await query);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
            // The empty list holds the failed query's place; without it the later answers would
            // move down one index and land in the wrong rows.
            answers.append(QVariantList());
        }
    }
    // Thrown only after the loop, once no request is pending. "First" means first in the order of
    // the queries, not in time.
    if (failure)
        std::rethrow_exception(failure);

    QVariantList built;
    for (const Row &row : std::as_const(rows)) {
        built.append(QVariantMap { { QStringLiteral("id"), row.id },
                                   { QStringLiteral("title"), row.title },
                                   { QStringLiteral("data"), row.query < 0 ? QVariantList() : answers.at(row.query) } });
    }
    co_return built;
}

// Looks up one active collection, then reads a page of its titles; an inactive collection gets the
// same 404 as an unknown id. The id is taken by value because the coroutine still needs it after
// suspending, when a caller's reference might be gone.
QCoro::Task<EdgeResponse> EdgeProvider::getCollection(QString id, int page) const
{
    try {
        const std::optional<QVariantMap> found = co_await backendClient().from(collectionsTable)
                                                         .select(collectionSelect)
                                                         .eq(QStringLiteral("id"), id)
                                                         .eq(QStringLiteral("active"), true)
                                                         .ownedBy(requestOwner())
                                                         .maybeSingle();
        if (!found)
            co_return EdgeResponse::notFound(QStringLiteral("Collection not found"));
        const QVariantMap &collection = *found;
        // Pages count from 1: page 1 starts at row 0 and page 3 at row 100.
        const int first = (page - 1) * rowPageSize;

        QVariantList titles;
        if (catalogue::isFeatured(collection)) {
            const QVariantList ids = catalogue::collectionContentIds(collection);
            // A featured collection carries its own list of ids, so the page is cut from that list
            // before the query. Page 0 gives a first index of -50 and so an empty page; mid()
            // beyond the end is empty too.
            const QVariantList pageIds = first >= 0 ? ids.mid(first, rowPageSize) : QVariantList();
            if (auto query = catalogue::collectionTitles(backendClient(), collection, pageIds))
                titles = co_await query->ownedBy(requestOwner()).rows();
        } else if (auto query = catalogue::collectionTitles(backendClient(), collection, {})) {
            // Other collections are paged by the back end. Both ends of the range are included,
            // hence the -1: page 2 asks for rows 50 to 99.
            titles = co_await query->range(first, first + rowPageSize - 1).ownedBy(requestOwner()).rows();
        }
        // No total is queried, so hasMore goes by whether the page is full: 50 titles give true,
        // 49 give false.
        co_return EdgeResponse::ok(
                { { QStringLiteral("data"), titles },
                  { QStringLiteral("collection"),
                    QVariantMap { { QStringLiteral("id"), collection.value(QStringLiteral("id")) },
                                  { QStringLiteral("name"), collection.value(QStringLiteral("name")) },
                                  { QStringLiteral("context"), collection.value(QStringLiteral("context")) } } },
                  { QStringLiteral("pagination"),
                    QVariantMap { { QStringLiteral("page"), page },
                                  { QStringLiteral("limit"), rowPageSize },
                                  { QStringLiteral("hasMore"), titles.size() >= rowPageSize } } } });
    } catch (...) {
        co_return EdgeResponse::serverError(failureText(std::current_exception()));
    }
}

// The route picks the table, the flag to filter on and the order. "trending" reads movies with
// that flag, ordered by views; "series" reads the series table, newest first; an unknown route
// gives all published movies, newest first.
QCoro::Task<EdgeResponse> EdgeProvider::getPagedRoute(QString route, int page, QString query) const
{
    try {
        const bool series = route == QLatin1String("series");
        backend::QueryBuilder titles = catalogue::publishedTitles(
                backendClient(), series ? catalogue::seriesTable : catalogue::moviesTable);
        const bool byViews = route == QLatin1String("trending") || route == QLatin1String("popular");
        // The route doubles as the column name. Only the three literals compared here get this
        // far, so other route text never becomes a column.
        if (byViews || route == QLatin1String("latest"))
            titles.eq(route, true);
        // Narrows the route's own filter instead of replacing it: a query on "latest" searches
        // only titles flagged as latest.
        if (!query.isEmpty())
            titles.textSearch(QStringLiteral("title"), query); // plain words: any text is valid
        if (byViews)
            titles.order(QStringLiteral("views"));
        else
            catalogue::newestFirst(titles);
        const int first = (page - 1) * rowPageSize;
        const QVariantList rows = co_await titles.range(first, first + rowPageSize - 1).ownedBy(requestOwner()).rows();
        co_return EdgeResponse::ok({ { QStringLiteral("data"), rows } });
    } catch (...) {
        co_return EdgeResponse::serverError(failureText(std::current_exception()));
    }
}
