/*
 * Queues every click, then empties the queue in one go once the gate opens. A new click tries at
 * once; stack and sign-in changes try again for those still waiting.
 */
#include "push_click_relay.h"

#include "backend/auth_client.h"
#include "platform/navigator.h"
#include "platform/push_client.h"
#include "routes.h"
#include "signed_in_gate.h"

PushClickRelay::PushClickRelay(backend::AuthClient *auth, QObject *parent)
    : QObject(parent)
    , m_auth(auth)
{
    // Queued, so the gate is read after the code that changed the stack has returned.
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
    return signedInPastTheEntry(m_auth);
}

void PushClickRelay::deliverWaiting()
{
    if (!canDeliver())
        return;
    // Emptied before reporting, so a click delivered while these are reported cannot send them
    // twice.
    const QList<Click> clicks = std::exchange(m_waiting, {});
    for (const Click &click : clicks)
        PushClient::instance().reportClick(click.data, click.actionId);
}
