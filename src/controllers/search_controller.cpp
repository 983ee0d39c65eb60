/*
 * Runs the search screen's requests and turns their answers into one list of titles. A results
 * request takes a ticket in beginResultsRequest, waits for the edge provider, goes through
 * applyAnswer and ends in endResultsRequest; after each wait the ticket is compared again, so an
 * overtaken answer changes nothing. Searches and the newest titles share that ticket, the page
 * number and the loading flag, while suggestions have a ticket of their own. Filters, kind and
 * page are read when a request is built, so they must be set before it starts.
 */
#include "search_controller.h"

#include "genre_catalogue_controller.h"

#include "platform/key_value_store.h"
#include "platform/registry.h"
#include "backend/supabase_client.h"
#include "providers/edge_provider.h"
#include "services/app_settings.h"
#include "platform/detached_task.h"

namespace {

const QString recentSearchesKey = QStringLiteral("recent_searches");
const QString genresKey = QStringLiteral("search_genres");
const QString vjsKey = QStringLiteral("search_vjs");

// The whole 2xx range counts, both ends included. A 204 passes here, yet applyAnswer still turns
// it down when its body has no "data".
bool counts(const EdgeResponse &answer)
{
    return answer.statusCode >= 200 && answer.statusCode <= 299;
}

// The simple search's titles of the kind asked: films have a running time.
QVariantList ofKind(const QVariantList &titles, const QString &contentType)
{
    // A kind other than these two, such as "all", gets the list back unfiltered.
    if (contentType != QLatin1String("movies") && contentType != QLatin1String("series"))
        return titles;
    const bool films = contentType == QLatin1String("movies");
    QVariantList kept;
    for (const QVariant &title : titles) {
        // The key's presence decides, not its value. With "movies" a title that has "duration"
        // gives true == true and stays; with "series" the same title gives true == false and is
        // dropped.
        if (title.toMap().contains(QStringLiteral("duration")) == films)
            kept.append(title);
    }
    return kept;
}

} // namespace

// The provider is held through a QPointer, which turns null if it is destroyed, so each request
// tests m_edge before calling it. The store is held by reference and must outlive the controller.
SearchController::SearchController(EdgeProvider *edge, KeyValueStore &store, QStringList vjNames, QObject *parent)
    : Controller(parent), m_edge(edge), m_store(store), m_vjNames(std::move(vjNames))
{
}

SearchController *SearchController::ensureRegistered()
{
    Registry &registry = Registry::global();
    return registry.put<SearchController>([&registry] {
        return std::make_unique<SearchController>(registry.find<EdgeProvider>(), KeyValueStore::instance(),
                                                  AppSettings::instance().searchVjNames);
    });
}

QStringList SearchController::genreChoices()
{
    return { QStringLiteral("Action"),    QStringLiteral("Comedy"),    QStringLiteral("Drama"),
             QStringLiteral("Horror"),    QStringLiteral("Romance"),   QStringLiteral("Thriller"),
             QStringLiteral("Adventure"), QStringLiteral("Animation"), QStringLiteral("Documentary"),
             QStringLiteral("Fantasy") };
}

QVariantList SearchController::vjChoices(const QStringList &names)
{
    QVariantList choices;
    // Ids are the 1-based position as text: names { "A", "B" } get "1" and "2". Reordering the
    // names therefore changes which id belongs to which name.
    for (qsizetype i = 0; i < names.size(); ++i)
        choices.append(QVariantMap { { QStringLiteral("id"), QString::number(i + 1) },
                                     { QStringLiteral("name"), names.at(i) } });
    return choices;
}

void SearchController::onInit()
{
    loadRecentSearches();
    startDetached(loadTrendingSearches(), QStringLiteral("trending searches"));
    loadGenresAndVJs();
    startDetached(loadLatestContent(true), QStringLiteral("latest titles"));
}

// Nothing is requested here; the next search reads the values. All four are stored before the
// single signal, so a handler sees them together.
void SearchController::setFilters(const QString &genre, const QString &year, const QString &vj,
                                  const QString &sortBy)
{
    m_genre = genre;
    m_year = year;
    m_vj = vj;
    m_sortBy = sortBy;
    Q_EMIT filtersChanged();
}

// "all" is sent as an empty kind, so only a real restriction reaches the provider as text.
QString SearchController::kind() const
{
    return m_contentType == QLatin1String("all") ? QString() : m_contentType;
}

quint64 SearchController::beginResultsRequest(bool isNewSearch, const QString &query)
{
    // Taking a new number is what makes older requests stale: with 4 in flight, this one becomes
    // 5, and the answer to 4 fails its comparison with m_resultsTicket.
    const quint64 ticket = ++m_resultsTicket;
    // A new search empties the list at once, before any answer. A further page keeps the titles,
    // the query and the page number that loadMore has already raised.
    if (isNewSearch) {
        setPage(1);
        m_results.clear();
        setQuery(query);
    }
    setLoading(true);
    return ticket;
}

void SearchController::endResultsRequest(quint64 ticket, bool answered, bool isNewSearch)
{
    // An overtaken request must not switch loading off or move the page back, since both now
    // belong to the newer request.
    if (ticket != m_resultsTicket)
        return;
    // A further page that did not come is asked for again next time.
    if (!answered && !isNewSearch && m_page > 1)
        setPage(m_page - 1);
    setLoading(false);
}

// The text is taken by value because the coroutine can be suspended long after the caller's string
// is gone. The same holds for the other coroutines here that take a string.
QCoro::Task<> SearchController::search(QString text, bool isNewSearch)
{
    const QString trimmed = text.trimmed();
    // Year and sort order alone do not make a search; without text, genre or VJ the newest titles
    // are loaded, and neither of the two is passed on.
    if (trimmed.isEmpty() && m_genre.isEmpty() && m_vj.isEmpty()) {
        co_await loadLatestContent(isNewSearch);
        co_return;
    }
    // The controller may be destroyed during a wait. The guard is tested first after each one,
    // because even reading m_resultsTicket would touch a dead object.
    QPointer<SearchController> self(this);
    const quint64 ticket = beginResultsRequest(isNewSearch, trimmed);
    if (!m_edge) {
        endResultsRequest(ticket, false, isNewSearch);
        co_return;
    }
    EdgeProvider::SearchRequest request;
    request.query = trimmed;
    request.contentType = kind();
    request.genre = m_genre;
    request.page = m_page;
    request.sortBy = m_sortBy;
    request.vj = m_vj;
    request.year = m_year;
    EdgeResponse answer = co_await m_edge->getSearch(request);
    if (!self || ticket != m_resultsTicket)
        co_return;
    // An answer outside 2xx leads to a second try with the simple search, which is given the text
    // only. A 2xx answer without "data" is not retried and fails in applyAnswer.
    if (!counts(answer) && m_edge) {
        const EdgeResponse simple = co_await m_edge->getSearchSimple(trimmed);
        if (!self || ticket != m_resultsTicket)
            co_return;
        if (counts(simple)) {
            const QVariantList kept = ofKind(simple.body.value(QStringLiteral("data")).toList(), m_contentType);
            // The simple answer is rewrapped in the shape applyAnswer reads. The total is counted
            // after filtering by kind, and hasMore is false because the simple search is asked for
            // no page.
            answer = EdgeResponse::ok({ { QStringLiteral("data"), kept },
                                        { QStringLiteral("total"), kept.size() },
                                        { QStringLiteral("hasMore"), false } });
        } else {
            answer = simple;
        }
    }
    // Only an answered new search with text enters the recent searches; further pages, failures
    // and searches by filter alone do not.
    const bool answered = applyAnswer(answer, isNewSearch);
    if (answered && isNewSearch && !trimmed.isEmpty())
        saveSearchQuery(trimmed);
    endResultsRequest(ticket, answered, isNewSearch);
}

void SearchController::startSearch(const QString &text)
{
    startDetached(search(text), QStringLiteral("search"));
}

QCoro::Task<> SearchController::loadLatestContent(bool isNewSearch)
{
    QPointer<SearchController> self(this);
    // The empty query matters when isNewSearch is set: it clears the shown query, so a later
    // loadMore goes on with the newest titles rather than the old search.
    const quint64 ticket = beginResultsRequest(isNewSearch, QString());
    if (!m_edge) {
        endResultsRequest(ticket, false, isNewSearch);
        co_return;
    }
    const EdgeResponse answer = co_await m_edge->getLatestContent(kind(), m_page);
    if (!self || ticket != m_resultsTicket)
        co_return;
    endResultsRequest(ticket, applyAnswer(answer, isNewSearch), isNewSearch);
}

QCoro::Task<> SearchController::loadMore()
{
    if (!m_hasMore || m_loading)
        co_return;
    // The page is raised first because the request reads m_page. Going from 1 to 2, a failure
    // makes endResultsRequest set it back to 1, so the next call asks for 2 again.
    setPage(m_page + 1);
    if (!m_query.isEmpty() || !m_genre.isEmpty() || !m_vj.isEmpty())
        co_await search(m_query, false);
    else
        co_await loadLatestContent(false);
}

void SearchController::startLoadMore()
{
    startDetached(loadMore(), QStringLiteral("more search results"));
}

bool SearchController::applyAnswer(const EdgeResponse &answer, bool isNewSearch)
{
    const QString dataKey = QStringLiteral("data");
    // A failed answer sets only the error; titles already held, the total and hasMore stay, so a
    // failed further page loses nothing.
    if (!counts(answer) || !answer.body.contains(dataKey)) {
        m_results.setError(GenreCatalogueController::unreachableText());
        return false;
    }
    const QVariantList titles = answer.body.value(dataKey).toList();
    if (isNewSearch)
        m_results.replace(titles);
    else
        m_results.append(titles);
    m_results.setError({});
    const QVariant total = answer.body.value(QStringLiteral("total"));
    setTotal(total.isValid() ? total.toInt() : int(titles.size()));
    // A missing "hasMore" is read as false, which stops loadMore.
    setHasMore(answer.body.value(QStringLiteral("hasMore"), false).toBool());
    return true;
}

// Choosing the kind already set still starts the request again; only the signal is skipped. The
// kind must be stored before the request starts, as kind() reads it then.
void SearchController::setContentType(const QString &type)
{
    if (type != m_contentType) {
        m_contentType = type;
        Q_EMIT contentTypeChanged();
    }
    setPage(1);
    m_results.clear();
    if (m_query.isEmpty() && m_genre.isEmpty() && m_vj.isEmpty())
        startDetached(loadLatestContent(true), QStringLiteral("latest titles"));
    else
        startDetached(search(m_query, true), QStringLiteral("search"));
}

QCoro::Task<> SearchController::getSuggestions(QString text)
{
    // The ticket is taken even for text too short to ask about. Otherwise deleting down to one
    // letter would clear the list, and a late answer for the longer text would fill it again.
    const quint64 ticket = ++m_suggestionsTicket;
    if (text.size() < 2 || !m_edge) {
        setSuggestions({});
        setLoadingSuggestions(false);
        co_return;
    }
    QPointer<SearchController> self(this);
    setLoadingSuggestions(true);
    const EdgeResponse answer = co_await m_edge->getSearchSuggestions(text);
    if (!self || ticket != m_suggestionsTicket)
        co_return;
    const QString suggestionsKey = QStringLiteral("suggestions");
    setSuggestions(counts(answer) && answer.body.contains(suggestionsKey)
                           ? answer.body.value(suggestionsKey).toStringList()
                           : QStringList());
    setLoadingSuggestions(false);
}

void SearchController::startSuggestions(const QString &text)
{
    startDetached(getSuggestions(text), QStringLiteral("search suggestions"));
}

void SearchController::clearRecentSearches()
{
    m_recentSearches.clear();
    Q_EMIT recentSearchesChanged();
    m_store.remove(recentSearchesKey);
}

QCoro::Task<> SearchController::loadTrendingSearches()
{
    if (!m_edge)
        co_return;
    QPointer<SearchController> self(this);
    const EdgeResponse answer = co_await m_edge->getTrendingSearches();
    const QString trendingKey = QStringLiteral("trending");
    if (!self || !counts(answer) || !answer.body.contains(trendingKey))
        co_return;
    // Reached only with a usable answer; a failure leaves the list as it was and reports no error
    // to the results.
    m_trending = answer.body.value(trendingKey).toStringList();
    Q_EMIT trendingChanged();
}

void SearchController::loadRecentSearches()
{
    const QVariant stored = m_store.read(recentSearchesKey);
    // A missing value or one of another type leaves the recent searches empty, and a longer stored
    // list is cut to the limit.
    if (stored.typeId() != QMetaType::QVariantList)
        return;
    m_recentSearches = stored.toStringList().mid(0, kRecentLimit);
    Q_EMIT recentSearchesChanged();
}

void SearchController::loadGenresAndVJs()
{
    // The choices are fixed lists; the stored copies follow them.
    m_genres = genreChoices();
    m_vjs = vjChoices(m_vjNames);
    m_store.write(genresKey, m_genres);
    m_store.write(vjsKey, m_vjs);
    Q_EMIT choicesChanged();
}

void SearchController::saveSearchQuery(const QString &text)
{
    if (text.trimmed().isEmpty())
        return;
    // Removing before prepending moves a repeated search to the front: saving "c" into a, b, c
    // gives c, a, b. The comparison is case-sensitive, so "Cat" and "cat" are two entries.
    m_recentSearches.removeOne(text);
    m_recentSearches.prepend(text);
    m_recentSearches = m_recentSearches.mid(0, kRecentLimit);
    Q_EMIT recentSearchesChanged();
    m_store.write(recentSearchesKey, m_recentSearches);
}

void SearchController::setLoading(bool loading)
{
    // The model is told before the early return because it keeps its own flag and does its own
    // check for change.
    m_results.setLoading(loading);
    if (loading == m_loading)
        return;
    m_loading = loading;
    Q_EMIT isLoadingChanged();
}

void SearchController::setPage(int page)
{
    if (page == m_page)
        return;
    m_page = page;
    Q_EMIT pageChanged();
}

void SearchController::setHasMore(bool hasMore)
{
    if (hasMore == m_hasMore)
        return;
    m_hasMore = hasMore;
    Q_EMIT hasMoreChanged();
}

void SearchController::setTotal(int total)
{
    if (total == m_total)
        return;
    m_total = total;
    Q_EMIT totalChanged();
}

void SearchController::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    Q_EMIT queryChanged();
}

void SearchController::setSuggestions(const QStringList &suggestions)
{
    if (suggestions == m_suggestions)
        return;
    m_suggestions = suggestions;
    Q_EMIT suggestionsChanged();
}

void SearchController::setLoadingSuggestions(bool loading)
{
    if (loading == m_loadingSuggestions)
        return;
    m_loadingSuggestions = loading;
    Q_EMIT isLoadingSuggestionsChanged();
}
