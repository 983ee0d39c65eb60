#pragma once

#include "title_list_model.h"

#include "platform/controller.h"
#include "platform/registry_singleton.h"

#include <QPointer>
#include <QStringList>
#include <QVariantList>

#include <QCoro/QCoroTask>

class EdgeProvider;
class KeyValueStore;
struct EdgeResponse;

// The search tab's state: the query and kind of the results shown, the
// results page by page (the newest titles while nothing is searched for),
// suggestions for the text being typed, this device's recent searches (at
// most 10, newest first), the trending searches and the filter choices.
// Requests may overlap; only the newest one's answer is applied.
class SearchController : public Controller
{
    Q_OBJECT
    Q_PROPERTY(TitleListModel *results READ results CONSTANT)
    Q_PROPERTY(QStringList suggestions READ suggestions NOTIFY suggestionsChanged)
    Q_PROPERTY(QStringList recentSearches READ recentSearches NOTIFY recentSearchesChanged)
    Q_PROPERTY(QStringList trending READ trending NOTIFY trendingChanged)
    Q_PROPERTY(QStringList genres READ genres NOTIFY choicesChanged)
    Q_PROPERTY(QVariantList vjs READ vjs NOTIFY choicesChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isLoadingSuggestions READ isLoadingSuggestions NOTIFY isLoadingSuggestionsChanged)
    Q_PROPERTY(QString query READ query NOTIFY queryChanged)
    Q_PROPERTY(QString contentType READ contentType WRITE setContentType NOTIFY contentTypeChanged)
    Q_PROPERTY(QString genre MEMBER m_genre NOTIFY filtersChanged)
    Q_PROPERTY(QString year MEMBER m_year NOTIFY filtersChanged)
    Q_PROPERTY(QString vj MEMBER m_vj NOTIFY filtersChanged)
    Q_PROPERTY(QString sortBy MEMBER m_sortBy NOTIFY filtersChanged)
    Q_PROPERTY(int page READ page NOTIFY pageChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY hasMoreChanged)
    Q_PROPERTY(int total READ total NOTIFY totalChanged)
public:
    static constexpr int kRecentLimit = 10;

    SearchController(EdgeProvider *edge, KeyValueStore &store, QStringList vjNames, QObject *parent = nullptr);

    // The one instance, registered the first time a search screen asks.
    static SearchController *ensureRegistered();

    // Recent searches from the store; trending searches, filter choices and
    // the newest titles asked for.
    void onInit() override;

    TitleListModel *results() { return &m_results; }
    QStringList suggestions() const { return m_suggestions; }
    QStringList recentSearches() const { return m_recentSearches; }
    QStringList trending() const { return m_trending; }
    QStringList genres() const { return m_genres; }
    QVariantList vjs() const { return m_vjs; }
    bool isLoading() const { return m_loading; }
    bool isLoadingSuggestions() const { return m_loadingSuggestions; }
    QString query() const { return m_query; }
    QString contentType() const { return m_contentType; }
    QString genre() const { return m_genre; }
    QString vj() const { return m_vj; }
    int page() const { return m_page; }
    bool hasMore() const { return m_hasMore; }
    int total() const { return m_total; }
    void setFilters(const QString &genre, const QString &year, const QString &vj, const QString &sortBy);

    // A search of the trimmed text, or the newest titles when there is nothing
    // to search for (no text, genre or VJ).
    QCoro::Task<> search(QString text, bool isNewSearch = true);
    Q_INVOKABLE void startSearch(const QString &text);
    // The next page of what the results show, when there is one and nothing
    // is loading.
    QCoro::Task<> loadMore();
    Q_INVOKABLE void startLoadMore();
    QCoro::Task<> loadLatestContent(bool isNewSearch = true);
    QCoro::Task<> getSuggestions(QString text);
    Q_INVOKABLE void startSuggestions(const QString &text);
    // "all", "movies" or "series"; starts a new search of that kind.
    Q_INVOKABLE void setContentType(const QString &type);
    Q_INVOKABLE void clearRecentSearches();

    // The fixed filter choices.
    static QStringList genreChoices();
    static QVariantList vjChoices(const QStringList &names);

Q_SIGNALS:
    void suggestionsChanged();
    void recentSearchesChanged();
    void trendingChanged();
    void choicesChanged();
    void isLoadingChanged();
    void isLoadingSuggestionsChanged();
    void queryChanged();
    void contentTypeChanged();
    void filtersChanged();
    void pageChanged();
    void hasMoreChanged();
    void totalChanged();

private:
    QCoro::Task<> loadTrendingSearches();
    void loadRecentSearches();
    void loadGenresAndVJs();
    void saveSearchQuery(const QString &text);
    // Applies an answer to the results; whether it counted.
    bool applyAnswer(const EdgeResponse &answer, bool isNewSearch);
    // A new request for the results; the answers of older ones are dropped.
    quint64 beginResultsRequest(bool isNewSearch, const QString &query);
    void endResultsRequest(quint64 ticket, bool answered, bool isNewSearch);
    QString kind() const;

    void setLoading(bool loading);
    void setPage(int page);
    void setHasMore(bool hasMore);
    void setTotal(int total);
    void setQuery(const QString &query);
    void setSuggestions(const QStringList &suggestions);
    void setLoadingSuggestions(bool loading);

    QPointer<EdgeProvider> m_edge;
    KeyValueStore &m_store;
    const QStringList m_vjNames;

    TitleListModel m_results;
    QStringList m_suggestions;
    QStringList m_recentSearches;
    QStringList m_trending;
    QStringList m_genres;
    QVariantList m_vjs;
    bool m_loading = false;
    bool m_loadingSuggestions = false;
    QString m_query;
    QString m_contentType = QStringLiteral("all");
    QString m_genre;
    QString m_year;
    QString m_vj;
    QString m_sortBy = QStringLiteral("relevance");
    int m_page = 1;
    bool m_hasMore = true;
    int m_total = 0;
    quint64 m_resultsTicket = 0;
    quint64 m_suggestionsTicket = 0;
};

struct SearchControllerSingleton
{
    Q_GADGET
    QML_FOREIGN(SearchController)
    QML_NAMED_ELEMENT(SearchController)
    QML_SINGLETON
public:
    static SearchController *create(QQmlEngine *, QJSEngine *)
    {
        SearchController *controller = SearchController::ensureRegistered();
        QJSEngine::setObjectOwnership(controller, QJSEngine::CppOwnership);
        return controller;
    }
};
