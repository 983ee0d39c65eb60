#pragma once

#include "platform/installed_instance.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

// The push-notification service. No push service reaches this desktop build,
// so the client here keeps what it was asked (application id, permission
// request, opt-in state) and delivers clicks that are reported to it.
class PushClient : public QObject, public InstalledInstance<PushClient>
{
    Q_OBJECT
public:
    void initialize(const QString &appId);
    // The answer is not waited for; a refusal sends the user to the system's
    // notification settings when `fallbackToSettings` is set.
    void requestPermission(bool fallbackToSettings);
    void optIn();
    void optOut();

    bool isInitialized() const { return m_initialized; }
    QString appId() const { return m_appId; }
    bool permissionRequested() const { return m_permissionRequested; }
    bool optedIn() const { return m_optedIn; }
    void reset();

    // A click on a notification (or one of its action buttons, by id) as the
    // push service reports it.
    void reportClick(const QVariantMap &data, const QString &actionId);

Q_SIGNALS:
    void notificationClicked(const QVariantMap &data, const QString &actionId);

private:
    bool m_initialized = false;
    bool m_permissionRequested = false;
    bool m_optedIn = true;
    QString m_appId;
};
