// The sign-in form against a server that takes the connection and never
// answers: the form must not stay busy, and it says why.

#include "app_services.h"
#include "waits.h"
#include "backend/supabase_client.h"
#include "platform/dialog_service.h"
#include "screens/auth_screens/login_screen_state.h"
#include "silent_server.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace std::chrono_literals;

// Signs in once through a LoginScreenState whose back end is a local SilentServer, then follows
// the busy flag, the error dialog and the session. The services are built in order in
// initTestCase: stores, then the client with its short time-out, then the controllers.
class SignInTimeOutTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_silent.start());
        m_services = std::make_unique<AppServices>();
        QVERIFY(m_services->openStores());
        m_client = &m_services->connectBackEnd(m_silent.url(), QStringLiteral("anon"));
        m_client->setDefaultTimeout(kLimit);
        m_services->registerStartupControllers();
    }

    // Lets the services go while the silent server, a member, still exists.
    void cleanupTestCase() { m_services.reset(); }

    void theFormReturnsToIdleWithTheError()
    {
        LoginScreenState form;
        form.setEmail(QStringLiteral("ann@example.com"));
        form.setPassword(QStringLiteral("password-1"));
        QSignalSpy busy(&form, &LoginScreenState::isLoadingChanged);
        QElapsedTimer clock;
        clock.start();
        form.signIn();
        // signIn() returns with the request still under way.
        QVERIFY(form.isLoading());

        TRY_VERIFY_WITHIN(!form.isLoading(), 10000);
        // Near the full 500 ms, less some timer slack: the form really waited and was not refused
        // at once.
        QVERIFY2(clock.elapsed() >= 450, qPrintable(QString::number(clock.elapsed())));
        // One change to busy and one back.
        QCOMPARE(busy.count(), 2);
        QCOMPARE(DialogService::instance().count(), 1);
        QCOMPARE(DialogService::instance().top()->title(), QStringLiteral("Error"));
        QCOMPARE(DialogService::instance().top()->message(),
                 QStringLiteral("The request timed out after 500 ms"));
        QVERIFY(!m_client->auth().hasSession());
        // A time-out is not blamed on either field.
        QVERIFY(form.emailError().isEmpty());
        QVERIFY(form.passwordError().isEmpty());
    }

private:
    static constexpr std::chrono::milliseconds kLimit = 500ms;

    testsupport::SilentServer m_silent;
    std::unique_ptr<AppServices> m_services;
    backend::SupabaseClient *m_client = nullptr;
};

QTEST_MAIN(SignInTimeOutTest)
#include "tst_sign_in_time_out.moc"
