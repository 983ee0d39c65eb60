// Accounts and the session against the local back end: sign-up, sign-in,
// a restart that restores the session, renewal after expiry and after a
// rejected token, sign-out; the session file's mode, and no token in any
// log line.

#include "backend_fixture.h"
#include "waits.h"
#include "task_runner.h"

#include "backend/auth_client.h"
#include "backend/session.h"
#include "backend/supabase_client.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include <sys/stat.h>

using backend::AuthClient;
using backend::BackendError;
using backendtest::failureOf;
using backendtest::run;

namespace {

// Kept at file scope because a Qt message handler is a plain function and has no object to store
// into.
QStringList capturedLog;

// Stores the text and passes nothing on, so messages stay out of the test output while this is
// installed.
void captureMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    capturedLog.append(message);
}

// The mask drops the file type bits: 0100600 becomes 0600. A file that cannot be examined gives
// -1, which matches no mode, so a missing file fails the comparison.
int fileMode(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return info.st_mode & 0777;
}

// A file that is missing or holds no JSON object gives an empty object, which shows up only in the
// values compared later.
QJsonObject readJson(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(file.readAll()).object();
}

// QVERIFY leaves just this helper; the calling test is marked as failed but runs on. Rewriting an
// existing file in place keeps its permission bits.
void writeJson(const QString &path, const QJsonObject &json)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(json).toJson());
}

} // namespace

// The tests share one server and one network manager, but each works with its own account and
// session files. Tokens handed to remember are collected across the run and searched for in the
// log at the end.
class AuthTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Installed before the server starts, so messages from its start are searched too.
        qInstallMessageHandler(captureMessage);
        QVERIFY(m_server.start(testsupport::LocalBackend::Options {}));
    }

    void cleanupTestCase()
    {
        // Ends the capture first, so the list does not grow while it is walked.
        qInstallMessageHandler(nullptr);
        // Without any token the loops below would pass having compared nothing.
        QVERIFY(!m_tokens.isEmpty());
        for (const QString &line : std::as_const(capturedLog)) {
            for (const QString &token : std::as_const(m_tokens))
                QVERIFY2(!line.contains(token), "a token reached the log");
        }
    }

    void signUpSignsInWithMetadata()
    {
        const QString file = backendtest::sessionFile("signup");
        auto client = backendtest::newClient(m_server, &m_network, file);
        // Created before the sign-up, so that its event is counted; exactly one is expected.
        QSignalSpy events(&client->auth(), &AuthClient::authStateChanged);
        const backendtest::Account account = backendtest::freshAccount("ann");
        const backend::SignUpResult result =
                run(client->auth().signUp(account.email, account.password, { { "name", "Ann" } }));
        // The session is optional in the result and is dereferenced below, so the test has to stop
        // here without one.
        QVERIFY(result.session);
        QVERIFY(result.user);
        remember(*result.session);
        QCOMPARE(result.user->email, account.email);
        QCOMPARE(result.user->userMetadata.value("name").toString(), QStringLiteral("Ann"));
        QVERIFY(client->auth().hasSession());
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().first().value<AuthClient::Event>(), AuthClient::Event::SignedIn);
        // Read and write for the owner only, as the file holds the tokens.
        QCOMPARE(fileMode(file), 0600);
    }

    void wrongPasswordIsRefused()
    {
        const backendtest::Account account = backendtest::freshAccount("bob");
        {
            auto client = backendtest::newClient(m_server, &m_network, backendtest::sessionFile("bob"));
            remember(*run(client->auth().signUp(account.email, account.password)).session);
            // Signing out and using another session file below leave the second client no stored
            // session to fall back on.
            run(client->auth().signOut());
        }
        auto client = backendtest::newClient(m_server, &m_network, backendtest::sessionFile("bob-again"));
        // failureOf returns the error instead of throwing. Had the sign-in succeeded, it would
        // give status 0 and code no_failure, and the comparisons below would fail.
        const BackendError error = failureOf(client->auth().signInWithPassword(account.email, "wrong"));
        QCOMPARE(error.status(), 400);
        QCOMPARE(error.code(), QStringLiteral("invalid_credentials"));
        QVERIFY(!client->auth().hasSession());
        QVERIFY(!QFile::exists(backendtest::sessionFile("bob-again")));
    }

    // A second run finds the session, and its metadata change, in the file.
    void restartRestoresSession()
    {
        const QString file = backendtest::sessionFile("restart");
        const backendtest::Account account = backendtest::freshAccount("carol");
        {
            auto client = backendtest::newClient(m_server, &m_network, file);
            run(client->auth().signUp(account.email, account.password, { { "name", "Carol" } }));
            // Signing out and in again means that the session left in the file comes from the
            // password sign-in, not from the sign-up.
            run(client->auth().signOut());
            remember(run(client->auth().signInWithPassword(account.email, account.password)));
            const backend::AuthUser user = run(client->auth().updateUserMetadata({ { "theme", "dark" } }));
            // Metadata is merged, not replaced: the name from the sign-up stays beside the new
            // theme.
            QCOMPARE(user.userMetadata.value("name").toString(), QStringLiteral("Carol"));
            QCOMPARE(user.userMetadata.value("theme").toString(), QStringLiteral("dark"));
        }
        QCOMPARE(fileMode(file), 0600);

        auto client = backendtest::newClient(m_server, &m_network, file);
        // Making a client does not load the session; that takes the call to restoreSession.
        QVERIFY(!client->auth().hasSession());
        QSignalSpy events(&client->auth(), &AuthClient::authStateChanged);
        client->auth().restoreSession();
        // Checked without waiting: a stored session that has not expired has to be in place when
        // restoreSession returns.
        QVERIFY(client->auth().hasSession());
        QCOMPARE(events.first().first().value<AuthClient::Event>(), AuthClient::Event::InitialSession);
        QCOMPARE(client->auth().currentUser()->email, account.email);
        QCOMPARE(client->auth().currentUser()->userMetadata.value("theme").toString(), QStringLiteral("dark"));
        // The restored token is good for the service.
        const backend::AuthUser user = run(client->auth().updateUserMetadata({ { "theme", "light" } }));
        QCOMPARE(user.userMetadata.value("theme").toString(), QStringLiteral("light"));
    }

    // A restored session whose token has run out is renewed at once; the
    // refresh token turns over.
    void refreshAfterExpiry()
    {
        const QString file = backendtest::sessionFile("expiry");
        const backendtest::Account account = backendtest::freshAccount("dan");
        backend::Session first;
        {
            auto client = backendtest::newClient(m_server, &m_network, file);
            first = *run(client->auth().signUp(account.email, account.password)).session;
            remember(first);
        }
        QJsonObject stored = readJson(file);
        // Moves only the stored expiry five seconds into the past. The token is unchanged, so the
        // client has to go by the stored time, and the test need not wait for a real expiry.
        stored.insert("expires_at", QDateTime::currentSecsSinceEpoch() - 5);
        writeJson(file, stored);

        auto client = backendtest::newClient(m_server, &m_network, file);
        QSignalSpy events(&client->auth(), &AuthClient::authStateChanged);
        client->auth().restoreSession();
        // The renewal goes over the network, hence the wait of up to 10 seconds. The event is
        // looked for anywhere in the list, as others may come before it.
        TRY_VERIFY_WITHIN(events.contains(QVariantList { QVariant::fromValue(AuthClient::Event::TokenRefreshed) }),
                          10000);
        const backend::Session renewed = *client->auth().session();
        remember(renewed);
        QVERIFY(renewed.refreshToken != first.refreshToken);
        QVERIFY(renewed.expiresAt > QDateTime::currentSecsSinceEpoch());
        // The file must have followed the renewal, or the next start would read a refresh token
        // that has already been replaced.
        QCOMPARE(readJson(file).value("refresh_token").toString(), renewed.refreshToken);
        QCOMPARE(fileMode(file), 0600);
    }

    // A token the service rejects is renewed once and the request sent again.
    void rejectedTokenIsRenewedOnce()
    {
        const QString file = backendtest::sessionFile("rejected");
        const backendtest::Account account = backendtest::freshAccount("erin");
        {
            auto client = backendtest::newClient(m_server, &m_network, file);
            remember(*run(client->auth().signUp(account.email, account.password)).session);
        }
        QJsonObject stored = readJson(file);
        // The stored expiry stays in the future, so restoring gives no cause for a renewal; only
        // the server's refusal does.
        stored.insert("access_token", "not.a.token");
        writeJson(file, stored);

        auto client = backendtest::newClient(m_server, &m_network, file);
        client->auth().restoreSession();
        // Reset after the restore, so that the counts cover the query alone.
        m_server.resetRequestCounts();
        const QVariantList rows = run(client->from("messages").select("id").rows());
        QVERIFY(rows.isEmpty());
        QCOMPARE(m_server.requestCount("/auth/v1/token"), 1);
        // Two requests: the one refused with the bad token and its repeat after the single
        // renewal.
        QCOMPARE(m_server.requestCount("/rest/v1/messages"), 2);
        QVERIFY(client->auth().accessToken() != QStringLiteral("not.a.token"));
        remember(*client->auth().session());
    }

    // Sign-out forgets the session and the service no longer takes its
    // refresh token: a copy restored later is dropped.
    void signOutEndsSession()
    {
        const QString file = backendtest::sessionFile("signout");
        const QString copy = backendtest::sessionFile("signout-copy");
        const backendtest::Account account = backendtest::freshAccount("fay");
        auto client = backendtest::newClient(m_server, &m_network, file);
        remember(*run(client->auth().signUp(account.email, account.password)).session);
        // Copied while the session still exists, since signing out deletes the file.
        QVERIFY(QFile::copy(file, copy));

        // Starts after the sign-up, so the single event counted below belongs to the sign-out.
        QSignalSpy events(&client->auth(), &AuthClient::authStateChanged);
        run(client->auth().signOut());
        QVERIFY(!client->auth().hasSession());
        QVERIFY(!client->auth().currentUser());
        QVERIFY(!QFile::exists(file));
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().first().value<AuthClient::Event>(), AuthClient::Event::SignedOut);

        QJsonObject stored = readJson(copy);
        // An expired session makes the client present its refresh token, which is what the service
        // must refuse. With the old expiry it might keep the session without asking.
        stored.insert("expires_at", QDateTime::currentSecsSinceEpoch() - 5);
        writeJson(copy, stored);
        auto restored = backendtest::newClient(m_server, &m_network, copy);
        QSignalSpy restoredEvents(&restored->auth(), &AuthClient::authStateChanged);
        restored->auth().restoreSession();
        TRY_VERIFY_WITHIN(!restored->auth().hasSession(), 10000);
        // Looks at the last event, as restoring may have announced others first.
        QCOMPARE(restoredEvents.last().first().value<AuthClient::Event>(), AuthClient::Event::SignedOut);
        QVERIFY(!QFile::exists(copy));
    }

private:
    // Tests call this for the sessions they obtain, renewed ones included; a token not passed here
    // is not searched for. An empty one would match any log line and fail the clean-up.
    void remember(const backend::Session &session)
    {
        m_tokens << session.accessToken << session.refreshToken;
    }

    testsupport::LocalBackend m_server;
    // Outlives the clients, which are local to the tests and are given a pointer to it.
    QNetworkAccessManager m_network;
    QStringList m_tokens;
};

QTEST_GUILESS_MAIN(AuthTest)
#include "tst_auth.moc"
