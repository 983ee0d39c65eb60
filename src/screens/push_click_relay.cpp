#include "push_click_relay.h"

#include "backend/auth_client.h"
#include "platform/navigator.h"
#include "platform/push_client.h"
#include "routes.h"

PushClickRelay::PushClickRelay(backend::AuthClient *auth, QObject *parent)
    : QObject(parent)
    , m_auth(auth)
{
    connect(&Navigator::instance(), &Navigator::stackChanged, this, &PushClickRelay::deliverWaiting,
            Qt::QueuedConnection);
    if (m_auth)
        connect(m_auth, &backend::AuthClient::authStateChanged, this, &PushClickRelay::deliverWaiting,
                Qt::QueuedConnection);
}

void PushClickRelay::deliver(const QVariantMap &data, const QString &actionId)
{
    m_waiting.append({ data, actionId });
    while (m_waiting.size() > kMaxWaiting)
        m_waiting.removeFirst();
    deliverWaiting();
}

bool PushClickRelay::canDeliver() const
{
    if (!m_auth || !m_auth->hasSession())
        return false;
    const RouteEntry *current = Navigator::instance().current();
    if (!current)
        return false;
    const QString pattern = current->pattern();
    return pattern != Routes::Splash && pattern != Routes::Login && pattern != Routes::Signup
            && pattern != Routes::MandatoryUpdate;
}

void PushClickRelay::deliverWaiting()
{
    if (!canDeliver())
        return;
    const QList<Click> clicks = std::exchange(m_waiting, {});
    for (const Click &click : clicks)
        PushClient::instance().reportClick(click.data, click.actionId);
}
