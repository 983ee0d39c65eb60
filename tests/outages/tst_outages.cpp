// The client started with a stored session and stored data while its back
// end is out: stopped (every port closed) or stalled (every port accepts and
// never answers). Every tab, a film's and a series' details, the players and
// the chat show their stored data or their failure state within their
// limits, every page can be left, and the UI thread never stops for more than
// 100 ms. The stored data comes from a normal run against the local back end.
#include "local_backend.h"
#include "media_test_support.h"
#include "quick_items.h"
#include "silent_server.h"
#include "test_folders.h"
#include "ui_watchdog.h"
#include "waits.h"

#include "app.h"
#include "app_services.h"
#include "backend/supabase_client.h"
#include "screens/community/channel_screen_state.h"
#include "screens/community/chat_message_model.h"
#include "screens/community/chat_screen_state.h"
#include "controllers/home_controller.h"
#include "controllers/movies_controller.h"
#include "controllers/series_controller.h"
#include "controllers/vjs_controller.h"
#include "screens/details/movie_detail_screen_state.h"
#include "media/media_engine.h"
#include "platform/key_value_store.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "platform/snack_bar_queue.h"
#include "screens/players/offline_player_state.h"
#include "screens/players/player_screen_state.h"
#include "routes.h"
#include "screens/wrapper_state.h"
#include "services/app_settings.h"
#include "startup.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTcpServer>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <functional>

Q_IMPORT_QML_PLUGIN(RudavizEzAriziPlugin)

#ifndef OUTAGE_STALLED
#error "OUTAGE_STALLED must be 0 (back end stopped) or 1 (back end stalled)"
#endif

namespace {

// The client's own limit on one request, shortened as tests do; the limits of
// their own (the credentials' 10 s, the manifest's 10 s) stay as they are.
constexpr std::chrono::milliseconds kRequestLimit { 1500 };
// The longest the UI thread may go without running its event loop.
constexpr qint64 kLongestBlockMs = 100 * testsupport::kSlowdown;

QQuickItem *visibleItem(QQuickItem *item, const QString &objectName)
{
    return testsupport::firstItem(item, [&](QQuickItem *at) { return at->objectName() == objectName; }, true);
}

using testsupport::objectIn;

} // namespace

class TestOutages : public QObject
{
    Q_OBJECT

    testsupport::LocalBackend backend;
    std::vector<std::unique_ptr<testsupport::SilentServer>> stalledPorts;
    std::unique_ptr<AppServices> services;
    std::unique_ptr<QQmlApplicationEngine> engine;
    UiWatchdog watchdog { [] { return currentPage(); }, kLongestBlockMs / 2 };
    QStringList snackBars;
    QVariantMap film;
    QVariantMap series;
    QVariantList episodes;
    QString offlineFile;
    // The splash's probe page is on the public web, not the back end's: it
    // refuses at once in both outages (the stalled probe has a suite of its own).
    QUrl probeUrl;
    QStringList storedHomeRowTitles;
    qint64 worstGapMs = 0;
    QString worstPlace;
    qint64 worstBuildMs = 0;
    QString worstBuildPlace;

    QQuickWindow *window() const
    {
        return engine ? qobject_cast<QQuickWindow *>(engine->rootObjects().value(0)) : nullptr;
    }

    static QString currentPage()
    {
        RouteEntry *entry = Navigator::instance().current();
        return entry ? entry->page().fileName() : QString();
    }

    // The page of the current route: a page being left can still be in the
    // window, and may hold an object of the same kind.
    static QQuickItem *pageOfRoute(QQuickItem *item, const QObject *route)
    {
        return testsupport::firstItem(item, [route](QQuickItem *at) {
            return at->property("route").value<QObject *>() == route;
        });
    }

    template<typename T>
    T *pageObject() const
    {
        RouteEntry *route = Navigator::instance().current();
        QQuickItem *page = window() && route ? pageOfRoute(window()->contentItem(), route) : nullptr;
        return page ? objectIn<T>(page) : nullptr;
    }

    QQuickItem *tabItem(int tab) const
    {
        return window() ? visibleItem(window()->contentItem(), QStringLiteral("tab%1").arg(tab)) : nullptr;
    }

    // The application as start-up composes it, over the local back end's
    // addresses (live, stopped or stalled); signs in first when asked.
    void startApp(bool signIn)
    {
        services = std::make_unique<AppServices>();
        QVERIFY(services->openStores());
        AppSettings &settings = services->settings();
        settings.probeUrl = probeUrl.toString();
        settings.manifestUrl = backend.manifestUrl().toString();
        settings.trailerEmbedUrl = backend.trailerEmbedUrl();
        RudavizEZAriziAppState::defineRoutes();
        backend::SupabaseClient &client = services->connectBackEnd(backend.baseUrl(), backend.anonKey());
        client.setDefaultTimeout(kRequestLimit);
        if (signIn)
            QCoro::waitFor(client.auth().signInWithPassword(backend.demoEmail(), backend.demoPassword()));
        QVERIFY(client.auth().hasSession());
        services->registerStartupControllers();
        services->updates().initialize();
        engine = std::make_unique<QQmlApplicationEngine>();
        loadApplicationWindow(*engine);
        QVERIFY(window());
        QVERIFY(QTest::qWaitForWindowExposed(window()));
    }

    void stopApp()
    {
        if (window())
            window()->close();
        Registry::global().clear();
        engine.reset();
        services.reset();
        SnackBarQueue::messenger().clear();
        SnackBarQueue::titled().clear();
    }

    // The shell, once its maintenance check has ended.
    WrapperState *shellWithin(int ms)
    {
        WrapperState *shell = nullptr;
        const bool ready = testsupport::waitUntil([&] {
            shell = currentPage() == QLatin1String("Wrapper.qml") ? pageObject<WrapperState>() : nullptr;
            return shell && shell->maintenanceChecked();
        }, ms);
        return ready ? shell : nullptr;
    }

    QJsonArray serviceRows(const QString &pathAndQuery)
    {
        int status = 0;
        const QJsonDocument answer = backend.serviceRequest("GET", pathAndQuery, {}, &status);
        return status == 200 ? answer.array() : QJsonArray();
    }

    // A normal run: sign in, let the controllers fetch and store the
    // catalogue, and build every tab once.
    void storeDataByANormalRun()
    {
        startApp(true);
        QVERIFY(shellWithin(15000));
        KeyValueStore &store = services->keyValueStore();
        const QStringList keys { "home_data_rows", "movies_data", "series_data", "vjs_data" };
        const auto missing = [&] {
            QStringList absent;
            std::copy_if(keys.begin(), keys.end(), std::back_inserter(absent),
                         [&](const QString &key) { return !store.contains(key); });
            return absent;
        };
        testsupport::waitUntil([&] { return missing().isEmpty(); }, 20000);
        QVERIFY2(missing().isEmpty(), qPrintable(QStringLiteral("not stored: ") + missing().join(u',')));
        const QVariantList rows = Registry::global().find<HomeController>()->rows();
        QVERIFY(!rows.isEmpty());
        for (const QVariant &row : rows)
            storedHomeRowTitles << row.toMap().value(QStringLiteral("title")).toString();
        stopApp();

        const QJsonArray films = serviceRows(QStringLiteral("/rest/v1/movies?select=*&published=eq.true&limit=1"));
        QVERIFY(!films.isEmpty());
        film = films.first().toObject().toVariantMap();
        const QJsonArray shows = serviceRows(QStringLiteral("/rest/v1/series?select=*&published=eq.true&limit=1"));
        QVERIFY(!shows.isEmpty());
        series = shows.first().toObject().toVariantMap();
        const QJsonArray someEpisodes = serviceRows(QStringLiteral("/rest/v1/episodes?select=*&limit=2"));
        QVERIFY(!someEpisodes.isEmpty());
        episodes = someEpisodes.toVariantList();
        QVERIFY(!episodes.first().toMap().value(QStringLiteral("video_link")).toString().isEmpty());

        // A downloaded film, kept on disk.
        offlineFile = mediatest::makeClip(QStringLiteral("downloaded.mp4"), 6);
        QVERIFY(!offlineFile.isEmpty());
    }

    // Every address the client knows of the back end: its REST, auth,
    // functions and realtime port, the media server's, the manifest's, the
    // probe's and the embedded player's.
    QSet<quint16> backEndPorts() const
    {
        QSet<quint16> ports;
        for (const QUrl &url : { backend.baseUrl(), backend.mediaUrl(), backend.manifestUrl(), backend.probeUrl(),
                                 QUrl(backend.trailerEmbedUrl()) })
            if (url.port() > 0)
                ports.insert(quint16(url.port()));
        return ports;
    }

    void takeBackEndDown()
    {
        const QSet<quint16> ports = backEndPorts();
        backend.stop();
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        probeUrl = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort()));
        closed.close();
        if (!OUTAGE_STALLED)
            return;
        for (quint16 port : ports) {
            auto server = std::make_unique<testsupport::SilentServer>();
            QVERIFY2(server->listen(QHostAddress::LocalHost, port), qPrintable(server->errorString()));
            stalledPorts.push_back(std::move(server));
        }
    }

    void checkWatchdog()
    {
        if (watchdog.worstGapMs() > worstGapMs) {
            worstGapMs = watchdog.worstGapMs();
            worstPlace = watchdog.worstPlace();
        }
        QVERIFY2(watchdog.worstGapMs() <= kLongestBlockMs,
                 qPrintable(QStringLiteral("the UI thread stopped for %1 ms while %2")
                                    .arg(watchdog.worstGapMs())
                                    .arg(watchdog.worstPlace())));
    }

    // A view built for the first time stops the UI thread while QML makes
    // its items; that cost is not the outage's and is only reported. From
    // here on the step waits on the back end, and every stop counts.
    void builtThenWaiting(const QString &step)
    {
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        QTest::qWait(50);
        if (watchdog.worstGapMs() > worstBuildMs) {
            worstBuildMs = watchdog.worstGapMs();
            worstBuildPlace = watchdog.worstPlace();
        }
        watchdog.restart(step + QStringLiteral(", waiting for the back end"));
    }

    bool sawSnackBarStartingWith(const QString &start) const
    {
        return std::any_of(snackBars.begin(), snackBars.end(),
                           [&](const QString &message) { return message.startsWith(start); });
    }

    // One Escape leaves the page, whatever it still waits for: the shell alone again.
    void leaveToTheShell(const QString &step)
    {
        watchdog.setPlace(step + QStringLiteral(": leaving"));
        QTest::keyClick(window(), Qt::Key_Escape);
        TRY_COMPARE_WITHIN(currentPage(), QStringLiteral("Wrapper.qml"), 3000);
        QCOMPARE(Navigator::instance().depth(), 1);
    }

private Q_SLOTS:
    void initTestCase()
    {
        MediaEngine::setAudioOutput(QStringLiteral("null"));
        connect(&SnackBarQueue::messenger(), &SnackBarQueue::shown, this,
                [this](const QString &message) { snackBars << message; });
        QVERIFY(backend.start());
        probeUrl = backend.probeUrl();
        storeDataByANormalRun();
        takeBackEndDown();
        startApp(false);
    }

    // The splash waits 2 s, the shell for its maintenance check (the
    // manifest's 10 s limit when it stalls); then the tabs show.
    void shellComesUpWithItsChecksEnded()
    {
        watchdog.restart(QStringLiteral("the splash and the shell's maintenance check"));
        QVERIFY2(shellWithin(OUTAGE_STALLED ? 15000 : 5000), "the shell did not finish its maintenance check");
        // Its nine tabs are made once the check has ended.
        builtThenWaiting(QStringLiteral("the shell"));
        QTest::qWait(int(kRequestLimit.count()) + 500);
        checkWatchdog();
    }

    void cleanupTestCase()
    {
        qInfo("longest stop of the UI thread while waiting on the back end: %lld ms, %s", worstGapMs,
              qPrintable(worstPlace));
        qInfo("longest stop of the UI thread while building a view: %lld ms, %s", worstBuildMs,
              qPrintable(worstBuildPlace));
        stopApp();
    }

    void tabShowsItsStoredDataOrItsFailure_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("shown");       // an item that must be shown
        QTest::addColumn<QString>("notShown");    // the loading view that must not stay
        QTest::addColumn<QString>("text");        // a text that must be shown
        QTest::newRow("Discover: the stored rows") << 0 << "homeRow" << "home_loading_screen" << QString();
        QTest::newRow("Movies: the stored genres") << 1 << "genreRow" << "movies_loading_screen" << QString();
        QTest::newRow("Series: the stored genres") << 2 << "genreRow" << "series_loading_screen" << QString();
        QTest::newRow("VJs: the stored channels") << 3 << "vjChannelCard" << "vjs_loading_screen" << QString();
        QTest::newRow("Notifications: none fetched") << 4 << QString() << "notificationList" << "No Notifications";
        QTest::newRow("Search: its start") << 5 << "searchStart" << "searchLoading" << QString();
        QTest::newRow("Downloads: none yet") << 6 << QString() << QString()
                                             << "Your ongoing downloads will appear here";
        QTest::newRow("Filter: types without genres") << 7 << "typeTile0" << "genreTile0" << "Genres";
        QTest::newRow("Personalize: its menu") << 8 << "personalizeTitle" << QString() << QString();
    }

    void tabShowsItsStoredDataOrItsFailure()
    {
        QFETCH(int, tab);
        QFETCH(QString, shown);
        QFETCH(QString, notShown);
        QFETCH(QString, text);
        WrapperState *shell = pageObject<WrapperState>();
        QVERIFY(shell);
        watchdog.restart(QStringLiteral("on tab %1").arg(tab));
        shell->onTabTapped(tab);
        TRY_VERIFY_WITHIN(tabItem(tab), 2000);
        builtThenWaiting(QStringLiteral("on tab %1").arg(tab));
        // Whatever the tab asked for has failed by now, or answers from the store.
        QTest::qWait(int(kRequestLimit.count()) + 500);
        QQuickItem *page = tabItem(tab);
        QVERIFY(page);
        if (!shown.isEmpty())
            QVERIFY2(visibleItem(page, shown), qPrintable(shown + QStringLiteral(" is not shown")));
        if (!notShown.isEmpty())
            QVERIFY2(!visibleItem(page, notShown), qPrintable(notShown + QStringLiteral(" is still shown")));
        if (!text.isEmpty())
            QVERIFY2(testsupport::showsText(page, text), qPrintable(text + QStringLiteral(" is not shown")));
        if (tab == 0) {
            // The row shown is one of those the normal run stored.
            const QString shownTitle = visibleItem(page, QStringLiteral("homeRow"))->property("title").toString();
            QVERIFY2(storedHomeRowTitles.contains(shownTitle), qPrintable(shownTitle));
        }
        checkWatchdog();
    }

    void detailsShowTheirFailure_data()
    {
        QTest::addColumn<bool>("ofFilm");
        QTest::newRow("film") << true;
        QTest::newRow("series") << false;
    }

    // The details cannot be fetched: "Error Occurred" over the loading view,
    // which the user leaves with Escape.
    void detailsShowTheirFailure()
    {
        QFETCH(bool, ofFilm);
        const QString id = (ofFilm ? film : series).value(QStringLiteral("id")).toString();
        const QString step = QStringLiteral("on the details of %1").arg(id);
        snackBars.clear();
        watchdog.restart(step);
        QVERIFY(Navigator::instance().pushNamed(QStringLiteral("/movie-details/") + id));
        TRY_VERIFY_WITHIN(pageObject<MovieDetailScreenState>(), 3000);
        MovieDetailScreenState *details = pageObject<MovieDetailScreenState>();
        QCOMPARE(details->titleId(), id);
        builtThenWaiting(step);
        TRY_VERIFY_WITHIN(sawSnackBarStartingWith(QStringLiteral("Error Occurred")),
                                 int(kRequestLimit.count()) + 2000);
        QVERIFY(!details->isLoaded());
        QVERIFY(visibleItem(window()->contentItem(), QStringLiteral("loading_screen")));
        leaveToTheShell(step);
        checkWatchdog();
    }

    void playerShowsItsFailure_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("page");
        QTest::newRow("film player") << Routes::MoviePlayer << "MoviePlayer.qml";
        QTest::newRow("episode player") << Routes::EpisodePlayer << "SerieEpisodePlayer.qml";
    }

    // The media server's credentials cannot be fetched (their own 10 s limit):
    // the red snack bar, and the loading screen until the viewer leaves.
    void playerShowsItsFailure()
    {
        QFETCH(QString, route);
        QFETCH(QString, page);
        snackBars.clear();
        watchdog.restart(QStringLiteral("in the ") + page);
        QVariant argument = film;
        if (route == Routes::EpisodePlayer)
            argument = QVariantMap { { "series", series }, { "episodes", episodes },
                                     { "seriesTitle", series.value(QStringLiteral("title")) }, { "initialIndex", 0 } };
        QVERIFY(Navigator::instance().pushNamed(route, argument));
        TRY_COMPARE_WITHIN(currentPage(), page, 3000);
        TRY_VERIFY_WITHIN(pageObject<PlayerScreenState>(), 3000);
        builtThenWaiting(QStringLiteral("in the ") + page);
        TRY_VERIFY_WITHIN(sawSnackBarStartingWith(QStringLiteral("Failed to load authentication credentials: ")), 12000);
        PlayerScreenState *player = pageObject<PlayerScreenState>();
        QVERIFY(player);
        QVERIFY(!player->isInitialized());
        QVERIFY(player->showLoadingScreen());
        QCOMPARE(player->loadingText(), QStringLiteral("Initializing player..."));
        leaveToTheShell(page);
        checkWatchdog();
    }

    // A downloaded film needs no back end.
    void offlinePlayerPlaysTheDownloadedFile()
    {
        watchdog.restart(QStringLiteral("in the offline player"));
        QVERIFY(Navigator::instance().pushNamed(Routes::OfflinePlayer,
                                                QVariantMap { { "title", "Downloaded" }, { "url", offlineFile } }));
        TRY_VERIFY_WITHIN(pageObject<OfflinePlayerState>(), 3000);
        OfflinePlayerState *player = pageObject<OfflinePlayerState>();
        builtThenWaiting(QStringLiteral("in the offline player"));
        TRY_VERIFY_WITHIN(player->isInitialized() && player->isPlaying(), 10000);
        TRY_VERIFY_WITHIN(player->positionSeconds() >= 1, 10000);
        leaveToTheShell(QStringLiteral("in the offline player"));
        checkWatchdog();
    }

    // The conversation cannot be read: the list stays empty; a message sent
    // shows while it is sent, then goes, and "Retry" is offered.
    void chatOffersRetryForAMessageItCannotSend()
    {
        snackBars.clear();
        watchdog.restart(QStringLiteral("in the chat"));
        QVERIFY(Navigator::instance().pushNamed(Routes::Chat));
        TRY_VERIFY_WITHIN(pageObject<ChatScreenState>(), 3000);
        ChatScreenState *chat = pageObject<ChatScreenState>();
        builtThenWaiting(QStringLiteral("in the chat"));
        QTest::qWait(int(kRequestLimit.count()) + 500);
        QCOMPARE(chat->messages()->rowCount(), 0);
        chat->send(QStringLiteral("Is anyone there?"));
        QCOMPARE(chat->messages()->rowCount(), 1);
        TRY_VERIFY_WITHIN(!chat->retryText().isEmpty(), int(kRequestLimit.count()) + 2000);
        QCOMPARE(chat->messages()->rowCount(), 0);
        QTRY_VERIFY(visibleItem(window()->contentItem(), QStringLiteral("retryBar")));
        leaveToTheShell(QStringLiteral("in the chat"));
        checkWatchdog();
    }

    // The announcements' stream cannot start: the empty state, count 0.
    void channelShowsItsEmptyState()
    {
        watchdog.restart(QStringLiteral("in the channel"));
        QVERIFY(Navigator::instance().pushNamed(Routes::Channel));
        TRY_VERIFY_WITHIN(pageObject<ChannelScreenState>(), 3000);
        ChannelScreenState *channel = pageObject<ChannelScreenState>();
        builtThenWaiting(QStringLiteral("in the channel"));
        // The stream's join limit (10 s) ends the wait.
        TRY_VERIFY_WITHIN(!channel->waiting(), 12000);
        QCOMPARE(channel->count(), 0);
        QVERIFY(testsupport::showsText(window()->contentItem(), QStringLiteral("No announcements yet")));
        leaveToTheShell(QStringLiteral("in the channel"));
        checkWatchdog();
    }
};

QTEST_MAIN(TestOutages)
#include "tst_outages.moc"
