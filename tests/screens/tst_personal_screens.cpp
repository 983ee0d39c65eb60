// The Personalize menu and the personal screens in the application's window,
// signed in with the demo account of the local back end, worked with real
// key events.

#include "app.h"
#include "quick_items.h"
#include "waits.h"
#include "task_wait.h"
#include "app_services.h"
#include "backend/session_store.h"
#include "backend/supabase_client.h"
#include "controllers/download_controller.h"
#include "controllers/last_watched_controller.h"
#include "controllers/movie_bookmarks_controller.h"
#include "local_backend.h"
#include "platform/key_value_store.h"
#include "platform/dialog_service.h"
#include "platform/navigator.h"
#include "platform/route_entry.h"
#include "platform/network_access.h"
#include "platform/registry.h"
#include "platform/snack_bar_queue.h"
#include "platform/system_browser.h"
#include "routes.h"
#include "screens/personalize/more_screen_state.h"
#include "screens/wrapper_state.h"
#include "services/app_settings.h"
#include "theme/theme_manager.h"
#include "utils/constants.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/QQmlExtensionPlugin>
#include <QtTest>

#include <QCoro/QCoroTask>

// Drives the Personalize menu and the pages it opens with key events in the application's own
// window, against a local server. initTestCase signs in before loading the QML, so the splash ends
// in the shell, and the cases then share that window, server and account. A case reaches a page
// through the menu or with open(), reads items by their object names, and leaves with back().
// Dialogs, snack bars and opened addresses are process-wide, so init() empties them before each
// case, and cleanup() returns to the shell. The import below links in the QML module's plugin,
// which a static build would otherwise leave out.
Q_IMPORT_QML_PLUGIN(RudavizEzAriziPlugin)

namespace {

// Gives the last part of the top page's address, such as "Wrapper.qml". With no route on the stack
// it is empty, so the waits on it can start before the first page is there.
QString currentPage()
{
    const RouteEntry *entry = Navigator::instance().current();
    return entry ? entry->page().fileName() : QString();
}

// Builds the map the history and watchlist controllers take as an entry. The thumbnail address is
// empty, so the cards have no picture to load.
QVariantMap title(int id, const QString &name)
{
    return { { QStringLiteral("id"), id }, { QStringLiteral("title"), name },
             { QStringLiteral("thumbnail_medium"), QString() } };
}

} // namespace

// The member order is part of the teardown: members are destroyed from the last to the first, so
// the engine goes before the services and the services before the server.
class TestPersonalScreens : public QObject
{
    Q_OBJECT

private:
    testsupport::LocalBackend m_server;
    std::unique_ptr<AppServices> m_services;
    // Borrowed from m_services, which hands it out in connectBackEnd(); it is not valid after the
    // services are reset.
    backend::SupabaseClient *m_client = nullptr;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    // Collects each message the queue reports as shown, in order. The connection is made once in
    // initTestCase, and init() empties the list, so it holds the messages of the running case.
    QStringList m_snacks;

    // value(0) gives null instead of failing when the QML did not load, which initTestCase checks
    // before anything else uses the window.
    QQuickWindow *window() const
    {
        return qobject_cast<QQuickWindow *>(m_engine->rootObjects().value(0));
    }

    // Searches depth first, the item before its children, and returns the first match that is
    // shown. isVisible() is false below a hidden parent too, so a page kept hidden behind another
    // is passed over. Where cards share a name such as "titleCard", the first one found is taken.
    static QQuickItem *findIn(QQuickItem *item, const QString &name)
    {
        if (item->objectName() == name && item->isVisible())
            return item;
        const auto children = item->childItems();
        for (QQuickItem *child : children) {
            if (QQuickItem *found = findIn(child, name))
                return found;
        }
        return nullptr;
    }

    // Looks the object up afresh on each call, so a page that was rebuilt is not reached through
    // an old pointer. The result is null while there is none, and the waits in openMenu() depend
    // on that.
    template<typename T>
    T *object() const { return testsupport::objectIn<T>(window()->contentItem()); }

    // The first shown item with the name, popups included.
    QQuickItem *item(const QString &name) const { return findIn(window()->contentItem(), name); }

    // The text of the named item; empty when it is not shown.
    QString text(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found ? found->property("text").toString() : QString();
    }

    // Names the nearest item with an object name, from the focused item upwards, because the focus
    // may sit on an unnamed part inside a control. It is empty when nothing has the focus or no
    // parent has a name.
    QString focused() const
    {
        for (QQuickItem *at = window()->activeFocusItem(); at; at = at->parentItem()) {
            if (!at->objectName().isEmpty())
                return at->objectName();
        }
        return {};
    }

    // Whether the keyboard is on the page at the top of the stack.
    bool focusOnCurrentPage() const
    {
        // Climbs from the focused item to the first one whose "route" property holds an entry and
        // compares that with the top of the stack. Items without the property, or with a null
        // route, are skipped. No focus at all counts as false.
        const RouteEntry *current = Navigator::instance().current();
        for (QQuickItem *at = window()->activeFocusItem(); at; at = at->parentItem()) {
            const QVariant route = at->property("route");
            if (route.isValid() && route.value<RouteEntry *>())
                return route.value<RouteEntry *>() == current;
        }
        return false;
    }

    // Sends a press and a release to the window, which passes them to the item with the focus.
    // Such a press is never marked as a repeat; repeat() is for that.
    void key(Qt::Key key) { QTest::keyClick(window(), key); }

    // Stands for a key being held down: the last constructor argument sets the auto-repeat flag,
    // which QTest::keyClick() cannot do. sendEvent() delivers at once, so the event can live on
    // the stack.
    void repeat(Qt::Key key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(window(), &event);
    }

    // toLatin1() turns a character outside Latin-1 into 0, so the text has to stay within that
    // range.
    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(window(), c.toLatin1());
    }

    // Finds the first stack view, depth first. It asks for the class by name because
    // QQuickStackView is declared only in Qt's private headers; inherits() also accepts types
    // derived from it.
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

    // A StackView is busy while a transition runs. The result of the search is used unchecked, so
    // the window has to contain a stack view by the time this is called.
    bool settled() const { return !stackView(window()->contentItem())->property("busy").toBool(); }

    // Opens a page on top of the shell and waits until it holds the focus.
    void open(const QString &route, const QString &page, const QString &focus)
    {
        // The waits go from the outside in: the route is on top, then the transition has ended,
        // then the named item has the keyboard. An empty focus name skips both focus checks, for a
        // page where no item is expected to take it.
        Navigator::instance().pushNamed(route);
        TRY_COMPARE_WITHIN(currentPage(), page, 5000);
        TRY_VERIFY_WITHIN(settled(), 5000);
        if (!focus.isEmpty())
            TRY_COMPARE_WITHIN(focused(), focus, 5000);
        // Late work of the shell below (its first checks) must not take the
        // keyboard from the page.
        QTest::qWait(300);
        // Compared at once and without another wait, so a focus that was taken away during the
        // pause fails here.
        if (!focus.isEmpty())
            QCOMPARE(focused(), focus);
    }

    // Sends one Escape and waits for the page that should appear below. Waiting for the transition
    // as well keeps the caller's next key from landing in the middle of it.
    void back(const QString &page)
    {
        key(Qt::Key_Escape);
        TRY_COMPARE_WITHIN(currentPage(), page, 5000);
        TRY_VERIFY_WITHIN(settled(), 5000);
    }

    MoreScreenState *menu() const { return object<MoreScreenState>(); }

    // Brings up the menu at a given window width, which decides between grid and list. It has to
    // start from the shell with no page on top. Each wait makes the next line possible: the
    // shell's state has to exist before its tab can be tapped, and the menu's state before its
    // focus can be read.
    void openMenu(int width)
    {
        window()->resize(width, 800);
        QCOMPARE(currentPage(), QStringLiteral("Wrapper.qml"));
        TRY_VERIFY_WITHIN(object<WrapperState>(), 5000);
        TRY_VERIFY_WITHIN(item(QStringLiteral("tabStack")), 10000);
        object<WrapperState>()->onTabTapped(8);
        TRY_VERIFY_WITHIN(menu(), 5000);
        // The logout control is accepted as well as an entry, since the first case leaves the menu
        // at position 7. A case that needs a certain entry sets the position afterwards.
        TRY_VERIFY_WITHIN(focused().startsWith(QStringLiteral("entry")) || focused() == QStringLiteral("logoutControl"), 5000);
    }

    // Runs a control's own activation, as Select on it does.
    void activate(const QString &name)
    {
        // Calls the control's own method by name, so the control need not have the keyboard, but
        // it does have to be shown for item() to find it. The message names the missing control
        // when it is not.
        QQuickItem *control = item(name);
        QVERIFY2(control, qPrintable(name));
        QMetaObject::invokeMethod(control, "activate");
    }

    QString snack() const { return m_snacks.isEmpty() ? QString() : m_snacks.last(); }

private Q_SLOTS:
    // The order matters. The server has to run before its addresses are read, the stores are open
    // before the client connects, and session, routes and controllers are all in place before the
    // QML loads and starts using them.
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_services = std::make_unique<AppServices>();
        QVERIFY(m_services->openStores());
        SystemBrowser::instance().setRecording(true);
        // The probe and manifest addresses point to the local server, so the checks made at
        // startup get their answers from there.
        AppSettings::instance().probeUrl = m_server.probeUrl().toString();
        AppSettings::instance().manifestUrl = m_server.manifestUrl().toString();
        m_client = &m_services->connectBackEnd(m_server.baseUrl(), m_server.anonKey());
        // Runs the event loop until the sign-in coroutine is done; the session it leaves is what
        // sends the splash on to the shell.
        testsupport::awaitTask(m_client->auth().signInWithPassword(m_server.demoEmail(), m_server.demoPassword()));
        QVERIFY(m_client->auth().hasSession());
        Navigator::instance().reset();
        RudavizEZAriziAppState::defineRoutes();
        m_services->registerStartupControllers();
        connect(&SnackBarQueue::messenger(), &SnackBarQueue::shown, this,
                [this](const QString &message) { m_snacks.append(message); });

        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/RudavizEzArizi/RudavizEzArizi.qml")));
        // The engine reports a failed load only by having no root object, so this is where broken
        // QML shows up.
        QVERIFY(window());
        // Key events and focus need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        // With a session the splash hands over to the shell.
        TRY_COMPARE_WITHIN(currentPage(), QStringLiteral("Wrapper.qml"), 15000);
    }

    // The engine goes first, because its QML objects use the services until they are destroyed.
    void cleanupTestCase()
    {
        m_engine.reset();
        m_services.reset();
    }

    // These services outlive a case, so a leftover dialog, address or message would otherwise
    // count in the next one.
    void init()
    {
        DialogService::instance().clear();
        SystemBrowser::instance().clear();
        SnackBarQueue::messenger().clear();
        m_snacks.clear();
    }

    // A failed case leaves its page: the next starts from the shell again.
    void cleanup()
    {
        DialogService::instance().clear();
        // Pops until only the shell is left. This counts on each maybePop() taking a page away, as
        // the loop has no other end.
        while (Navigator::instance().canPop())
            Navigator::instance().maybePop();
        TRY_COMPARE_WITHIN(currentPage(), QStringLiteral("Wrapper.qml"), 5000);
        TRY_VERIFY_WITHIN(settled(), 5000);
    }

    // Walks the menu's positions from 0, the profile, to 7, the logout control. Up and Down step
    // by one in the order of the table, not in the order of the tiles on screen, and Left and
    // Right by two.
    void theMenuKeysFollowTheEntryTable()
    {
        openMenu(1280);
        QCOMPARE(menu()->currentFocusIndex(), 0);
        // Wide: tiles 1.5 times as wide as high.
        QQuickItem *profile = item(QStringLiteral("entry0"));
        QVERIFY(profile);
        // Rounding ten times the ratio leaves room for fractions of a pixel: anything from 1.45 to
        // just under 1.55 gives 15.
        QCOMPARE(qRound(profile->width() / profile->height() * 10), 15);

        key(Qt::Key_Up);
        QCOMPARE(focused(), QStringLiteral("entry0"));
        // Enter before any other key opens the profile.
        key(Qt::Key_Return);
        TRY_COMPARE_WITHIN(currentPage(), QStringLiteral("AccountScreen.qml"), 5000);
        TRY_VERIFY_WITHIN(settled(), 5000);
        back(QStringLiteral("Wrapper.qml"));
        // Coming back, the keyboard has to be on the entry that opened the page, as the next step
        // is counted from there.
        TRY_COMPARE_WITHIN(focused(), QStringLiteral("entry0"), 5000);

        // One step down is the support centre, which the grid shows last.
        key(Qt::Key_Down);
        QCOMPARE(focused(), QStringLiteral("entry1"));
        key(Qt::Key_Return);
        TRY_COMPARE_WITHIN(currentPage(), QStringLiteral("ContactScreen.qml"), 5000);
        TRY_VERIFY_WITHIN(settled(), 5000);
        back(QStringLiteral("Wrapper.qml"));
        TRY_COMPARE_WITHIN(focused(), QStringLiteral("entry1"), 5000);

        // Right steps by two and stops at the logout control.
        key(Qt::Key_Right);
        // From position 1 the three presses of Right give 3, 5 and 7, and the last is the logout
        // control.
        QCOMPARE(menu()->currentFocusIndex(), 3);
        key(Qt::Key_Right);
        key(Qt::Key_Right);
        QCOMPARE(focused(), QStringLiteral("logoutControl"));
        // At the end of the table both a step of two and a step of one stay at 7.
        key(Qt::Key_Right);
        key(Qt::Key_Down);
        QCOMPARE(menu()->currentFocusIndex(), 7);
        // Held keys do not walk.
        repeat(Qt::Key_Up);
        QCOMPARE(menu()->currentFocusIndex(), 7);

        // Logout asks first; "Later" leaves everything as it was.
        key(Qt::Key_Return);
        TRY_VERIFY_WITHIN(DialogService::instance().top(), 2000);
        QCOMPARE(DialogService::instance().top()->title(), QStringLiteral("Sign out"));
        // Button 0 is the one that declines and button 1 the one that confirms, here and in the
        // other dialogs of these tests.
        DialogService::instance().top()->press(0);
        // The dialog may leave the queue only after the event loop has had a turn, so the count is
        // waited for.
        QTRY_COMPARE(DialogService::instance().count(), 0);
        QCOMPARE(currentPage(), QStringLiteral("Wrapper.qml"));
        QVERIFY(m_client->auth().hasSession());
        QCOMPARE(menu()->currentFocusIndex(), 7);
    }

    // Each row pairs a menu position with the page it opens. Position 7 is not among them because
    // it asks with a dialog instead of opening a page.
    void keysOnAPageFromTheMenuStayOnThatPage_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("page");
        QTest::newRow("profile") << 0 << "AccountScreen.qml";
        QTest::newRow("support centre") << 1 << "ContactScreen.qml";
        QTest::newRow("watchlist") << 2 << "WatchlistScreen.qml";
        QTest::newRow("recently watched") << 3 << "RecentlyWatchedScreen.qml";
        QTest::newRow("settings") << 5 << "SettingScreen.qml";
        QTest::newRow("about") << 6 << "AboutScreen.qml";
    }

    // The menu stays behind a page it opened: arrows on the page never move
    // the menu's position or reach its entries.
    void keysOnAPageFromTheMenuStayOnThatPage()
    {
        QFETCH(int, position);
        QFETCH(QString, page);
        auto *history = Registry::global().find<LastWatchedController>();
        // The history and the watchlist get entries so that their pages have cards for the arrows
        // to move between. Clearing first matters because this runs once per row, and the history
        // is not cleared at the end.
        history->clearAllRecentlyWatched();
        history->addBookmark(title(1, QStringLiteral("Love")));
        history->addBookmark(title(2, QStringLiteral("Love in Kampala")));
        auto *watchlist = Registry::global().find<MovieBookmarksController>();
        watchlist->addBookmark(title(3, QStringLiteral("Kampala Nights")));

        openMenu(1280);
        menu()->setCurrentFocusIndex(position);
        // A step of 0 keeps the position. The entry must really hold the keyboard before Return is
        // sent, which the next line waits for.
        menu()->moveFocus(0);
        QTRY_COMPARE(focused(), QStringLiteral("entry%1").arg(position));
        key(Qt::Key_Return);
        TRY_COMPARE_WITHIN(currentPage(), page, 5000);
        TRY_VERIFY_WITHIN(settled(), 5000);
        // Gives late focus changes the time to happen, as in open(), before the check that the
        // page holds the keyboard.
        QTest::qWait(300);
        QVERIFY2(focusOnCurrentPage(), qPrintable(focused()));

        // The arrows go in all four directions and come back again, so the focus is also pushed
        // against the edges of small pages. The menu's position is compared after each press,
        // because a slip that a later key undid would not show at the end.
        for (const Qt::Key arrow : { Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Up, Qt::Key_Left,
                                     Qt::Key_Up, Qt::Key_Right, Qt::Key_Down }) {
            key(arrow);
            QTest::qWait(30);
            QCOMPARE(currentPage(), page);
            QCOMPARE(menu()->currentFocusIndex(), position);
            QVERIFY2(focusOnCurrentPage(), qPrintable(focused()));
        }
        back(QStringLiteral("Wrapper.qml"));
        TRY_COMPARE_WITHIN(focused(), QStringLiteral("entry%1").arg(position), 5000);
        // Taken out again because theWatchlistOpensAndRemovesTitles counts on a list that holds
        // only its own title.
        watchlist->removeBookmark(title(3, QStringLiteral("Kampala Nights")));
    }

    void theNarrowMenuIsAListWithTheSameSteps()
    {
        openMenu(400);
        TRY_VERIFY_WITHIN(item(QStringLiteral("entry0")), 5000);
        menu()->setCurrentFocusIndex(0);
        menu()->moveFocus(0);
        // The item is looked up on each try, since the change of layout may replace it, and the
        // null check covers the moment when there is none. A height under 80 tells the list row
        // from the grid's tile.
        QTRY_VERIFY(item(QStringLiteral("entry0")) && item(QStringLiteral("entry0"))->height() < 80);
        QQuickItem *profile = item(QStringLiteral("entry0"));
        QVERIFY(profile->width() > 3 * profile->height());
        // The step of two holds in the single column as well: from 0 it goes to entry 2, the
        // watchlist, passing over entry 1.
        key(Qt::Key_Right);
        QCOMPARE(focused(), QStringLiteral("entry2"));
        key(Qt::Key_Return);
        TRY_COMPARE_WITHIN(currentPage(), QStringLiteral("WatchlistScreen.qml"), 5000);
        TRY_VERIFY_WITHIN(settled(), 5000);
        back(QStringLiteral("Wrapper.qml"));
        // Later cases open pages without setting a size of their own, and the support centre's
        // check on width needs the wide window.
        window()->resize(1280, 800);
    }

    void settingsSwitchTheThemeByKeys()
    {
        open(Routes::Settings, QStringLiteral("SettingScreen.qml"), QStringLiteral("lightThemeRow"));
        key(Qt::Key_Return);
        QCOMPARE(ThemeManager::instance().themeMode(), AppTheme::light);
        // A second manager built over the same store can know the mode only from what was written
        // there, so this checks the saving and not just the live value.
        QCOMPARE(ThemeManager(KeyValueStore::instance()).themeMode(), AppTheme::light);
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        QCOMPARE(ThemeManager::instance().themeMode(), AppTheme::dark);
        // The system default stores the platform's mode of the moment.
        key(Qt::Key_Down);
        QCOMPARE(focused(), QStringLiteral("systemThemeRow"));
        key(Qt::Key_Return);
        QCOMPARE(ThemeManager::instance().themeMode(), ThemeManager::getSystemThemeMode());
        // Choosing the system default saves light or dark, whichever the platform has at that
        // moment, and not the value "system" itself.
        QVERIFY(ThemeManager(KeyValueStore::instance()).themeMode() != AppTheme::system);
        // Sets one fixed mode for the cases that follow, whatever the platform's own mode is.
        ThemeManager::instance().setTheme(AppTheme::dark);
        back(QStringLiteral("Wrapper.qml"));
    }

    void settingsShowTheStorageOfTheDownloads()
    {
        open(Routes::Settings, QStringLiteral("SettingScreen.qml"), QStringLiteral("lightThemeRow"));
        QQuickItem *subtitle = item(QStringLiteral("downloadsRowSubtitle"));
        QVERIFY(subtitle);
        // This needs an empty download folder, so the case has to run before the one on the cache,
        // which leaves a partial download behind.
        QTRY_COMPARE(subtitle->property("text").toString(), QStringLiteral("0 B • 0 downloads"));
        activate(QStringLiteral("downloadsRow"));
        QTRY_COMPARE(text(QStringLiteral("totalDownloads")), QStringLiteral("Total Downloads: 0"));

        // Clearing the downloads asks first; Cancel changes nothing.
        const QString kept = Constants::getSavedDir() + QStringLiteral("/kept.mp4");
        QVERIFY(QDir().mkpath(Constants::getSavedDir()));
        QFile file(kept);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("video");
        file.close();
        activate(QStringLiteral("clearDownloadsRow"));
        QTRY_VERIFY(DialogService::instance().top());
        QCOMPARE(DialogService::instance().top()->title(), QStringLiteral("Clear All Downloads"));
        DialogService::instance().top()->press(0);
        // A removal that started in spite of Cancel gets time to take effect before the file is
        // looked for.
        QTest::qWait(100);
        QVERIFY(QFile::exists(kept));
        // The clearing row has to be on screen again before activate() can find it, so the
        // downloads row is activated once more and the wait follows.
        activate(QStringLiteral("downloadsRow"));
        QTRY_VERIFY(item(QStringLiteral("clearDownloadsRow")));
        activate(QStringLiteral("clearDownloadsRow"));
        QTRY_VERIFY(DialogService::instance().top());
        DialogService::instance().top()->press(1);
        // The message is waited for first, as it tells that the clearing is over; only then is the
        // missing file a fair check.
        TRY_COMPARE_WITHIN(snack(), QStringLiteral("All downloaded content has been removed"), 5000);
        QVERIFY(!QFile::exists(kept));
        back(QStringLiteral("Wrapper.qml"));
    }

    void clearCacheEmptiesTheImageCacheAndForgetsTheCredentials()
    {
        open(Routes::Settings, QStringLiteral("SettingScreen.qml"), QStringLiteral("lightThemeRow"));
        // The credentials are a process-wide value, set here so that there is something to forget.
        Constants::cachedCredentials = BasicCredentials { QStringLiteral("u"), QStringLiteral("p") };
        // A folder no live cache holds (an earlier run's) and a download.
        const QString stale = networkCacheRoot() + QStringLiteral("/63/data");
        QVERIFY(QDir().mkpath(stale));
        QFile cached(stale + QStringLiteral("/entry.d"));
        QVERIFY(cached.open(QIODevice::WriteOnly));
        cached.close();
        QVERIFY(QDir().mkpath(Constants::getSavedDir()));
        // An unfinished download stands for the files that must survive: clearing the cache may
        // not touch the download folder.
        const QString download = Constants::getSavedDir() + QStringLiteral("/film.mp4.part");
        QFile partial(download);
        QVERIFY(partial.open(QIODevice::WriteOnly));
        partial.close();

        // Five steps down from the light theme row, which open() has waited for, lead to the row
        // that clears the cache.
        for (int step = 0; step < 5; ++step)
            key(Qt::Key_Down);
        QCOMPARE(focused(), QStringLiteral("clearCacheRow"));
        key(Qt::Key_Return);
        QTRY_VERIFY(DialogService::instance().top());
        QCOMPARE(DialogService::instance().top()->title(), QStringLiteral("Clear Cache"));
        DialogService::instance().top()->press(0);
        // Declining keeps both the credentials and the cached file; confirming below removes both.
        QVERIFY(Constants::cachedCredentials.has_value());
        QVERIFY(QFile::exists(cached.fileName()));

        // The same key works again because the keyboard is back on the row once the dialog has
        // closed.
        key(Qt::Key_Return);
        QTRY_VERIFY(DialogService::instance().top());
        DialogService::instance().top()->press(1);
        TRY_COMPARE_WITHIN(snack(), QStringLiteral("Cache cleared successfully"), 5000);
        QVERIFY(!Constants::cachedCredentials.has_value());
        QVERIFY(!QFile::exists(cached.fileName()));
        QVERIFY(QFile::exists(download));
        back(QStringLiteral("Wrapper.qml"));
    }

    void theProfileNameIsSavedAtTheBackEnd()
    {
        open(Routes::Account, QStringLiteral("AccountScreen.qml"), QStringLiteral("nameField"));
        QQuickItem *name = item(QStringLiteral("nameField"));
        QCOMPARE(name->property("text").toString(), QStringLiteral("Demo Viewer"));
        QCOMPARE(text(QStringLiteral("emailField")), m_server.demoEmail());
        QCOMPARE(text(QStringLiteral("avatarInitials")), QStringLiteral("DV"));

        // Too short: refused under the field, nothing sent.
        m_server.resetRequestCounts();
        // Selects the whole name so that the typed text replaces it and is not added to it.
        QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
        type(QStringLiteral("Al"));
        // The first Return only moves from the field to the save button; the second one presses
        // the button. "Al" has two characters, one fewer than allowed.
        key(Qt::Key_Return);
        QCOMPARE(focused(), QStringLiteral("saveButton"));
        key(Qt::Key_Return);
        QTRY_COMPARE(text(QStringLiteral("nameError")),
                     QStringLiteral("Name must be 3 or more characters"));
        // A request sent by mistake gets time to reach the server before the count of 0 is
        // believed.
        QTest::qWait(200);
        QCOMPARE(m_server.requestCount(QStringLiteral("/auth/v1/user")), 0);

        // A good name, and a second press while saving sends nothing more.
        key(Qt::Key_Up);
        QCOMPARE(focused(), QStringLiteral("nameField"));
        QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
        type(QStringLiteral("Grace Nakato"));
        // Of the three presses the first goes to the save button, the second saves, and the third
        // arrives while the request is under way. The count of 1 below shows that the third one
        // was ignored.
        key(Qt::Key_Return);
        key(Qt::Key_Return);
        key(Qt::Key_Return);
        TRY_COMPARE_WITHIN(snack(), QStringLiteral("Profile updated successfully"), 5000);
        QCOMPARE(m_server.requestCount(QStringLiteral("/auth/v1/user")), 1);
        QCOMPARE(m_client->auth().currentUser()->userMetadata.value(QStringLiteral("name")).toString(),
                 QStringLiteral("Grace Nakato"));
        // Saving the name must leave the account's address as it was.
        QCOMPARE(m_client->auth().currentUser()->email, m_server.demoEmail());
        QTRY_COMPARE(text(QStringLiteral("avatarInitials")), QStringLiteral("GN"));
        back(QStringLiteral("Wrapper.qml"));

        // A restart: a new client over the stored session has the new name.
        {
            // Declared before the client, which uses it, and therefore destroyed after it.
            QNetworkAccessManager network;
            backend::SupabaseClient restarted(m_server.baseUrl(), m_server.anonKey(), &network,
                                              backend::SessionStore::defaultPath());
            // No sign-in is made here, so the name can come only from the session that was stored
            // when the profile was saved.
            restarted.auth().restoreSession();
            QVERIFY(restarted.auth().hasSession());
            QCOMPARE(restarted.auth().currentUser()->userMetadata.value(QStringLiteral("name")).toString(),
                     QStringLiteral("Grace Nakato"));
        }

        // It stays after a sign-out and a sign-in, and the screen shows it.
        testsupport::awaitTask(m_client->auth().signOut());
        // Signing out ends the session, so the name found after the new sign-in is the one the
        // back end kept. The account has this name for the rest of the run, which is why "Demo
        // Viewer" can be expected only at the start of this case.
        testsupport::awaitTask(m_client->auth().signInWithPassword(m_server.demoEmail(), m_server.demoPassword()));
        QCOMPARE(m_client->auth().currentUser()->userMetadata.value(QStringLiteral("name")).toString(),
                 QStringLiteral("Grace Nakato"));
        open(Routes::Account, QStringLiteral("AccountScreen.qml"), QStringLiteral("nameField"));
        QCOMPARE(text(QStringLiteral("nameField")), QStringLiteral("Grace Nakato"));
        QCOMPARE(text(QStringLiteral("emailField")), m_server.demoEmail());
        back(QStringLiteral("Wrapper.qml"));
    }

    void theHistoryGridRemovesAndClears()
    {
        auto *history = Registry::global().find<LastWatchedController>();
        // Entries left by the earlier cases have to go, as the count text below expects exactly
        // two.
        history->clearAllRecentlyWatched();
        history->addBookmark(title(1, QStringLiteral("Love")));
        history->addBookmark(title(2, QStringLiteral("Love in Kampala")));
        open(Routes::RecentlyWatched, QStringLiteral("RecentlyWatchedScreen.qml"), QStringLiteral("titleCard"));
        QCOMPARE(text(QStringLiteral("countText")), QStringLiteral("2 Items"));
        QVERIFY(item(QStringLiteral("clearAllButton")));

        // Right reaches the card's delete button; Enter there removes it.
        key(Qt::Key_Right);
        QCOMPARE(focused(), QStringLiteral("deleteButton"));
        key(Qt::Key_Return);
        // The text uses "Items" for a single entry too.
        QTRY_COMPARE(text(QStringLiteral("countText")), QStringLiteral("1 Items"));
        QCOMPARE(snack(), QStringLiteral("Removed from Recently Watched"));
        QCOMPARE(history->lastWatched().size(), 1);

        // Up from the first row reaches "Clear All"; cancelling keeps the list.
        QTRY_COMPARE(focused(), QStringLiteral("titleCard"));
        key(Qt::Key_Up);
        QCOMPARE(focused(), QStringLiteral("clearAllButton"));
        key(Qt::Key_Return);
        QTRY_VERIFY(DialogService::instance().top());
        QCOMPARE(DialogService::instance().top()->title(), QStringLiteral("Clear All Recently Watched"));
        // Cancelling must leave the one remaining entry in place, which is checked after the
        // dialog is gone.
        DialogService::instance().top()->press(0);
        QTRY_COMPARE(DialogService::instance().count(), 0);
        QCOMPARE(history->lastWatched().size(), 1);

        // The dialog takes the keyboard on its confirming button.
        key(Qt::Key_Return);
        QTRY_VERIFY(DialogService::instance().top());
        QCOMPARE(DialogService::instance().top()->buttons().at(0).label, QStringLiteral("Cancel"));
        QCOMPARE(DialogService::instance().top()->buttons().at(1).label, QStringLiteral("Clear All"));
        // The focus has to be on the confirming button before Return is sent, because the same key
        // on "Cancel" would close the dialog and clear nothing.
        QTRY_COMPARE(window()->activeFocusItem()->property("text").toString(), QStringLiteral("Clear All"));
        key(Qt::Key_Return);
        QTRY_COMPARE(snack(), QStringLiteral("All recently watched content cleared"));
        QCOMPARE(DialogService::instance().count(), 0);
        QVERIFY(history->lastWatched().isEmpty());
        QTRY_VERIFY(item(QStringLiteral("emptyState")));
        QCOMPARE(text(QStringLiteral("emptyHeading")),
                 QStringLiteral("No Recently Watched Content"));
        // With nothing left to clear, the button goes away together with the cards.
        QVERIFY(!item(QStringLiteral("clearAllButton")));
        back(QStringLiteral("Wrapper.qml"));
    }

    void theWatchlistOpensAndRemovesTitles()
    {
        auto *watchlist = Registry::global().find<MovieBookmarksController>();
        // The title's id, 7, comes back further down as the last part of the details route.
        watchlist->addBookmark(title(7, QStringLiteral("Love")));
        open(Routes::Watchlist, QStringLiteral("WatchlistScreen.qml"), QStringLiteral("titleCard"));
        QCOMPARE(text(QStringLiteral("countText")), QStringLiteral("1 Items"));
        // Unlike the history, the watchlist has no button for clearing everything, even when it
        // holds titles.
        QVERIFY(!item(QStringLiteral("clearAllButton")));

        key(Qt::Key_Return);
        TRY_COMPARE_WITHIN(currentPage(), QStringLiteral("MovieDetailScreen.qml"), 5000);
        // The route's name carries the id and its arguments carry the whole map, so the details
        // page can show the title from what it was given.
        RouteEntry *details = Navigator::instance().current();
        QCOMPARE(details->name(), QStringLiteral("/movie-details/7"));
        QCOMPARE(details->arguments().toMap().value(QStringLiteral("title")).toString(), QStringLiteral("Love"));
        TRY_VERIFY_WITHIN(settled(), 5000);
        back(QStringLiteral("WatchlistScreen.qml"));

        // Acts on the delete button directly, without moving the keyboard to it first; with one
        // card there is only one such button.
        activate(QStringLiteral("deleteButton"));
        QTRY_VERIFY(watchlist->bookmarks().isEmpty());
        QCOMPARE(snack(), QStringLiteral("Removed from Watchlist"));
        QTRY_COMPARE(text(QStringLiteral("emptyHeading")),
                     QStringLiteral("Your Watchlist is Empty"));
        back(QStringLiteral("Wrapper.qml"));
    }

    void theSupportCentreOpensTheChatAndTheWebSite()
    {
        open(Routes::SupportCenter, QStringLiteral("ContactScreen.qml"), QStringLiteral("chatOption"));
        // The options take the column's width, not a row's own.
        QVERIFY(item(QStringLiteral("chatOption"))->width() >= 600);
        key(Qt::Key_Return);
        TRY_COMPARE_WITHIN(Navigator::instance().current()->name(), Routes::Chat, 5000);
        TRY_VERIFY_WITHIN(settled(), 5000);
        back(QStringLiteral("ContactScreen.qml"));

        activate(QStringLiteral("channelOption"));
        TRY_COMPARE_WITHIN(Navigator::instance().current()->name(), Routes::Channel, 5000);
        TRY_VERIFY_WITHIN(settled(), 5000);
        back(QStringLiteral("ContactScreen.qml"));

        activate(QStringLiteral("websiteOption"));
        // init() emptied the record, so the list must hold exactly this one address: the chat and
        // the channel opened pages inside the application and no browser.
        QCOMPARE(SystemBrowser::instance().opened(), QList<QUrl> { QUrl(AppSettings::instance().websiteUrl) });
        QCOMPARE(currentPage(), QStringLiteral("ContactScreen.qml"));
        back(QStringLiteral("Wrapper.qml"));
    }

    void theAboutPageGoesBackWithOneEscape()
    {
        // No focus name is given, so open() checks only the page and its transition.
        open(Routes::About, QStringLiteral("AboutScreen.qml"), QString());
        QVERIFY(item(QStringLiteral("aboutHeading")));
        // A held Escape must not leave the page, or one long press could go back through several
        // of them. The pause lets a mistaken step back show before the page is compared; the
        // single Escape in back() then does leave.
        repeat(Qt::Key_Escape);
        QTest::qWait(100);
        QCOMPARE(currentPage(), QStringLiteral("AboutScreen.qml"));
        back(QStringLiteral("Wrapper.qml"));
    }
};

// Unlike the guiless main, this one creates an application that can show windows, which the QML
// engine here needs.
QTEST_MAIN(TestPersonalScreens)
#include "tst_personal_screens.moc"
