/*
 * Drives the update page in a real shell window through keys and mouse, and checks its texts, the
 * navigation stack and the recorded browser calls. Every test row gets a new window from init(),
 * which also sets the browser to recording, and loses it in cleanup(). showPage() then makes the
 * page the sole navigation entry and returns once the download button has focus, so key presses
 * reach it.
 */
#include "quick_items.h"
#include "shell_fixture.h"

#include "platform/navigator.h"
#include "routes.h"
#include "platform/system_browser.h"

#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// A statically linked QML plugin has to be named in the executable; otherwise the linker may drop
// it and its types would be unknown to the engine.
Q_IMPORT_QML_PLUGIN(RudavizEzAriziPlugin)

// The page that an unsupported version gets: what it says, that it cannot
// be left, and which download addresses it opens.
class TestMandatoryUpdatePage : public QObject
{
    Q_OBJECT

private:
    // Null between tests; QtTest runs init() and cleanup() around each data row as well.
    std::unique_ptr<ShellWindow> shell;

    void showPage(const QVariantMap &platformData)
    {
        QVERIFY(shell->open(800, 900));
        // Replaces the whole stack, so nothing lies below the page to go back to. The instant
        // transition avoids waiting for an animation.
        Navigator::instance().replaceAllNamed(Routes::MandatoryUpdate, platformData,
                                              RouteTransition::Instant);
        QVERIFY(shell->waitForFrame());
        QTRY_COMPARE(shell->activeFocusItem(), shell->find(QStringLiteral("downloadButton")));
    }

private Q_SLOTS:
    void init()
    {
        shell = std::make_unique<ShellWindow>();
        shell->services().browser().setRecording(true);
    }

    void cleanup()
    {
        shell.reset();
    }

    void saysWhatIsRequired_data()
    {
        QTest::addColumn<QVariantMap>("platformData");
        QTest::addColumn<QString>("notes");
        QTest::newRow("with notes") << QVariantMap { { QStringLiteral("releaseNotes"), QStringLiteral("Faster start") } }
                                    << "Faster start";
        // With no notes in the data the page shows its built-in sentence instead.
        QTest::newRow("without notes") << QVariantMap {}
                                       << "Critical security and performance updates are available.";
    }

    void saysWhatIsRequired()
    {
        QFETCH(QVariantMap, platformData);
        QFETCH(QString, notes);
        showPage(platformData);
        QQuickItem *root = shell->window()->contentItem();
        for (const QString &text : { QStringLiteral("Update Required"), QStringLiteral("What's New"), notes,
                                     QStringLiteral("Download from Website"),
                                     QStringLiteral("This update cannot be skipped. You must update to continue using the app."),
                                     QStringLiteral("Please update now to continue enjoying our services") })
            QVERIFY2(testsupport::showsText(root, text), qPrintable(text));
    }

    void cannotBeLeft_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("escape") << int(Qt::Key_Escape);
        QTest::newRow("back") << int(Qt::Key_Back);
        QTest::newRow("home") << int(Qt::Key_Home);
    }

    void cannotBeLeft()
    {
        QFETCH(int, key);
        showPage({});
        shell->press(key);
        // Gives a navigation time to happen before the check. Depth alone would miss a page that
        // was replaced, so the page name is compared too.
        QTest::qWait(100);
        QCOMPARE(Navigator::instance().depth(), 1);
        QCOMPARE(ShellWindow::currentPage(), QStringLiteral("MandatoryUpdatePage.qml"));
    }

    void opensOnlyWebAddresses_data()
    {
        QTest::addColumn<QVariant>("address");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << QVariant(QStringLiteral("https://example.org/download")) << true;
        QTest::newRow("http") << QVariant(QStringLiteral("http://example.org/download")) << true;
        QTest::newRow("upper-case scheme") << QVariant(QStringLiteral("HTTPS://example.org/")) << true;
        QTest::newRow("script") << QVariant(QStringLiteral("javascript:alert(1)")) << false;
        QTest::newRow("file") << QVariant(QStringLiteral("file:///etc/passwd")) << false;
        QTest::newRow("program") << QVariant(QStringLiteral("C:/Windows/system32/calc.exe")) << false;
        QTest::newRow("ftp") << QVariant(QStringLiteral("ftp://example.org/app.exe")) << false;
        QTest::newRow("no host") << QVariant(QStringLiteral("https://")) << false;
        QTest::newRow("not text") << QVariant(42) << false;
        QTest::newRow("missing") << QVariant() << false;
    }

    void opensOnlyWebAddresses()
    {
        QFETCH(QVariant, address);
        QFETCH(bool, opened);
        QVariantMap platformData;
        // An invalid variant leaves the key out, so the "missing" row tests an absent address.
        if (address.isValid())
            platformData.insert(QStringLiteral("websiteUrl"), address);
        showPage(platformData);
        shell->press(Qt::Key_Return);
        QCOMPARE(SystemBrowser::instance().opened().size(), opened ? 1 : 0);
        if (opened)
            QCOMPARE(SystemBrowser::instance().opened().first(), QUrl(address.toString()));
        // The mouse does the same.
        shell->click(shell->find(QStringLiteral("downloadButton")));
        // The click adds a second record to the one from the Return key; a refused address stays
        // at zero.
        QCOMPARE(SystemBrowser::instance().opened().size(), opened ? 2 : 0);
    }
};

QTEST_MAIN(TestMandatoryUpdatePage)
#include "tst_mandatory_update_page.moc"
