#pragma once

#include "services/push_payload.h"

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <QCoro/QCoroTask>

// Handles clicks on push notifications that the push client reports: a
// notification that names a film or series opens its details page half a
// second later; its "watchlist" button adds the title to the watchlist. The
// "watch" and "download" buttons are announced with actionRequested, once
// their title id has been checked, for the player and the download hand-off.
class NotificationService : public QObject
{
    Q_OBJECT
public:
    static constexpr int kClickDelayMs = 500;
    static constexpr int kRetryDelayMs = 1000;

    static NotificationService &instance();

    // Follows the push client's clicks; a second call does nothing.
    static void initialize();
    // Stops following them.
    static void dispose();

    // One click: the notification's additional data and the pressed action
    // button's id (empty for the notification itself).
    void handleClick(const QVariantMap &data, const QString &actionId);

Q_SIGNALS:
    // "watch" or "download" for a checked title id and the payload's "type".
    void actionRequested(PushClick::Kind action, const QString &id, const QString &type);

private:
    NotificationService() = default;

    QCoro::Task<> openDetails(QString id);
    QCoro::Task<> runAction(PushClick click);
    QCoro::Task<> addToWatchlist(QString id);

    QMetaObject::Connection m_clicks;
};
