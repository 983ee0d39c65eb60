// The picture-in-picture window without a player: moves limited to the
// application window and snapped to its edges, resizes at 16:9 within their
// bounds, the stored geometry of both key sets, the controls' timer.
#include "installed.h"
#include "test_folders.h"

#include "pip_geometry.h"
#include "pip_overlay_state.h"
#include "platform/preference_store.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

// Checks the picture-in-picture rules from the inside out: first the pure geometry functions with
// tables of numbers, then the loading and saving of a placement, and last PipOverlayState, which
// applies the same rules to drags and resizes and runs the controls' timer. The geometry and the
// overlay state need no store; it serves only the placement tests, although init() renews it
// before each one. Positions are top left corners, and the area passed along is the window's size.
class TestPipGeometry : public QObject
{
    Q_OBJECT

    std::unique_ptr<PreferenceStore> store;

private Q_SLOTS:
    void init()
    {
        const QString file = testsupport::testDataDir() + QStringLiteral("/preferences.sqlite");
        // The old store must let go of its file before the file is removed, and the new one must
        // be created after that. Every test, and every row of a table, thus starts without any
        // stored key.
        store.reset();
        QFile::remove(file);
        store = std::make_unique<PreferenceStore>(file);
        QVERIFY(store->open());
    }

    void move_data()
    {
        QTest::addColumn<QPointF>("position");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QPointF>("step");
        QTest::addColumn<QSizeF>("area");
        QTest::addColumn<QPointF>("expected");

        // In this window the farthest position is 1000 - 240 = 760 across and 600 - 135 = 465
        // down.
        const QSizeF window(1000, 600);
        const QSizeF pip(240, 135);
        QTest::newRow("inside, no edge near") << QPointF(300, 200) << pip << QPointF(10, -5) << window << QPointF(310, 195);
        // 50 - 31 leaves 19, under the snapping distance of 20, so x becomes 0; y is judged
        // separately and stays.
        QTest::newRow("19 px from the left snaps") << QPointF(50, 200) << pip << QPointF(-31, 0) << window << QPointF(0, 200);
        QTest::newRow("20 px from the left stays") << QPointF(50, 200) << pip << QPointF(-30, 0) << window << QPointF(20, 200);
        QTest::newRow("19 px from the top snaps") << QPointF(300, 50) << pip << QPointF(0, -31) << window << QPointF(300, 0);
        // 600 + 141 = 741 is 19 short of the farthest 760 and snaps to it, while 740 in the next
        // row is exactly 20 short and stays.
        QTest::newRow("19 px from the right snaps") << QPointF(600, 200) << pip << QPointF(141, 0) << window << QPointF(760, 200);
        QTest::newRow("20 px from the right stays") << QPointF(600, 200) << pip << QPointF(140, 0) << window << QPointF(740, 200);
        QTest::newRow("19 px from the bottom snaps") << QPointF(300, 300) << pip << QPointF(0, 146) << window << QPointF(300, 465);
        QTest::newRow("past the left edge") << QPointF(10, 200) << pip << QPointF(-500, 0) << window << QPointF(0, 200);
        // 1600 across and 1300 down are brought back to the limits 760 and 465, each axis on its
        // own.
        QTest::newRow("past the bottom right") << QPointF(700, 400) << pip << QPointF(900, 900) << window << QPointF(760, 465);
        // The farthest x is 250 - 240 = 10. The moved x of 5 is near both edges at once, and the
        // right one decides, giving 10 and not 0.
        QTest::newRow("right wins in a narrow window") << QPointF(0, 0) << pip << QPointF(5, 0)
                                                       << QSizeF(250, 600) << QPointF(10, 0);
        // The farthest x would be 200 - 240 = -40. The result is held at 0, so the left edge of
        // the picture stays visible.
        QTest::newRow("window narrower than the pip") << QPointF(0, 0) << pip << QPointF(40, 0)
                                                      << QSizeF(200, 600) << QPointF(0, 0);
    }

    void move()
    {
        QFETCH(QPointF, position);
        QFETCH(QSizeF, size);
        QFETCH(QPointF, step);
        QFETCH(QSizeF, area);
        QFETCH(QPointF, expected);
        // The function keeps nothing between calls: position, size, step and area determine the
        // result, which lets one table cover it.
        QCOMPARE(PipGeometry::moved(position, size, step, area), expected);
    }

    void resize_data()
    {
        QTest::addColumn<qreal>("pointerStep");
        QTest::addColumn<QSizeF>("startSize");
        QTest::addColumn<QPointF>("position");
        QTest::addColumn<QSizeF>("area");
        QTest::addColumn<QSizeF>("expected");

        const QSizeF window(1280, 800);
        // Only the width is taken from the start size; the height follows from it, 300 * 9 / 16 =
        // 168.75, so the stored 200 is dropped even when the pointer hasn't moved.
        QTest::newRow("16:9 from the first step") << 0.0 << QSizeF(300, 200) << QPointF(16, 16) << window << QSizeF(300, 168.75);
        QTest::newRow("500 wide is cut to 400") << 200.0 << QSizeF(300, 200) << QPointF(16, 16) << window << QSizeF(400, 225);
        QTest::newRow("100 wide grows to 160") << -200.0 << QSizeF(300, 200) << QPointF(16, 16) << window << QSizeF(160, 90);
        // 240 + 100 = 340 would pass the right edge; from x = 1000 only 280 remain, and the height
        // follows as 157.5.
        QTest::newRow("cut at the right edge") << 100.0 << QSizeF(240, 135) << QPointF(1000, 16) << window << QSizeF(280, 157.5);
        // 240 + 160 = 400 gives a height of 225, but only 800 - 600 = 200 remain below. The height
        // is cut and the width worked out backwards, 200 * 16 / 9.
        QTest::newRow("cut at the bottom edge") << 160.0 << QSizeF(240, 135) << QPointF(16, 600) << window << QSizeF(355.5555555555556, 200);
        // 1280 - 1200 leaves 80. Staying inside the window outranks the minimum width of 160.
        QTest::newRow("right cut may go below 160") << 0.0 << QSizeF(240, 135) << QPointF(1200, 16) << window << QSizeF(80, 45);
    }

    void resize()
    {
        QFETCH(qreal, pointerStep);
        QFETCH(QSizeF, startSize);
        QFETCH(QPointF, position);
        QFETCH(QSizeF, area);
        QFETCH(QSizeF, expected);
        // The pointer starts at an arbitrary 500, since only the distance it has travelled counts.
        const QSizeF size = PipGeometry::resized(500, 500 + pointerStep, startSize, position, area);
        // Compared with a tolerance because widths such as 355.55... have no exact binary form.
        QVERIFY2(qAbs(size.width() - expected.width()) < 1e-6 && qAbs(size.height() - expected.height()) < 1e-6,
                 qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    }

    void storedPositionIsBroughtInside_data()
    {
        QTest::addColumn<QPointF>("stored");
        QTest::addColumn<QPointF>("expected");
        // A picture of 320 by 135 in a window of 1000 by 600 can go as far as (680, 465). A place
        // stored when the window was larger is pulled back to that corner, and negative values go
        // to 0.
        QTest::newRow("inside stays") << QPointF(100, 100) << QPointF(100, 100);
        QTest::newRow("beyond the bottom right") << QPointF(1800, 1200) << QPointF(680, 465);
        QTest::newRow("above the top left") << QPointF(-50, -10) << QPointF(0, 0);
    }

    void storedPositionIsBroughtInside()
    {
        QFETCH(QPointF, stored);
        QFETCH(QPointF, expected);
        QCOMPARE(PipGeometry::keptInside(stored, QSizeF(320, 135), QSizeF(1000, 600)), expected);
    }

    void filmKeysAreUsedOnlyWhole()
    {
        QCOMPARE(loadPipPlacement(*store, PipKeys::Film), (PipPlacement { { 16, 16 }, { 300, 200 } }));
        store->setDouble("movie_player_pip_position_x", 100);
        store->setDouble("movie_player_pip_position_y", 50);
        // Three of the four keys are now present, and still the whole default is returned; the
        // stored position isn't mixed with a default size.
        store->setDouble("movie_player_pip_size_width", 320);
        QCOMPARE(loadPipPlacement(*store, PipKeys::Film), (PipPlacement { { 16, 16 }, { 300, 200 } }));
        // The fourth key completes the set, and all four stored values take effect together.
        store->setDouble("movie_player_pip_size_height", 180);
        QCOMPARE(loadPipPlacement(*store, PipKeys::Film), (PipPlacement { { 100, 50 }, { 320, 180 } }));
        // The shared set is another one.
        QCOMPARE(loadPipPlacement(*store, PipKeys::Shared), (PipPlacement { { 20, 20 }, { 240, 135 } }));
    }

    void sharedKeysDefaultEachOnItsOwn()
    {
        // Unlike the film's keys, a single shared key counts by itself: the width is 320 while the
        // height and position keep their defaults.
        store->setDouble("pip_width", 320);
        QCOMPARE(loadPipPlacement(*store, PipKeys::Shared), (PipPlacement { { 20, 20 }, { 320, 135 } }));
        QVERIFY(savePipPlacement(*store, PipKeys::Shared, { { 7, 8 }, { 300, 168.75 } }));
        QCOMPARE(loadPipPlacement(*store, PipKeys::Shared), (PipPlacement { { 7, 8 }, { 300, 168.75 } }));
        // Reads the key directly, to show that the value was saved under this name and not merely
        // returned by the matching load.
        QCOMPARE(store->getDouble("pip_height"), 168.75);
        // Saving the shared placement leaves the film's keys unset.
        QVERIFY(!store->getDouble("movie_player_pip_position_x"));
    }

    void windowStateMovesAndResizes()
    {
        PipOverlayState pip({ { 16, 16 }, { 300, 200 } });
        QSignalSpy changes(&pip, &PipOverlayState::placementChanged);
        // 16 + 100 = 116 on both axes, far enough from every edge not to snap.
        pip.dragBy(100, 100, 1280, 800);
        QCOMPARE(pip.placement().position, QPointF(116, 116));
        // Remembers the pointer at 600 together with the present width of 300; the steps below are
        // traced from these.
        pip.beginResize(600);
        QVERIFY(pip.isResizing());
        // A drag while resizing is ignored.
        pip.dragBy(50, 0, 1280, 800);
        QCOMPARE(pip.x(), 116.0);
        // 300 + (700 - 600) = 400 wide, hence 225 high. With the pointer at 640 the width is 340
        // and the height 191.25.
        pip.resizeTo(700, 1280, 800);
        QCOMPARE(pip.placement().size, QSizeF(400, 225));
        pip.resizeTo(640, 1280, 800);
        QCOMPARE(pip.placement().size, QSizeF(340, 191.25));
        pip.endResize();
        QVERIFY(!pip.isResizing());
        // Once the resize has ended, pointer moves no longer change the size, so the width stays
        // at 340.
        pip.resizeTo(900, 1280, 800);
        QCOMPARE(pip.width(), 340.0);
        // One drag and two resizes changed the placement. The drag during the resize and the
        // resize after its end were ignored and must not be announced.
        QCOMPARE(changes.count(), 3);
    }

    void controlsHideThreeSecondsAfterTheLastAction()
    {
        PipOverlayState pip({ { 20, 20 }, { 240, 135 } });
        // Shortens the delay so that the test needn't wait for the real one.
        pip.setHideControlsDelay(200ms);
        QVERIFY(!pip.showControls());
        pip.showControlsIfHidden();
        QVERIFY(pip.showControls());
        QVERIFY(pip.isHideTimerActive());
        QTRY_VERIFY(!pip.showControls());
        pip.toggleControls();
        QTest::qWait(120);
        // A button tap restarts the timer.
        QSignalSpy expand(&pip, &PipOverlayState::expandRequested);
        pip.expand();
        QCOMPARE(expand.count(), 1);
        // 240 ms have now passed since the controls were shown, more than the delay of 200 ms.
        // They are still visible only because expand() restarted the timer 120 ms ago.
        QTest::qWait(120);
        QVERIFY(pip.showControls());
        QTRY_VERIFY(!pip.showControls());
        // A tap while shown hides them at once.
        pip.toggleControls();
        pip.toggleControls();
        QVERIFY(!pip.showControls());
        // Hiding by a tap also stops the timer, leaving none to fire later.
        QVERIFY(!pip.isHideTimerActive());
    }
};

// No window is created here; the event loop of a core application is enough for the timers and
// signals.
QTEST_GUILESS_MAIN(TestPipGeometry)
#include "tst_pip_geometry.moc"
