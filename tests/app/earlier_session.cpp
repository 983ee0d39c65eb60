/*
 * Writes fixed tokens that expire 3600 seconds from now, or clears the store. Call it before the
 * client is connected, since the client reads the session back at that point.
 */
#include "earlier_session.h"

#include "backend/session_store.h"

#include <QDateTime>

void storeEarlierSession(bool signedIn)
{
    const backend::SessionStore stored(backend::SessionStore::defaultPath());
    if (!signedIn) {
        stored.clear();
        return;
    }
    backend::Session earlier;
    earlier.accessToken = QStringLiteral("access");
    earlier.refreshToken = QStringLiteral("refresh");
    earlier.tokenType = QStringLiteral("bearer");
    earlier.expiresIn = 3600;
    earlier.expiresAt = QDateTime::currentSecsSinceEpoch() + 3600;
    earlier.user.id = QStringLiteral("u1");
    stored.save(earlier);
}
