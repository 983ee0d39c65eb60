/*
 * Checks how the theme choice is stored, read back at the next start, and followed by the
 * platform's palette and by QML colours. QtTest calls init() before each test function and again
 * before each data row, so a case starts from an empty store and sees no choice left by another.
 * The managers are locals over that store and end before the next init() replaces it.
 */
#include "platform/key_value_store.h"
#include "waits.h"
#include "test_folders.h"
#include "theme/theme_manager.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtQml/QQmlExtensionPlugin>
#include <QPalette>
#include <QWindow>
#include <QSignalSpy>
#include <QTest>

// The plugin is linked statically: without this reference the QML import further down may not
// resolve.
Q_IMPORT_QML_PLUGIN(RudavizEzAriziPlugin)

// Each ThemeManager made here stands for one start of the application: it
// reads what the previous one stored.
class TestThemeManager : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<KeyValueStore> store;

    void freshStore()
    {
        // The old store is destroyed before its file is removed, so it never outlives that file.
        store.reset();
        const QString file = testsupport::testDataDir() + QStringLiteral("/themes.sqlite");
        QFile::remove(file);
        store = std::make_unique<KeyValueStore>(file);
        // A failure here returns before setInstance(), and QtTest then skips the test function
        // because init() has failed.
        QVERIFY(store->open());
        KeyValueStore::setInstance(store.get());
    }

private Q_SLOTS:
    void init() { freshStore(); }

    void firstStartIsDarkAndWritesNothing()
    {
        ThemeManager manager(*store);
        QCOMPARE(manager.themeMode(), AppTheme::dark);
        QVERIFY(manager.isDark());
        QVERIFY(!store->contains(QStringLiteral("themes")));
    }

    void storedChoiceDecidesTheNextStart_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("mode");
        QTest::newRow("light") << "ThemeMode.light" << int(AppTheme::light);
        QTest::newRow("dark") << "ThemeMode.dark" << int(AppTheme::dark);
        // Following the system before any window exists gives dark.
        QTest::newRow("system") << "ThemeMode.system" << int(AppTheme::dark);
        // Text that names no mode counts as no choice at all: dark, as on a first start.
        QTest::newRow("unknown") << "purple" << int(AppTheme::dark);
    }

    void storedChoiceDecidesTheNextStart()
    {
        QFETCH(QString, stored);
        QFETCH(int, mode);
        // Written straight to the store, ahead of the manager, so the test covers reading alone
        // and not setTheme().
        store->write(QStringLiteral("themes"), stored);
        ThemeManager manager(*store);
        QCOMPARE(int(manager.themeMode()), mode);
    }

    void setThemeIsKeptAcrossARestart_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("modeAfterRestart");
        QTest::newRow("light") << int(AppTheme::light) << "ThemeMode.light" << int(AppTheme::light);
        QTest::newRow("dark") << int(AppTheme::dark) << "ThemeMode.dark" << int(AppTheme::dark);
        // The choice is stored as system, yet the restarted mode reads dark, since this test makes
        // no window.
        QTest::newRow("system") << int(AppTheme::system) << "ThemeMode.system" << int(AppTheme::dark);
    }

    void setThemeIsKeptAcrossARestart()
    {
        QFETCH(int, theme);
        QFETCH(QString, stored);
        QFETCH(int, modeAfterRestart);
        {
            // The inner scope ends this manager before the next one is made, as a real restart
            // would.
            ThemeManager running(*store);
            QSignalSpy changed(&running, &ThemeManager::themeModeChanged);
            running.setTheme(AppTheme::Kind(theme));
            QCOMPARE(store->read(QStringLiteral("themes")).toString(), stored);
            // A fresh manager is already dark, so choosing dark changes nothing and sends no
            // signal; light and system send one each.
            QCOMPARE(changed.count(), theme == AppTheme::dark ? 0 : 1);
        }
        ThemeManager restarted(*store);
        QCOMPARE(int(restarted.themeMode()), modeAfterRestart);
    }

    void systemFollowsThePlatformWhileRunning()
    {
        ThemeManager manager(*store);
        QWindow window; // a window exists: the platform's brightness counts now
        manager.setTheme(AppTheme::system);
        QCOMPARE(manager.themeMode(), AppTheme::system);
        // Light comes first, so that the dark palette afterwards is a real change whatever the
        // platform started with.
        QPalette light;
        light.setColor(QPalette::Window, Qt::white);
        QGuiApplication::setPalette(light);
        QTRY_VERIFY(!manager.isDark());
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
        // Made only after the switch to light has arrived, so the count of 1 covers the switch to
        // dark alone.
        QSignalSpy darkChanged(&manager, &ThemeManager::darkChanged);
        QGuiApplication::setPalette(dark);
        QTRY_VERIFY(manager.isDark());
        QCOMPARE(darkChanged.count(), 1);
    }

    void viewsFadeToTheNewThemeOver200ms()
    {
        ThemeManager manager(*store);
        ThemeManager::setInstance(&manager); // what QML's ThemeManager reads
        manager.setTheme(AppTheme::dark);
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport RudavizEzArizi\n"
                          "QtObject { property color background: Theme.background }",
                          QUrl());
        // The caller owns the created object; declared after the engine, it is destroyed before
        // it.
        std::unique_ptr<QObject> view(component.create());
        QVERIFY2(view, qPrintable(component.errorString()));
        QCOMPARE(view->property("background").value<QColor>(), QColor(0xFF121212));

        // Started before setTheme(), so the elapsed time can't come out shorter than the
        // animation.
        QElapsedTimer clock;
        clock.start();
        manager.setTheme(AppTheme::light);
        // Not there at once: the colour moves over the animation's 200 ms.
        QVERIFY(view->property("background").value<QColor>() != QColor(Qt::white));
        TRY_COMPARE_WITHIN(view->property("background").value<QColor>(), QColor(Qt::white), 1000);
        // The floor is 10 ms under the 200, which leaves room for timer rounding.
        QVERIFY(clock.elapsed() >= 190);
    }
};

QTEST_MAIN(TestThemeManager)
#include "tst_theme_manager.moc"
