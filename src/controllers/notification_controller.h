#pragma once

#include "platform/controller.h"
#include "platform/registry_singleton.h"

#include <QSet>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The notifications feed and which of its entries were read on this device.
// `unreadCount` always counts the notifications whose "id" is not read.
class NotificationController : public Controller
{
    Q_OBJECT
    Q_PROPERTY(int unreadCount READ unreadCount NOTIFY unreadCountChanged)
    Q_PROPERTY(QVariantList notifications READ notifications NOTIFY notificationsChanged)
public:
    static constexpr const char *kReadIdsKey = "read_notifications";

    using Controller::Controller;

    void onInit() override;

    int unreadCount() const { return m_unreadCount; }
    QVariantList notifications() const { return m_notifications; }
    QSet<QString> readIds() const { return m_readIds; }

    void setNotifications(const QVariantList &notifications);

Q_SIGNALS:
    void unreadCountChanged();
    void notificationsChanged();

private:
    void loadReadIds();
    void recountUnread();

    QVariantList m_notifications;
    QSet<QString> m_readIds;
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
