/*
 * Queues the title ids that links ask for and pushes a details page for each once the user is
 * signed in past the entry screens. open() adds to the queue and tries at once; each change of the
 * navigator's stack or of the sign-in state tries again.
 */
#include "deep_link_route.h"

#include "backend/auth_client.h"
#include "platform/navigator.h"
#include "routes.h"
#include "signed_in_gate.h"
#include "services/deep_link_service.h"

DeepLinkOpener::DeepLinkOpener(backend::AuthClient *auth, QObject *parent)
    : QObject(parent)
    , m_auth(auth)
{
    connect(&DeepLinkService::instance(), &DeepLinkService::titleRequested, this, &DeepLinkOpener::open);
    // After the operation that changed the stack has finished.
    connect(&Navigator::instance(), &Navigator::stackChanged, this, &DeepLinkOpener::openWaiting,
            Qt::QueuedConnection);
    if (m_auth)
        connect(m_auth, &backend::AuthClient::authStateChanged, this, &DeepLinkOpener::openWaiting,
                Qt::QueuedConnection);
}

void DeepLinkOpener::open(const QString &id)
{
    if (!DeepLinkService::isValidTitleId(id))
        return;
    m_waiting.append(id);
    while (m_waiting.size() > kMaxWaiting)
        m_waiting.removeFirst();
    openWaiting();
}

bool DeepLinkOpener::canOpen() const
{
    return signedInPastTheEntry(m_auth);
}

void DeepLinkOpener::openWaiting()
{
    if (!canOpen())
        return;
    // The queue is emptied before the first push, so a later openWaiting() that these pushes bring
    // about cannot open the same titles twice.
    const QStringList ids = std::exchange(m_waiting, {});
    for (const QString &id : ids)
        Navigator::instance().pushNamed(QString(Routes::MovieDetails).replace(QStringLiteral(":id"), id));
}
