/*
 * Relays the home rows and the watch lists from two registered controllers to the view, keeping no
 * copy: each getter asks its controller again, and the controllers' change signals are passed on
 * as this object's own. Either controller may be absent, and its lists are then empty.
 */
#include "home_screen_state.h"

#include "controllers/home_controller.h"
#include "controllers/last_watched_controller.h"
#include "platform/registry.h"

HomeScreenState::HomeScreenState(QObject *parent)
    : QObject(parent)
    , m_controller(Registry::global().tryFind<HomeController>())
    , m_lastWatched(Registry::global().tryFind<LastWatchedController>())
{
    if (m_lastWatched) {
        connect(m_lastWatched, &LastWatchedController::continueWatchingChanged, this,
                &HomeScreenState::continueWatchingChanged);
        connect(m_lastWatched, &LastWatchedController::lastWatchedChanged, this,
                &HomeScreenState::lastWatchedChanged);
    }
    if (!m_controller)
        return;
    // Connected before the first refresh, so that no change it causes goes unannounced.
    connect(m_controller, &HomeController::rowsChanged, this, &HomeScreenState::rowsChanged);
    refresh();
}

QVariantList HomeScreenState::rows() const
{
    return m_controller ? m_controller->rows() : QVariantList();
}

QVariantList HomeScreenState::continueWatching() const
{
    return m_lastWatched ? m_lastWatched->continueWatching() : QVariantList();
}

QVariantList HomeScreenState::lastWatched() const
{
    return m_lastWatched ? m_lastWatched->lastWatched() : QVariantList();
}

QString HomeScreenState::bannerKeyOf(const QVariant &row)
{
    // A missing row arrives as an invalid variant, which turns into an empty map and then an empty
    // list, so it takes the same branch as a row without titles.
    const QVariantList titles = row.toMap().value(QStringLiteral("data")).toList();
    if (titles.isEmpty())
        return QStringLiteral("__featured_home_null");
    // Ids are joined in row order: 12 then 7 gives "__featured__127".
    QString key = QStringLiteral("__featured__");
    for (const QVariant &title : titles)
        key += title.toMap().value(QStringLiteral("id")).toString();
    return key;
}

QString HomeScreenState::rowId(const QVariant &row)
{
    const QVariant id = row.toMap().value(QStringLiteral("id"));
    // Catches both a row with no "id" entry and one whose id is present but null.
    if (!id.isValid() || id.isNull())
        return QStringLiteral("N_A");
    return id.toString();
}

void HomeScreenState::refresh()
{
    if (m_controller)
        m_controller->requestHomeRows();
}
