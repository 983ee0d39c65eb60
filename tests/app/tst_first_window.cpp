/*
 * Checks the window size twice: as plain arithmetic in WindowFit::fitting, and in the real root
 * window on a simulated small screen. The main function writes a screen description and points the
 * offscreen platform at it before the application object exists, so the test needs its own main in
 * place of QTEST_MAIN. The window test then loads the QML root and waits for the splash to give
 * way to the shell.
 */
#include "app.h"
#include "quick_items.h"
#include "waits.h"
#include "app_services.h"
#include "earlier_session.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "platform/window_fit.h"
#include "screens/wrapper_state.h"
#include "services/app_settings.h"
#include "startup.h"
#include "test_folders.h"

#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// Pulls the statically linked QML module into this executable, so that the engine can find its
// types.
Q_IMPORT_QML_PLUGIN(RudavizEzAriziPlugin)

using testsupport::objectIn;

// The first window on a display narrower than the window the application
// asks for: it opens no wider than the screen, and the shell lays out for
// the width it got.
class TestFirstWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fitting_data()
    {
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("size");
        QTest::newRow("roomy screen") << QSize(1280, 800) << QRect(0, 0, 1920, 1040) << QSize(1280, 800);
        QTest::newRow("narrow screen") << QSize(1280, 800) << QRect(0, 0, 400, 860) << QSize(400, 800);
        // Each side is limited on its own: the width of 1280 fits into 1366 and stays, while 800
        // is cut to 720. The 24 pixel offset of the area does not lower the result.
        QTest::newRow("short screen") << QSize(1280, 800) << QRect(0, 24, 1366, 720) << QSize(1280, 720);
        QTest::newRow("small both ways") << QSize(1280, 800) << QRect(0, 0, 360, 640) << QSize(360, 640);
        // An empty area means no limit, not a window of size zero.
        QTest::newRow("no area known") << QSize(1280, 800) << QRect() << QSize(1280, 800);
    }

    void fitting()
    {
        QFETCH(QSize, wanted);
        QFETCH(QRect, available);
        QFETCH(QSize, size);
        QCOMPARE(WindowFit::fitting(wanted, available), size);
    }

    void aNarrowDisplayGetsAWindowItCanShow()
    {
        // With a stored session the splash leads to the shell, which is the page whose layout is
        // checked.
        storeEarlierSession(true);
        AppServices services;
        QVERIFY(services.openStores());
        services.connectBackEnd(QUrl(QStringLiteral("http://127.0.0.1:1")), QStringLiteral("k"));
        RudavizEZAriziAppState::defineRoutes();
        services.registerStartupControllers();
        // Set before the engine loads the root, because loading it starts the splash and its
        // probe.
        AppSettings::instance().probeUrl = QStringLiteral("http://127.0.0.1:1/");

        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        // Confirms that the screen described in main is in use; on a wider screen the checks below
        // would prove nothing.
        QCOMPARE(available.width(), 400);
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine.load(QUrl(QStringLiteral("qrc:/qt/qml/RudavizEzArizi/RudavizEzArizi.qml")));
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->width(), 400);
        QVERIFY(window->height() <= available.height());

        TRY_COMPARE_WITHIN(Navigator::instance().current()->page().fileName(),
                           QStringLiteral("Wrapper.qml"), 6000);
        WrapperState *shell = nullptr;
        // The lookup is repeated with each try, since the state object exists only once the shell
        // page has been built.
        TRY_VERIFY_WITHIN((shell = objectIn<WrapperState>(window->contentItem())), 5000);
        QCOMPARE(shell->layoutClass(), WrapperState::Phone);
        window->close();
    }
};

// The offscreen platform is given a 400 px wide screen before the
// application exists.
int main(int argc, char *argv[])
{
    const QString config = testsupport::testDataDir() + QStringLiteral("/narrow-screen.json");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    file.write(R"({ "screens": [ { "name": "narrow", "x": 0, "y": 0, "width": 400, "height": 860,
                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] })");
    file.close();
    // Qt reads this variable while constructing QGuiApplication, so it has to be set first, and
    // the file must be closed by then so that its content is on disk.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QGuiApplication app(argc, argv);
    TestFirstWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_first_window.moc"
