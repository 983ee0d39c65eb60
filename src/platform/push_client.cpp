/*
 * Records what was asked of the push service and passes reported clicks on as a signal.
 */
#include "push_client.h"

void PushClient::initialize(const QString &appId)
{
    m_appId = appId;
    m_initialized = true;
}

void PushClient::requestPermission(bool fallbackToSettings)
{
    Q_UNUSED(fallbackToSettings);
    m_permissionRequested = true;
}

void PushClient::optIn()
{
    m_optedIn = true;
}

void PushClient::optOut()
{
    m_optedIn = false;
}

void PushClient::reset()
{
    m_initialized = false;
    m_permissionRequested = false;
    // Opted in is the starting state, so this flag returns to true.
    m_optedIn = true;
    m_appId.clear();
}

void PushClient::reportClick(const QVariantMap &data, const QString &actionId)
{
    Q_EMIT notificationClicked(data, actionId);
}
