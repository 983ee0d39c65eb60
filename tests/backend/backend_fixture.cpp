/*
 * Builds what the back-end suites share: clients bound to the local server, new accounts, session
 * file paths and rows written as the service role.
 */
#include "backend_fixture.h"

#include "test_folders.h"

#include <QDir>
#include <QUuid>
#include <QtTest>

namespace backendtest {

std::unique_ptr<backend::SupabaseClient> newClient(const testsupport::LocalBackend &server,
                                                   QNetworkAccessManager *network,
                                                   const QString &sessionFile)
{
    return std::make_unique<backend::SupabaseClient>(server.baseUrl(), server.anonKey(), network,
                                                     sessionFile);
}

// The tag is the first ten hex digits of a random UUID, written without braces or dashes. It goes
// into both parts: tag 0123456789 gives the password pass-0123456789.
Account freshAccount(const QString &prefix)
{
    const QString tag = QUuid::createUuid().toString(QUuid::Id128).left(10);
    return { prefix + QLatin1Char('.') + tag + QStringLiteral("@example.com"),
             QStringLiteral("pass-") + tag };
}

QString sessionFile(const QString &name)
{
    return QDir(testsupport::testDataDir()).filePath(QStringLiteral("sessions/") + name + QStringLiteral(".json"));
}

QJsonDocument serviceInsert(const testsupport::LocalBackend &server, const QString &table,
                            const QJsonDocument &rows)
{
    int status = 0;
    const QJsonDocument answer = server.serviceRequest(
            "POST", QStringLiteral("/rest/v1/") + table + QStringLiteral("?select=*"), rows, &status);
    // Any status but 201 (Created) is only logged; the answer is returned regardless, so callers
    // have to check it.
    if (status != 201)
        qWarning("service insert into %s answered %d", qPrintable(table), status);
    return answer;
}

} // namespace backendtest
