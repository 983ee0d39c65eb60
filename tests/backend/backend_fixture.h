#pragma once

// Clients of the local back end for the back-end suites.

#include "backend/supabase_client.h"
#include "local_backend.h"

#include <QNetworkAccessManager>
#include <QString>

#include <memory>

namespace backendtest {

struct Account
{
    QString email;
    QString password;
};

// A client of the running local back end whose session lives in sessionFile.
std::unique_ptr<backend::SupabaseClient> newClient(const testsupport::LocalBackend &server,
                                                   QNetworkAccessManager *network,
                                                   const QString &sessionFile);

// An e-mail address no other test has used, with the given local part prefix.
Account freshAccount(const QString &prefix);

// A session file path under the suite's data folder.
QString sessionFile(const QString &name);

// Rows the service role writes, bypassing row-level access.
QJsonDocument serviceInsert(const testsupport::LocalBackend &server, const QString &table,
                            const QJsonDocument &rows);

} // namespace backendtest
