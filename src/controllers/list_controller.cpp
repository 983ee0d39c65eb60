/*
 * Loads a list of titles page by page from one of four provider calls, chosen by the form of the
 * id. onReady(), refresh(), scrolled() and fillView() start coroutines without awaiting them;
 * these lead to fetchData(), which asks fetchPage() for page m_page + 1 and appends the answer.
 * The model's loading flag keeps scroll-driven loads to one at a time, while m_generation lets a
 * refresh overtake a load still under way.
 */
#include "list_controller.h"

#include "backend/supabase_client.h"
#include "providers/edge_provider.h"
#include "platform/detached_task.h"

#include <QJsonDocument>
#include <QPointer>
#include <QTextStream>
#include <QUrlQuery>

#include <exception>

namespace {

const QString moviesOfGenre = QStringLiteral("movies/genre/");
const QString seriesOfGenre = QStringLiteral("series/genre/");

void logLine(const QString &line)
{
    QTextStream(stdout) << "ListController: " << line << Qt::endl;
}

// Takes ASCII digits only, where QChar::isDigit() would also accept those of other scripts. An
// empty id is no number, so sourceOf() treats it as a named list.
bool onlyDigits(const QString &id)
{
    if (id.isEmpty())
        return false;
    for (const QChar c : id) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

struct PageAnswer
{
    QVariantList titles;
    QString error; // empty when the page was answered, with or without titles
};

// One page of the source that `id` names. Touches nothing but its arguments,
// so its caller may be gone when it ends.
QCoro::Task<PageAnswer> fetchPage(EdgeProvider *provider, QString id, QString query, int page)
{
    // The strings are parameters by value, so the coroutine keeps its own copies across each
    // co_await even when the controller that passed them is gone.
    try {
        const QString argument = ListController::argumentOf(id);
        switch (ListController::sourceOf(id)) {
        case ListController::Source::Collection: {
            logLine(QStringLiteral("Fetching collection data for ID: %1, page: %2").arg(id).arg(page));
            const EdgeResponse response = co_await provider->getCollection(id, page);
            const QVariant data = response.body.value(QStringLiteral("data"));
            // A 2xx answer without a "data" key is a failure too; one with an empty list passes as
            // a page without titles.
            if (response.statusCode < 200 || response.statusCode > 299 || !data.isValid()) {
                logLine(QStringLiteral("Collection fetch failed: %1, Body: %2")
                                .arg(response.statusText,
                                     QString::fromUtf8(QJsonDocument::fromVariant(response.body)
                                                               .toJson(QJsonDocument::Compact))));
                co_return PageAnswer { {}, response.statusText };
            }
            const QVariantList titles = data.toList();
            if (response.body.contains(QStringLiteral("collection"))) {
                const QString name = response.body.value(QStringLiteral("collection"))
                                             .toMap()
                                             .value(QStringLiteral("name"))
                                             .toString();
                logLine(QStringLiteral("Collection \"%1\" loaded with %2 items").arg(name).arg(titles.size()));
            }
            co_return PageAnswer { titles, {} };
        }
        case ListController::Source::MoviesOfGenre: {
            logLine(QStringLiteral("Fetching movies for genre: %1, page: %2").arg(argument).arg(page));
            // Page size before page here, but the series call below takes them the other way
            // round. Both arguments are ints, so a swap would compile.
            const QVariantList titles =
                    co_await provider->getMoviesByGenre(argument, ListController::kGenrePageSize, page);
            logLine(QStringLiteral("Received %1 movies for genre: %2").arg(titles.size()).arg(argument));
            co_return PageAnswer { titles, {} };
        }
        case ListController::Source::SeriesOfGenre: {
            logLine(QStringLiteral("Fetching series for genre: %1, page: %2").arg(argument).arg(page));
            const QVariantList titles =
                    co_await provider->getSeriesByGenre(argument, page, ListController::kGenrePageSize);
            logLine(QStringLiteral("Received %1 series for genre: %2").arg(titles.size()).arg(argument));
            co_return PageAnswer { titles, {} };
        }
        case ListController::Source::NamedList:
            break;
        }
        const EdgeResponse response = co_await provider->getPagedRoute(id, page, query);
        co_return PageAnswer { response.body.value(QStringLiteral("data")).toList(),
                               response.isSuccess() ? QString()
                                                    : response.body.value(QStringLiteral("error")).toString() };
    } catch (...) {
        // Every exception becomes an answer. If one got out, fetchData() would end before it
        // clears the loading flag, and onScrollReached() would refuse all later pages.
        co_return PageAnswer { {}, failureText(std::current_exception()) };
    }
}

} // namespace

ListController::ListController(QString id, EdgeProvider *provider, QObject *parent)
    : Controller(parent)
    , m_id(std::move(id))
    // The query of an address built without parameters: always empty.
    , m_queryString(QUrlQuery().toString())
    , m_provider(provider)
{
    // Loading is on before the first request starts, so fillView() and onScrollReached() do
    // nothing until a load has finished. It is set before the connect, so this change is not
    // forwarded.
    m_items.setLoading(true);
    connect(&m_items, &TitleListModel::isLoadingChanged, this, &ListController::isLoadingChanged);
}

ListController::Source ListController::sourceOf(const QString &id)
{
    if (onlyDigits(id))
        return Source::Collection;
    // The prefixes end in a slash and are case-sensitive: "movies/genre/action" is a genre, while
    // "movies" and "movies/genre" stay named lists.
    if (id.startsWith(moviesOfGenre))
        return Source::MoviesOfGenre;
    if (id.startsWith(seriesOfGenre))
        return Source::SeriesOfGenre;
    return Source::NamedList;
}

QString ListController::argumentOf(const QString &id)
{
    switch (sourceOf(id)) {
    case Source::MoviesOfGenre:
        // Cuts the prefix off: "movies/genre/action" gives "action".
        return id.mid(moviesOfGenre.size());
    case Source::SeriesOfGenre:
        return id.mid(seriesOfGenre.size());
    default:
        return id;
    }
}

void ListController::onReady()
{
    startDetached(fetchData(), QStringLiteral("ListController: first page of ") + m_id);
}

void ListController::refresh()
{
    startDetached(refreshData(), QStringLiteral("ListController: refresh of ") + m_id);
}

QCoro::Task<> ListController::refreshData()
{
    // Must be raised before fetchData() copies it: a load still under way then finds another
    // number and drops its answer.
    ++m_generation;
    if (m_page != 0) {
        m_page = 0;
        Q_EMIT pageChanged();
    }
    m_lastPageEmpty = false;
    m_items.clear();
    co_await fetchData();
}

QCoro::Task<> ListController::onScrollReached()
{
    // The guard stands here and not in fetchData(), because refreshData() has to start a load even
    // while another one runs.
    if (m_items.isLoading())
        co_return;
    co_await fetchData();
}

void ListController::scrolled(qreal offset, qreal maxExtent)
{
    const bool inRange = offset >= 0 && offset <= maxExtent;
    // With an extent of 2000, offsets from 1500 to 2000 load. Without the test for maxExtent > 0,
    // a list that fits its view would pass, as 0 >= 0.75 * 0.
    if (maxExtent > 0 && inRange && offset >= kLoadMoreAt * maxExtent)
        startDetached(onScrollReached(), QStringLiteral("ListController: next page of ") + m_id);
}

void ListController::fillView(qreal offset, qreal maxExtent)
{
    // Each page that arrives can bring another call, so an empty page has to end the chain here.
    if (m_lastPageEmpty || m_items.isLoading())
        return;
    const bool atLoadPoint = maxExtent > 0 && offset >= kLoadMoreAt * maxExtent && offset <= maxExtent;
    if (maxExtent <= 0 || atLoadPoint)
        startDetached(onScrollReached(), QStringLiteral("ListController: next page of ") + m_id);
}

QCoro::Task<> ListController::fetchData()
{
    const quint64 generation = m_generation;
    // m_page moves on only when titles arrive, so a page that failed or came empty is asked for
    // again under the same number.
    const int page = m_page + 1;
    QPointer<ListController> self(this);
    m_items.setLoading(true);
    const PageAnswer answer = co_await fetchPage(m_provider, m_id, m_queryString, page);
    // The controller may have been destroyed during the await. This test comes before the
    // generation test, which already reads a member.
    if (!self)
        co_return;
    // The list was refreshed while this page was on its way: the newer load
    // owns the list and its loading flag.
    if (generation != m_generation)
        co_return;
    if (!answer.titles.isEmpty()) {
        m_items.append(answer.titles);
        m_page = page;
        Q_EMIT pageChanged();
    }
    m_lastPageEmpty = answer.titles.isEmpty();
    m_items.setError(answer.error);
    // The loading flag falls last: a handler of isLoadingChanged that calls fillView() then sees
    // the new page number and m_lastPageEmpty.
    m_items.setLoading(false);
}
