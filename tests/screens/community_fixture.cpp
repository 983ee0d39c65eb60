/*
 * Signs throwaway users in against a local back end and writes rows with the service account for
 * the community tests. start() comes first: it launches the server and looks up the desk's sender
 * id, which deskWrites() puts into each message before handing the row to serviceInsert().
 * newUser() needs the running server's address and key, and gives each user a client of its own.
 * Those clients share the fixture's network object unless the caller passes another, such as a
 * SwitchableNetwork that can be taken offline.
 */
#include "community_fixture.h"

#include "backend/auth_client.h"
#include "test_folders.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkRequest>
#include <QUuid>
#include <QtTest>

namespace communitytest {

QNetworkReply *SwitchableNetwork::createRequest(Operation operation, const QNetworkRequest &request, QIODevice *body)
{
    if (!offline)
        return QNetworkAccessManager::createRequest(operation, request, body);
    // The incoming request is const, so the port is changed on a copy; path, query, headers and
    // body stay as they were.
    QNetworkRequest cut(request);
    QUrl url = request.url();
    url.setPort(offlinePort);
    cut.setUrl(url);
    return QNetworkAccessManager::createRequest(operation, cut, body);
}

bool Fixture::start()
{
    if (!server.start(testsupport::LocalBackend::Options {}))
        return false;
    browser.setRecording(true);
    int status = 0;
    const QJsonDocument answer = server.serviceRequest(
            "GET", QStringLiteral("/rest/v1/messages?select=sender_id&sender_email=eq.%1&sender_id=not.is.null&limit=1")
                           .arg(deskEmail),
            {}, &status);
    // With no matching message, first() on the empty array yields an undefined value and the id
    // ends up empty, which makes start() return false.
    deskId = answer.array().first().toObject().value(QStringLiteral("sender_id")).toString();
    return !deskId.isEmpty();
}

User Fixture::newUser(const QString &prefix, QNetworkAccessManager *over)
{
    // Ten hex digits keep both the address and the session file distinct when the same prefix is
    // used again.
    const QString tag = QUuid::createUuid().toString(QUuid::Id128).left(10);
    User user;
    user.email = prefix + QLatin1Char('.') + tag + QStringLiteral("@example.com");
    const QString sessions = QDir(testsupport::testDataDir()).filePath(QStringLiteral("sessions/") + tag + QStringLiteral(".json"));
    user.client = std::make_unique<backend::SupabaseClient>(server.baseUrl(), server.anonKey(),
                                                            over ? over : &network, sessions);
    bool done = false;
    const QString password = QStringLiteral("pass-word-123");
    // Everything goes in as parameters, not captures: parameters are copied into the coroutine
    // frame, while captures would die with the temporary lambda at the first suspension.
    [](backend::SupabaseClient *client, QString email, QString password, bool *done) -> QCoro::Task<> {
        co_await client->auth().signUp(email, password);
        *done = true;
    }(user.client.get(), user.email, password, &done);
    QDeadlineTimer deadline(15000);
    while (!done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    // A failed sign-up shows itself as an empty id; the client is set all the same.
    if (!done || !user.client->auth().currentUser())
        return user;
    user.id = user.client->auth().currentUser()->id;
    return user;
}

qint64 Fixture::serviceInsert(const QString &table, const QJsonObject &row)
{
    int status = 0;
    const QJsonDocument answer = server.serviceRequest(
            "POST", QStringLiteral("/rest/v1/") + table + QStringLiteral("?select=*"), QJsonDocument(QJsonArray { row }), &status);
    if (status != 201)
        qWarning("service insert into %s answered %d", qPrintable(table), status);
    // An answer without a row gives 0.
    return answer.array().first().toObject().value(QStringLiteral("id")).toInteger();
}

qint64 Fixture::deskWrites(const QString &message, const QString &receiver)
{
    QJsonObject row { { QStringLiteral("message"), message },
                      { QStringLiteral("sender_email"), deskEmail },
                      { QStringLiteral("sender_id"), deskId },
                      { QStringLiteral("type"), QStringLiteral("text") },
                      { QStringLiteral("url"), QString() } };
    if (!receiver.isEmpty())
        row.insert(QStringLiteral("receiver_email"), receiver);
    return serviceInsert(QStringLiteral("messages"), row);
}

void Fixture::clearMessages()
{
    int status = 0;
    // The filter matches every row with a positive id.
    server.serviceRequest("DELETE", QStringLiteral("/rest/v1/messages?id=gt.0"), {}, &status);
}

QStringList messagesOf(const QVariantList &rows)
{
    QStringList texts;
    for (const QVariant &row : rows)
        texts.append(row.toMap().value(QStringLiteral("message")).toString());
    return texts;
}

} // namespace communitytest
