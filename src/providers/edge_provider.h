#pragma once

#include "edge_response.h"
#include "genre_pages.h"

#include "platform/controller.h"

#include <QPointer>
#include <QStringList>
#include <QVariantList>

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>

namespace backend {
class SupabaseClient;
}

// The gateway through which the catalogue is read from the hosted back end.
// It holds the process's one back-end client, which other parts also reach
// through it, and nothing else. Every operation awaits its queries one after
// another, except the home rows' title queries, which go out together; none
// throws: failures become the operation's failure answer
// (an EdgeResponse with 404 or 500, or an empty list). Page numbers start at 1.
class EdgeProvider : public Controller
{
    Q_OBJECT
public:
    explicit EdgeProvider(backend::SupabaseClient *client, QObject *parent = nullptr);

    backend::SupabaseClient *client() const { return m_client; }

    // Home rows and whole rows.

    // {"data": list of home rows {"id", "title", "data"}}, one per active
    // collection in the collections' order with at most 30 titles each,
    // served from the back end's shared cache while it is younger than 15
    // minutes. A build sends each distinct title query once, all together.
    QCoro::Task<EdgeResponse> getHome() const;
    // {"data", "collection": {"id", "name", "context"}, "pagination": {"page",
    // "limit": 50, "hasMore"}}; 404 {"error": "Collection not found"}.
    QCoro::Task<EdgeResponse> getCollection(QString id, int page) const;
    // {"data"}: 50 titles of "movies", "series", "trending", "popular" or
    // "latest" (any other name lists all films); a non-empty query adds a
    // full-text search of the titles.
    QCoro::Task<EdgeResponse> getPagedRoute(QString route, int page, QString query) const;

    // Browse lists; an empty list on any failure.

    // The published films and series of the VJ with that name (all VJs for an
    // empty name), newest first, each with "content_type" "movie" or "series".
    QCoro::Task<QVariantList> getVJsByVJ(int page, QString name, int limit = 20) const;
    QCoro::Task<QStringList> getVJNames() const;
    // Films or series of a genre, newest first; an empty genre pages through
    // all of them in windows of 3 × limit (films) or 5 × limit (series) titles.
    QCoro::Task<QVariantList> getMoviesByGenre(QString genre, int limit, int page) const;
    QCoro::Task<QVariantList> getSeriesByGenre(QString genre, int page, int limit = 20) const;
    // Sorted genre names of the published films or series.
    QCoro::Task<QStringList> getMovieGenres() const;
    QCoro::Task<QStringList> getSeriesGenres() const;
    // {"data", "total", "page", "hasMore"}: the newest films and series
    // (contentType "movies", "series" or empty for both), 20 a page.
    QCoro::Task<EdgeResponse> getLatestContent(QString contentType, int page) const;

    // The same browse lists, telling a failure (std::nullopt) from an empty
    // answer, for callers that keep what they hold when a question fails.
    QCoro::Task<std::optional<QVariantList>> tryGetVJsByVJ(int page, QString name, int limit = 20) const;
    QCoro::Task<std::optional<QStringList>> tryGetVJNames() const;
    QCoro::Task<std::optional<QVariantList>> tryGetMoviesByGenre(QString genre, int limit, int page) const;
    QCoro::Task<std::optional<QVariantList>> tryGetSeriesByGenre(QString genre, int page, int limit = 20) const;
    QCoro::Task<std::optional<QStringList>> tryGetMovieGenres() const;
    QCoro::Task<std::optional<QStringList>> tryGetSeriesGenres() const;

    // Search.

    struct SearchRequest
    {
        QString query {};
        QString contentType {}; // "movies", "series", or empty for both
        QString genre {};       // empty: any
        int page = 1;
        QString sortBy = QStringLiteral("relevance"); // "relevance", "date", "rating", "views"
        QString vj {};          // a VJ's id; empty: any
        QString year {};        // empty: any
    };
    // {"data", "total", "page", "hasMore"}: up to 20 films and 20 series,
    // films first or, by relevance, mixed; 20 a page.
    QCoro::Task<EdgeResponse> getSearch(SearchRequest request) const;
    // {"data", "total", "hasMore": false}: up to 15 films and 15 series whose
    // year, VJ, genre or title the text names.
    QCoro::Task<EdgeResponse> getSearchSimple(QString query) const;
    // {"suggestions": up to 8 texts}; 500 {"suggestions": []}.
    QCoro::Task<EdgeResponse> getSearchSuggestions(QString text) const;
    // {"trending": up to 8 titles}; 500 {"trending": []}.
    QCoro::Task<EdgeResponse> getTrendingSearches() const;

    // One title.

    // {"data": the film or else the series with that id, published or not,
    // a series with its published seasons and episodes}; 404 {"error":
    // "Content not found"} when there is none and on any failure.
    QCoro::Task<EdgeResponse> getDetail(QString id) const;
    // {"data": published titles of the same kind sharing a genre}.
    QCoro::Task<EdgeResponse> getSimilar(QString id) const;
    // {"data": the 20 newest published films and series with that cast
    // member}; {"data": []} also on any failure.
    QCoro::Task<EdgeResponse> getContentByActor(QString name) const;
    // {"success": true, "episode_views", "series_views"}: the episode's and
    // its series' counts raised by one.
    QCoro::Task<EdgeResponse> trackEpisodeView(QString episodeId) const;

private:
    // The client, or a BackendError when there is none. Asked for again after
    // every wait: the client may go while a query of this gateway is out.
    backend::SupabaseClient &backendClient() const;
    // The owner of every query of this gateway: when it goes, its queries are
    // aborted and end with code "canceled", so none resumes in a gone gateway.
    QObject *requestOwner() const;
    // Rethrows a failure that ends the operation however it is handled
    // otherwise: the query's owner went.
    static void rethrowIfCanceled(const std::exception_ptr &failure);
    QCoro::Task<QVariantList> buildHomeRows() const;
    // Windows of the table's newest published titles while this gateway lasts.
    catalogue::WindowReader newestWindows(QString table) const;
    QCoro::Task<QVariantList> seriesWindow(int from, int to) const;
    QCoro::Task<std::optional<QStringList>> genresOf(QString table) const;

    QPointer<backend::SupabaseClient> m_client;
};
