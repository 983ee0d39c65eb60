/*
 * Serves the MediaCredentials interface from the cache in Constants, keeping no copy here.
 */
#include "media_credentials.h"

#include "utils/constants.h"

QCoro::Task<QString> ConstantsMediaCredentials::authorizationHeader()
{
    const QString header = co_await Constants::getBasicAuthHeader();
    co_return header;
}

void ConstantsMediaCredentials::forget()
{
    Constants::clearCachedCredentials();
}
