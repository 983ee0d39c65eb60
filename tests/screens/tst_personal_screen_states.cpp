// What the personal screens compute without a window: the menu's layout
// widths and key steps, the grids' columns, the avatar's letters.

#include "installed.h"
#include "screens/personalize/account_screen_state.h"
#include "screens/personalize/contact_screen_state.h"
#include "screens/personalize/more_screen_state.h"
#include "screens/personalize/personal_list_screen_state.h"
#include "platform/system_browser.h"

#include <QtTest>

// Checks the values the personal screens work out for themselves, with no window and no back end.
// Most cases come in pairs: a slot ending in _data fills a table, and Qt Test runs the slot of the
// same name once for each row. The rows sit on both sides of a limit, so a change from "above" to
// "from" shows up as a failure. One SystemBrowser is installed for the life of the class, so the
// address case has to clear it for each row.
class TestPersonalScreenStates : public QObject
{
    Q_OBJECT

    testsupport::Installed<SystemBrowser> m_browser;

private Q_SLOTS:
    // A limit still belongs to the smaller count: 700 gives 2 columns and 701 gives 3, 900 gives 3
    // and 901 gives 4. Narrow widths such as 300 do not drop below 2.
    void menuColumnsFollowTheBodyWidth_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("700") << 700.0 << 2;
        QTest::newRow("701") << 701.0 << 3;
        QTest::newRow("900") << 900.0 << 3;
        QTest::newRow("901") << 901.0 << 4;
        QTest::newRow("300") << 300.0 << 2;
    }
    void menuColumnsFollowTheBodyWidth()
    {
        QFETCH(qreal, width);
        QFETCH(int, columns);
        QCOMPARE(MoreScreenState::columnsFor(width), columns);
    }

    // The width of 600 itself still counts as narrow; the grid starts just above it.
    void theMenuIsAGridAbove600()
    {
        QVERIFY(!MoreScreenState::isWide(600));
        QVERIFY(MoreScreenState::isWide(601));
    }

    // The grids have their own limits, apart from the menu's: 601 is enough for 3 columns here,
    // while the menu needs 701.
    void gridColumnsFollowTheBodyWidth_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("600") << 600.0 << 2;
        QTest::newRow("601") << 601.0 << 3;
        QTest::newRow("900") << 900.0 << 3;
        QTest::newRow("901") << 901.0 << 4;
        QTest::newRow("1201") << 1201.0 << 5;
        QTest::newRow("1500") << 1500.0 << 5;
        QTest::newRow("1501") << 1501.0 << 6;
    }
    void gridColumnsFollowTheBodyWidth()
    {
        QFETCH(qreal, width);
        QFETCH(int, columns);
        QCOMPARE(PersonalListScreenState::columnsFor(width), columns);
    }

    // Positions run from 0 to 7, the last being the logout control, and steps are cut off at both
    // ends. From 0 a step of -1 stays at 0; from 6 a step of 2 would be 8 and ends at 7; further
    // steps forward stay at 7.
    void positionsStayInsideTheTable()
    {
        MoreScreenState menu;
        QCOMPARE(menu.logoutPosition(), 7);
        menu.moveFocus(-1);
        QCOMPARE(menu.currentFocusIndex(), 0);
        menu.setCurrentFocusIndex(6);
        menu.moveFocus(2);
        QCOMPARE(menu.currentFocusIndex(), 7);
        menu.moveFocus(2);
        menu.moveFocus(1);
        QCOMPARE(menu.currentFocusIndex(), 7);
        // A repeat moves nothing and is not taken.
        QVERIFY(!menu.handleKey(Qt::Key_Up, true));
        QCOMPARE(menu.currentFocusIndex(), 7);
        // A key the menu has no use for is left to others.
        QVERIFY(!menu.handleKey(Qt::Key_A, false));
    }

    // The first letters of the first two words are taken in upper case, so "ann marie kato" gives
    // "AM". Several spaces between words count as one break, and an empty name gives "?".
    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::newRow("empty") << "" << "?";
        QTest::newRow("one word") << "grace" << "G";
        QTest::newRow("two words") << "grace nakato" << "GN";
        QTest::newRow("spaces between") << "grace    nakato" << "GN";
        QTest::newRow("three words") << "ann marie kato" << "AM";
        QTest::newRow("leading spaces, one word") << "  ann" << " ";
        QTest::newRow("spaces only") << "   " << " ";
    }
    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QCOMPARE(AccountScreenState::initials(name), initials);
    }

    void onlyWebAddressesReachTheBrowser_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://example.com/channel" << true;
        QTest::newRow("http") << "http://example.com" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("no host") << "https://" << false;
    }
    void onlyWebAddressesReachTheBrowser()
    {
        QFETCH(QString, address);
        QFETCH(bool, opened);
        SystemBrowser::instance().setRecording(true);
        // The browser is one instance for all rows, so the list is emptied first and its size is 0
        // or 1 for this row alone.
        SystemBrowser::instance().clear();
        // This has to be set up before the call. Qt Test also fails the case if the announced
        // message never comes, so a refusal without its warning does not pass.
        if (!opened)
            QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Could not launch ") + address));
        QCOMPARE(ContactScreenState::openAddress(address), opened);
        QCOMPARE(SystemBrowser::instance().opened().size(), opened ? 1 : 0);
    }
};

// The guiless main creates only a QCoreApplication, so these cases run without a display.
QTEST_GUILESS_MAIN(TestPersonalScreenStates)
#include "tst_personal_screen_states.moc"
