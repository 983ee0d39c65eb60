/*
 * Checks how keys move the focus, run controls and scroll, from the bare key mapping up to key
 * events sent into a live window. The first tests call KeyboardNavigationHelper directly with data
 * rows. The later ones write a QML page to disk, show it in a ShellWindow, press keys and read
 * back the focus and the page's counters. Both pages have an outer handler that counts the keys
 * left over by the views inside it, so an unchanged count means a key was taken and a higher one
 * means it was passed on. The window is rebuilt for each test, but the snack bar queue outlives
 * it.
 */
#include "../screens/shell_fixture.h"
#include "waits.h"

#include "platform/navigator.h"
#include "platform/remote_keys.h"
#include "platform/snack_bar_queue.h"
#include "test_folders.h"
#include "utils/feedback.h"
#include "utils/keyboard_navigation_helper.h"

#include <QFile>
#include <QKeyEvent>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// References the statically linked QML module, so that "import RudavizEzArizi" in the pages below
// can be resolved.
Q_IMPORT_QML_PLUGIN(RudavizEzAriziPlugin)

using Action = KeyboardNavigationHelper::Action;

namespace {

// Focusable views declared out of their order on the screen, and a plain
// view that only a tap can work, inside a handler that stands for the shell:
// it takes every key that reaches it.
const char *const kFocusPage = R"(
import QtQuick
import QtQuick.Controls
import RudavizEzArizi

RoutePage {
    id: page
    property var taps: []
    property int keysAround: 0
    property int buttonClicks: 0
    property int pressed: 0
    property int released: 0
    Component.onCompleted: c.forceActiveFocus()
    FocusScope {
        id: around
        objectName: "around"
        anchors.fill: parent
        focus: true
        Keys.onPressed: (event) => { page.keysAround++; event.accepted = true }
        FocusableWidget { id: c; objectName: "c"; x: 300; y: 10; width: 100; height: 50; onTapped: page.taps.push("c") }
        FocusableWidget { objectName: "a"; x: 10; y: 10; width: 100; height: 48; onTapped: page.taps.push("a") }
        FocusableWidget { objectName: "d"; x: 10; y: 100; width: 100; height: 50; onTapped: page.taps.push("d") }
        FocusableWidget { objectName: "b"; x: 150; y: 10; width: 100; height: 50; onTapped: page.taps.push("b") }
        FocusableCard { objectName: "card"; x: 150; y: 100; width: 108; height: 58; onTapped: page.taps.push("card") }
        Item {
            objectName: "plain"
            activeFocusOnTab: true
            x: 10; y: 200; width: 80; height: 40
            MouseArea {
                anchors.fill: parent
                onPressed: page.pressed++
                onReleased: page.released++
            }
        }
        Button { objectName: "button"; x: 10; y: 300; text: "Go"; onClicked: page.buttonClicks++ }
        Item { objectName: "boxless"; activeFocusOnTab: true; x: 10; y: 400 }
        FocusableWidget {
            objectName: "covered"; x: 300; y: 300; width: 100; height: 50
            onTapped: page.taps.push("covered")
        }
        // Something drawn over the middle of "covered" that takes taps.
        MouseArea {
            x: 330; y: 310; width: 40; height: 30
            onPressed: page.pressed++
            onClicked: page.taps.push("overlay")
        }
    }
}
)";

// A screen wrapped for the remote: a long list that the scroll keys move.
const char *const kScrollPage = R"(
import QtQuick
import RudavizEzArizi

RoutePage {
    id: page
    property int keysAround: 0
    property var taps: []
    FocusScope {
        anchors.fill: parent
        focus: true
        Keys.onPressed: (event) => { page.keysAround++; event.accepted = true }
        TVNavigationArea {
            objectName: "area"
            anchors.fill: parent
            flickable: list
            ListView {
                id: list
                objectName: "list"
                anchors.fill: parent
                model: 40
                delegate: Rectangle { width: ListView.view.width; height: 60; color: index % 2 ? "grey" : "black" }
            }
            FocusableWidget { objectName: "first"; x: 10; y: 10; width: 80; height: 40; onTapped: page.taps.push("first") }
            FocusableWidget { objectName: "second"; x: 200; y: 10; width: 80; height: 40; onTapped: page.taps.push("second") }
        }
    }
}
)";

} // namespace

// The one key mapping and the focus, activation and scrolling that every
// screen shares, driven by real key events.
class TestKeyboardNavigation : public QObject
{
    Q_OBJECT

private:
    // Owned here and replaced in init(), so item pointers taken from it must not be kept from one
    // test to the next.
    std::unique_ptr<ShellWindow> shell;

    QQuickItem *item(const char *name) const { return shell->find(QString::fromLatin1(name)); }
    // The view that takes the focus: a card's is the one inside it.
    QQuickItem *focusOf(const char *name) const
    {
        // A card's focusable view has no name of its own here, so it is reached as the card's
        // first child. This holds only while that view stays first; value(0) gives null if the
        // card has no children.
        QQuickItem *found = item(name);
        return qstrcmp(name, "card") == 0 ? found->childItems().value(0) : found;
    }
    // Works for the focus page alone, since it starts from "around". The first step up is the item
    // that holds the page's content, the second is the page that carries taps and the counters.
    QQuickItem *page() const { return item("around")->parentItem()->parentItem(); }

    void openPage(const char *qml, const char *fileName)
    {
        // Several tests reuse the same file name, so the file is truncated on opening. It is
        // closed before the page is shown, which flushes the whole text to disk for the QML engine
        // to read.
        const QString path = testsupport::testDataDir() + QLatin1Char('/') + QLatin1String(fileName);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(qml);
        file.close();
        QVERIFY(shell->open(800, 600));
        shell->showTestPage(path);
        // Callers look items up and send keys right after this, so the page must have reached the
        // screen first.
        QVERIFY(shell->waitForFrame());
    }

    // Climbs from the named item to the nearest ancestor that declares the counter, which lets it
    // serve both pages whatever their nesting. A missing item or counter gives -1, so it cannot be
    // mistaken for the 0 that means no key got through.
    int keysAround(const char *anyItemOnThePage) const
    {
        for (QQuickItem *at = item(anyItemOnThePage); at; at = at->parentItem()) {
            const QVariant count = at->property("keysAround");
            if (count.isValid())
                return count.toInt();
        }
        return -1;
    }

    // Sends a lone press with no release, and lets the caller set the auto-repeat flag. sendEvent
    // delivers before it returns, so the result can be checked at once.
    void sendPress(int key, bool autoRepeat) const
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
        QCoreApplication::sendEvent(shell->window(), &press);
    }

private Q_SLOTS:
    void init()
    {
        shell = std::make_unique<ShellWindow>();
    }

    void cleanup()
    {
        // The window goes first, then the queue is emptied. The queue is shared by the whole
        // process, so a bar left showing by one test would otherwise take the Back key in the
        // next.
        shell.reset();
        SnackBarQueue::titled().clear();
    }

    void keyMapping_data()
    {
        // Both columns are plain int because the keys come from two different enums, and QFETCH
        // must name exactly the type that the column was declared with. Hence the cast on every
        // value.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("action");
        QTest::newRow("select") << int(Qt::Key_Select) << int(KeyboardNavigationHelper::Select);
        QTest::newRow("enter") << int(Qt::Key_Return) << int(KeyboardNavigationHelper::Select);
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(KeyboardNavigationHelper::Select);
        QTest::newRow("space") << int(Qt::Key_Space) << int(KeyboardNavigationHelper::Select);
        QTest::newRow("escape") << int(Qt::Key_Escape) << int(KeyboardNavigationHelper::Back);
        QTest::newRow("go back") << int(Qt::Key_Back) << int(KeyboardNavigationHelper::Back);
        // Inert is not the same as NoAction: an Inert key is taken without doing anything, while a
        // NoAction key is left for others. handlersAnswerWhetherTheyActed shows the difference
        // with Menu and F5.
        QTest::newRow("context menu") << int(Qt::Key_Menu) << int(KeyboardNavigationHelper::Inert);
        QTest::newRow("fn") << int(RemoteKeys::Fn) << int(KeyboardNavigationHelper::Inert);
        QTest::newRow("up") << int(Qt::Key_Up) << int(KeyboardNavigationHelper::Up);
        QTest::newRow("down") << int(Qt::Key_Down) << int(KeyboardNavigationHelper::Down);
        QTest::newRow("left") << int(Qt::Key_Left) << int(KeyboardNavigationHelper::Left);
        QTest::newRow("right") << int(Qt::Key_Right) << int(KeyboardNavigationHelper::Right);
        QTest::newRow("game A") << int(RemoteKeys::GameButtonA) << int(KeyboardNavigationHelper::Up);
        QTest::newRow("game B") << int(RemoteKeys::GameButtonB) << int(KeyboardNavigationHelper::Down);
        QTest::newRow("game X") << int(RemoteKeys::GameButtonX) << int(KeyboardNavigationHelper::Left);
        QTest::newRow("game Y") << int(RemoteKeys::GameButtonY) << int(KeyboardNavigationHelper::Right);
        QTest::newRow("other") << int(Qt::Key_Q) << int(KeyboardNavigationHelper::NoAction);
        QTest::newRow("home") << int(Qt::Key_Home) << int(KeyboardNavigationHelper::Home);
        QTest::newRow("tab") << int(Qt::Key_Tab) << int(KeyboardNavigationHelper::NoAction);
    }

    void keyMapping()
    {
        QFETCH(int, key);
        QFETCH(int, action);
        QCOMPARE(int(KeyboardNavigationHelper::actionFor(key)), action);
        // A held key's repeats do nothing.
        QCOMPARE(int(KeyboardNavigationHelper::actionFor(key, true)), int(KeyboardNavigationHelper::NoAction));
    }

    void confirmingKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("confirms");
        QTest::newRow("enter") << int(Qt::Key_Return) << true;
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << true;
        QTest::newRow("select") << int(Qt::Key_Select) << true;
        // Space still maps to Select in keyMapping(), so the two functions differ on purpose for
        // this key.
        QTest::newRow("space is kept for the control") << int(Qt::Key_Space) << false;
        QTest::newRow("escape") << int(Qt::Key_Escape) << false;
        QTest::newRow("down") << int(Qt::Key_Down) << false;
    }

    void confirmingKeys()
    {
        QFETCH(int, key);
        QFETCH(bool, confirms);
        QCOMPARE(KeyboardNavigationHelper::confirms(key), confirms);
        // Runs for every row, so even Enter, which confirms on a first press, must not confirm
        // again while it is held.
        QVERIFY(!KeyboardNavigationHelper::confirms(key, true));
    }

    void handlersAnswerWhetherTheyActed_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("handled");
        // Names the callback expected to run; an empty text means that none may. The two results
        // are separate: for Left the callback runs, yet the key counts as not handled because the
        // callback returns false.
        QTest::addColumn<QString>("ran");
        QTest::newRow("down acts") << int(Qt::Key_Down) << true << "down";
        QTest::newRow("left does not") << int(Qt::Key_Left) << false << "left";
        QTest::newRow("select") << int(Qt::Key_Space) << true << "select";
        QTest::newRow("context menu is taken") << int(Qt::Key_Menu) << true << "";
        QTest::newRow("back with nothing to close") << int(Qt::Key_Escape) << false << "";
        QTest::newRow("unknown key") << int(Qt::Key_F5) << false << "";
        QTest::newRow("home is the root's") << int(Qt::Key_Home) << false << "";
    }

    void handlersAnswerWhetherTheyActed()
    {
        QFETCH(int, key);
        QFETCH(bool, handled);
        QFETCH(QString, ran);
        QString log;
        // Only three callbacks are set, so the rows for Menu, Escape, F5 and Home also cover what
        // is answered when there is no callback to run.
        KeyboardNavigationHelper::Actions actions;
        actions.down = [&log] { log = QStringLiteral("down"); return true; };
        actions.left = [&log] { log = QStringLiteral("left"); return false; };
        actions.select = [&log] { log = QStringLiteral("select"); return true; };
        QCOMPARE(KeyboardNavigationHelper::handleNavigationKeys(key, false, actions), handled);
        QCOMPARE(log, ran);
        QVERIFY(!KeyboardNavigationHelper::handleNavigationKeys(key, true, actions));
    }

    void focusOrderRunsTopThenLeft()
    {
        openPage(kFocusPage, "FocusPage.qml");
        QTRY_COMPARE(shell->activeFocusItem(), item("c"));
        // Starts from the first view in reading order instead of "c", which the page focuses by
        // itself.
        item("a")->forceActiveFocus();
        // The order is by top edge, then by left edge: a, b and c at y 10, d and card at y 100,
        // plain at y 200. Down and Right both mean "next" here, not a direction: Down from b goes
        // to c beside it, and Right from c goes to d on the row below.
        const QList<QPair<int, const char *>> steps {
            { Qt::Key_Right, "b" }, { Qt::Key_Down, "c" }, { Qt::Key_Right, "d" },
            { int(RemoteKeys::GameButtonB), "card" }, { int(RemoteKeys::GameButtonY), "plain" },
        };
        for (const auto &[key, expected] : steps) {
            // The game buttons have codes of their own from GameButtonA upwards and are sent
            // through RemoteKeys; the arrow keys in the list lie below that and go through the
            // shell.
            if (key >= RemoteKeys::GameButtonA)
                RemoteKeys::press(shell->window(), RemoteKeys::Key(key));
            else
                shell->press(key);
            QCOMPARE(shell->activeFocusItem(), focusOf(expected));
        }
        // Restarts the walk from the card once it is drawn enlarged, so that the way back is
        // tested while the focused view's drawn edges differ from its layout position. Up must
        // still find d, its neighbour in the unscaled order.
        focusOf("card")->forceActiveFocus();
        QTRY_VERIFY(shell->activeFocusItem()->scale() > 1.04); // grown, yet in its place
        for (const char *expected : { "d", "c", "b", "a" }) {
            shell->press(Qt::Key_Up);
            QCOMPARE(shell->activeFocusItem(), item(expected));
        }
        // All the moves so far, forwards and backwards, were taken by the views, so none reached
        // the outer handler.
        QCOMPARE(keysAround("a"), 0);
        // Before the first view there is nowhere to go: the key goes on.
        shell->press(Qt::Key_Left);
        QCOMPARE(shell->activeFocusItem(), item("a"));
        QCOMPARE(keysAround("a"), 1);
    }

    void theFocusedLookGrowsAndFramesOver200ms()
    {
        openPage(kFocusPage, "FocusPage.qml");
        QQuickItem *a = item("a");
        QQuickItem *border = a->findChild<QQuickItem *>(QStringLiteral("focusBorder"));
        QVERIFY(border);
        // The page gives "c" the focus when it loads, so it must be fully grown before "a" can be
        // compared with it as the unfocused look.
        QTRY_COMPARE(item("c")->scale(), 1.05);
        QCOMPARE(a->scale(), 1.0);
        QVERIFY(!border->isVisible());
        a->forceActiveFocus();
        // Samples about halfway through the 200 ms animation. A scale strictly between 1.0 and
        // 1.05 shows that the change is gradual; a jump would already read 1.05.
        QTest::qWait(100);
        QVERIFY2(a->scale() > 1.0 && a->scale() < 1.05, qPrintable(QString::number(a->scale())));
        TRY_COMPARE_WITHIN(a->scale(), 1.05, 400);
        QVERIFY(border->isVisible());
        // "border" is a grouped property, so it arrives as an object whose own width has to be
        // read in a second step.
        QCOMPARE(border->property("border").value<QObject *>()->property("width").toReal(), 2.0);
        // The view that lost the focus must shrink back too, or two views would look focused.
        TRY_COMPARE_WITHIN(item("c")->scale(), 1.0, 400);
    }

    void selectTapsOncePerPress()
    {
        openPage(kFocusPage, "FocusPage.qml");
        QTRY_COMPARE(shell->activeFocusItem(), item("c"));
        shell->press(Qt::Key_Return);
        sendPress(Qt::Key_Return, true); // a held key repeats
        // Only the release of Space is sent. It must not tap, because a selection belongs to the
        // press; acting on both would tap twice for one stroke.
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
        QCoreApplication::sendEvent(shell->window(), &release);
        RemoteKeys::press(shell->window(), RemoteKeys::Fn);
        shell->press(Qt::Key_Menu);
        // Five inputs leave a single tap, the one from the first Return.
        QCOMPARE(page()->property("taps").toStringList(), QStringList { QStringLiteral("c") });
        // The repeat went on to the handler around; Fn and Context Menu were taken.
        QCOMPARE(keysAround("c"), 1);
    }

    void backClosesWhatIsOpenElseGoesOn()
    {
        openPage(kFocusPage, "FocusPage.qml");
        QTRY_COMPARE(shell->activeFocusItem(), item("c"));
        ShowSnackBar::showTitledSnackBar(QStringLiteral("Saved"), QStringLiteral("Done"));
        QVERIFY(SnackBarQueue::titled().showing());
        // The same key is pressed twice with different results. While the bar shows, Escape closes
        // it and is used up, so the count stays 0; the next one finds nothing to close and raises
        // it to 1.
        shell->press(Qt::Key_Escape);
        QVERIFY(!SnackBarQueue::titled().showing());
        QCOMPARE(keysAround("c"), 0);
        // One route and nothing shown: the view does nothing and leaves the key.
        shell->press(Qt::Key_Escape);
        QCOMPARE(Navigator::instance().depth(), 1);
        QCOMPARE(keysAround("c"), 1);
    }

    void activationByKindOfControl()
    {
        openPage(kFocusPage, "FocusPage.qml");
        QQuickItem *scope = page();
        item("button")->forceActiveFocus();
        QVERIFY(KeyboardNavigationHelper::activateCurrentFocus(scope));
        QCOMPARE(page()->property("buttonClicks").toInt(), 1);

        // Select runs the focused control's own action, whatever is drawn
        // over it.
        item("covered")->forceActiveFocus();
        // The covered view spans x 300 to 400 and y 300 to 350, so its centre is (350, 325). The
        // overlay spans x 330 to 370 and y 310 to 340 and would catch a simulated tap there,
        // adding "overlay" and raising pressed. Getting only "covered" shows that the action was
        // run directly.
        QVERIFY(KeyboardNavigationHelper::activateCurrentFocus(scope));
        // Gives a late or queued tap time to arrive, as the checks that follow are about something
        // not happening.
        QTest::qWait(80);
        QCOMPARE(page()->property("taps").toStringList(), QStringList { QStringLiteral("covered") });
        QCOMPARE(page()->property("pressed").toInt(), 0);

        // A view that cannot be activated is left alone: no input is faked.
        item("plain")->forceActiveFocus();
        // "plain" can hold the focus but reacts to the mouse alone, so its pressed and released
        // counters would betray any synthetic click. "boxless" adds the case of an item with no
        // width or height.
        QVERIFY(!KeyboardNavigationHelper::activateCurrentFocus(scope));
        item("boxless")->forceActiveFocus();
        QVERIFY(!KeyboardNavigationHelper::activateCurrentFocus(scope));
        QTest::qWait(80);
        QCOMPARE(page()->property("pressed").toInt(), 0);
        QCOMPARE(page()->property("released").toInt(), 0);

        // The scope itself is no control.
        item("around")->forceActiveFocus();
        QVERIFY(!KeyboardNavigationHelper::activateCurrentFocus(item("around")));
    }

    void scrollKeysMoveTheListBy200()
    {
        openPage(kScrollPage, "ScrollPage.qml");
        QQuickItem *list = item("list");
        // The wrapper itself holds the focus at the start. That is why Down scrolls the list here
        // instead of moving to the first view.
        QTRY_COMPARE(shell->activeFocusItem(), item("area"));
        shell->press(Qt::Key_Down);
        QTest::qWait(150);
        const qreal midway = list->property("contentY").toReal();
        // Partway through, the list must have left 0 without reaching 200, which tells an animated
        // scroll from a jump.
        QVERIFY2(midway > 10 && midway < 195, qPrintable(QString::number(midway)));
        TRY_COMPARE_WITHIN(list->property("contentY").toReal(), 200.0, 500);
        RemoteKeys::press(shell->window(), RemoteKeys::GameButtonB);
        // The game button scrolls by the same step as Down, from 200 to 400, and Up then takes one
        // step off again. Each move is awaited before the next key, so every step starts from a
        // settled position.
        TRY_COMPARE_WITHIN(list->property("contentY").toReal(), 400.0, 500);
        shell->press(Qt::Key_Up);
        TRY_COMPARE_WITHIN(list->property("contentY").toReal(), 200.0, 500);
        // The keys that scrolled stay with the screen.
        QCOMPARE(keysAround("area"), 0);

        // At the end the list stays at its end.
        const qreal end = list->property("contentHeight").toReal() - list->height();
        // Starts 50 short of the end, less than one step. The 40 rows of 60 make 2400, so in a
        // list 600 high the end is 1800 and the start 1750; a full step would give 1950 and has to
        // be cut to 1800.
        list->setProperty("contentY", end - 50);
        shell->press(Qt::Key_Down);
        TRY_COMPARE_WITHIN(list->property("contentY").toReal(), end, 500);
        shell->press(Qt::Key_Down);
        // A polling comparison would pass at once, because the list is already at its end. The
        // fixed wait gives an unwanted scroll time to show itself.
        QTest::qWait(350);
        QCOMPARE(list->property("contentY").toReal(), end);
    }

    void theWrappedScreenMovesTheFocusAndGoesBack()
    {
        openPage(kScrollPage, "ScrollPage.qml");
        QTRY_COMPARE(shell->activeFocusItem(), item("area"));
        // Unlike Down, Right leaves the wrapper for the views inside it. "first" and "second"
        // share the same top edge, so the one further left wins.
        shell->press(Qt::Key_Right);
        QCOMPARE(shell->activeFocusItem(), item("first"));
        shell->press(Qt::Key_Space);
        // The page is three steps up here: the outer scope, the item that holds the content, then
        // the page.
        QCOMPARE(item("area")->parentItem()->parentItem()->parentItem()->property("taps").toStringList(),
                 QStringList { QStringLiteral("first") });
        // Puts the focus back on the wrapper, so that Menu and Escape are tested on its own key
        // handling and not on that of "first".
        item("area")->forceActiveFocus();
        shell->press(Qt::Key_Menu);
        QCOMPARE(keysAround("area"), 0);
        // With one route Back is left to the handlers around.
        shell->press(Qt::Key_Escape);
        QCOMPARE(keysAround("area"), 1);
        QCOMPARE(Navigator::instance().depth(), 1);
    }
};

// Supplies main() for this test program. The moc file included after it is needed because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestKeyboardNavigation)
#include "tst_keyboard_navigation.moc"
