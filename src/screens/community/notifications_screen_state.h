#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

class NotificationController;

// The Notifications tab: what each card shows and what its taps do, the
// first scroll that marks everything read, dismissing and clearing.
class NotificationsScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasMarkedAsRead READ hasMarkedAsRead NOTIFY hasMarkedAsReadChanged)
public:
    static constexpr qreal kMarkReadScroll = 50;

    // Finds the registered controller and starts a load.
    explicit NotificationsScreenState(QObject *parent = nullptr);
    NotificationsScreenState(NotificationController *controller, QObject *parent = nullptr);

    bool hasMarkedAsRead() const { return m_hasMarkedAsRead; }

    // The list's scroll position from its top.
    Q_INVOKABLE void scrolled(qreal offset);
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void open(const QVariantMap &item);
    Q_INVOKABLE void dismiss(const QVariant &id);
    // Asks first; "Clear All" marks everything read and empties the list.
    Q_INVOKABLE void clearAll();

    Q_INVOKABLE static bool isWide(qreal width) { return width > 900; }
    // "movie", "series", "episode" or "announcement" for anything else.
    Q_INVOKABLE static QString kindOf(const QVariantMap &item);
    Q_INVOKABLE static QString timeAgo(const QVariantMap &item);

    // The meta data as an object; empty for none, a text that is not a JSON
    // object, or anything else.
    static QVariantMap metaDataOf(const QVariant &value);
    QCoro::Task<> openItem(QVariantMap item);

Q_SIGNALS:
    void hasMarkedAsReadChanged();

private:
    QPointer<NotificationController> m_controller;
    bool m_hasMarkedAsRead = false;
};
