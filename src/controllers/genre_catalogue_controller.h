#pragma once

#include "title_list_model.h"

#include "platform/controller.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

class Clock;
class EdgeProvider;
class KeyValueStore;

// What a films or series tab shows: the genres, the titles of each genre
// (page 1 first, further pages appended) and the featured titles of its
// slideshow. The whole catalogue is kept in the key-value store for 15
// minutes and the genre list for an hour, so a warm start shows it without a
// request. A question that fails keeps what is held and what is stored; an
// answer for lists that were replaced since it was asked is dropped.
class GenreCatalogueController : public Controller
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QStringList genres READ genres NOTIFY genresChanged)
    Q_PROPERTY(QVariantList featured READ featured NOTIFY featuredChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY isRefreshingChanged)
    Q_PROPERTY(bool isAnyRefreshInProgress READ isAnyRefreshInProgress NOTIFY anyRefreshChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
public:
    static constexpr qint64 kRecordLifetimeMs = 15 * 60 * 1000;
    static constexpr qint64 kGenresLifetimeMs = 60 * 60 * 1000;
    static constexpr int kFeaturedLimit = 10;

    // What tells the films' catalogue from the series'.
    struct Kind
    {
        bool films;
        const char *dataKey;
        const char *dataTimeKey;
        const char *genresKey;
        const char *genresTimeKey;
        const char *mapKey;     // the record's map of titles by genre
        int firstPageLimit;
        int morePageLimit;
    };

    GenreCatalogueController(const Kind &kind, EdgeProvider *edge, KeyValueStore &store,
                             const Clock &clock, QObject *parent = nullptr);

    // Serves the catalogue from the stored record or loads it.
    void onInit() override;

    QStringList genres() const { return m_genres; }
    QVariantList featured() const { return m_featured; }
    bool isLoading() const { return m_freshLoads > 0; }
    bool isRefreshing() const { return m_refreshes > 0; }
    bool isAnyRefreshInProgress() const { return isLoading() || isRefreshing(); }
    QString error() const { return m_error; }

    // The titles of a genre; the model exists (empty) for any genre asked.
    Q_INVOKABLE TitleListModel *modelForGenre(const QString &genre);
    QVariantList titlesForGenre(const QString &genre) const;
    // Genres with a list held, and the page last loaded for one.
    QStringList listedGenres() const;
    int pageForGenre(const QString &genre) const { return m_pages.value(genre, 1); }
    bool isLoadingMore(const QString &genre) const;
    // Genres and at least one genre's list are held.
    bool holdsCatalogue() const { return !m_genres.isEmpty() && !m_listed.isEmpty(); }

    // Does nothing while the catalogue is held or a fresh load runs; else
    // serves the stored record while it is younger than 15 minutes, else
    // loads fresh.
    QCoro::Task<> fetchAndCache();
    // Pull-to-refresh: a background refresh when the catalogue is held (the
    // lists stay on screen), else a fresh load.
    QCoro::Task<> refresh();
    Q_INVOKABLE void startRefresh();
    // The next page of one genre; ignored while that genre's page is loading.
    QCoro::Task<> loadMoreForGenre(QString genre);
    Q_INVOKABLE void startLoadMoreForGenre(const QString &genre);

    // The text shown when the catalogue could not be reached.
    static QString unreachableText();

Q_SIGNALS:
    void genresChanged();
    void featuredChanged();
    void isLoadingChanged();
    void isRefreshingChanged();
    void anyRefreshChanged();
    void errorChanged();
    // The lists were replaced (loaded, refreshed or read from the store).
    void catalogueReplaced();

private:
    struct Loaded
    {
        QStringList genres;
        QHash<QString, QVariantList> lists;
        QVariantList featured;
        bool complete = true;
    };

    QCoro::Task<> initializeWithSharedData();
    QCoro::Task<> loadFreshData();
    QCoro::Task<> backgroundRefresh();
    // Nothing when the genre list could not be had.
    QCoro::Task<std::optional<Loaded>> loadCatalogue();
    QCoro::Task<std::optional<QStringList>> fetchGenresWithCache();
    QCoro::Task<std::optional<QVariantList>> fetchPage(QString genre, int page, int limit) const;
    void apply(const std::optional<Loaded> &loaded);
    bool loadFromCache(const QVariant &stored);
    void replaceLists(const Loaded &loaded);
    void cacheData();
    QVariantMap record() const;
    int pageHeldBy(qsizetype titles) const;

    void setGenres(const QStringList &genres);
    void setFeatured(const QVariantList &featured);
    void setError(const QString &error);
    void changeFreshLoads(int step);
    void changeRefreshes(int step);
    void reportLoading(bool loading);
    void reportData(const QVariantMap &record);

    const Kind m_kind;
    QPointer<EdgeProvider> m_edge;
    KeyValueStore &m_store;
    const Clock &m_clock;

    QStringList m_genres;
    QHash<QString, TitleListModel *> m_models;
    QSet<QString> m_listed;
    QHash<QString, int> m_pages;
    QVariantList m_featured;
    int m_freshLoads = 0;
    int m_refreshes = 0;
    QString m_error;
    // The newest whole load; an older one that ends later is dropped.
    quint64 m_loadTicket = 0;
    // Bumped whenever the lists are replaced; a page asked before is dropped.
    quint64 m_generation = 0;
};
