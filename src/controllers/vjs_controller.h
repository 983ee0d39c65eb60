#pragma once

#include "title_list_model.h"

#include "platform/controller.h"
#include "platform/registry_singleton.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <optional>

class Clock;
class EdgeProvider;
class KeyValueStore;

// The VJ channels: one card per VJ (a VJChannel map built from the VJ's five
// newest titles) and the titles of each VJ's page. Kept in the key-value
// store for 15 minutes and refreshed in the background once the stored copy
// is older than 5 minutes; the VJ names are kept for 2 hours. A question
// that fails keeps what is held and what is stored.
class VJsController : public Controller
{
    Q_OBJECT
    Q_PROPERTY(QVariantList channels READ channels NOTIFY channelsChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY isRefreshingChanged)
    Q_PROPERTY(QString selectedVJ READ selectedVJ NOTIFY selectedVJChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
public:
    static constexpr qint64 kRecordLifetimeMs = 15 * 60 * 1000;
    static constexpr qint64 kRefreshAfterMs = 5 * 60 * 1000;
    static constexpr qint64 kNamesLifetimeMs = 2 * 60 * 60 * 1000;
    static constexpr int kPreviewSize = 5;
    static constexpr int kPageSize = 20;

    VJsController(EdgeProvider *edge, KeyValueStore &store, const Clock &clock, QObject *parent = nullptr);

    void onInit() override;

    QVariantList channels() const { return m_channels; }
    bool isLoading() const { return m_freshLoads > 0; }
    bool isRefreshing() const { return m_backgroundRefreshRunning; }
    QString selectedVJ() const { return m_selectedVJ; }
    QString error() const { return m_error; }

    // The titles held for a VJ; the model exists (empty) for any name asked.
    Q_INVOKABLE TitleListModel *modelForVJ(const QString &name);
    Q_INVOKABLE QVariantList getVJContent(const QString &name) const;
    Q_INVOKABLE QVariantList getVJMovies(const QString &name) const;
    Q_INVOKABLE QVariantList getVJSeries(const QString &name) const;
    // The channel with that name; an empty map when there is none.
    Q_INVOKABLE QVariantMap getVJChannel(const QString &name) const;
    // The page of 20 last loaded for a VJ; 0 while only the preview is held.
    int pageForVJ(const QString &name) const { return m_pages.value(name, 0); }

    // The card of one VJ from its newest titles.
    static QVariantMap buildChannel(const QString &name, const QVariantList &titles, const QDateTime &now);

    // Serves the stored record while it is younger than 15 minutes (and
    // refreshes it in the background past 5), else loads fresh.
    QCoro::Task<> externalFetchVJs();
    // Pull-to-refresh: asks for the names and every channel again; what is
    // held and stored is replaced only by answers.
    QCoro::Task<> refreshVJChannels();
    Q_INVOKABLE void startRefreshVJChannels();
    // A VJ's page opens: the preview gives way to the first page of 20.
    QCoro::Task<> loadVJContent(QString name);
    Q_INVOKABLE void startLoadVJContent(const QString &name);
    // The next page of 20 of a VJ's titles.
    QCoro::Task<> loadMoreVJContent(QString name);
    Q_INVOKABLE void startLoadMoreVJContent(const QString &name);

Q_SIGNALS:
    void channelsChanged();
    void isLoadingChanged();
    void isRefreshingChanged();
    void selectedVJChanged();
    void errorChanged();

private:
    struct Channel
    {
        QVariantMap card;
        QVariantList titles;
        int page = 0;
    };
    struct Loaded
    {
        QStringList names;
        QHash<QString, Channel> channels;
        bool complete = true;
    };

    QCoro::Task<> loadFreshData(bool askNamesAgain);
    QCoro::Task<> backgroundRefresh();
    QCoro::Task<std::optional<Loaded>> loadChannels(bool askNamesAgain);
    QCoro::Task<std::optional<QStringList>> fetchVJNamesWithCache(bool askAgain);
    QCoro::Task<> loadFirstPage(QString name);
    void apply(const std::optional<Loaded> &loaded);
    void replaceChannels(const Loaded &loaded);
    bool loadFromCache(const QVariant &stored);
    void cacheData();
    void setError(const QString &error);
    void setSelectedVJ(const QString &name);
    void changeFreshLoads(int step);
    void setBackgroundRefreshRunning(bool running);

    QPointer<EdgeProvider> m_edge;
    KeyValueStore &m_store;
    const Clock &m_clock;

    QVariantList m_channels;
    QStringList m_names;   // the channels' names, in order
    QHash<QString, TitleListModel *> m_models;
    QHash<QString, int> m_pages;
    QString m_selectedVJ;
    QString m_error;
    int m_freshLoads = 0;
    bool m_backgroundRefreshRunning = false;
    // The stored time of the record that the held channels came from or were
    // written as; reading that record again would bring nothing new.
    std::optional<qint64> m_heldRecordTime;
    quint64 m_loadTicket = 0;
    quint64 m_generation = 0;
};

struct VJsControllerSingleton
{
    Q_GADGET
    QML_FOREIGN(VJsController)
    QML_NAMED_ELEMENT(VJsController)
    QML_SINGLETON
public:
    static VJsController *create(QQmlEngine *, QJSEngine *) { return registrySingleton<VJsController>(); }
};
