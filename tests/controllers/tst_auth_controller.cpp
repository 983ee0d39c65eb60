// Sign-up, sign-in and sign-out against the local back end: what each shows,
// where it navigates, and what stays stored afterwards.

#include "app.h"
#include "waits.h"
#include "backend/supabase_client.h"
#include "controllers/auth_controllers.h"
#include "platform/dialog_service.h"
#include "platform/env_file.h"
#include "platform/key_value_store.h"
#include "platform/navigator.h"
#include "routes.h"
#include "services/app_settings.h"
#include "services/google_auth_service.h"
#include "installed.h"
#include "local_backend.h"
#include "test_folders.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUuid>
#include <QtTest>

#include <exception>
#include <memory>

namespace {

struct Account
{
    QString email;
    QString password;
};

// Twelve hex digits of a new UUID keep accounts apart on the shared server; the password comes to
// 17 characters, well over the service's minimum of six.
Account freshAccount()
{
    const QString tag = QUuid::createUuid().toString(QUuid::Id128).left(12);
    return { QStringLiteral("auth.%1@example.com").arg(tag), QStringLiteral("pass-%1").arg(tag) };
}

// An empty stack gives an empty name, so a comparison fails with a message instead of following a
// null pointer.
QString currentPage()
{
    const RouteEntry *entry = Navigator::instance().current();
    return entry ? entry->page().fileName() : QString();
}

DialogRequest *topDialog()
{
    return DialogService::instance().top();
}

// Shared between record() and finish(), which lets the waiting loop see the end of a task it does
// not await.
struct Outcome
{
    bool done = false;
    std::exception_ptr error;
};

// Turns a task into a flag and a stored exception. Both parameters are taken by value, so they
// live in the coroutine frame even though finish() drops the returned task.
QCoro::Task<> record(QCoro::Task<> task, std::shared_ptr<Outcome> outcome)
{
    try {
        co_await task;
    } catch (...) {
        outcome->error = std::current_exception();
    }
    // Set last and on both paths, so that the error is already in place when the loop sees the
    // flag.
    outcome->done = true;
}

// finish() takes only tasks without a result. This drops the value, while an exception still
// passes through the co_await.
template<typename T>
QCoro::Task<> withoutValue(QCoro::Task<T> task)
{
    co_await std::move(task);
}

// Runs the task to its end, at most 15 s; its exception, if any, comes back.
std::exception_ptr finish(QCoro::Task<> task)
{
    auto outcome = std::make_shared<Outcome>();
    record(std::move(task), outcome);
    QDeadlineTimer deadline(15000);
    // Network answers and timers arrive through the event loop, so the wait has to keep processing
    // events; blocking here would stall the very task it waits for.
    while (!outcome->done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    // Ends the whole run, because a task still pending would go on using a client and controller
    // that cleanup() destroys.
    if (!outcome->done)
        qFatal("an auth operation did not end within 15 s");
    // Null means success, hence the QVERIFY(!finish(...)) in the cases.
    return outcome->error;
}

// A back end that confirms e-mail addresses before it signs anyone in: its
// sign-up answers with the new user alone. The local back end always
// confirms at once, so this one answer is served here.
class ConfirmingAuthServer : public QTcpServer
{
public:
    ConfirmingAuthServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so they are taken until none
            // is left.
            while (QTcpSocket *socket = nextPendingConnection())
                serve(socket);
        });
    }

    // Valid only after listen(), since the port is unknown before that.
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(serverPort())); }
    // The raw bytes of the last complete request, starting with the request line, so a case can
    // check method and path.
    QByteArray lastRequest;

private:
    // A request may arrive in pieces. Each readyRead adds to the socket's buffer and looks at the
    // whole again, and the answer is written once headers and body are complete.
    void serve(QTcpSocket *socket)
    {
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            QByteArray &request = m_buffers[socket];
            request += socket->readAll();
            const qsizetype headerEnd = request.indexOf("\r\n\r\n");
            if (headerEnd < 0)
                return;
            const QByteArray lengthHeader = "content-length:";
            // Header names may come in any case, so the search works on a lower-case copy; the
            // body is read from the original bytes.
            const QByteArray headers = request.left(headerEnd).toLower();
            const qsizetype at = headers.indexOf(lengthHeader);
            // For "content-length: 42" at offset 20 the line ends at 38, so 38 - 20 - 15 leaves
            // the three characters " 42", trimmed to 42. If it is the last header there is no line
            // end, the length turns negative and mid() takes the rest. Without the header the body
            // counts as empty.
            const int length = at < 0 ? 0
                    : headers.mid(at + lengthHeader.size(), headers.indexOf("\r\n", at) - at - lengthHeader.size())
                              .trimmed().toInt();
            // The 4 is the blank line "\r\n\r\n": with headers ending at 200 and a body of 90,
            // nothing is answered before 294 bytes are in.
            if (request.size() < headerEnd + 4 + length)
                return;
            lastRequest = request;
            const QJsonObject body = QJsonDocument::fromJson(request.mid(headerEnd + 4)).object();
            // Only the user object, with no access token, so the client has nothing to make a
            // session from.
            const QByteArray user = QJsonDocument(QJsonObject {
                    { QStringLiteral("id"), QUuid::createUuid().toString(QUuid::WithoutBraces) },
                    { QStringLiteral("email"), body.value(QStringLiteral("email")) },
                    { QStringLiteral("confirmation_sent_at"), QStringLiteral("2026-12-21T10:00:00Z") },
                    { QStringLiteral("user_metadata"), body.value(QStringLiteral("data")) } })
                    .toJson(QJsonDocument::Compact);
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                          + QByteArray::number(user.size()) + "\r\nConnection: close\r\n\r\n" + user);
            // Closes only after the pending answer has been written.
            socket->disconnectFromHost();
            // Ends the life of the buffer that `request` refers to, so it has to come after the
            // last use of it.
            m_buffers.remove(socket);
        });
        // The server is the socket's parent and would otherwise keep each finished socket until
        // its own end.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QHash<QTcpSocket *, QByteArray> m_buffers;
};

} // namespace

// The server, the key-value store and the installed services last for the whole suite, while
// init() gives each case a new client and controller on the login page. A case that needs another
// back end swaps the client through useClient(). Most cases run a controller call to its end with
// finish() and then look at four things: the top dialog, the current page, the session and the
// stored data. The first case depends on its place, because the provider environment, once set,
// stays set.
class TestAuthController : public QObject
{
    Q_OBJECT

private:
    // What the controller and the sign-in service reach without a root.
    testsupport::Installed<AppSettings> m_settings;
    testsupport::Installed<DialogService> m_dialogs;
    // Constructed from the dialog service, so it has to be declared after it.
    testsupport::Installed<Navigator> m_navigator { m_dialogs };
    testsupport::LocalBackend m_server;
    QNetworkAccessManager m_network;
    // Store, client, controller, in this order: the controller keeps raw pointers to the other two
    // and is destroyed first.
    std::unique_ptr<KeyValueStore> m_store;
    std::unique_ptr<backend::SupabaseClient> m_client;
    std::unique_ptr<AuthController> m_controller;

    // The same name gives the same file, which is how a second client can look for what the first
    // one left.
    static QString sessionFile(const QString &name)
    {
        return QDir(testsupport::testDataDir()).filePath(QStringLiteral("sessions/%1.json").arg(name));
    }

    std::unique_ptr<backend::SupabaseClient> clientOf(const QUrl &url, const QString &session)
    {
        return std::make_unique<backend::SupabaseClient>(url, m_server.anonKey(), &m_network,
                                                         sessionFile(session));
    }

    // A controller over a client of its own session file.
    void useClient(std::unique_ptr<backend::SupabaseClient> client)
    {
        // The old controller points at the old client, so it goes before the move destroys that
        // client.
        m_controller.reset();
        m_client = std::move(client);
        m_controller = std::make_unique<AuthController>(m_client.get(), m_store.get());
    }

    // Signs up through a separate client with its own session file, so that the client under test
    // stays signed out.
    Account signedUpAccount()
    {
        const Account account = freshAccount();
        auto helper = clientOf(m_server.baseUrl(), QStringLiteral("helper"));
        if (finish(withoutValue(helper->auth().signUp(account.email, account.password))))
            qFatal("the helper could not sign up");
        return account;
    }

    // The system picks a free port and the probe closes on return, so a connection to the address
    // is refused at once and does not have to time out.
    static QString unusedPortUrl()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        return QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
    }

    static void useProviderEnvironment()
    {
        const QString path = testsupport::testDataDir() + QStringLiteral("/provider.env");
        QFile env(path);
        QVERIFY(env.open(QIODevice::WriteOnly | QIODevice::Truncate));
        env.write("GOOGLE_DESKTOP_CLIENT_ID=from-env.apps.example.com\n");
        // Closing flushes the text to disk before EnvFile reads it.
        env.close();
        // Held by the service for the whole process, so cases that run later still see it.
        GoogleAuthService::useEnvironment(EnvFile::load(path));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_store = std::make_unique<KeyValueStore>(testsupport::testDataDir() + QStringLiteral("/kv.sqlite"));
        QVERIFY(m_store->open());
        // Hands out a raw pointer; the store is a member and so stays alive through all the cases.
        KeyValueStore::setInstance(m_store.get());
    }

    void init()
    {
        // The order matters: a clean navigator, then the routes, and only then a move to a route
        // by name.
        Navigator::instance().reset();
        RudavizEZAriziAppState::defineRoutes();
        Navigator::instance().replaceAllNamed(Routes::Login);
        DialogService::instance().clear();
        // The session file is named after the test function, so the rows of a data-driven case
        // share one file.
        useClient(clientOf(m_server.baseUrl(), QString::fromLatin1(QTest::currentTestFunction())));
    }

    void cleanup()
    {
        // The controller goes before the client it points to.
        m_controller.reset();
        m_client.reset();
        DialogService::instance().clear();
    }

    // Runs first: nothing has handed the service an environment file yet, and
    // a sign-out goes on without the provider.
    void withoutTheEnvironmentFileOnlyTheProviderStepFails()
    {
        QVERIFY_THROWS_EXCEPTION(EnvFileError, GoogleAuthService::getGoogleSignIn());
        // Signs in through the client and not the controller, so there is a session without any
        // navigation or dialog.
        QVERIFY(!finish(withoutValue(
                m_client->auth().signInWithPassword(m_server.demoEmail(), m_server.demoPassword()))));
        // The provider cannot even be created here, yet signing out reports no error and still
        // ends the session.
        QVERIFY(!finish(GoogleAuthService::signOut(m_client.get())));
        QVERIFY(!m_client->auth().hasSession());
    }

    void signUpOpensTheShellWithTheNewSession()
    {
        const Account account = freshAccount();
        QVERIFY(!finish(m_controller->signUp(account.email, account.password, QStringLiteral("Ann Kato"))));

        QCOMPARE(currentPage(), QStringLiteral("Wrapper.qml"));
        // Depth 1 means the login page was replaced and not covered, so going back cannot reach
        // it.
        QCOMPARE(Navigator::instance().depth(), 1);
        QCOMPARE(Navigator::instance().current()->transition(), RouteTransition::SlideEaseOut);
        QCOMPARE(DialogService::instance().count(), 0);
        const QVariantMap user = m_controller->userValue().toMap();
        QCOMPARE(user.value(QStringLiteral("email")).toString(), account.email);
        const QVariantMap metadata = user.value(QStringLiteral("userMetadata")).toMap();
        QCOMPARE(metadata.value(QStringLiteral("name")).toString(), QStringLiteral("Ann Kato"));
        QCOMPARE(metadata.value(QStringLiteral("email")).toString(), account.email);
        // The back end made the profile row that the next sign-in checks.
        const QJsonArray profiles = m_server.serviceRequest(
                "GET", QStringLiteral("/rest/v1/profiles?id=eq.") + user.value(QStringLiteral("id")).toString())
                .array();
        // Exactly one row carries the new user's id.
        QCOMPARE(profiles.size(), 1);
    }

    void signUpShowsTheServiceRefusal_data()
    {
        QTest::addColumn<bool>("takenAddress");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("address taken") << true << QStringLiteral("long-enough-1") << QStringLiteral("User already registered");
        // "short" has five characters, one below the minimum. The taken address gets a long
        // password, so each row has a single reason for refusal.
        QTest::newRow("weak password") << false << QStringLiteral("short") << QStringLiteral("Password should be at least 6 characters.");
    }

    void signUpShowsTheServiceRefusal()
    {
        QFETCH(bool, takenAddress);
        QFETCH(QString, password);
        QFETCH(QString, message);
        const QString email = takenAddress ? signedUpAccount().email : freshAccount().email;

        // No exception comes out: the controller turns the service's refusal into the dialog
        // checked below.
        QVERIFY(!finish(m_controller->signUp(email, password, QStringLiteral("Ann"))));

        QVERIFY(topDialog());
        QCOMPARE(topDialog()->look(), QStringLiteral("alert"));
        QCOMPARE(topDialog()->title(), QStringLiteral("Error"));
        QCOMPARE(topDialog()->message(), message);
        QCOMPARE(currentPage(), QStringLiteral("LoginScreen.qml"));
        QVERIFY(!m_client->auth().hasSession());
    }

    void signUpPassesOnWhatIsNotTheService()
    {
        // Nothing listens there, so the failure comes from the network and not from an answer of
        // the service.
        useClient(clientOf(QUrl(unusedPortUrl()), QStringLiteral("unreachable")));
        const std::exception_ptr error = finish(
                m_controller->signUp(freshAccount().email, QStringLiteral("long-enough-1"), QStringLiteral("Ann")));
        // Unlike a refusal, this failure leaves signUp() as an exception, and no dialog is shown
        // for it.
        QVERIFY(error);
        try {
            std::rethrow_exception(error);
        } catch (const backend::BackendError &failure) {
            QCOMPARE(failure.code(), backend::BackendError::NetworkCode);
        }
        QCOMPARE(DialogService::instance().count(), 0);
    }

    void signUpAwaitingConfirmationSendsTheUserToSignIn()
    {
        ConfirmingAuthServer confirming;
        QVERIFY(confirming.listen(QHostAddress::LocalHost));
        useClient(clientOf(confirming.url(), QStringLiteral("confirming")));
        // Starts from the sign-up page, because init() leaves the login page open and arriving
        // there would otherwise prove nothing.
        Navigator::instance().replaceAllNamed(Routes::Signup);

        QVERIFY(!finish(m_controller->signUp(QStringLiteral("new.user@example.com"),
                                             QStringLiteral("long-enough-1"), QStringLiteral("New User"))));

        QVERIFY(confirming.lastRequest.startsWith("POST /auth/v1/signup"));
        QCOMPARE(currentPage(), QStringLiteral("LoginScreen.qml"));
        QCOMPARE(Navigator::instance().depth(), 1);
        // The sign-up succeeded, but without a token in the answer there must be no session.
        QVERIFY(!m_client->auth().hasSession());
        QVERIFY(topDialog());
        QCOMPARE(topDialog()->look(), QStringLiteral("alert"));
        QVERIFY(topDialog()->message().contains(QStringLiteral("new.user@example.com")));
        QVERIFY(topDialog()->message().contains(QStringLiteral("then sign in")));
    }

    void signInWithTheDemoAccountOpensTheShell()
    {
        QVERIFY(!finish(m_controller->signIn(m_server.demoEmail(), m_server.demoPassword())));

        QCOMPARE(currentPage(), QStringLiteral("Wrapper.qml"));
        QCOMPARE(Navigator::instance().current()->transition(), RouteTransition::SlideEaseOut);
        QCOMPARE(DialogService::instance().count(), 0);
        QVERIFY(m_client->auth().hasSession());
        QCOMPARE(m_controller->user()->email, m_server.demoEmail());
    }

    void aWrongPasswordShowsTheServiceMessageAndStays()
    {
        // A wrong password is handled inside signIn(), so the task ends normally and only the
        // dialog tells of it.
        QVERIFY(!finish(m_controller->signIn(m_server.demoEmail(), QStringLiteral("not-the-password"))));

        QVERIFY(topDialog());
        QCOMPARE(topDialog()->look(), QStringLiteral("alert"));
        QCOMPARE(topDialog()->title(), QStringLiteral("Error"));
        QCOMPARE(topDialog()->message(), QStringLiteral("Invalid login credentials"));
        QCOMPARE(currentPage(), QStringLiteral("LoginScreen.qml"));
        QVERIFY(!m_client->auth().hasSession());
        QVERIFY(m_controller->userValue().isNull());
    }

    void aUserWithoutProfileSeesTheDatabaseMessageAndKeepsNoSession()
    {
        // The account itself stays valid; only its profile row is deleted, so the password is
        // accepted and the profile check is what fails.
        const Account account = signedUpAccount();
        int status = 0;
        m_server.serviceRequest("DELETE", QStringLiteral("/rest/v1/profiles?email=eq.") + account.email, {},
                                &status);
        // Accepts any 2xx status: 204 / 100 is 2 in integer division.
        QCOMPARE(status / 100, 2);

        QVERIFY(!finish(m_controller->signIn(account.email, account.password)));

        QVERIFY(topDialog());
        QCOMPARE(topDialog()->look(), QStringLiteral("alert"));
        QCOMPARE(topDialog()->title(), QStringLiteral("Error"));
        QCOMPARE(topDialog()->message(), QStringLiteral("Cannot coerce the result to a single JSON object"));
        QCOMPARE(currentPage(), QStringLiteral("LoginScreen.qml"));
        // The password step had already succeeded, so signIn() has to take the session back when
        // the profile check fails.
        QVERIFY(!m_client->auth().hasSession());
        // Nor does the next start find one.
        auto restarted = clientOf(m_server.baseUrl(), QString::fromLatin1(QTest::currentTestFunction()));
        // This client uses the session name init() chose for the case, so it reads the very file
        // the first client would have left.
        restarted->auth().restoreSession();
        QVERIFY(!restarted->auth().hasSession());
    }

    void aSignInThatCannotReachTheServiceShowsItsText()
    {
        useClient(clientOf(QUrl(unusedPortUrl()), QStringLiteral("unreachable")));
        QVERIFY(!finish(m_controller->signIn(m_server.demoEmail(), m_server.demoPassword())));

        QVERIFY(topDialog());
        // A failure to reach the service gets the "dark" look, where a refusal by the service gets
        // "alert". Here signIn() shows the network failure itself, while signUp() passes it on.
        QCOMPARE(topDialog()->look(), QStringLiteral("dark"));
        QCOMPARE(topDialog()->title(), QStringLiteral("Error"));
        // The wording is left open; it only must not be empty.
        QVERIFY(!topDialog()->message().isEmpty());
        QCOMPARE(currentPage(), QStringLiteral("LoginScreen.qml"));
    }

    void theProviderSignInIsNotOfferedHere()
    {
        // Not a task to wait for: the dialog has to be there when the call returns.
        m_controller->signInWithGoogle();

        QVERIFY(topDialog());
        QCOMPARE(topDialog()->look(), QStringLiteral("dark"));
        QCOMPARE(topDialog()->title(), QStringLiteral("Platform Not Supported"));
        // The text ends in the platform's name, so this expectation holds on Linux only.
        QCOMPARE(topDialog()->message(),
                 QStringLiteral("Google Sign-In is currently only available on Android. Desktop support "
                                "coming soon.\n\nCurrent platform: linux"));
        QCOMPARE(currentPage(), QStringLiteral("LoginScreen.qml"));
        QVERIFY(!m_client->auth().hasSession());
    }

    void signOutAnsweredLaterChangesNothing()
    {
        QVERIFY(!finish(withoutValue(
                m_client->auth().signInWithPassword(m_server.demoEmail(), m_server.demoPassword()))));
        Navigator::instance().replaceAllNamed(Routes::Shell);
        QVERIFY(m_store->write(QStringLiteral("profile"), QVariantMap { { QStringLiteral("name"), "Demo" } }));

        // Returns with only the confirmation open; what happens next depends on the button
        // pressed.
        m_controller->signOut();
        DialogRequest *confirmation = topDialog();
        QVERIFY(confirmation);
        QCOMPARE(confirmation->title(), QStringLiteral("Sign out"));
        QCOMPARE(confirmation->message(), QStringLiteral("Are you sure you want to sign out?"));
        QCOMPARE(confirmation->buttons().size(), size_t(2));
        QCOMPARE(confirmation->buttons()[0].label, QStringLiteral("Later"));
        confirmation->press(0);

        QCOMPARE(DialogService::instance().count(), 0);
        // Nothing is expected to happen, so there is no condition to wait for. 200 ms of events
        // give a wrongly started sign-out time to show.
        QTest::qWait(200);
        QVERIFY(m_client->auth().hasSession());
        QCOMPARE(currentPage(), QStringLiteral("Wrapper.qml"));
        QVERIFY(m_store->contains(QStringLiteral("profile")));
    }

    void signOutAnsweredYes_data()
    {
        QTest::addColumn<bool>("providerFails");
        QTest::newRow("provider signs out") << false;
        QTest::newRow("provider refuses") << true;
    }

    void signOutAnsweredYes()
    {
        QFETCH(bool, providerFails);
        // Must come before getGoogleSignIn(), which throws while no environment has been set.
        useProviderEnvironment();
        IdentityProvider &provider = GoogleAuthService::getGoogleSignIn();
        provider.setSignOutFailure(providerFails ? QStringLiteral("provider unreachable") : QString());
        // The provider is shared by both rows, so its count is compared with this starting value
        // and not with zero.
        const int providerSignOuts = provider.signOutCount();
        QVERIFY(!finish(withoutValue(
                m_client->auth().signInWithPassword(m_server.demoEmail(), m_server.demoPassword()))));
        const QString sessionPath = sessionFile(QString::fromLatin1(QTest::currentTestFunction()));
        // Without this check, the missing file at the end could simply mean that it was never
        // written.
        QVERIFY(QFile::exists(sessionPath));
        Navigator::instance().replaceAllNamed(Routes::Shell);
        // Makes the stack two pages deep, so that depth 1 afterwards shows that all of it was
        // replaced.
        Navigator::instance().pushNamed(QStringLiteral("/movie-details/1"));
        QVERIFY(m_store->write(QStringLiteral("profile"), QVariantMap { { QStringLiteral("name"), "Demo" } }));
        // A setting of the app and not of the user: signing out removes "profile" and keeps this.
        QVERIFY(m_store->write(QStringLiteral("themes"), QStringLiteral("ThemeMode.dark")));

        m_controller->signOut();
        DialogRequest *confirmation = topDialog();
        QVERIFY(confirmation);
        QCOMPARE(confirmation->buttons()[1].label, QStringLiteral("Yes"));
        confirmation->press(1);

        // Pressing a button gives no task to wait for, so the page is polled. The checks below run
        // as soon as the login page shows, which means the clean-up has to be done by then.
        TRY_COMPARE_WITHIN(currentPage(), QStringLiteral("LoginScreen.qml"), 10000);
        QCOMPARE(Navigator::instance().depth(), 1);
        QCOMPARE(Navigator::instance().current()->transition(), RouteTransition::Fade);
        QVERIFY(!m_client->auth().hasSession());
        QVERIFY(!QFile::exists(sessionPath));
        QVERIFY(!m_store->contains(QStringLiteral("profile")));
        QVERIFY(m_store->contains(QStringLiteral("themes")));
        // The provider is asked once in both rows; its refusal does not stop the rest of the
        // sign-out.
        QCOMPARE(provider.signOutCount(), providerSignOuts + 1);
        // The confirmation went with the old stack, and nothing else shows.
        QCOMPARE(DialogService::instance().count(), 0);
        // The provider outlives this case, so a failure left set would carry over into later ones.
        provider.setSignOutFailure({});
    }

    void theProviderClientIdComesFromTheEnvironment_data()
    {
        QTest::addColumn<QByteArray>("envText");
        QTest::addColumn<QString>("clientId");
        QTest::addColumn<QString>("presence");
        QTest::addColumn<QString>("source");
        // Read from default settings, so the "absent" row follows the default if that changes.
        const QString fallback = AppSettings().googleDesktopClientId;
        QTest::newRow("named") << QByteArray("GOOGLE_DESKTOP_CLIENT_ID=abc.apps.example.com\n")
                               << QStringLiteral("abc.apps.example.com") << QStringLiteral("Present")
                               << QStringLiteral("GOOGLE_DESKTOP_CLIENT_ID");
        // Naming the key with no value counts as present: the id becomes empty and the fallback is
        // not used.
        QTest::newRow("named empty") << QByteArray("GOOGLE_DESKTOP_CLIENT_ID=\n") << QString()
                                     << QStringLiteral("Present") << QStringLiteral("GOOGLE_DESKTOP_CLIENT_ID");
        QTest::newRow("absent") << QByteArray("SUPABASE_URL=http://127.0.0.1:1\n") << fallback
                                << QStringLiteral("Missing") << QStringLiteral("Fallback");
    }

    void theProviderClientIdComesFromTheEnvironment()
    {
        QFETCH(QByteArray, envText);
        QFETCH(QString, clientId);
        QFETCH(QString, presence);
        QFETCH(QString, source);
        const QString path = testsupport::testDataDir() + QStringLiteral("/case.env");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(envText);
        file.close();

        // Expected messages are registered before the call that prints them, and Qt Test fails the
        // case if one of them does not appear.
        QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("GoogleAuth: GOOGLE_DESKTOP_CLIENT_ID from env: ") + presence));
        QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("GoogleAuth: Client ID source: ") + source));
        QTest::ignoreMessage(QtDebugMsg, "GoogleAuth: Scopes: email, profile, openid");
        // Takes the file directly, so the environment set by an earlier case plays no part in the
        // result.
        const IdentityProvider::Configuration configuration = GoogleAuthService::configurationFor(EnvFile::load(path));

        QCOMPARE(configuration.serverClientId, clientId);
        QCOMPARE(configuration.scopes, QStringList({ "email", "profile", "openid" }));
        QCOMPARE(configuration.signInOption, IdentityProvider::SignInOption::Standard);
        // The id from the environment goes into serverClientId alone; these optional fields stay
        // unset.
        QVERIFY(!configuration.clientId);
        QVERIFY(!configuration.hostedDomain);
        QVERIFY(!configuration.forceCodeForRefreshToken);
    }
};

// Runs on a core application without a GUI, so pages are checked by file name and dialogs through
// their request objects.
QTEST_GUILESS_MAIN(TestAuthController)
#include "tst_auth_controller.moc"
