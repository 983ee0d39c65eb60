/*
 * Checks the link rules, the link service, the local socket and the share texts by calling them
 * with fixed inputs and comparing what comes back. Each table test is a pair: the _data function
 * lays out columns and rows, and the function of the same name without the suffix fetches one row
 * per run. The website address, initial link, listening socket, clipboard and snack bar queue are
 * shared by the whole process and outlive a test. cleanup() resets the first three, while tests
 * that use the last two clear them themselves. Signal spies are created before the call that
 * should emit, because a spy records only later emissions.
 */
#include "installed.h"
#include "waits.h"
#include "task_wait.h"
#include "platform/app_links.h"
#include "platform/share_sheet.h"
#include "platform/snack_bar_queue.h"
#include "services/app_settings.h"
#include "services/deep_link_service.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

#include <QCoro/QCoroTask>
#include <QtQml/QQmlExtensionPlugin>

// References the statically linked QML module's plugin so that the linker keeps it; the import in
// viewsShareThroughTheSameService() depends on its types being registered.
Q_IMPORT_QML_PLUGIN(RudavizEzAriziPlugin)

// Which links open a title, the share texts, and the local socket that
// carries links from later starts.
class TestDeepLinks : public QObject
{
    Q_OBJECT

    testsupport::Installed<AppSettings> m_settings;

private Q_SLOTS:
    // Qt Test calls this once, before the first test. It sets the site that the link tables below
    // are written against, and cleanup() sets the same one again.
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("rudavizezarizi"));
        AppSettings::instance().websiteUrl = QStringLiteral("https://watch.example.org");
    }

    // Qt Test calls this after each test function and after each data row, also when a check
    // failed halfway, so the resets belong here rather than at the end of the tests.
    void cleanup()
    {
        DeepLinkService::dispose();
        // Gives up the server name; a test that starts with listen() expects it to be free.
        AppLinks::instance().close();
        // A test that stops before its initial link was consumed would otherwise leave it for the
        // next initialize().
        AppLinks::instance().setInitialLink({});
        AppSettings::instance().websiteUrl = QStringLiteral("https://watch.example.org");
    }

    // An empty id column means the link must be refused. The site set for these rows uses https,
    // has no path and writes no port.
    void linksNameATitleOnlyFromTheSiteOrTheAppScheme_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("id");
        const QString none;
        // The id is the second path segment, 42, and the title in the query has no part in it.
        QTest::newRow("film") << "https://watch.example.org/movie/42?title=The%20Dark%20Knight" << "42";
        QTest::newRow("series, deeper path") << "https://watch.example.org/series/7/episodes" << "7";
        QTest::newRow("http, host in capitals") << "http://WATCH.example.org/movie/42" << "42";
        // 443 is the default port of https, so writing it names the same site; the row with 8443
        // further down is refused.
        QTest::newRow("default port written") << "https://watch.example.org:443/movie/42" << "42";
        QTest::newRow("uuid") << "https://watch.example.org/movie/0f8fad5b-d9cb-469f-a165-70867728950e"
                              << "0f8fad5b-d9cb-469f-a165-70867728950e";
        // Here URL parsing puts "movie" in the host and "/42" in the path. With three slashes, as
        // in the next row, the host is empty and both parts are in the path. Both spellings must
        // give an id.
        QTest::newRow("app scheme") << "rudavizezarizi://movie/42" << "42";
        QTest::newRow("app scheme, no host") << "rudavizezarizi:///series/9" << "9";
        QTest::newRow("one segment") << "https://watch.example.org/movie" << none;
        QTest::newRow("trailer") << "https://watch.example.org/trailer/42" << none;
        QTest::newRow("fragment") << "https://watch.example.org/movie/42#cast" << none;
        // A bare # still counts as a fragment, though an empty one, and refuses the link like a
        // filled one.
        QTest::newRow("empty fragment") << "https://watch.example.org/movie/42#" << none;
        QTest::newRow("other host") << "https://evil.example.com/movie/42" << none;
        QTest::newRow("site as a subdomain") << "https://watch.example.org.evil.com/movie/42" << none;
        // Everything before the @ is user info, so the host of this link is evil.com. The next row
        // has the right host and is refused for carrying user info at all.
        QTest::newRow("user info") << "https://watch.example.org@evil.com/movie/42" << none;
        QTest::newRow("site user info") << "https://me@watch.example.org/movie/42" << none;
        QTest::newRow("other port") << "https://watch.example.org:8443/movie/42" << none;
        QTest::newRow("other scheme") << "ftp://watch.example.org/movie/42" << none;
        QTest::newRow("file") << "file:///movie/42" << none;
        QTest::newRow("no scheme") << "/movie/42" << none;
        // Resolving the dots would give /movie/42, an acceptable path, so this row fails if the
        // path is normalised before it is checked.
        QTest::newRow("dot dot before") << "https://watch.example.org/x/../movie/42" << none;
        QTest::newRow("dot dot after") << "https://watch.example.org/movie/42/../../admin" << none;
        // %2F is an encoded slash: still encoded this is one segment after "movie", decoded it
        // becomes ../../admin. Neither reading may pass as an id.
        QTest::newRow("encoded dot dot id") << "https://watch.example.org/movie/..%2F..%2Fadmin" << none;
        // Decoded, the segment reads 42" or "1"="1; starting with digits is not enough, the whole
        // segment has to be an id.
        QTest::newRow("quote in id") << "https://watch.example.org/movie/42%22%20or%20%221%22=%221" << none;
        QTest::newRow("raw quote") << "https://watch.example.org/movie/42\"" << none;
        QTest::newRow("space in id") << "https://watch.example.org/movie/4%202" << none;
        QTest::newRow("raw space") << "https://watch.example.org/movie/4 2" << none;
        QTest::newRow("letters") << "https://watch.example.org/movie/abc" << none;
        QTest::newRow("negative") << "https://watch.example.org/movie/-42" << none;
        QTest::newRow("comma list") << "https://watch.example.org/movie/42,43" << none;
        // Twenty nines are more than an unsigned 64-bit number can hold (about 1.8e19), so digits
        // alone do not make an id.
        QTest::newRow("overlong digits") << "https://watch.example.org/movie/" + QString(20, u'9') << none;
        // QUuid can parse the braced form too, but a link's id is taken only without braces.
        QTest::newRow("uuid with brace") << "https://watch.example.org/movie/{0f8fad5b-d9cb-469f-a165-70867728950e}"
                                         << none;
        // The same link with a short title would give 42; only the 5000 characters of title make
        // it refused.
        QTest::newRow("overlong link") << "https://watch.example.org/movie/42?title=" + QString(5000, u'a') << none;
        QTest::newRow("not a link") << "not a link at all" << none;
        QTest::newRow("empty") << "" << none;
    }

    void linksNameATitleOnlyFromTheSiteOrTheAppScheme()
    {
        QFETCH(QString, link);
        QFETCH(QString, id);
        QCOMPARE(DeepLinkService::titleIdFromLink(link), id);
    }

    // A site address may have a path of its own, which then becomes a required prefix for reading
    // links and is written in front of generated ones.
    void aSiteUnderAPathTakesLinksUnderItOnly()
    {
        // The trailing slash must not be doubled: the generated link below has a single slash
        // between "watch" and "movie".
        AppSettings::instance().websiteUrl = QStringLiteral("https://example.org/watch/");
        QCOMPARE(DeepLinkService::titleIdFromLink(QStringLiteral("https://example.org/watch/movie/5")),
                 QStringLiteral("5"));
        // Same host, but outside /watch, so there is no id.
        QCOMPARE(DeepLinkService::titleIdFromLink(QStringLiteral("https://example.org/movie/5")), QString());
        QCOMPARE(DeepLinkService::generateMovieLink(QStringLiteral("5"), QStringLiteral("A B")),
                 QStringLiteral("https://example.org/watch/movie/5?title=A%20B"));
    }

    void handledLinksAnnounceTheirTitle()
    {
        QSignalSpy requested(&DeepLinkService::instance(), &DeepLinkService::titleRequested);
        // Refused, since "trailer" names no title kind; the count of 1 below therefore belongs to
        // the series link alone. The count is read without running the event loop, so the signal
        // has to be emitted during the call.
        DeepLinkService::handleDeepLink(QStringLiteral("https://watch.example.org/trailer/42"));
        DeepLinkService::handleDeepLink(QStringLiteral("https://watch.example.org/series/7"));
        QCOMPARE(requested.count(), 1);
        QCOMPARE(requested.first().first().toString(), QStringLiteral("7"));
    }

    void theStartingLinkIsHandledAfterOneSecond()
    {
        AppLinks::instance().setInitialLink(QStringLiteral("https://watch.example.org/movie/42"));
        QSignalSpy requested(&DeepLinkService::instance(), &DeepLinkService::titleRequested);
        // Started before initialize(), so the elapsed time covers the whole delay. One second less
        // 5 % gives the 950 ms checked below.
        QElapsedTimer clock;
        clock.start();
        DeepLinkService::initialize();
        // Ends well before the second is over, which shows that the link is held back and not
        // handled at once.
        QTest::qWait(800);
        QCOMPARE(requested.count(), 0);
        TRY_COMPARE_WITHIN(requested.count(), 1, 2000);
        // Qt's coarse timers may fire up to 5 % early.
        QVERIFY(clock.elapsed() >= 950);
        QCOMPARE(requested.first().first().toString(), QStringLiteral("42"));
        // Handled once, not again by a later initialisation.
        DeepLinkService::dispose();
        DeepLinkService::initialize();
        // Longer than the one-second delay, so a second handling would have shown up by now.
        QTest::qWait(1300);
        QCOMPARE(requested.count(), 1);
    }

    void initializeSubscribesOnceUntilDisposed()
    {
        QSignalSpy requested(&DeepLinkService::instance(), &DeepLinkService::titleRequested);
        const QString link = QStringLiteral("https://watch.example.org/movie/1");
        DeepLinkService::initialize();
        // The repeated call must not connect again: with two connections the single emission below
        // would count 2.
        DeepLinkService::initialize();
        QVERIFY(DeepLinkService::isInitialized());
        // Emitted directly in place of a link from the socket; the connected service answers
        // within the same call, so no wait is needed.
        Q_EMIT AppLinks::instance().linkReceived(link);
        QCOMPARE(requested.count(), 1);
        DeepLinkService::dispose();
        QVERIFY(!DeepLinkService::isInitialized());
        Q_EMIT AppLinks::instance().linkReceived(link);
        QCOMPARE(requested.count(), 1);
        DeepLinkService::initialize();
        Q_EMIT AppLinks::instance().linkReceived(link);
        // The spy counts across the whole test: one before dispose(), none while disposed, one
        // after the new initialize().
        QCOMPARE(requested.count(), 2);
    }

    void theSocketCarriesLinksAndDropsWhatIsNotOne()
    {
        AppLinks &links = AppLinks::instance();
        QVERIFY(links.listen());
        QSignalSpy received(&links, &AppLinks::linkReceived);

        // More than a link may hold, never ended: cut off, nothing received.
        QLocalSocket flood;
        flood.connectToServer(AppLinks::serverName());
        QVERIFY(flood.waitForConnected(2000));
        // The bytes pass the limit by 100 and the connection stays open on this side, so the
        // disconnect awaited next must come from the listener.
        flood.write(QByteArray(AppLinks::kMaxLinkBytes + 100, 'a'));
        QVERIFY(flood.waitForBytesWritten(2000));
        TRY_COMPARE_WITHIN(flood.state(), QLocalSocket::UnconnectedState, 3000);
        QCOMPARE(received.count(), 0);

        // A sender that says nothing is cut off in time and does not block others.
        QLocalSocket silent;
        silent.connectToServer(AppLinks::serverName());
        QVERIFY(silent.waitForConnected(2000));

        // %C3%89 and %C3%A9 are the UTF-8 bytes of É and é; the comparison below shows that the
        // link arrives still encoded, exactly as sent.
        const QString link = QStringLiteral("https://watch.example.org/movie/42?title=%C3%89t%C3%A9");
        // Sent while the silent connection is still held on this side, so the listener has to
        // serve several connections at once.
        QVERIFY(AppLinks::handOff(link));
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.first().first().toString(), link);
        // The cut-off is due after kReceiveTimeoutMs; the extra 2000 ms are slack for a slow
        // machine.
        TRY_COMPARE_WITHIN(silent.state(), QLocalSocket::UnconnectedState,
                           AppLinks::kReceiveTimeoutMs + 2000);
    }

    void aSecondListenerYieldsAndALeftOverSocketIsReplaced()
    {
        QVERIFY(AppLinks::instance().listen());
        // A second object in the same process plays the later start: its listen() must return
        // false and leave the name with the first.
        AppLinks other;
        QVERIFY(!other.listen());
        AppLinks::instance().close();

        // What a crashed instance leaves: the path taken, nobody behind it.
        QFile leftOver(AppLinks::serverName());
        // Creates an ordinary file at the socket's path, which works because serverName() is a
        // file path here. The listener was closed first so that the path is free.
        QVERIFY(leftOver.open(QIODevice::WriteOnly));
        leftOver.close();
        QVERIFY(!AppLinks::handOff(QStringLiteral("rudavizezarizi://movie/1"), 500));
        // The file at the path must not stop listen(), and the hand-off after it shows that the
        // new socket really takes links.
        QVERIFY(AppLinks::instance().listen());
        QVERIFY(AppLinks::handOff(QStringLiteral("rudavizezarizi://movie/1")));
    }

    void theSocketIsTheUsersOnly()
    {
        QVERIFY(AppLinks::instance().listen());
        QFileInfo socket(AppLinks::serverName());
        // A missing file reports no permission bits, so without this check the next one would pass
        // with no socket there.
        QVERIFY(socket.exists());
        QVERIFY(!(socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther)));
    }

    // The first argument is the program's own name and is never taken as the link, as the "none"
    // row shows.
    void theLinkArgumentIsTheFirstNonOption_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("link");
        QTest::newRow("none") << QStringList { "app" } << QString();
        QTest::newRow("options only") << QStringList { "app", "--media-demo" } << QString();
        QTest::newRow("link") << QStringList { "app", "rudavizezarizi://movie/1" } << "rudavizezarizi://movie/1";
        // Only the dash marks an option, so the word after -platform is taken as the link and not
        // as that option's value. The host is not the configured site either: picking the argument
        // does not judge it, titleIdFromLink() does.
        QTest::newRow("after an option") << QStringList { "app", "-platform", "https://x/movie/1" } << "https://x/movie/1";
    }

    void theLinkArgumentIsTheFirstNonOption()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, link);
        QCOMPARE(AppLinks::linkArgument(arguments), link);
    }

    // The expected text is a heading, an empty line, one line per known detail, an empty line and
    // the link. With no details the two gaps meet, which gives the three newlines in a row.
    void shareTexts_data()
    {
        QTest::addColumn<QVariantMap>("item");
        QTest::addColumn<bool>("series");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("subject");
        const QString site = QStringLiteral("https://watch.example.org");
        // The raw title is tidied first: the leading 01 goes, underscores and dashes become spaces
        // and words get capitals. Text, link and subject all use the result, "The Dark Knight".
        QTest::newRow("bare film")
                << QVariantMap { { "id", 42 }, { "title", "01_the_dark-knight" } } << false
                << QString("🎬 Check out \"The Dark Knight\" on VantoraTV!\n\n\n🔗 " + site
                           + "/movie/42?title=The%20Dark%20Knight")
                << "Watch The Dark Knight on VantoraTV";
        // The year is read from release_year when there is no year key, and may be a number.
        QTest::newRow("film with a year only")
                << QVariantMap { { "id", 42 }, { "title", "Up" }, { "release_year", 2009 } } << false
                << QString("🎬 Check out \"Up\" on VantoraTV!\n\n📅 Year: 2009\n\n🔗 " + site + "/movie/42?title=Up")
                << "Watch Up on VantoraTV";
        // Id and year may also be strings, the voice is the name inside the vj map, and a list of
        // genres is joined with commas.
        QTest::newRow("full film")
                << QVariantMap { { "id", "5" }, { "title", "Heat" }, { "year", "1995" },
                                 { "vj", QVariantMap { { "name", "VJ Emmy" } } },
                                 { "genre", QVariantList { "Action", "Crime" } } }
                << false
                << QString("🎬 Check out \"Heat\" on VantoraTV!\n\n📅 Year: 1995\n🎤 Voice: VJ Emmy\n"
                           "🎭 Genre: Action, Crime\n\n🔗 " + site + "/movie/5?title=Heat")
                << "Watch Heat on VantoraTV";
        QTest::newRow("untitled film")
                << QVariantMap { { "id", 3 } } << false
                << QString("🎬 Check out \"Unknown Movie\" on VantoraTV!\n\n\n🔗 " + site
                           + "/movie/3?title=Unknown%20Movie")
                << "Watch Unknown Movie on VantoraTV";
        // Seasons are counted from the list's length, here 2, whatever its entries hold. The genre
        // is given but does not appear in a series text.
        QTest::newRow("series with seasons")
                << QVariantMap { { "id", 7 }, { "title", "dark" }, { "genre", "Drama" },
                                 { "seasons", QVariantList { QVariantMap(), QVariantMap() } } }
                << true
                << QString("📺 Check out \"Dark\" series on VantoraTV!\n\n🎬 Seasons: 2\n\n🔗 " + site
                           + "/series/7?title=Dark")
                << "Watch Dark on VantoraTV";
        // An empty list drops the line altogether instead of printing a count of 0.
        QTest::newRow("series, no seasons")
                << QVariantMap { { "id", 7 }, { "title", "Dark" }, { "seasons", QVariantList() } } << true
                << QString("📺 Check out \"Dark\" series on VantoraTV!\n\n\n🔗 " + site + "/series/7?title=Dark")
                << "Watch Dark on VantoraTV";
        // In the link & becomes %26 and ? becomes %3F; a plain & would end the title value after
        // "Tom ". The text and subject keep the characters as they are.
        QTest::newRow("title with reserved characters")
                << QVariantMap { { "id", 8 }, { "title", "Tom & Jerry (2021)!?" } } << false
                << QString("🎬 Check out \"Tom & Jerry (2021)!?\" on VantoraTV!\n\n\n🔗 " + site
                           + "/movie/8?title=Tom%20%26%20Jerry%20(2021)!%3F")
                << "Watch Tom & Jerry (2021)!? on VantoraTV";
    }

    void shareTexts()
    {
        QFETCH(QVariantMap, item);
        QFETCH(bool, series);
        QFETCH(QString, text);
        QFETCH(QString, subject);
        const auto content = DeepLinkService::shareContent(
                item, series ? DeepLinkService::Kind::Series : DeepLinkService::Kind::Movie);
        QCOMPARE(content.text, text);
        QCOMPARE(content.subject, subject);
    }

    void sharingPutsTheTextOnTheClipboard()
    {
        // Emptied first, so that text left by an earlier share cannot satisfy the checks.
        QGuiApplication::clipboard()->clear();
        SnackBarQueue::titled().clear();
        const QVariantMap item { { "id", 42 }, { "title", "Heat" }, { "duration", 120 } };
        // Sharing is a coroutine, so the test waits for it to finish before it reads the clipboard
        // and the snack bar.
        testsupport::awaitTask(DeepLinkService::shareMovie(item));
        const QString link = DeepLinkService::generateMovieLink(QStringLiteral("42"), QStringLiteral("Heat"));
        QCOMPARE(QGuiApplication::clipboard()->text(), DeepLinkService::shareContent(item, DeepLinkService::Kind::Movie).text);
        QVERIFY(QGuiApplication::clipboard()->text().endsWith(link));
        QVERIFY(SnackBarQueue::titled().showing());
        // The snack bar's title is the share subject, while its message is the fixed notice that
        // the text was copied.
        QCOMPARE(SnackBarQueue::titled().current().title, QStringLiteral("Watch Heat on VantoraTV"));
        QCOMPARE(SnackBarQueue::titled().current().message, ShareSheet::kCopiedMessage);

        // The shared link opens the same title.
        QCOMPARE(DeepLinkService::titleIdFromLink(link), QStringLiteral("42"));
        testsupport::awaitTask(DeepLinkService::shareSeries({ { "id", 7 }, { "title", "Dark" } }));
        QVERIFY(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("📺 Check out \"Dark\"")));
        SnackBarQueue::titled().clear();
    }

    void viewsShareThroughTheSameService()
    {
        QGuiApplication::clipboard()->clear();
        QQmlEngine engine;
        // The module's files are compiled in as resources, and this is the path under which the
        // engine looks for them.
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        // Component.onCompleted runs during create(), so creating the object is what starts the
        // share. The array with one empty object must arrive as a list of length 1.
        component.setData("import QtQml\nimport RudavizEzArizi\nQtObject { Component.onCompleted: "
                          "DeepLinkService.shareSeriesItem({ id: 7, title: 'Dark', seasons: [{}] }) }",
                          QUrl());
        // create() hands ownership to the caller. Declared after the engine and the component, the
        // object is destroyed before them.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        // Nothing here holds the task started from QML, so the clipboard is polled until the text
        // appears.
        QTRY_VERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("🎬 Seasons: 1\n")));
        // The QML singleton must be the very object that instance() returns; otherwise C++ code
        // connected to titleRequested would listen to a different object than the views use.
        QCOMPARE(&DeepLinkService::instance(), engine.singletonInstance<DeepLinkService *>(
                                                       qmlTypeId("RudavizEzArizi", 1, 0, "DeepLinkService")));
        SnackBarQueue::titled().clear();
    }
};

// This form of main creates a GUI application where the test links Qt GUI, and the clipboard needs
// one.
QTEST_MAIN(TestDeepLinks)
#include "tst_deep_links.moc"
