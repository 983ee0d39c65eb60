/*
 * Turns clicks on push notifications into navigation, a watchlist entry or a signal for others to
 * act on. initialize connects the push client to handleClick, which parses the payload and starts
 * a detached coroutine, so the click handler returns at once. Each coroutine waits a moment before
 * it acts.
 */
#include "notification_service.h"

#include "controllers/movie_bookmarks_controller.h"
#include "platform/detached_task.h"
#include "platform/navigator.h"
#include "platform/push_client.h"
#include "platform/registry.h"
#include "backend/supabase_client.h"
#include "providers/edge_provider.h"
#include "routes.h"
#include "utils/feedback.h"

#include <QCoro/QCoroTimer>

namespace {

void showError(const QString &message)
{
    ShowSnackBar::showTitledSnackBar(QStringLiteral("Error"), message, 2000, true);
}

} // namespace

NotificationService &NotificationService::instance()
{
    static NotificationService service;
    return service;
}

void NotificationService::initialize()
{
    NotificationService &service = instance();
    // A second connection would handle every click twice, so repeated calls do nothing.
    if (service.m_clicks)
        return;
    service.m_clicks = connect(&PushClient::instance(), &PushClient::notificationClicked, &service,
                               &NotificationService::handleClick);
}

void NotificationService::dispose()
{
    // The stored connection is emptied as it is cut, which lets initialize connect again later.
    disconnect(std::exchange(instance().m_clicks, {}));
}

void NotificationService::handleClick(const QVariantMap &data, const QString &actionId)
{
    const PushClick click = PushClick::fromPayload(data, actionId);
    switch (click.kind) {
    case PushClick::Kind::None:
        return;
    case PushClick::Kind::Open:
        startDetached(openDetails(click.id), QStringLiteral("NotificationService: open"));
        return;
    // Watchlist and all remaining kinds share this path; runAction tells them apart.
    default:
        startDetached(runAction(click), QStringLiteral("NotificationService: action"),
                      [](const QString &) { showError(QStringLiteral("Failed to add to watchlist")); });
        return;
    }
}

// The id is taken by value because the click's payload may be gone by the time the delay ends.
QCoro::Task<> NotificationService::openDetails(QString id)
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(kClickDelayMs));
    const QString route = QString(Routes::MovieDetails).replace(QStringLiteral(":id"), id);
    // A false result means the route was not opened. It is tried once more after the second delay,
    // and that result is final.
    if (Navigator::instance().pushNamed(route))
        co_return;
    // The route may not be known yet while the application starts.
    co_await QCoro::sleepFor(std::chrono::milliseconds(kRetryDelayMs));
    Navigator::instance().pushNamed(route);
}

QCoro::Task<> NotificationService::runAction(PushClick click)
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(kClickDelayMs));
    if (click.kind == PushClick::Kind::Watchlist) {
        co_await addToWatchlist(click.id);
        co_return;
    }
    // Actions other than the watchlist are not carried out here; whoever is connected to the
    // signal handles them.
    Q_EMIT actionRequested(click.kind, click.id, click.type);
}

QCoro::Task<> NotificationService::addToWatchlist(QString id)
{
    EdgeProvider *provider = Registry::global().tryFind<EdgeProvider>();
    if (!provider) {
        showError(QStringLiteral("Failed to load content details"));
        co_return;
    }
    const EdgeResponse answer = co_await provider->getDetail(id);
    if (!answer.isSuccess()) {
        showError(QStringLiteral("Failed to load content details"));
        co_return;
    }
    // Looked up only after the details have arrived, so no pointer to the controller is held
    // across the await.
    MovieBookmarksController *watchlist = Registry::global().tryFind<MovieBookmarksController>();
    if (!watchlist) {
        showError(QStringLiteral("Failed to add to watchlist"));
        co_return;
    }
    watchlist->addBookmark(answer.body.value(QStringLiteral("data")).toMap());
    ShowSnackBar::showPlainSnackBar(QStringLiteral("Added to Watchlist"));
}
