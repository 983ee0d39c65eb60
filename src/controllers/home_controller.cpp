/*
 * Fills the home rows from the stored copy or from the gateway, both by way of shapeRows, which
 * swaps the list and signals. onInit shows what is stored and fetches if that is missing or old;
 * later requests come through requestHomeRows, from the screens or from the timer. The store gets
 * the list as delivered, not as shaped, because showStoredRows shapes it again.
 */
#include "home_controller.h"

#include "last_watched_controller.h"

#include "platform/key_value_store.h"
#include "backend/supabase_client.h"
#include "providers/edge_provider.h"
#include "utils/clock.h"
#include "platform/detached_task.h"

#include <QPointer>

HomeController::HomeController(EdgeProvider *provider, KeyValueStore &store, const Clock &clock,
                               LastWatchedController *lastWatched, QObject *parent)
    : Controller(parent)
    , m_provider(provider)
    , m_store(store)
    , m_clock(clock)
    , m_lastWatched(lastWatched)
{
    m_recentlyWatchedTimer.setSingleShot(true);
    m_recentlyWatchedTimer.setInterval(kRecentlyWatchedDelay);
    connect(&m_recentlyWatchedTimer, &QTimer::timeout, this, &HomeController::requestHomeRows);
}

void HomeController::onInit()
{
    const bool shown = showStoredRows();
    if (!shown || !storedRowsAreFresh())
        startDetached(fetchAndCache(), QStringLiteral("HomeController: first fetch of the home rows"));
    if (m_lastWatched) {
        // Starting a running QTimer restarts it, so changes at 0 s and 3 s lead to one request, at
        // 8 s.
        connect(m_lastWatched, &LastWatchedController::lastWatchedChanged, &m_recentlyWatchedTimer,
                qOverload<>(&QTimer::start));
    }
}

bool HomeController::storedRowsAreFresh() const
{
    const QVariant saved = m_store.read(QLatin1String(kSavedKey));
    if (!saved.isValid() || !m_store.contains(QLatin1String(kRowsKey)))
        return false;
    return m_clock.nowMSecs() - saved.toLongLong() < kRowsLifetime.count();
}

bool HomeController::showStoredRows()
{
    const QVariant stored = m_store.read(QLatin1String(kRowsKey));
    if (stored.typeId() != QMetaType::QVariantList)
        return false;
    shapeRows(stored.toList());
    return true;
}

QCoro::Task<> HomeController::externalFetchHomeRows()
{
    if (storedRowsAreFresh() && showStoredRows())
        co_return;
    co_await fetchAndCache();
}

void HomeController::requestHomeRows()
{
    startDetached(externalFetchHomeRows(), QStringLiteral("HomeController: fetch of the home rows"));
}

QCoro::Task<> HomeController::fetchAndCache()
{
    const quint64 fetch = ++m_fetchesStarted;
    QPointer<HomeController> self(this);
    const EdgeResponse response = co_await m_provider->getHome();
    if (!self)
        co_return;
    // A failed or refused fetch leaves the rows shown and the stored copy alone.
    if (!response.isSuccess())
        co_return;
    // A fetch started later has already shown its rows.
    if (fetch < m_shownFetch)
        co_return;
    // If fetch 2 answers before fetch 1, this becomes 2 and the late answer is dropped as 1 < 2;
    // in the other order both are shown in turn.
    m_shownFetch = fetch;
    const QVariantList delivered = response.body.value(QStringLiteral("data")).toList();
    shapeRows(delivered);
    m_store.write(QLatin1String(kRowsKey), delivered);
    m_store.write(QLatin1String(kSavedKey), m_clock.nowMSecs());
}

void HomeController::shapeRows(const QVariantList &delivered)
{
    // Delivered rows A, B, C become A, {}, B, C. An empty delivery gives two empty maps, so the
    // banner and the placeholder keep their positions.
    const QVariant empty = QVariantMap();
    QVariantList rows { delivered.isEmpty() ? empty : delivered.first(), empty };
    rows.append(delivered.mid(1));
    m_rows = rows;
    Q_EMIT rowsChanged();
}
