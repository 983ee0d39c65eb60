/*
 * Checks the geometry, the sliding and the tap reports of a bottom bar with five items. Each test
 * gets a new window showing the same small page, changes currentIndex or clicks an item, and reads
 * the bar's properties back. Selection flows one way: currentIndex drives the dip, while a tap is
 * only reported to the page, which records it.
 */
#include "../screens/shell_fixture.h"
#include "waits.h"

#include "platform/navigator.h"
#include "test_folders.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(RudavizEzAriziPlugin)

namespace {

// Starts with currentIndex -1, so nothing is selected. The tap handler stores the index without
// selecting it, which lets a test see whether the bar changes its selection by itself.
const char *const kBarPage = R"(
import QtQuick
import RudavizEzArizi

RoutePage {
    property var taps: []
    WaveBottomNavigation {
        objectName: "bar"
        width: 400
        anchors.bottom: parent.bottom
        height: 80
        currentIndex: -1
        onTapped: (index) => taps.push(index)
        items: [
            WaveBottomNavItem { label: "One"; icon: Component { AppIcon { name: "home" } } },
            WaveBottomNavItem { label: "Two"; icon: Component { AppIcon { name: "search" } } },
            WaveBottomNavItem { label: "Three"; icon: Component { AppIcon { name: "download" } } },
            WaveBottomNavItem { label: "Four"; icon: Component { AppIcon { name: "filter" } } },
            WaveBottomNavItem { label: "Five"; icon: Component { AppIcon { name: "settings" } } }
        ]
    }
}
)";

} // namespace

// The wave bar: equal item widths, the dip under the selected item and its
// slide from the old selection to the new one.
class TestWaveBottomNavigation : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ShellWindow> shell;
    // Belongs to the page in the shell's window, so it is valid only from init() until cleanup()
    // destroys that window.
    QQuickItem *bar = nullptr;

    // Counted in items, not pixels, and read afresh on each call, so it can be sampled during a
    // slide.
    qreal position() const { return bar->property("position").toReal(); }

private Q_SLOTS:
    void init()
    {
        shell = std::make_unique<ShellWindow>();
        const QString path = testsupport::testDataDir() + QStringLiteral("/BarPage.qml");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(kBarPage);
        file.close();
        // The window is as wide as the bar, 400.
        QVERIFY(shell->open(400, 300));
        shell->showTestPage(path);
        QVERIFY(shell->waitForFrame());
        bar = shell->find(QStringLiteral("bar"));
        QVERIFY(bar);
    }

    void cleanup()
    {
        shell.reset();
    }

    void theDipSitsUnderTheSelectedItem()
    {
        // 400 shared by five items gives 80 each. With no selection the dip rests at position 0,
        // whose centre is half an item in, at 40.
        QCOMPARE(bar->property("itemWidth").toReal(), 80.0);
        QCOMPARE(bar->property("dipCentre").toReal(), 40.0);
        QCOMPARE(bar->property("dipReach").toReal(), 96.0);
        QCOMPARE(bar->property("dipDepth").toInt(), 25);
        // Nothing selected: no band.
        QVERIFY(!shell->find(QStringLiteral("waveBand"))->isVisible());
    }

    void aNewSelectionSlidesFromTheOldOne()
    {
        bar->setProperty("currentIndex", 2);
        QVERIFY(shell->find(QStringLiteral("waveBand"))->isVisible());
        // Read straight after the change, before the slide has moved on.
        QCOMPARE(position(), 0.0); // from the first item when none was selected
        QTest::qWait(150);
        QVERIFY2(position() > 0.5 && position() < 2, qPrintable(QString::number(position())));
        TRY_COMPARE_WITHIN(position(), 2.0, 400);
        // The dip's centre is (position + 0.5) * itemWidth, here 2.5 * 80 = 200.
        QCOMPARE(bar->property("dipCentre").toReal(), 200.0);

        // A change while sliding starts at the old index, not where the dip is.
        bar->setProperty("currentIndex", 4);
        QTest::qWait(100);
        bar->setProperty("currentIndex", 0);
        // The slide towards 4 was cut short after 100 ms, yet the new one begins at exactly 4 and
        // runs down to 0.
        QCOMPARE(position(), 4.0);
        TRY_COMPARE_WITHIN(position(), 0.0, 400);

        bar->setProperty("currentIndex", -1);
        QVERIFY(!shell->find(QStringLiteral("waveBand"))->isVisible());
    }

    void tapsReportTheirIndexAndChangeNothing()
    {
        bar->setProperty("currentIndex", 1);
        shell->click(shell->find(QStringLiteral("waveItem3")));
        shell->click(shell->find(QStringLiteral("waveItem1")));
        // Item 1 was already selected and still reports its tap. The order 3, 1 is the order of
        // the clicks.
        QCOMPARE(bar->parentItem()->parentItem()->property("taps").toList(), QVariantList({ 3, 1 }));
        QCOMPARE(bar->property("currentIndex").toInt(), 1);
    }
};

QTEST_MAIN(TestWaveBottomNavigation)
#include "tst_wave_bottom_navigation.moc"
