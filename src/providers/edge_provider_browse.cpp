// The browse lists: titles of a VJ, VJ names, genre pages and genre lists,
// the latest titles.
#include "edge_provider.h"

#include "catalogue_queries.h"
#include "content_records.h"
#include "genre_pages.h"

#include "backend/backend_error.h"
#include "backend/supabase_client.h"

#include <QSet>

#include <algorithm>
#include <chrono>

namespace {

// Matches the 10 films plus 10 series that getLatestContent reads when both kinds are wanted.
constexpr int latestPageSize = 20;
// Bounds only the second read in seriesWindow, not the plain one tried first.
constexpr std::chrono::milliseconds seriesWithEpisodesTimeout { 3000 };

const QString vjsTable = QStringLiteral("vjs");

} // namespace

QCoro::Task<QVariantList> EdgeProvider::getVJsByVJ(int page, QString name, int limit) const
{
    // Flattens a failure to an empty list, so callers who must tell the two apart need the try
    // variant; the other list getters below do the same.
    const std::optional<QVariantList> answer = co_await tryGetVJsByVJ(page, std::move(name), limit);
    co_return answer.value_or(QVariantList());
}

// Both tables are read without a window and the page is cut in memory, because a page of the
// merged list can draw any share of its titles from either table.
QCoro::Task<std::optional<QVariantList>> EdgeProvider::tryGetVJsByVJ(int page, QString name, int limit) const
{
    try {
        backend::QueryBuilder films = catalogue::publishedTitles(backendClient(), catalogue::moviesTable);
        backend::QueryBuilder series = catalogue::publishedTitles(backendClient(), catalogue::seriesTable);
        if (!name.isEmpty()) {
            // Titles refer to a VJ by id, so the name is looked up first. An empty name skips this
            // and leaves both queries unfiltered.
            const QVariantList vjs = co_await backendClient().from(vjsTable)
                                             .select(QStringLiteral("id"))
                                             .eq(QStringLiteral("name"), name)
                                             .limit(1)
                                             .ownedBy(requestOwner())
                                             .rows();
            // An unknown name is a proper, empty answer, not a failure, so it must not become
            // std::nullopt.
            if (vjs.isEmpty())
                co_return QVariantList();
            const QVariant vj = vjs.first().toMap().value(QStringLiteral("id"));
            // The filters are added to the builders made above; the returned references can be
            // ignored.
            films.eq(QStringLiteral("vj"), vj);
            series.eq(QStringLiteral("vj"), vj);
        }
        const QVariantList filmRows = co_await catalogue::newestFirst(films).ownedBy(requestOwner()).rows();
        const QVariantList seriesRows = co_await catalogue::newestFirst(series).ownedBy(requestOwner()).rows();
        // Each kind is marked before the lists are joined, since afterwards nothing here tells
        // which table a title came from. Titles without a readable "created_at" drop out, so they
        // count on no page.
        const QVariantList titles = ContentRecords::datedNewestFirst(
                ContentRecords::withContentType(filmRows, QStringLiteral("movie"))
                + ContentRecords::withContentType(seriesRows, QStringLiteral("series")));
        // With a limit of 20, page 2 holds the merged titles 20 to 39, counted from 0.
        co_return ContentRecords::pageOf(titles, page, limit);
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<QStringList> EdgeProvider::getVJNames() const
{
    const std::optional<QStringList> answer = co_await tryGetVJNames();
    co_return answer.value_or(QStringList());
}

QCoro::Task<std::optional<QStringList>> EdgeProvider::tryGetVJNames() const
{
    try {
        const QVariantList rows = co_await backendClient()
                                          .from(vjsTable)
                                          .select(QStringLiteral("name"))
                                          .notNull(QStringLiteral("name"))
                                          .order(QStringLiteral("name"))
                                          .ownedBy(requestOwner())
                                          .rows();
        QStringList names;
        for (const QVariant &row : rows) {
            const QString name = row.toMap().value(QStringLiteral("name")).toString();
            // The query leaves out null names only; empty ones are dropped here.
            if (!name.isEmpty())
                names.append(name);
        }
        co_return names;
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<QVariantList> EdgeProvider::getMoviesByGenre(QString genre, int limit, int page) const
{
    const std::optional<QVariantList> answer = co_await tryGetMoviesByGenre(std::move(genre), limit, page);
    co_return answer.value_or(QVariantList());
}

QCoro::Task<std::optional<QVariantList>> EdgeProvider::tryGetMoviesByGenre(QString genre, int limit, int page) const
{
    try {
        // The size of a read, not of a page of results: without a genre a caller gets up to this
        // many titles.
        const int window = 3 * limit;
        const catalogue::WindowReader read = newestWindows(catalogue::moviesTable);
        // Both bounds are inclusive, hence the "- 1". With limit 20 the window is 60, so page 1
        // reads 0 to 59 and page 2 reads 60 to 119.
        if (genre.isEmpty())
            co_return co_await read((page - 1) * window, page * window - 1);
        co_return co_await catalogue::genrePage(read, genre, limit, page, window);
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<QVariantList> EdgeProvider::getSeriesByGenre(QString genre, int page, int limit) const
{
    const std::optional<QVariantList> answer = co_await tryGetSeriesByGenre(std::move(genre), page, limit);
    co_return answer.value_or(QVariantList());
}

// Here the page comes before the limit, in tryGetMoviesByGenre after it. Both are int, so swapped
// arguments still compile.
QCoro::Task<std::optional<QVariantList>> EdgeProvider::tryGetSeriesByGenre(QString genre, int page, int limit) const
{
    try {
        const int window = 5 * limit;
        const catalogue::WindowReader read = newestWindows(catalogue::seriesTable);
        // With limit 20 the window is 100 and page 2 reads titles 100 to 199. With a genre,
        // genrePage is given twice the window, 200.
        if (genre.isEmpty())
            co_return co_await read((page - 1) * window, page * window - 1);
        co_return co_await catalogue::genrePage(read, genre, limit, page, 2 * window);
    } catch (...) {
        co_return std::nullopt;
    }
}

catalogue::WindowReader EdgeProvider::newestWindows(QString table) const
{
    // Windows are read one after another, after waits: the reader must not
    // reach into a gateway that went meanwhile.
    QPointer<const EdgeProvider> self(this);
    // The lambda is no coroutine itself: it passes on the task of the function it calls, so its
    // captures need not live through the wait. Its own throws leave at the call, not at the await;
    // callers need both inside their try block.
    return [self, table](int from, int to) -> QCoro::Task<QVariantList> {
        if (!self)
            throw backend::BackendError::canceled();
        // Series take their own path because that one has a second query to fall back on.
        if (table == catalogue::seriesTable)
            return self->seriesWindow(from, to);
        backend::QueryBuilder query = catalogue::publishedTitles(self->backendClient(), table);
        return catalogue::newestFirst(query).range(from, to).ownedBy(self->requestOwner()).rows();
    };
}

// Tries the plain titles first and, if that fails, the query with seasons and episodes. A failure
// of the second read goes to the caller.
QCoro::Task<QVariantList> EdgeProvider::seriesWindow(int from, int to) const
{
    try {
        backend::QueryBuilder query = catalogue::publishedTitles(backendClient(), catalogue::seriesTable);
        co_return co_await catalogue::newestFirst(query).range(from, to).ownedBy(requestOwner()).rows();
    } catch (...) {
        // Must come before the second read: after a cancellation this object may be gone, and
        // backendClient() would reach into it. Other failures end here, and the second read
        // follows outside the block because co_await is not allowed in a catch handler.
        rethrowIfCanceled(std::current_exception());
    }
    // The heavier read with the seasons, bounded in time.
    backend::QueryBuilder query = catalogue::seriesWithEpisodes(backendClient(), true);
    co_return co_await catalogue::newestFirst(query)
            .range(from, to)
            .timeout(seriesWithEpisodesTimeout)
            .ownedBy(requestOwner())
            .rows();
}

QCoro::Task<QStringList> EdgeProvider::getMovieGenres() const
{
    const std::optional<QStringList> answer = co_await genresOf(catalogue::moviesTable);
    co_return answer.value_or(QStringList());
}

QCoro::Task<QStringList> EdgeProvider::getSeriesGenres() const
{
    const std::optional<QStringList> answer = co_await genresOf(catalogue::seriesTable);
    co_return answer.value_or(QStringList());
}

QCoro::Task<std::optional<QStringList>> EdgeProvider::tryGetMovieGenres() const
{
    // Passes the task on without a coroutine of its own; genresOf already turns failures into
    // std::nullopt.
    return genresOf(catalogue::moviesTable);
}

QCoro::Task<std::optional<QStringList>> EdgeProvider::tryGetSeriesGenres() const
{
    return genresOf(catalogue::seriesTable);
}

// The table name is taken by value so that the coroutine keeps its own copy across the wait.
QCoro::Task<std::optional<QStringList>> EdgeProvider::genresOf(QString table) const
{
    try {
        const QVariantList rows = co_await backendClient()
                                          .from(table)
                                          .select(QStringLiteral("genre"))
                                          .eq(QStringLiteral("published"), true)
                                          .notNull(QStringLiteral("genre"))
                                          .ownedBy(requestOwner())
                                          .rows();
        // Titles share genres, so a set keeps each name once.
        QSet<QString> names;
        for (const QVariant &row : rows) {
            // A title whose "genre" is not a list is skipped; it does not spoil the answer for the
            // others.
            if (const std::optional<QStringList> genres = ContentRecords::genreNames(row.toMap()))
                names.unite(QSet<QString>(genres->begin(), genres->end()));
        }
        QStringList sorted(names.begin(), names.end());
        // A set has no dependable order, so the names are sorted here. The comparison is by
        // character code: "Zombie" comes before "action".
        std::sort(sorted.begin(), sorted.end());
        co_return sorted;
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<EdgeResponse> EdgeProvider::getLatestContent(QString contentType, int page) const
{
    try {
        const bool onlyFilms = contentType == QLatin1String("movies");
        const bool onlySeries = contentType == QLatin1String("series");
        QVariantList titles;
        if (!onlySeries) {
            backend::QueryBuilder films = catalogue::publishedTitles(backendClient(), catalogue::moviesTable);
            // Alone, films may fill the whole page of 20; together with series each kind gives at
            // most 10.
            titles += co_await catalogue::newestFirst(films).limit(onlyFilms ? 20 : 10).ownedBy(requestOwner()).rows();
        }
        if (!onlyFilms) {
            backend::QueryBuilder series = catalogue::publishedTitles(backendClient(), catalogue::seriesTable);
            titles += co_await catalogue::newestFirst(series).limit(onlySeries ? 20 : 10).ownedBy(requestOwner()).rows();
        }
        // A single kind already comes ordered by its query; two kinds need merging. A title
        // without a readable time counts as created in 1970 and so ends up last, but is kept,
        // unlike in the VJ lists.
        if (contentType.isEmpty())
            ContentRecords::sortNewestFirst(titles, QDateTime::fromSecsSinceEpoch(0, Qt::UTC));
        // Counts the titles read above, not those in the tables.
        const qsizetype total = titles.size();
        co_return EdgeResponse::ok({ { QStringLiteral("data"), ContentRecords::pageOf(titles, page, latestPageSize) },
                                     { QStringLiteral("total"), total },
                                     { QStringLiteral("page"), page },
                                     { QStringLiteral("hasMore"), qsizetype(page) * latestPageSize < total } });
    } catch (...) {
        co_return EdgeResponse::serverError(failureText(std::current_exception()));
    }
}
