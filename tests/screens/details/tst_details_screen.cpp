// The details screen in the application's window against the local back
// end, signed in with the demo account and worked by keyboard alone: a
// film's and a series' details at desktop and phone widths, their actions,
// the menu, the video settings sheet and the cast member's sheet.
#include "../shell_fixture.h"
#include "waits.h"
#include "task_wait.h"

#include "backend/auth_client.h"
#include "backend/supabase_client.h"
#include "controllers/download_controller.h"
#include "controllers/last_watched_controller.h"
#include "controllers/movie_bookmarks_controller.h"
#include "local_backend.h"
#include "media/media_engine.h"
#include "movie_detail_screen_state.h"
#include "platform/dialog_service.h"
#include "platform/key_value_store.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "platform/route_entry.h"
#include "platform/snack_bar_queue.h"
#include "platform/web_engine.h"
#include "routes.h"
#include "test_folders.h"

#include <QCoroTask>
#include <QDir>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(RudavizEzAriziPlugin)

namespace {

constexpr int kWaitMs = 15000;


} // namespace

class TestDetailsScreen : public QObject
{
    Q_OBJECT

    testsupport::LocalBackend backend;
    std::unique_ptr<ShellWindow> shell;


    MovieDetailScreenState *openDetails(const QString &id, int width)
    {
        if (!shell->open(width) || !shell->pushShell())
            return nullptr;
        // Callers pass the card's record; the screen shows what it fetches.
        Navigator::instance().pushNamed(QStringLiteral("/movie-details/") + id,
                                        QVariantMap { { "id", id }, { "title", "Stale card title" } });
        if (!QTest::qWaitFor([&] { return ShellWindow::currentPage() == "MovieDetailScreen.qml"; }, kWaitMs))
            return nullptr;
        MovieDetailScreenState *state = nullptr;
        if (!QTest::qWaitFor([&] {
                state = qobject_cast<MovieDetailScreenState *>(shell->findObject("movieDetailState"));
                return state && state->isLoaded() && !state->similarContent().isEmpty();
            }, kWaitMs))
            return nullptr;
        QTest::qWait(400); // the page's entrance
        return shell->waitForFrame() ? state : nullptr;
    }


    void screenshot(const QString &name)
    {
        QTest::qWait(800); // pictures decoded
        QVERIFY(shell->waitForFrame());
        const QImage image = shell->grab();
        QVERIFY(!image.isNull());
        QVERIFY(image.save(testsupport::testDataDir() + QLatin1Char('/') + name));
    }

    // Screenshots down the page, one window height apart after the first.
    void screenshotsDown(const QString &stem, int count)
    {
        auto *scroller = qobject_cast<QQuickItem *>(shell->find("detailsScroller"));
        QVERIFY(scroller);
        const qreal step = scroller->height() * 0.9;
        const qreal end = scroller->property("contentHeight").toReal() - scroller->height();
        for (int i = 1; i <= count; ++i) {
            scroller->setProperty("contentY", qMin(end, step * i));
            screenshot(QStringLiteral("%1_%2.png").arg(stem).arg(i));
        }
        scroller->setProperty("contentY", 0);
    }

    // One Escape closes the page on top.
    void backTo(const QString &page)
    {
        shell->press(Qt::Key_Escape);
        TRY_COMPARE_WITHIN(ShellWindow::currentPage(), page, kWaitMs);
    }

private Q_SLOTS:
    // One composition for the suite (its catalogue controllers keep loading
    // in the background); each case opens a window of its own width.
    void initTestCase()
    {
        MediaEngine::setAudioOutput(QStringLiteral("null"));
        QVERIFY(backend.start());
        // The demo film carries a trailer here, so that its card shows.
        int status = 0;
        backend.serviceRequest("PATCH", "/rest/v1/movies?id=eq.1",
                               QJsonDocument(QJsonObject { { "trailer", "https://www.youtube.com/watch?v=RzvDemo0001" } }), &status);
        QCOMPARE(status, 200);
        shell = std::make_unique<ShellWindow>();
        shell->signInAsDemo(backend);
        KeyValueStore *store = &KeyValueStore::instance();
        shell->services().registry().put<MovieBookmarksController>(
                [store] { return std::make_unique<MovieBookmarksController>(*store); });
    }

    void cleanupTestCase() { shell.reset(); }

    void cleanup()
    {
        DialogService::instance().clear();
        SnackBarQueue::titled().clear();
        shell->close();
    }

    void filmAtDesktopWidthByKeys()
    {
        MovieDetailScreenState *state = openDetails("1", 1280);
        QVERIFY(state);
        QCOMPARE(state->movieData().value("title").toString(), "Love");
        QVERIFY(shell->find("desktopTitle"));
        QVERIFY(shell->find("trailerCard"));
        QVERIFY(shell->find("castCard"));
        QVERIFY(!shell->find("overviewBox")->isVisible());
        screenshot("details_film_1280.png");
        screenshotsDown("details_film_1280", 2);

        // Play by Enter: the film player opens; Escape comes back.
        QVERIFY(shell->focusInto("playButton"));
        shell->press(Qt::Key_Return);
        TRY_COMPARE_WITHIN(currentRoute(), Routes::MoviePlayer, kWaitMs);
        QCOMPARE(Navigator::instance().current()->arguments().toMap().value("title").toString(), "Love");
        QTest::qWait(300);
        backTo("MovieDetailScreen.qml");
        TRY_VERIFY_WITHIN(!state->isBusy(), kWaitMs);

        // The watchlist toggle.
        const bool before = state->isBookmarked();
        QVERIFY(shell->focusInto("watchlistButton"));
        shell->press(Qt::Key_Return);
        QCOMPARE(state->isBookmarked(), !before);
        shell->press(Qt::Key_Return);
        QCOMPARE(state->isBookmarked(), before);

        // The trailer card opens the trailer player's route.
        const int depth = Navigator::instance().depth();
        QVERIFY(shell->focusInto("trailerCard"));
        shell->press(Qt::Key_Return);
        QCOMPARE(Navigator::instance().depth(), depth + 1);
        QCOMPARE(currentRoute(), Routes::TrailerPlayer);
        QCOMPARE(Navigator::instance().current()->arguments().toMap().value("title").toString(), "Love");
        Navigator::instance().maybePop();
    }

    void menuAndSettingsSheetByKeys()
    {
        MovieDetailScreenState *state = openDetails("1", 1280);
        QVERIFY(state);

        // The settings sheet: a setting, then an option, confirmed for 1 s.
        QVERIFY(shell->focusInto("mediaSettingsButton"));
        shell->press(Qt::Key_Return);
        QTRY_VERIFY(shell->find("videoSettingsSheet") || shell->findObject("videoSettingsSheet"));
        QTRY_VERIFY(isInside(shell->activeFocusItem(), "setting_Audio Track"));
        screenshot("details_settings_sheet.png");
        shell->press(Qt::Key_Return);
        QTRY_VERIFY(isInside(shell->activeFocusItem(), "option_English (Dolby 5.1)"));
        shell->press(Qt::Key_Return);
        QTRY_VERIFY(SnackBarQueue::titled().showing());
        QCOMPARE(SnackBarQueue::titled().current().title, "Selected");
        QCOMPARE(SnackBarQueue::titled().current().message, "English (Dolby 5.1)");
        QCOMPARE(SnackBarQueue::titled().current().durationMs, 1000);
        QCOMPARE(ShellWindow::currentPage(), "MovieDetailScreen.qml");

        // Back closes a sheet, not the page.
        qInfo() << "focus after the sheets:" << shell->activeFocusItem();
        QVERIFY(shell->focusInto("mediaSettingsButton"));
        shell->press(Qt::Key_Return);
        QTRY_VERIFY(isInside(shell->activeFocusItem(), "setting_Audio Track"));
        shell->press(Qt::Key_Escape);
        QTRY_VERIFY(!isInside(shell->activeFocusItem(), "setting_Audio Track"));
        QCOMPARE(ShellWindow::currentPage(), "MovieDetailScreen.qml");

        // "Refresh" from the menu fetches the details again.
        QSignalSpy reloaded(state, &MovieDetailScreenState::movieDataChanged);
        QVERIFY(shell->focusInto("detailsMenuButton"));
        shell->press(Qt::Key_Return);
        QTRY_VERIFY(shell->find("menu_refresh") && shell->find("menu_refresh")->isVisible());
        shell->press(Qt::Key_Down);
        shell->press(Qt::Key_Down);
        shell->press(Qt::Key_Down);
        shell->press(Qt::Key_Return);
        TRY_COMPARE_WITHIN(reloaded.count(), 1, kWaitMs);

        QCOMPARE(ShellWindow::currentPage(), "MovieDetailScreen.qml");
    }

    void castMemberSheetByKeys()
    {
        MovieDetailScreenState *state = openDetails("1", 1280);
        QVERIFY(state);
        QVERIFY(shell->focusInto("castCard"));
        shell->press(Qt::Key_Return);
        QTRY_VERIFY(isInside(shell->activeFocusItem(), "filmographyClose"));
        TRY_VERIFY_WITHIN(shell->find("filmographyRow") || shell->find("noOtherContent")->isVisible(), kWaitMs);
        screenshot("details_cast_sheet.png");
        shell->press(Qt::Key_Escape);
        QTRY_VERIFY(!isInside(shell->activeFocusItem(), "filmographyClose"));
        QCOMPARE(ShellWindow::currentPage(), "MovieDetailScreen.qml");
    }

    void filmAtPhoneWidth()
    {
        // Playing it above may have left a resume point, which says "Continue".
        if (auto *lastWatched = shell->services().registry().tryFind<LastWatchedController>())
            lastWatched->removeContinueWatching(QStringLiteral("1"));
        MovieDetailScreenState *state = openDetails("1", 400);
        QVERIFY(state);
        QVERIFY(shell->find("heroTitle"));
        QVERIFY(shell->find("overviewBox")->isVisible());
        QCOMPARE(shell->find("statsDuration")->property("label").toString(), "1h 33m");
        screenshot("details_film_400.png");
        screenshotsDown("details_film_400", 3);
        QVERIFY(shell->focusInto("playButton"));
        QCOMPARE(shell->activeFocusItem()->property("text").toString(), "Watch");
    }

    void seriesAtDesktopWidth()
    {
        MovieDetailScreenState *state = openDetails("1001", 1280);
        QVERIFY(state);
        QVERIFY(!state->isMovie());
        // The newest season is shown first and has nothing published.
        QVERIFY(!shell->find("episodeRow"));
        state->selectSeason(1);
        QTRY_VERIFY(shell->find("episodeRow"));
        screenshot("details_series_1280.png");
        screenshotsDown("details_series_1280", 2);
        QVERIFY(shell->focusInto("episodePlay"));
        shell->press(Qt::Key_Return);
        TRY_COMPARE_WITHIN(currentRoute(), Routes::EpisodePlayer, kWaitMs);
        QTest::qWait(300);
        backTo("MovieDetailScreen.qml");
    }

    // Seasons chosen by keys; a narrowed window changes the layout only.
    void seriesAtPhoneWidthByKeys()
    {
        MovieDetailScreenState *state = openDetails("1001", 400);
        QVERIFY(state);
        QVERIFY(shell->focusInto("seasonChip"));
        QVERIFY(shell->focusInto("nextSeason"));
        shell->press(Qt::Key_Return);
        QTRY_COMPARE(state->selectedSeasonIndex(), 1);
        QTRY_VERIFY(shell->find("episodeCard"));
        QTRY_VERIFY(shell->find("previousSeason") && shell->find("previousSeason")->isVisible());
        QCOMPARE(shell->find("previousSeason")->property("text").toString(), "Previous Season 1");
        auto *scroller = qobject_cast<QQuickItem *>(shell->find("detailsScroller"));
        TRY_COMPARE_WITHIN(scroller->property("contentY").toReal(), 0.0, 3000);
        screenshot("details_series_400.png");
        screenshotsDown("details_series_400", 3);

        QVERIFY(shell->focusInto("episodeWatch"));
        shell->press(Qt::Key_Return);
        TRY_COMPARE_WITHIN(currentRoute(), Routes::EpisodePlayer, kWaitMs);
        QTest::qWait(300);
        backTo("MovieDetailScreen.qml");

        // The player just left may still be writing its last progress: the
        // count is taken once no request has come for half a second.
        int restBefore = -1;
        for (int polls = 0; polls < 20 && restBefore != backend.requestCount(QStringLiteral("/rest/v1/")); ++polls) {
            restBefore = backend.requestCount(QStringLiteral("/rest/v1/"));
            QTest::qWait(500);
        }
        shell->window()->resize(900, 800);
        QTRY_VERIFY(shell->find("desktopTitle"));
        QVERIFY(shell->find("episodeRow")); // the season chosen while narrow
        shell->window()->resize(899, 800);
        QTRY_VERIFY(shell->find("heroTitle"));
        QCOMPARE(backend.requestCount(QStringLiteral("/rest/v1/")), restBefore);
    }
};

int main(int argc, char *argv[])
{
    // The trailer card opens a web view.
    initializeWebEngine();
    QGuiApplication app(argc, argv);
    TestDetailsScreen suite;
    return QTest::qExec(&suite, argc, argv);
}
#include "tst_details_screen.moc"
