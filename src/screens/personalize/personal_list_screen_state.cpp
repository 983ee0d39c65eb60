/*
 * Shows one of two lists owned by controllers, picked by the kind, and acts on its entries by
 * index. attach() finds the controller in the registry, passes its change signal on as
 * entriesChanged and starts a reload; until it has run, entries() is empty. open and remove look
 * their index up in a list fetched at that moment, so an index that has gone out of range does
 * nothing. The controllers are held by QPointer, so a destroyed one reads as an empty list.
 */
#include "personal_list_screen_state.h"

#include "controllers/last_watched_controller.h"
#include "controllers/movie_bookmarks_controller.h"
#include "platform/dialog_service.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "platform/snack_bar_queue.h"
#include "utils/error_handler.h"


namespace {

void showSnack(const QString &message, const QColor &background)
{
    SnackBarQueue::messenger().show({ message, {}, background, Qt::white, 4000, true, 6 });
}

const QColor kPurple(0xFF7B1FA2);
const QColor kAccent(0xFF1976D2);

} // namespace

PersonalListScreenState::PersonalListScreenState(QObject *parent)
    : QObject(parent)
{
}

void PersonalListScreenState::setKind(Kind kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    emit kindChanged();
    // Before componentComplete the kind is only stored, so the default list is not loaded first.
    // Later the flag is cleared, as attach() returns at once while it is set, and the old
    // connections are cut; otherwise the list left behind would keep signalling and switching back
    // would connect it twice.
    if (m_attached) {
        m_attached = false;
        if (m_history)
            disconnect(m_history, nullptr, this, nullptr);
        if (m_watchlist)
            disconnect(m_watchlist, nullptr, this, nullptr);
        attach();
    }
}

void PersonalListScreenState::attach()
{
    if (m_attached)
        return;
    m_attached = true;
    if (m_kind == RecentlyWatched) {
        m_history = Registry::global().tryFind<LastWatchedController>();
        if (m_history) {
            // Connected before the load starts, so a change signalled during the load is not
            // missed.
            connect(m_history, &LastWatchedController::lastWatchedChanged, this,
                    &PersonalListScreenState::entriesChanged);
            m_history->loadLastWatched();
        }
    } else {
        m_watchlist = Registry::global().tryFind<MovieBookmarksController>();
        if (m_watchlist) {
            connect(m_watchlist, &BookmarkListController::bookmarksChanged, this,
                    &PersonalListScreenState::entriesChanged);
            m_watchlist->loadBookmarks();
        }
    }
    // Emitted without a controller too, so that the view drops the rows of the previous kind.
    emit entriesChanged();
}

QVariantList PersonalListScreenState::entries() const
{
    if (!m_attached)
        return {};
    if (m_kind == RecentlyWatched)
        return m_history ? m_history->lastWatched() : QVariantList();
    return m_watchlist ? m_watchlist->bookmarks() : QVariantList();
}

void PersonalListScreenState::open(int index)
{
    const QVariantList list = entries();
    if (index < 0 || index >= list.size())
        return;
    const QVariantMap entry = list.at(index).toMap();
    const QString id = entry.value(QStringLiteral("id")).toString();
    // The route is built from the id, so an entry without one cannot be opened; an id of 42 gives
    // "/movie-details/42".
    if (id.isEmpty())
        return;
    Navigator::instance().pushNamed(QStringLiteral("/movie-details/") + id, entry);
}

void PersonalListScreenState::remove(int index)
{
    const QVariantList list = entries();
    if (index < 0 || index >= list.size())
        return;
    const QVariant entry = list.at(index);
    if (m_kind == RecentlyWatched) {
        if (!m_history)
            return;
        m_history->removeBookmark(entry);
        showSnack(QStringLiteral("Removed from Recently Watched"), kPurple);
    } else {
        // The member is declared with the base type, so the cast recovers the
        // MovieBookmarksController. It also gives null when the controller has been destroyed.
        auto *watchlist = qobject_cast<MovieBookmarksController *>(m_watchlist.data());
        if (!watchlist)
            return;
        watchlist->removeBookmark(entry);
        showSnack(QStringLiteral("Removed from Watchlist"), kAccent);
    }
}

void PersonalListScreenState::showClearAllDialog()
{
    if (m_kind != RecentlyWatched || count() == 0)
        return;
    QPointer<LastWatchedController> history = m_history;
    // The first callback only closes the dialog; the second clears. It captures the controller's
    // QPointer and not this, so it still works after the screen is gone and does nothing once the
    // controller is.
    ErrorHandler::showRetryDialog([] { DialogService::instance().dismissTop(); },
                                  [history] {
                                      if (!history)
                                          return;
                                      history->clearAllRecentlyWatched();
                                      showSnack(QStringLiteral("All recently watched content cleared"), kAccent);
                                  });
}

int PersonalListScreenState::columnsFor(qreal bodyWidth)
{
    // Each limit is exclusive: 1200 gives 4 columns, 1201 gives 5.
    if (bodyWidth > 1500)
        return 6;
    if (bodyWidth > 1200)
        return 5;
    if (bodyWidth > 900)
        return 4;
    if (bodyWidth > 600)
        return 3;
    return 2;
}
