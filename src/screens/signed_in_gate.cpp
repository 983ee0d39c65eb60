/*
 * Decides from the session and the top page's route pattern, and answers no while either is
 * missing, so a caller like PushClickRelay simply keeps waiting.
 */
#include "signed_in_gate.h"

#include "backend/auth_client.h"
#include "platform/navigator.h"
#include "routes.h"

bool signedInPastTheEntry(const backend::AuthClient *auth)
{
    if (!auth || !auth->hasSession())
        return false;
    const RouteEntry *current = Navigator::instance().current();
    if (!current)
        return false;
    const QString pattern = current->pattern();
    return pattern != Routes::Splash && pattern != Routes::Login && pattern != Routes::Signup
            && pattern != Routes::MandatoryUpdate;
}
