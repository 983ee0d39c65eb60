#pragma once

#include "platform/controller.h"
#include "platform/registry_singleton.h"

#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

namespace backend {
class SupabaseClient;
}

// The notifications feed and which of its entries were read on this device.
// `unreadCount` always counts the notifications whose "id" is not read. When
// the service has no notices, the newest channel posts stand in for them.
class NotificationController : public Controller
{
    Q_OBJECT
    Q_PROPERTY(int unreadCount READ unreadCount NOTIFY unreadCountChanged)
    Q_PROPERTY(QVariantList notifications READ notifications NOTIFY notificationsChanged)
public:
    static constexpr const char *kReadIdsKey = "read_notifications";
    static constexpr int kMaxNotifications = 500;
    static constexpr int kMaxFallbackPosts = 20;

    explicit NotificationController(backend::SupabaseClient *client = nullptr, QObject *parent = nullptr);

    // Reads the read marks and starts the first load.
    void onInit() override;

    int unreadCount() const { return m_unreadCount; }
    QVariantList notifications() const { return m_notifications; }
    QSet<QString> readIds() const { return m_readIds; }

    void setNotifications(const QVariantList &notifications);

    // Never fails: a failed or empty read of "notifications" falls back to the
    // channel's posts; when that fails too the list stays as it was.
    QCoro::Task<> loadNotifications();
    Q_INVOKABLE void reload();

    Q_INVOKABLE void markAsRead(const QVariant &id);
    // Marks every listed notification with a whole-number id read.
    Q_INVOKABLE void markAllAsRead();
    // The same, for the feed's first scroll.
    Q_INVOKABLE void markAllAsReadExplicitly() { markAllAsRead(); }
    // Marks the item read and takes every item with its id out of the list;
    // false when the id is not a whole number.
    Q_INVOKABLE bool dismiss(const QVariant &id);
    // Marks all read and empties the list.
    Q_INVOKABLE void clearAll();

    // A channel post as a feed entry.
    static QVariantMap fallbackItem(const QVariantMap &post);

Q_SIGNALS:
    void unreadCountChanged();
    void notificationsChanged();

private:
    void loadReadIds();
    void saveReadIds();
    void recountUnread();
    static QString wholeNumberText(const QVariant &id);

    QPointer<backend::SupabaseClient> m_client;
    QVariantList m_notifications;
    QSet<QString> m_readIds;
    QStringList m_readOrder; // as stored: in the order first marked
    int m_unreadCount = 0;
};

struct NotificationControllerSingleton
{
    Q_GADGET
    QML_FOREIGN(NotificationController)
    QML_NAMED_ELEMENT(NotificationController)
    QML_SINGLETON
public:
    static NotificationController *create(QQmlEngine *, QJSEngine *) { return registrySingleton<NotificationController>(); }
};
