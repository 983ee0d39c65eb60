// The sign-in and sign-up forms in the application's window against the
// local back end, worked with real key and mouse events.

#include "quick_items.h"
#include "waits.h"
#include "app.h"
#include "app_services.h"
#include "backend/supabase_client.h"
#include "platform/dialog_service.h"
#include "platform/key_value_store.h"
#include "platform/navigator.h"
#include "platform/preference_store.h"
#include "platform/registry.h"
#include "platform/system_browser.h"
#include "screens/auth_screens/login_screen_state.h"
#include "screens/auth_screens/signup_screen_state.h"
#include "routes.h"
#include "services/app_settings.h"
#include "local_backend.h"
#include "test_folders.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUuid>
#include <QtQml/QQmlExtensionPlugin>
#include <QtTest>

// A statically linked QML plugin has to be named in the executable itself; with no other reference
// to its class, the linker could leave it out and the module's types would not register.
Q_IMPORT_QML_PLUGIN(RudavizEzAriziPlugin)

namespace {

// Object names in the order Down visits them. The first must be the control that has the focus
// when the form opens, and walkRing() needs at least three names because it reads ring[2].
const QStringList kLoginRing { "emailField", "passwordField", "forgotLink", "signInButton", "signUpLink" };
const QStringList kSignUpRing { "nameField", "emailField", "passwordField", "signUpButton", "signInLink" };

// Gives the last part of the page's address, such as "LoginScreen.qml", or an empty string while
// the Navigator has no entry, so a comparison fails instead of reading through null.
QString currentPage()
{
    const RouteEntry *entry = Navigator::instance().current();
    return entry ? entry->page().fileName() : QString();
}

// Twelve hex digits of a new UUID keep one sign-up from meeting an account made by another. The
// result holds only ASCII, which type() can send, and it goes into a query string unescaped.
QString freshEmail()
{
    return QStringLiteral("form.%1@example.com").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
}

} // namespace

class TestAuthForms : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order, so the server, declared first, outlives the services
    // and the engine that talk to it.
    testsupport::LocalBackend m_server;
    std::unique_ptr<AppServices> m_services;
    // Not owned: the address of the client that connectBackEnd() returns. It is set in
    // initTestCase(), and init() uses it before each test.
    backend::SupabaseClient *m_client = nullptr;
    std::unique_ptr<QQmlApplicationEngine> m_engine;

    // value(0) is null when the engine has no root object, and the cast passes null on.
    // initTestCase() checks this once; the helpers below then use the window without asking again.
    QQuickWindow *window() const
    {
        return qobject_cast<QQuickWindow *>(m_engine->rootObjects().value(0));
    }

    // The page on top of the stack view (the one the Navigator's top entry shows).
    QQuickItem *page() const
    {
        return pageShowing(window()->contentItem(), Navigator::instance().current());
    }

    // Depth-first search for the item whose "route" property holds this very entry. An item
    // without that property reads as null, so the test for a null entry keeps such an item from
    // matching when the Navigator is empty.
    static QQuickItem *pageShowing(QQuickItem *item, RouteEntry *entry)
    {
        if (entry && item->property("route").value<RouteEntry *>() == entry)
            return item;
        const auto children = item->childItems();
        for (QQuickItem *child : children) {
            if (QQuickItem *found = pageShowing(child, entry))
                return found;
        }
        return nullptr;
    }

    // Searches the top page only: both forms have an "emailField" and a "passwordField", so a
    // search of the whole window could return the other form's control while both are in the tree.
    // Null when no page shows or no control has the name.
    QQuickItem *control(const QString &name) const
    {
        QQuickItem *top = page();
        return top ? top->findChild<QQuickItem *>(name) : nullptr;
    }

    // The named control that holds the keyboard focus.
    QString focused() const
    {
        // The item with the active focus may be an unnamed part inside a control, so the walk
        // climbs through the parents to the nearest named one. The result is empty when nothing
        // named holds the focus.
        for (QQuickItem *item = window()->activeFocusItem(); item; item = item->parentItem()) {
            if (!item->objectName().isEmpty())
                return item->objectName();
        }
        return {};
    }

    // Finds the state object by its type below the top page. It stays null until the page exists,
    // which is what openLogin() and openSignUp() wait on.
    template<typename State>
    State *state() const
    {
        QQuickItem *top = page();
        return top ? top->findChild<State *>() : nullptr;
    }

    // Press and release go to the window, which hands them to the item in focus, so each key acts
    // on the control the previous one moved to.
    void key(Qt::Key key)
    {
        QTest::keyClick(window(), key);
    }

    // A key-down as a held key repeats it.
    void repeat(Qt::Key key)
    {
        // The last argument marks the event as an auto-repeat, which QTest::keyClick() cannot do.
        // sendEvent() delivers before it returns, so the event can live on the stack.
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(window(), &event);
    }

    // Sends one click per character to whatever has the focus. toLatin1() turns a character
    // outside Latin-1 into 0, so the texts must stay within that set.
    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(window(), c.toLatin1());
    }

    // mouseClick() takes window coordinates, and those are the scene's coordinates in a
    // QQuickWindow. The item must not be null, and no transition may be running or the click is
    // lost.
    void clickCentre(QQuickItem *item)
    {
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    // Matches on the class name in the meta-object, as StackView has no public C++ class to cast
    // to. The "busy" property is read by name for the same reason.
    static QQuickItem *stackView(QQuickItem *item)
    {
        if (item->inherits("QQuickStackView"))
            return item;
        const auto children = item->childItems();
        for (QQuickItem *child : children) {
            if (QQuickItem *found = stackView(child))
                return found;
        }
        return nullptr;
    }

    // The stack view takes no clicks while a transition runs.
    bool transitionRunning() const
    {
        return stackView(window()->contentItem())->property("busy").toBool();
    }

    // The waits go from the page's existence to its focus to the end of the transition. Keys sent
    // before the field has the focus would go elsewhere, and clicks during the transition would be
    // dropped.
    void openLogin()
    {
        Navigator::instance().replaceAllNamed(Routes::Login);
        TRY_VERIFY_WITHIN(state<LoginScreenState>(), 5000);
        TRY_COMPARE_WITHIN(focused(), QStringLiteral("emailField"), 5000);
        TRY_VERIFY_WITHIN(!transitionRunning(), 5000);
    }

    // Same order of waits as openLogin(), but this form starts in the name field, so the tests
    // count their key presses from there.
    void openSignUp()
    {
        Navigator::instance().replaceAllNamed(Routes::Signup);
        TRY_VERIFY_WITHIN(state<SignUpScreenState>(), 5000);
        TRY_COMPARE_WITHIN(focused(), QStringLiteral("nameField"), 5000);
        TRY_VERIFY_WITHIN(!transitionRunning(), 5000);
    }

    // From the first ring member, Down visits every member in ring order and
    // comes back; Up from the first goes to the last.
    void walkRing(const QStringList &ring)
    {
        // The remainder closes the ring: with five members, steps 1 to 4 expect ring[1] to
        // ring[4], and step 5 expects ring[5 % 5], the first again.
        for (int step = 1; step <= ring.size(); ++step) {
            key(Qt::Key_Down);
            QCOMPARE(focused(), ring[step % ring.size()]);
        }
        key(Qt::Key_Up);
        QCOMPARE(focused(), ring.last());
        key(Qt::Key_Down);
        QCOMPARE(focused(), ring.first());
        // Auto-repeats walk too.
        QTest::keyPress(window(), Qt::Key_Down);
        // The key-down before this moved the focus to ring[1]; the repeat takes it on to ring[2],
        // and the release moves nothing.
        repeat(Qt::Key_Down);
        QTest::keyRelease(window(), Qt::Key_Down);
        QCOMPARE(focused(), ring[2]);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The server must run first, because the probe address, base address and key used below
        // are read from it.
        QVERIFY(m_server.start());
        m_services = std::make_unique<AppServices>();
        QVERIFY(m_services->openStores());
        // Recording lets the tests read the requested addresses from opened() and compare them.
        SystemBrowser::instance().setRecording(true);
        AppSettings::instance().probeUrl = m_server.probeUrl().toString();

        m_client = &m_services->connectBackEnd(m_server.baseUrl(), m_server.anonKey());
        // Routes and startup controllers are in place before the QML loads, since the pages it
        // shows come from the Navigator's entries.
        Navigator::instance().reset();
        RudavizEZAriziAppState::defineRoutes();
        m_services->registerStartupControllers();

        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/RudavizEzArizi/RudavizEzArizi.qml")));
        // load() returns nothing; a failure shows only as a missing root object, which makes
        // window() null.
        QVERIFY(window());
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        // Without a session the splash hands over to the sign-in form.
        TRY_COMPARE_WITHIN(currentPage(), QStringLiteral("LoginScreen.qml"), 10000);
    }

    void cleanupTestCase()
    {
        // The engine goes first, so that no QML object is left using a service when the services
        // are destroyed.
        m_engine.reset();
        m_services.reset();
    }

    // Runs before every test and every data row. Dialogs and recorded addresses are cleared
    // because tests compare their exact number and content, and the size is put back because the
    // layout test leaves other widths.
    void init()
    {
        DialogService::instance().clear();
        SystemBrowser::instance().clear();
        window()->resize(1280, 800);
        // The tests that complete a sign-in or sign-up leave a session behind; the next one has to
        // start without it.
        if (m_client->auth().hasSession())
            m_client->auth().signOut();
    }

    void theSignInRingFollowsTheArrows()
    {
        openLogin();
        walkRing(kLoginRing);
    }

    void theSignUpRingFollowsTheArrows()
    {
        openSignUp();
        walkRing(kSignUpRing);
    }

    void theArrowsNeverReachTheProviderButton()
    {
        openLogin();
        // Six steps in a ring of five pass the wrap-around: Down goes from index 0 to 4, over 0
        // and on to 1, and six times Up returns to 0 by the same way. Both directions so cross
        // every gap between neighbours.
        for (int step = 0; step < 12; ++step) {
            key(step < 6 ? Qt::Key_Down : Qt::Key_Up);
            QVERIFY(focused() != QStringLiteral("googleButton"));
        }
    }

    void enterInAFieldMovesOnWithoutSigningIn()
    {
        openLogin();
        m_server.resetRequestCounts();
        type(m_server.demoEmail());
        key(Qt::Key_Return);
        QCOMPARE(focused(), QStringLiteral("passwordField"));
        type(m_server.demoPassword());
        // Key_Enter is the keypad's key and Key_Return the main one; each is tried in a field.
        key(Qt::Key_Enter);
        QCOMPARE(focused(), QStringLiteral("forgotLink"));
        // A count of 0 read at once would prove little, so a request sent by mistake gets time to
        // reach the server.
        QTest::qWait(300);
        QCOMPARE(m_server.requestCount(QStringLiteral("/auth/v1/token")), 0);
        QCOMPARE(DialogService::instance().count(), 0);
        // The Enter that moved the focus to the link must not also open it.
        QVERIFY(SystemBrowser::instance().opened().isEmpty());

        openSignUp();
        type(QStringLiteral("Ann"));
        key(Qt::Key_Return);
        QCOMPARE(focused(), QStringLiteral("emailField"));
        // The e-mail and password fields are still empty here: Return moves on without asking for
        // a valid text.
        key(Qt::Key_Return);
        QCOMPARE(focused(), QStringLiteral("passwordField"));
        key(Qt::Key_Return);
        QCOMPARE(focused(), QStringLiteral("signUpButton"));
        QCOMPARE(m_server.requestCount(QStringLiteral("/auth/v1/signup")), 0);
    }

    void enterOnTheLinksOpensTheirPages()
    {
        openLogin();
        // Up from the first field wraps round: signUpLink, signInButton, then forgotLink.
        key(Qt::Key_Up);
        key(Qt::Key_Up);
        key(Qt::Key_Up);
        QCOMPARE(focused(), QStringLiteral("forgotLink"));
        key(Qt::Key_Return);
        QCOMPARE(SystemBrowser::instance().opened(),
                 QList<QUrl>({ QUrl(AppSettings::instance().forgotPasswordUrl) }));

        key(Qt::Key_Down);
        key(Qt::Key_Down);
        QCOMPARE(focused(), QStringLiteral("signUpLink"));
        key(Qt::Key_Return);
        // Compared without a wait, as the Navigator's entry changes while the key is handled. The
        // focus comes later, once the new page is built, and so is waited for.
        QCOMPARE(currentPage(), QStringLiteral("SignUpScreen.qml"));
        QCOMPARE(Navigator::instance().current()->transition(), RouteTransition::SlideEaseOut);
        TRY_COMPARE_WITHIN(focused(), QStringLiteral("nameField"), 5000);

        key(Qt::Key_Up);
        QCOMPARE(focused(), QStringLiteral("signInLink"));
        // Key_Select, as a remote control or keypad sends it, works a link just as Return does.
        key(Qt::Key_Select);
        QCOMPARE(currentPage(), QStringLiteral("LoginScreen.qml"));
        // Going to the other form and back leaves a single entry, so the links do not pile up
        // forms.
        QCOMPARE(Navigator::instance().depth(), 1);
        TRY_COMPARE_WITHIN(focused(), QStringLiteral("emailField"), 5000);
    }

    void theTermsLinksOpenWithTheMouse()
    {
        openSignUp();
        QQuickItem *terms = control(QStringLiteral("termsLine"));
        QVERIFY(terms);
        // The order matters: the links are clicked in this order, and the recorded addresses are
        // compared as a list at the end.
        const QList<QUrl> wanted { QUrl(AppSettings::instance().termsUrl),
                                   QUrl(AppSettings::instance().privacyUrl) };
        for (const QUrl &address : wanted) {
            // Find a point over the link's words.
            QPointF over(-1, -1);
            // Scans the line in steps of 2 px across and 4 px down. The -1 in over means not found
            // yet, and both loops stop at the first hit, even one at x = 0.
            for (qreal x = 0; x < terms->width() && over.x() < 0; x += 2) {
                for (qreal y = 2; y < terms->height() && over.x() < 0; y += 4) {
                    QString link;
                    // linkAt() is a method of the QML Text type, called by name. It returns an
                    // empty string where no link lies, which equals neither address.
                    QMetaObject::invokeMethod(terms, "linkAt", Q_RETURN_ARG(QString, link), Q_ARG(qreal, x),
                                              Q_ARG(qreal, y));
                    if (QUrl(link) == address)
                        over = QPointF(x, y);
                }
            }
            QVERIFY2(over.x() >= 0, qPrintable(address.toString()));
            QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, terms->mapToScene(over).toPoint());
        }
        QCOMPARE(SystemBrowser::instance().opened(), wanted);
    }

    void aWrongPasswordShowsTheErrorAndTheFormStaysUsable()
    {
        openLogin();
        type(m_server.demoEmail());
        key(Qt::Key_Down);
        type(QStringLiteral("wrong-password"));
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        QCOMPARE(focused(), QStringLiteral("signInButton"));
        key(Qt::Key_Return);

        // Exactly one dialog is wanted, so a failure reported twice would not pass.
        TRY_VERIFY_WITHIN(DialogService::instance().count() == 1, 10000);
        QCOMPARE(DialogService::instance().top()->title(), QStringLiteral("Error"));
        QCOMPARE(DialogService::instance().top()->message(), QStringLiteral("Invalid login credentials"));
        // The service knows the dialog before the window has drawn it, so the text on screen is
        // polled for.
        QTRY_VERIFY(testsupport::showsText(window()->contentItem(), QStringLiteral("Invalid login credentials")));
        QCOMPARE(currentPage(), QStringLiteral("LoginScreen.qml"));
        QTRY_VERIFY(!state<LoginScreenState>()->isLoading());

        // Escape closes the dialog, and the arrows work the form again.
        key(Qt::Key_Escape);
        QCOMPARE(DialogService::instance().count(), 0);
        QCOMPARE(currentPage(), QStringLiteral("LoginScreen.qml"));
        // The focus may return a moment after the dialog closes; a key sent earlier could miss the
        // form.
        QTRY_VERIFY(!focused().isEmpty());
        key(Qt::Key_Down);
        // One Down reaching signUpLink shows that the focus came back to signInButton, where it
        // was before the dialog.
        QCOMPARE(focused(), QStringLiteral("signUpLink"));
    }

    void theKeyboardSignsInWithTrimmedTexts()
    {
        openLogin();
        // The padding is typed into the field like any other text, so reaching the wrapper page
        // shows that the form removed it before sending.
        type(QStringLiteral("  ") + m_server.demoEmail() + QStringLiteral(" "));
        key(Qt::Key_Return);
        type(QStringLiteral(" ") + m_server.demoPassword() + QStringLiteral("  "));
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        QCOMPARE(focused(), QStringLiteral("signInButton"));
        key(Qt::Key_Return);
        TRY_COMPARE_WITHIN(currentPage(), QStringLiteral("Wrapper.qml"), 10000);
        QCOMPARE(DialogService::instance().count(), 0);
        QVERIFY(m_client->auth().hasSession());
    }

    void theKeyboardSignsUpWithTrimmedTexts()
    {
        openSignUp();
        const QString email = freshEmail();
        type(QStringLiteral(" Ann Kato  "));
        key(Qt::Key_Return);
        type(QStringLiteral("  ") + email);
        key(Qt::Key_Return);
        // The space at the end is padding; the remaining 13 characters are above the minimum of 8.
        type(QStringLiteral("long-enough-1 "));
        key(Qt::Key_Return);
        QCOMPARE(focused(), QStringLiteral("signUpButton"));
        key(Qt::Key_Return);
        TRY_COMPARE_WITHIN(currentPage(), QStringLiteral("Wrapper.qml"), 10000);
        // Asks the server itself instead of the client under test. The eq. filter returns an array
        // of matching rows, so a size of 1 means the sign-up made one profile and no duplicate.
        const QJsonArray profiles =
                m_server.serviceRequest("GET", QStringLiteral("/rest/v1/profiles?email=eq.") + email).array();
        QCOMPARE(profiles.size(), 1);
        QCOMPARE(profiles[0].toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Ann Kato"));
        QCOMPARE(m_client->auth().currentUser()->email, email);
    }

    void theProviderButtonExplainsItIsNotAvailable()
    {
        openLogin();
        // The mouse is used because the arrows do not lead to this button.
        clickCentre(control(QStringLiteral("googleButton")));
        QVERIFY(DialogService::instance().top());
        QCOMPARE(DialogService::instance().top()->title(), QStringLiteral("Platform Not Supported"));
        QCOMPARE(currentPage(), QStringLiteral("LoginScreen.qml"));
        QVERIFY(!state<LoginScreenState>()->isLoading());
    }

    // One set of inputs serves both forms; the sign-in form uses only the e-mail and password
    // columns.
    void theFormsShowTheValidatorsMessages_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("nameError");
        QTest::addColumn<QString>("emailError");
        QTest::addColumn<QString>("passwordError");
        QTest::newRow("empty") << "" << "" << "" << "Name is required" << "Email is required"
                               << "Password is required";
        // Just below the limits: "  ab " has two characters once trimmed, "seven77" has seven, and
        // the address has no dot in its domain.
        QTest::newRow("too short") << "  ab " << "ann@example" << "seven77"
                                   << "Name must be 3 or more characters" << "Invalid email address"
                                   << "Password must be at least 8 characters long";
        // Lengths count after trimming: the password is 11 characters as typed but 7 without its
        // padding, and a name of spaces counts as missing, not as too short. The space inside the
        // address is not trimmed away, so it stays invalid.
        QTest::newRow("blank name, padded short password")
                << "   " << "ann @example.com" << "  1234567  " << "Name is required"
                << "Invalid email address" << "Password must be at least 8 characters long";
    }

    void theFormsShowTheValidatorsMessages()
    {
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, nameError);
        QFETCH(QString, emailError);
        QFETCH(QString, passwordError);
        m_server.resetRequestCounts();

        openLogin();
        LoginScreenState *login = state<LoginScreenState>();
        // Set through the state instead of typed, so the focus stays in the first field and three
        // Downs lead to the button: passwordField, forgotLink, signInButton.
        login->setEmail(email);
        login->setPassword(password);
        QCOMPARE(focused(), QStringLiteral("emailField"));
        for (int i = 0; i < 3; ++i)
            key(Qt::Key_Down);
        key(Qt::Key_Return);
        // Read without a wait, as the checks run while the key is handled.
        QCOMPARE(login->emailError(), emailError);
        QCOMPARE(login->passwordError(), passwordError);
        QVERIFY(testsupport::showsText(page(), emailError));
        QVERIFY(testsupport::showsText(page(), passwordError));
        QVERIFY(!login->isLoading());

        openSignUp();
        SignUpScreenState *signUp = state<SignUpScreenState>();
        signUp->setName(name);
        signUp->setEmail(email);
        signUp->setPassword(password);
        // From nameField the three steps are emailField, passwordField and signUpButton.
        for (int i = 0; i < 3; ++i)
            key(Qt::Key_Down);
        key(Qt::Key_Return);
        QCOMPARE(signUp->nameError(), nameError);
        QCOMPARE(signUp->emailError(), emailError);
        QCOMPARE(signUp->passwordError(), passwordError);
        QVERIFY(testsupport::showsText(page(), nameError));

        // Time for a late request to arrive. The counts were reset before the first form, so the
        // zeros below cover both.
        QTest::qWait(200);
        QCOMPARE(m_server.requestCount(QStringLiteral("/auth/v1/token")), 0);
        QCOMPARE(m_server.requestCount(QStringLiteral("/auth/v1/signup")), 0);
        QCOMPARE(DialogService::instance().count(), 0);
    }

    void theLayoutIsCompactBelowSixHundred_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("titleSize");
        QTest::addColumn<int>("controlWidth");
        // 599 and 600 sit on either side of the limit: 600 itself already gets the wide layout.
        QTest::newRow("599") << 599 << 24 << 300;
        QTest::newRow("600") << 600 << 32 << 400;
        QTest::newRow("400") << 400 << 24 << 300;
        QTest::newRow("1280") << 1280 << 32 << 400;
    }

    void theLayoutIsCompactBelowSixHundred()
    {
        QFETCH(int, width);
        QFETCH(int, titleSize);
        QFETCH(int, controlWidth);
        // The form opens at the 1280 px set by init() and is resized afterwards, so the layout has
        // to follow a change of width while it is shown.
        openLogin();
        window()->resize(width, 800);
        QTRY_COMPARE(page()->width(), qreal(width));
        QQuickItem *heading = control(QStringLiteral("heading"));
        QVERIFY(heading);
        // pixelSize() is -1 for a font sized in points, so this also holds the heading to a size
        // in pixels.
        QCOMPARE(heading->property("font").value<QFont>().pixelSize(), titleSize);
        QCOMPARE(control(QStringLiteral("emailField"))->width(), qreal(controlWidth));
        QCOMPARE(control(QStringLiteral("signInButton"))->width(), qreal(controlWidth));
    }
};

// The Q_OBJECT class is defined in this .cpp, so the file generated by moc has to be included
// after it.
QTEST_MAIN(TestAuthForms)
#include "tst_auth_forms.moc"
