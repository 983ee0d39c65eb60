/*
 * Fills the notification list from the service and keeps the read marks in the local preferences.
 * onInit() reads the marks before it starts the first load, so the recount after each
 * setNotifications() can use them. The marks are held twice, in m_readIds for lookup and in
 * m_readOrder for storage, so an addition has to go into both.
 */
#include "notification_controller.h"

#include "backend/backend_error.h"
#include "backend/supabase_client.h"
#include "platform/detached_task.h"
#include "platform/preference_store.h"

NotificationController::NotificationController(backend::SupabaseClient *client, QObject *parent)
    : Controller(parent)
    , m_client(client)
{
}

void NotificationController::onInit()
{
    loadReadIds();
    // Without a client the stored marks are still read, but no load starts.
    if (m_client)
        reload();
}

void NotificationController::reload()
{
    startDetached(loadNotifications(), QStringLiteral("NotificationController: load"));
}

void NotificationController::loadReadIds()
{
    const auto stored = PreferenceStore::instance().getStringList(QString::fromLatin1(kReadIdsKey));
    m_readOrder = stored.value_or(QStringList {});
    m_readIds = QSet<QString>(m_readOrder.begin(), m_readOrder.end());
    recountUnread();
}

void NotificationController::saveReadIds()
{
    PreferenceStore::instance().setStringList(QString::fromLatin1(kReadIdsKey), m_readOrder);
}

// Brings an id into one form: 42 and "042" both give "42". Text such as "1.5" or "abc" gives an
// empty string, which the callers take as no usable id.
QString NotificationController::wholeNumberText(const QVariant &id)
{
    bool whole = false;
    const qlonglong number = id.toString().toLongLong(&whole);
    return whole ? QString::number(number) : QString();
}

QVariantMap NotificationController::fallbackItem(const QVariantMap &post)
{
    const QString message = post.value(QStringLiteral("message")).toString();
    // The post's own id is kept, so read marks work for these entries as for notices.
    return { { QStringLiteral("id"), post.value(QStringLiteral("id")) },
             { QStringLiteral("title"), QStringLiteral("New Announcement") },
             { QStringLiteral("message"), message.isEmpty() ? QStringLiteral("Check out the latest update") : message },
             { QStringLiteral("type"), QStringLiteral("announcement") },
             { QStringLiteral("created_at"), post.value(QStringLiteral("created_at")) },
             { QStringLiteral("image_url"), QVariant() } };
}

QCoro::Task<> NotificationController::loadNotifications()
{
    QPointer<NotificationController> self(this);
    // A local copy, because m_client cannot be read after an await when the controller itself may
    // be gone.
    QPointer<backend::SupabaseClient> client = m_client;
    if (!client)
        co_return;
    QVariantList rows;
    try {
        rows = co_await client->from(QStringLiteral("notifications"))
                       .select(QStringLiteral("*"))
                       .order(QStringLiteral("created_at"))
                       .limit(kMaxNotifications)
                       .ownedBy(this)
                       .rows();
    } catch (const backend::BackendError &) {
        // A failed read counts as an empty one and goes on to the channel posts.
        rows.clear();
    }
    // Either object may have been destroyed during the await, and the second query needs both.
    if (!self || !client)
        co_return;
    if (!rows.isEmpty()) {
        setNotifications(rows);
        co_return;
    }
    QVariantList posts;
    try {
        posts = co_await client->from(QStringLiteral("channelmessages"))
                        .select(QStringLiteral("*"))
                        .order(QStringLiteral("created_at"))
                        .limit(kMaxFallbackPosts)
                        .ownedBy(this)
                        .rows();
    } catch (const backend::BackendError &) {
        co_return; // the previous list stays
    }
    if (!self)
        co_return;
    QVariantList items;
    for (const QVariant &post : std::as_const(posts))
        items.append(fallbackItem(post.toMap()));
    // Reached with no posts as well: a successful but empty answer empties the list, unlike a
    // failed one.
    setNotifications(items);
}

void NotificationController::setNotifications(const QVariantList &notifications)
{
    m_notifications = notifications;
    Q_EMIT notificationsChanged();
    recountUnread();
}

void NotificationController::markAsRead(const QVariant &id)
{
    const QString text = wholeNumberText(id);
    if (text.isEmpty())
        return;
    // The set keeps an id from entering the stored order twice.
    if (!m_readIds.contains(text)) {
        m_readIds.insert(text);
        m_readOrder.append(text);
    }
    saveReadIds();
    recountUnread();
}

void NotificationController::markAllAsRead()
{
    for (const QVariant &item : std::as_const(m_notifications)) {
        const QString text = wholeNumberText(item.toMap().value(QStringLiteral("id")));
        if (!text.isEmpty() && !m_readIds.contains(text)) {
            m_readIds.insert(text);
            m_readOrder.append(text);
        }
    }
    // Saved once after the loop, not once for each notification.
    saveReadIds();
    recountUnread();
}

bool NotificationController::dismiss(const QVariant &id)
{
    const QString text = wholeNumberText(id);
    if (text.isEmpty())
        return false;
    markAsRead(id);
    QVariantList kept;
    for (const QVariant &item : std::as_const(m_notifications))
        if (item.toMap().value(QStringLiteral("id")).toString() != text)
            kept.append(item);
    // The mark is already in place, so the recount in here covers the shortened list.
    setNotifications(kept);
    return true;
}

void NotificationController::clearAll()
{
    // Has to come first: the ids to mark are taken from the list that the next line empties.
    markAllAsRead();
    setNotifications({});
}

void NotificationController::recountUnread()
{
    int unread = 0;
    // Each unread item adds 1: with ids 1, 2 and 3 listed and "2" read, the count is 2.
    for (const QVariant &item : std::as_const(m_notifications))
        unread += !m_readIds.contains(item.toMap().value(QStringLiteral("id")).toString());
    if (unread != m_unreadCount) {
        m_unreadCount = unread;
        Q_EMIT unreadCountChanged();
    }
}
