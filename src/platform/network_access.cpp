#include "network_access.h"

#include <QNetworkAccessManager>

QNetworkAccessManager &networkAccessManager()
{
    static QNetworkAccessManager manager;
    return manager;
}
