/*
 * Backs the notifications list by passing its actions to a NotificationController and working out
 * what a tapped card opens. The controller is held weakly and may be absent, in which case
 * loading, marking and dismissing do nothing. A tap runs openItem() detached: it reads the item's
 * meta data, fetches the title's details and pushes the details page, or ends in a snack bar.
 * metaDataOf() serves both kindOf() and openItem(), so they read the meta data alike.
 */
#include "notifications_screen_state.h"

#include "controllers/notification_controller.h"
#include "platform/detached_task.h"
#include "platform/dialog_service.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "platform/snack_bar_queue.h"
#include "backend/supabase_client.h"
#include "providers/edge_provider.h"
#include "routes.h"
#include "services/deep_link_service.h"
#include "services/push_payload.h"
#include "utils/message_format.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QColor kPanel(0xFF2B2B2B);

void showNotice(const QString &message)
{
    SnackBarQueue::messenger().show({ message, {}, kPanel, Qt::white, 4000, true, 6 });
}

void showError(const QString &message)
{
    SnackBarQueue::messenger().show({ message, {}, QColor(0xFFC62828), Qt::white, 4000, true, 6 });
}

// The order of the keys is their priority: the first one whose value pushIdText() turns into a
// non-empty text wins.
QString firstText(const QVariantMap &map, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QString value = pushIdText(map.value(QLatin1String(key)));
        if (!value.isEmpty())
            return value;
    }
    return {};
}

} // namespace

// tryFind() may give null, which the delegated constructor accepts.
NotificationsScreenState::NotificationsScreenState(QObject *parent)
    : NotificationsScreenState(Registry::global().tryFind<NotificationController>(), parent)
{
}

NotificationsScreenState::NotificationsScreenState(NotificationController *controller, QObject *parent)
    : QObject(parent)
    , m_controller(controller)
{
    refresh();
}

void NotificationsScreenState::refresh()
{
    if (m_controller)
        m_controller->reload();
}

// Marks as read once per screen object. An offset of exactly 50 is not enough, 50.5 is. Without a
// controller the flag stays down, so the one chance is not used up.
void NotificationsScreenState::scrolled(qreal offset)
{
    if (m_hasMarkedAsRead || offset <= kMarkReadScroll || !m_controller)
        return;
    m_hasMarkedAsRead = true;
    Q_EMIT hasMarkedAsReadChanged();
    m_controller->markAllAsReadExplicitly();
}

// The value comes either as a map already or as JSON text. A text such as "[1]" parses but is no
// object, so it gives an empty map.
QVariantMap NotificationsScreenState::metaDataOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantMap)
        return value.toMap();
    if (value.typeId() != QMetaType::QString || value.toString().isEmpty())
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(value.toString().toUtf8());
    return document.isObject() ? document.object().toVariantMap() : QVariantMap {};
}

// The first non-empty text decides, even when it is not a known kind: a "content_type" of "promo"
// beside a "type" of "movie" gives "announcement". The item's own "type" counts when the meta data
// names neither.
QString NotificationsScreenState::kindOf(const QVariantMap &item)
{
    const QVariantMap meta = metaDataOf(item.value(QStringLiteral("meta_data")));
    QString kind = meta.value(QStringLiteral("content_type")).toString();
    if (kind.isEmpty())
        kind = meta.value(QStringLiteral("type")).toString();
    if (kind.isEmpty())
        kind = item.value(QStringLiteral("type")).toString();
    return kind == QLatin1String("movie") || kind == QLatin1String("series") || kind == QLatin1String("episode")
            ? kind : QStringLiteral("announcement");
}

QString NotificationsScreenState::timeAgo(const QVariantMap &item)
{
    return MessageFormat::timeAgo(item.value(QStringLiteral("created_at")).toString(), QDateTime::currentDateTime());
}

void NotificationsScreenState::open(const QVariantMap &item)
{
    startDetached(openItem(item), QStringLiteral("NotificationsScreenState: open"));
}

// Takes the item by value because the coroutine outlives the caller's reference. Nothing after the
// await touches a member, so no guard on this object is needed.
QCoro::Task<> NotificationsScreenState::openItem(QVariantMap item)
{
    const QVariantMap meta = metaDataOf(item.value(QStringLiteral("meta_data")));
    QString kind = meta.value(QStringLiteral("content_type")).toString();
    if (kind.isEmpty())
        kind = meta.value(QStringLiteral("type")).toString();
    const QString id = firstText(meta, { "content_id", "movie_id", "series_id" });
    const bool title = kind == QLatin1String("movie") || kind == QLatin1String("series");
    // A film or series with a valid id goes on to the fetch. The rest, episodes included, end here
    // with a notice whose wording depends on whether the item has a "link".
    if (meta.isEmpty() || !title || !DeepLinkService::isValidTitleId(id)) {
        const QString name = item.value(QStringLiteral("title")).toString();
        const bool linked = !item.value(QStringLiteral("link")).toString().isEmpty();
        showNotice((linked ? QStringLiteral("Opening: ") : QStringLiteral("Opened: ")) + name);
        co_return;
    }
    const QString failure = kind == QLatin1String("movie") ? QStringLiteral("Failed to load movie details")
                                                           : QStringLiteral("Failed to load series details");
    EdgeProvider *provider = Registry::global().tryFind<EdgeProvider>();
    if (!provider) {
        showError(failure);
        co_return;
    }
    // The details are fetched before the page is pushed, so a failure leaves the user on the list
    // with an error bar instead of on an empty page.
    const EdgeResponse answer = co_await provider->getDetail(id);
    if (!answer.isSuccess()) {
        showError(failure);
        co_return;
    }
    // The id takes the place of ":id" in the route pattern, and the answer's body travels along as
    // the page's arguments.
    Navigator::instance().pushNamed(QString(Routes::MovieDetails).replace(QStringLiteral(":id"), id), answer.body);
}

void NotificationsScreenState::dismiss(const QVariant &id)
{
    // The notice depends on the controller's answer, so an id it did not dismiss brings no
    // message.
    if (m_controller && m_controller->dismiss(id))
        showNotice(QStringLiteral("Notification dismissed"));
}

void NotificationsScreenState::clearAll()
{
    // The button's callback captures this weak pointer and not the screen, so it can still run
    // after the screen state is gone, and does nothing once the controller is.
    QPointer<NotificationController> controller = m_controller;
    DialogRequest::Spec spec { QStringLiteral("Clear All Notifications"),
                               QStringLiteral("Are you sure you want to clear all notifications?"),
                               {}, QStringLiteral("dark"), {}, true };
    spec.buttons.push_back({ QStringLiteral("Cancel"), DialogButton::TextGrey, {}, true, {} });
    spec.buttons.push_back({ QStringLiteral("Clear All"), DialogButton::FilledDanger,
                             [controller] {
                                 if (!controller)
                                     return;
                                 controller->clearAll();
                                 showNotice(QStringLiteral("All notifications cleared"));
                             },
                             true, {} });
    DialogService::instance().show(std::move(spec));
}
