// Search: the filtered search, the simple search, suggestions and trending
// searches.
#include "edge_provider.h"

#include "catalogue_queries.h"
#include "content_records.h"
#include "search_rules.h"

#include "backend/backend_error.h"
#include "backend/supabase_client.h"

#include <QRegularExpression>

#include <optional>
#include <stdexcept>

namespace {

// Serves both as the limit of each table's query and as the page size of the merged result. Two
// tables yield at most 40 titles, so a third page is empty.
constexpr int searchPageSize = 20;
// Applies to each table, so a simple search returns up to 30 titles.
constexpr int simpleSearchTitles = 15;
constexpr int shownSuggestions = 8;
constexpr int shownTrending = 8;

const QStringList suggestedGenres = {
    QStringLiteral("Action"),    QStringLiteral("Comedy"),    QStringLiteral("Drama"),
    QStringLiteral("Horror"),    QStringLiteral("Romance"),   QStringLiteral("Thriller"),
    QStringLiteral("Adventure"), QStringLiteral("Animation"), QStringLiteral("Documentary"),
    QStringLiteral("Fantasy"),
};

// An empty text means no year filter. Anything else has to be a number once trimmed: " 2021 "
// gives 2021, while "20x1" or blanks alone throw, which getSearch() turns into a 500 answer.
std::optional<int> yearOf(const QString &year)
{
    if (year.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int value = year.trimmed().toInt(&ok);
    if (!ok)
        throw std::invalid_argument(QStringLiteral("Invalid year: %1").arg(year).toStdString());
    return value;
}

// Builds the same filters for either table, adding one for each request field that is filled in,
// so an empty field leaves the results unrestricted.
backend::QueryBuilder searchQuery(backend::SupabaseClient &client, const QString &table,
                                  const EdgeProvider::SearchRequest &request, std::optional<int> year)
{
    backend::QueryBuilder query = catalogue::publishedTitles(client, table);
    if (!request.query.isEmpty())
        query.ilikeContains(QStringLiteral("title"), request.query);
    if (!request.genre.isEmpty())
        query.contains(QStringLiteral("genre"), { request.genre });
    // A half-open range: 2021 becomes from 2021-01-01 up to but not including 2022-01-01, which
    // takes in all of 31 December even if the column holds a time.
    if (year) {
        query.gte(QStringLiteral("date"), QStringLiteral("%1-01-01").arg(*year))
                .lt(QStringLiteral("date"), QStringLiteral("%1-01-01").arg(*year + 1));
    }
    if (!request.vj.isEmpty())
        query.eq(QStringLiteral("vj"), request.vj);
    // The sort name is used as a column name only for these two literals. "relevance" falls
    // through to newest first, and getSearch() ranks the fetched titles afterwards.
    if (request.sortBy == QLatin1String("rating") || request.sortBy == QLatin1String("views"))
        query.order(request.sortBy);
    else
        catalogue::newestFirst(query);
    return query.limit(searchPageSize);
}

// The texts of one column; rows without it are skipped, a value that is not
// text fails the whole answer.
QStringList textsOf(const QVariantList &rows, const QString &column)
{
    QStringList texts;
    for (const QVariant &row : rows) {
        const QVariant value = row.toMap().value(column);
        if (!value.isValid() || value.isNull())
            continue;
        if (value.typeId() != QMetaType::QString)
            throw std::invalid_argument(QStringLiteral("\"%1\" is not text").arg(column).toStdString());
        texts.append(value.toString());
    }
    return texts;
}

// Up to three release years that hold the typed digits, in the dates' order.
QStringList yearsMatching(const QVariantList &dateRows, const QString &digits)
{
    QStringList years;
    for (const QVariant &row : dateRows) {
        // The first four characters of the date are taken as the year. For the digits "20", dates
        // in 2021, 1999, 2021 and 2020 give 2021 and 2020.
        const QString year = row.toMap().value(QStringLiteral("date")).toString().left(4);
        // The size check passes over rows with a missing or shortened date, which would otherwise
        // offer an empty or partial year.
        if (year.size() == 4 && year.contains(digits) && !years.contains(year))
            years.append(year);
    }
    return years.mid(0, 3);
}

} // namespace

// Reads up to one page of titles from each wanted table, joins them in memory and cuts the
// requested page from the joined list. The year is parsed first, so a bad one fails before any
// request is sent.
QCoro::Task<EdgeResponse> EdgeProvider::getSearch(SearchRequest request) const
{
    try {
        const std::optional<int> year = yearOf(request.year);
        QVariantList titles;
        // Each test rules out the other type, so a content type that is neither "movies" nor
        // "series", including an empty one, searches both tables.
        if (request.contentType != QLatin1String("series"))
            titles += co_await searchQuery(backendClient(), catalogue::moviesTable, request, year).ownedBy(requestOwner()).rows();
        if (request.contentType != QLatin1String("movies"))
            titles += co_await searchQuery(backendClient(), catalogue::seriesTable, request, year).ownedBy(requestOwner()).rows();
        // Ranks movies and series together. Without this step all movies stay ahead of all series,
        // each group in its own query's order.
        if (request.sortBy == QLatin1String("relevance") && !request.query.isEmpty())
            catalogue::sortByRelevance(titles, request.query);
        // Counts the titles fetched, not all matches in the back end. With 33 titles, page 1 has
        // more (20 < 33) and page 2 does not (40 < 33 is false).
        const qsizetype total = titles.size();
        co_return EdgeResponse::ok(
                { { QStringLiteral("data"), ContentRecords::pageOf(titles, request.page, searchPageSize) },
                  { QStringLiteral("total"), total },
                  { QStringLiteral("page"), request.page },
                  { QStringLiteral("hasMore"), qsizetype(request.page) * searchPageSize < total } });
    } catch (...) {
        co_return EdgeResponse::serverError(failureText(std::current_exception()));
    }
}

// smartSearch() interprets the text once, and the resulting conditions are then applied to both
// tables. There is no paging, so hasMore is fixed at false.
QCoro::Task<EdgeResponse> EdgeProvider::getSearchSimple(QString query) const
{
    try {
        const catalogue::SmartSearch search =
                co_await catalogue::smartSearch(&backendClient(), requestOwner(), query);
        QVariantList titles;
        for (const QString &table : { catalogue::moviesTable, catalogue::seriesTable }) {
            backend::QueryBuilder matching = search.titles(backendClient(), table);
            titles += co_await catalogue::newestFirst(matching).limit(simpleSearchTitles).ownedBy(requestOwner()).rows();
        }
        co_return EdgeResponse::ok({ { QStringLiteral("data"), titles },
                                     { QStringLiteral("total"), titles.size() },
                                     { QStringLiteral("hasMore"), false } });
    } catch (...) {
        co_return EdgeResponse::serverError(failureText(std::current_exception()));
    }
}

// Collects movie titles, series titles, VJs, years and genres in that order and keeps the first
// eight. The order is therefore a priority: eight different titles leave no room for the other
// kinds.
QCoro::Task<EdgeResponse> EdgeProvider::getSearchSuggestions(QString text) const
{
    const QString key = QStringLiteral("suggestions");
    if (text.size() < 2)
        co_return EdgeResponse::ok({ { key, QStringList() } });
    try {
        const QString title = QStringLiteral("title");
        const QString name = QStringLiteral("name");
        const QString date = QStringLiteral("date");
        QStringList suggestions;
        for (const QString &table : { catalogue::moviesTable, catalogue::seriesTable }) {
            suggestions += textsOf(co_await backendClient().from(table)
                                           .select(title)
                                           .ilikeContains(title, text)
                                           .eq(QStringLiteral("published"), true)
                                           .limit(5)
                                           .ownedBy(requestOwner())
                                           .rows(),
                                   title);
        }
        const QVariantList vjs =
                co_await backendClient().from(QStringLiteral("vjs")).select(name).ilikeContains(name, text).limit(3).ownedBy(requestOwner()).rows();
        // Year suggestions can only come from the movie dates in these rows, at most 20 of them.
        const QVariantList dates =
                co_await backendClient().from(catalogue::moviesTable).select(date).notNull(date).order(date).limit(20).ownedBy(requestOwner()).rows();

        // Each VJ gives two suggestions, such as "Max" and "VJ Max"; smartSearch() recognises the
        // prefix of the second.
        for (const QString &vj : textsOf(vjs, name))
            suggestions << vj << QStringLiteral("VJ ") + vj;
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,4}$"));
        if (digits.match(text).hasMatch())
            suggestions += yearsMatching(dates, text);
        for (const QString &genre : suggestedGenres) {
            // Case is ignored and the text may stand anywhere in the word: "ma" offers Drama,
            // Romance and Animation.
            if (genre.toLower().contains(text.toLower()))
                suggestions.append(genre);
        }
        // Has to come before the cut, or a title found in both tables would take two of the eight
        // places.
        suggestions.removeDuplicates();
        co_return EdgeResponse::ok({ { key, suggestions.mid(0, shownSuggestions) } });
    } catch (...) {
        // The body keeps its usual key with an empty list, so a reader of that key still finds a
        // list; the failure shows only in the status.
        co_return EdgeResponse::serverError(QVariantMap { { key, QStringList() } });
    }
}

// Takes up to five titles from each table, movies first, and cuts the list to eight. With both
// tables full that is five movies and three series, not a ranking across the two.
QCoro::Task<EdgeResponse> EdgeProvider::getTrendingSearches() const
{
    const QString key = QStringLiteral("trending");
    try {
        const QString title = QStringLiteral("title");
        QStringList trending;
        for (const QString &table : { catalogue::moviesTable, catalogue::seriesTable }) {
            const QVariantList rows = co_await backendClient().from(table)
                                              .select(QStringLiteral("title, views"))
                                              .eq(QStringLiteral("published"), true)
                                              .order(QStringLiteral("views"))
                                              .limit(5)
                                              .ownedBy(requestOwner())
                                              .rows();
            for (const QVariant &row : rows) {
                const QVariant value = row.toMap().value(title);
                // Stricter than textsOf(): a missing or null title fails the whole answer here
                // instead of being skipped.
                if (value.typeId() != QMetaType::QString)
                    throw std::invalid_argument("a trending title is missing");
                trending.append(value.toString());
            }
        }
        co_return EdgeResponse::ok({ { key, trending.mid(0, shownTrending) } });
    } catch (...) {
        co_return EdgeResponse::serverError(QVariantMap { { key, QStringList() } });
    }
}
