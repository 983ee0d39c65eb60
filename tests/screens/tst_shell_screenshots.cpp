#include "shell_fixture.h"

#include "screens/wrapper_state.h"
#include "services/update_checker.h"
#include "test_folders.h"

#include <QDir>
#include <QSet>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(RudavizEzAriziPlugin)

// Draws the shell at a desktop, a tablet and a phone width and keeps the
// pictures (in SHELL_SCREENSHOT_DIR when it is set, else in the suite's
// folder), checking that each layout draws its own frame.
class TestShellScreenshots : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        UpdateChecker::setChecksAllowed(false);
    }

    void layouts_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("frame");
        QTest::newRow("desktop") << 1280 << "sideMenu";
        QTest::newRow("tablet") << 800 << "tabletTitleBar";
        QTest::newRow("phone") << 400 << "bottomBar";
    }

    void layouts()
    {
        QFETCH(int, width);
        QFETCH(QString, frame);
        ShellWindow shell;
        QVERIFY(shell.open(width, 800));
        QVERIFY(shell.pushShell());
        QTest::qWait(600); // the side menu's opening, the bars' animations
        QVERIFY(shell.find(frame)->isVisible());
        const QImage picture = shell.grab();
        const QString folder = qEnvironmentVariableIsSet("SHELL_SCREENSHOT_DIR")
                ? qEnvironmentVariable("SHELL_SCREENSHOT_DIR")
                : testsupport::testDataDir();
        QDir().mkpath(folder);
        QVERIFY(picture.save(QStringLiteral("%1/shell_%2.png").arg(folder).arg(width)));

        QCOMPARE(picture.width(), width);
        // Something is drawn: the picture is not of one colour.
        QSet<QRgb> colours;
        for (int x = 0; x < picture.width(); x += picture.width() / 16)
            for (int y = 0; y < picture.height(); y += picture.height() / 16)
                colours.insert(picture.pixel(x, y));
        QVERIFY2(colours.size() >= 3, qPrintable(QString::number(colours.size())));
    }
};

QTEST_MAIN(TestShellScreenshots)
#include "tst_shell_screenshots.moc"
