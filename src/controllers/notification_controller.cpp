#include "notification_controller.h"

#include "platform/preference_store.h"

void NotificationController::onInit()
{
    loadReadIds();
}

void NotificationController::loadReadIds()
{
    const auto stored = PreferenceStore::instance().getStringList(QString::fromLatin1(kReadIdsKey));
    m_readIds = stored ? QSet<QString>(stored->begin(), stored->end()) : QSet<QString> {};
    recountUnread();
}

void NotificationController::setNotifications(const QVariantList &notifications)
{
    m_notifications = notifications;
    Q_EMIT notificationsChanged();
    recountUnread();
}

void NotificationController::recountUnread()
{
    int unread = 0;
    for (const QVariant &item : std::as_const(m_notifications))
        unread += !m_readIds.contains(item.toMap().value(QStringLiteral("id")).toString());
    if (unread != m_unreadCount) {
        m_unreadCount = unread;
        Q_EMIT unreadCountChanged();
    }
}
