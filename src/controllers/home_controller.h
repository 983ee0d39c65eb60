#pragma once

#include "platform/controller.h"
#include "platform/registry_singleton.h"

#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <chrono>

class Clock;
class EdgeProvider;
class KeyValueStore;
class LastWatchedController;

// The rows of the home screen. A copy of the rows as the gateway delivered
// them is kept in the key-value store with its time; while that copy is
// younger than 5 minutes it is what a request for rows shows, otherwise the
// rows are fetched again. `rows` holds the first row (the banner), an empty
// placeholder where the screen puts its continue-watching strip and the
// recently watched row, then the other rows in order; it only changes whole.
class HomeController : public Controller
{
    Q_OBJECT
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
public:
    static constexpr const char *kRowsKey = "home_data_rows";
    static constexpr const char *kSavedKey = "home_data_rows_saved";
    static constexpr std::chrono::milliseconds kRowsLifetime { 5 * 60 * 1000 };
    static constexpr std::chrono::milliseconds kRecentlyWatchedDelay { 5000 };

    HomeController(EdgeProvider *provider, KeyValueStore &store, const Clock &clock,
                   LastWatchedController *lastWatched, QObject *parent = nullptr);

    // Shows the stored rows at once, whatever their age, and fetches new ones
    // unless they are fresh; from then on the rows are asked for again 5 s
    // after the recently watched list last changed.
    void onInit() override;

    QVariantList rows() const { return m_rows; }

    // The stored rows while they are fresh, else new rows from the gateway.
    QCoro::Task<> externalFetchHomeRows();
    // The same, for the screens and the shell: started, not awaited.
    Q_INVOKABLE void requestHomeRows();

    // Restarted by every change of the recently watched list.
    QTimer &recentlyWatchedTimer() { return m_recentlyWatchedTimer; }

Q_SIGNALS:
    void rowsChanged();

private:
    bool storedRowsAreFresh() const;
    bool showStoredRows();
    QCoro::Task<> fetchAndCache();
    void shapeRows(const QVariantList &delivered);

    EdgeProvider *m_provider;
    KeyValueStore &m_store;
    const Clock &m_clock;
    LastWatchedController *m_lastWatched;
    QVariantList m_rows;
    QTimer m_recentlyWatchedTimer;
    // Fetches are numbered as they start; an answer older than the one
    // shown is dropped.
    quint64 m_fetchesStarted = 0;
    quint64 m_shownFetch = 0;
};

struct HomeControllerSingleton
{
    Q_GADGET
    QML_FOREIGN(HomeController)
    QML_NAMED_ELEMENT(HomeController)
    QML_SINGLETON
public:
    static HomeController *create(QQmlEngine *, QJSEngine *) { return registrySingleton<HomeController>(); }
};
