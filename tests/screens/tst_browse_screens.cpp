/*
 * Works the browse tabs and row screens with key presses and checks which pages open, how many
 * titles load and how many requests reach the local back end. One back end serves the whole run
 * and is filled once with two long genres, while each test gets its own signed-in window. A test
 * opens the window, then pushes the shell and picks a tab or goes straight to a row's route. It
 * follows the result through the Navigator, the controllers in the Registry and items found by
 * object name. Loading and scrolling take time, so such results are polled for with a limit.
 */
#include "shell_fixture.h"
#include "waits.h"
#include "task_wait.h"

#include "backend/auth_client.h"
#include "backend/supabase_client.h"
#include "controllers/list_controller.h"
#include "controllers/movies_controller.h"
#include "local_backend.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "platform/route_entry.h"
#include "screens/browse/genre_tab_screen_state.h"
#include "screens/wrapper_state.h"
#include "widgets/browse/row_navigation.h"

#include <QCoroTask>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// Keeps the statically linked module in this executable, as nothing else here refers to the
// plugin's class.
Q_IMPORT_QML_PLUGIN(RudavizEzAriziPlugin)

namespace {

// Items of that name in the tree under `item`, shown or not (a view's pool).
int instancesUnder(QQuickItem *item, const QString &objectName)
{
    int count = item->objectName() == objectName ? 1 : 0;
    // Goes through the visual children, where a view's delegates hang, and counts the starting
    // item as well.
    for (QQuickItem *child : item->childItems())
        count += instancesUnder(child, objectName);
    return count;
}


} // namespace

// The browse tabs and a row screen against the local back end's demo
// catalogue, signed in with the demo account, driven by key presses.
class TestBrowseScreens : public QObject
{
    Q_OBJECT

private:
    // Declared before the window so that it is destroyed after it; the window's session depends on
    // this server.
    testsupport::LocalBackend backend;
    std::unique_ptr<ShellWindow> shell;

    // Looked up on each call because every test has a new window. The object exists only once
    // pushShell() has shown the shell.
    WrapperState *wrapper() const { return shell->object<WrapperState>(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(backend.start(testsupport::LocalBackend::Options {}));
        // A genre with more titles than one page holds.
        QJsonArray rows;
        // The index becomes the seconds of created_at, padded to two digits (7 gives "07"). That
        // works for 0 to 44 but would give invalid times from 60 on. Each title gets its own time,
        // so an order by date has no ties.
        for (int i = 0; i < 45; ++i) {
            rows.append(QJsonObject { { "id", 20000 + i },
                                      { "title", QStringLiteral("Long Row %1").arg(i) },
                                      { "genre", QJsonArray { QStringLiteral("Long Row") } },
                                      { "vj", 1 },
                                      { "published", true },
                                      { "created_at", QStringLiteral("2020-01-01T00:00:%1+00:00")
                                                              .arg(i, 2, 10, QLatin1Char('0')) } });
        }
        // A genre ten groups long.
        for (int i = 0; i < 200; ++i) {
            // Ids start at 21000, clear of the 20000 to 20044 used above. With 200 titles the
            // seconds field is too small, so each title is a minute older than the one before:
            // number 199 falls on 2020-12-31 at 20:41.
            rows.append(QJsonObject { { "id", 21000 + i },
                                      { "title", QStringLiteral("Deep Row %1").arg(i) },
                                      { "genre", QJsonArray { QStringLiteral("Deep Row") } },
                                      { "vj", 1 },
                                      { "published", true },
                                      { "created_at", QDateTime(QDate(2021, 1, 1), QTime(0, 0), Qt::UTC)
                                                              .addSecs(-60 * i)
                                                              .toString(Qt::ISODate) } });
        }
        // Starts at 0 so that a request without an answer cannot pass; 201 is the HTTP status for
        // created rows.
        int status = 0;
        backend.serviceRequest("POST", QStringLiteral("/rest/v1/movies"), QJsonDocument(rows), &status);
        QCOMPARE(status, 201);
    }

    void init()
    {
        // Signing in comes before the test calls open(), so the window starts with a session.
        shell = std::make_unique<ShellWindow>();
        shell->signInAsDemo(backend);
    }

    void cleanup()
    {
        // Destroys the window before the next init(). An assignment there alone would build the
        // new window while the old one still lived.
        shell.reset();
    }

    void homeTabShowsTheBannerAndRowsAndOpensARowByKeys()
    {
        QVERIFY(shell->open(1280));
        QVERIFY(shell->pushShell());
        TRY_VERIFY_WITHIN(shell->find(QStringLiteral("homeBanner")), 15000);
        TRY_VERIFY_WITHIN(shell->find(QStringLiteral("homeRow")), 15000);
        TRY_VERIFY_WITHIN(shell->find(QStringLiteral("rowCard")), 5000);
        // The first slide's texts fade in at once, not after the first 6 s tick.
        QQuickItem *bannerTitle = shell->find(QStringLiteral("bannerTitle"));
        QVERIFY(bannerTitle);
        // The opacity sits on the item around the title. The 2 s limit stays well under the 6 s
        // tick, so the tick cannot make this pass.
        TRY_COMPARE_WITHIN(bannerTitle->parentItem()->opacity(), 1.0, 2000);

        // Down scrolls the list by a step.
        auto *list = qobject_cast<QQuickItem *>(shell->find(QStringLiteral("homeList")));
        QVERIFY(list);
        // Read before the key press; the check asks for more than 100 px beyond it, so a slight
        // shift does not count as a step.
        const qreal top = list->property("contentY").toReal();
        shell->press(Qt::Key_Down);
        QTRY_VERIFY(list->property("contentY").toReal() > top + 100);

        // Right walks the focusable views to a row's "VIEW ALL"; Enter opens the row.
        QVERIFY(shell->focusInto(QStringLiteral("viewAllButton"), 80));
        shell->press(Qt::Key_Return);
        QTRY_COMPARE(ShellWindow::currentPage(), QStringLiteral("HomeRowScreen.qml"));
        // Only the prefix is compared, since the rest depends on which row the focus reaches
        // first.
        QVERIFY(currentRoute().startsWith(QStringLiteral("/home-row/")));
        TRY_VERIFY_WITHIN(shell->find(QStringLiteral("groupTitle")), 15000);
        QVERIFY(shell->find(QStringLiteral("groupTitle"))->property("text").toString().startsWith("All "));

        // Escape goes back to the shell.
        shell->press(Qt::Key_Escape);
        QTRY_COMPARE(ShellWindow::currentPage(), QStringLiteral("Wrapper.qml"));
    }

    void filmsTabShowsItsGenresAndACardOpensTheDetails()
    {
        QVERIFY(shell->open(1280));
        QVERIFY(shell->pushShell());
        // Tab index 1 is the films tab; index 2, used further down, is the series tab.
        wrapper()->onTabTapped(1);
        TRY_VERIFY_WITHIN(shell->find(QStringLiteral("genreRow")), 15000);
        auto *movies = Registry::global().find<MoviesController>();
        // Waits for genres or an error, whichever comes first, so that a failed load ends the wait
        // early and the next check can print its message.
        TRY_VERIFY_WITHIN(!movies->genres().isEmpty() || !movies->error().isEmpty(), 5000);
        QVERIFY2(!movies->genres().isEmpty(), qPrintable(movies->error()));
        // The label is compared with the controller's own number, so the test does not depend on
        // how many genres the catalogue has.
        QCOMPARE(shell->find(QStringLiteral("genresLabel"))->property("text").toString(),
                 QStringLiteral("%1 Genres").arg(movies->genres().size()));
        QVERIFY(shell->find(QStringLiteral("movie_banner_slideshow")));

        QVERIFY(shell->focusInto(QStringLiteral("rowCard"), 80));
        shell->press(Qt::Key_Return);
        QTRY_COMPARE(ShellWindow::currentPage(), QStringLiteral("MovieDetailScreen.qml"));
        QVERIFY(currentRoute().startsWith(QStringLiteral("/movie-details/")));
        // The route starts with the details path, and the title's id has to travel in the
        // arguments too.
        QVERIFY(Navigator::instance().current()->arguments().toMap().contains(QStringLiteral("id")));
        shell->press(Qt::Key_Escape);
        QTRY_COMPARE(ShellWindow::currentPage(), QStringLiteral("Wrapper.qml"));
    }

    void seriesTabShowsItsGenresAtPhoneWidth()
    {
        // The same path as on the films tab, but in a 400 px window, where the row's "VIEW ALL"
        // must still be reachable by keys.
        QVERIFY(shell->open(400));
        QVERIFY(shell->pushShell());
        wrapper()->onTabTapped(2);
        TRY_VERIFY_WITHIN(shell->find(QStringLiteral("genreRow")), 15000);
        QVERIFY(shell->find(QStringLiteral("series_banner_slideshow")));
        QVERIFY(shell->focusInto(QStringLiteral("viewAllButton"), 80));
        shell->press(Qt::Key_Return);
        QTRY_COMPARE(ShellWindow::currentPage(), QStringLiteral("SeriesRowScreen.qml"));
        QVERIFY(currentRoute().startsWith(QStringLiteral("/series-row/")));
    }

    void rowScreenLoadsPageAfterPageWhileScrolling()
    {
        // Low enough that one group of 20 titles does not fit.
        QVERIFY(shell->open(1280, 260));
        // The space is written as %20 in the path and as + in the query. The next check shows that
        // the query's form is decoded back to a space.
        Navigator::instance().replaceAllNamed(QStringLiteral("/movie-row/Long%20Row?title=Long+Row&id=movies_Long+Row"), {},
                                              RouteTransition::Instant);
        QCOMPARE(Navigator::instance().current()->parameter(QStringLiteral("title")), QStringLiteral("Long Row"));
        // The controller is registered under the decoded title, with a plain space, and is found
        // as soon as the route has been replaced.
        auto *list = Registry::global().find<ListController>(QStringLiteral("movie_row_Long Row"));
        TRY_VERIFY_WITHIN(list->titles().count() > 0, 15000);
        // Remembered as the mark to beat: any larger count later means that another page came.
        const int firstPage = list->titles().count();
        QTRY_VERIFY(shell->find(QStringLiteral("rowGroups")));
        // Down steps scroll the groups until the next page comes.
        for (int i = 0; i < 20 && list->titles().count() == firstPage; ++i) {
            shell->press(Qt::Key_Down);
            QTest::qWait(350);
        }
        TRY_VERIFY_WITHIN(list->titles().count() > firstPage, 15000);
        QCOMPARE(firstPage, ListController::kGenrePageSize);
        // A group's title is the row's title and the group's number, counted from 1.
        QTRY_COMPARE(shell->find(QStringLiteral("groupTitle"))->property("text").toString(), QStringLiteral("Long Row 1"));
    }

    // A window tall enough to show the first page whole: the list cannot be
    // scrolled, so it loads on its own until it fills the view or the row
    // ends, one page at a time; a low window stays at the first page.
    void rowScreenFillsATallWindowOnItsOwn_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("firstPageFills");
        // Only the 260 px window is too low for the first page; the others have room left and must
        // load more by themselves.
        QTest::newRow("1280 x 260") << 1280 << 260 << true;
        QTest::newRow("1280 x 800") << 1280 << 800 << false;
        QTest::newRow("1920 x 1080") << 1920 << 1080 << false;
        QTest::newRow("400 x 800") << 400 << 800 << false;
    }

    void rowScreenFillsATallWindowOnItsOwn()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, firstPageFills);
        QVERIFY(shell->open(width, height));
        Navigator::instance().replaceAllNamed(QStringLiteral("/movie-row/Long%20Row?title=Long+Row&id=movies_Long+Row"), {},
                                              RouteTransition::Instant);
        auto *list = Registry::global().find<ListController>(QStringLiteral("movie_row_Long Row"));
        TRY_VERIFY_WITHIN(list->titles().count() > 0, 15000);
        QTRY_VERIFY(shell->find(QStringLiteral("rowGroups")));
        QQuickItem *view = shell->find(QStringLiteral("rowGroups"));
        // Waits for the second page only where the first leaves room; in the low window the wait
        // could not succeed.
        if (!firstPageFills)
            TRY_VERIFY_WITHIN(list->titles().count() > ListController::kGenrePageSize, 15000);
        // Settled: nothing loading and no page asked for over a second.
        int count = -1;
        // Needs four quiet looks in a row, 250 ms apart. The count starts at -1, so the first look
        // is never quiet, and a running load or a new title sets quiet back to 0.
        for (int quiet = 0; quiet < 4;) {
            QTest::qWait(250);
            const bool still = !list->isLoading() && list->titles().count() == count;
            count = list->titles().count();
            quiet = still ? quiet + 1 : 0;
        }
        // Content taller than the view means the list can be scrolled, which is the point where
        // loading on its own should end.
        const bool fills = view->property("contentHeight").toReal() > view->height();
        if (firstPageFills) {
            QVERIFY(fills);
            QCOMPARE(count, ListController::kGenrePageSize);
        } else {
            // There are two valid ends: all 45 titles are loaded, or the view is full before that.
            QVERIFY2(count == 45 || fills, qPrintable(QString::number(count)));
        }
        // Once settled, no further page is asked for.
        backend.resetRequestCounts();
        // The counts were reset after the list settled, so a request seen in this half second
        // would be a page nobody scrolled for.
        QTest::qWait(500);
        QCOMPARE(backend.requestCount(QStringLiteral("/rest/v1/movies")), 0);
    }

    // Scrolling through a long row keeps as many cards as the view shows
    // (and its caches), not one per title loaded.
    void rowScreenRecyclesItsCardsWhileScrolling()
    {
        QVERIFY(shell->open(1280, 300));
        Navigator::instance().replaceAllNamed(QStringLiteral("/movie-row/Deep%20Row?title=Deep+Row&id=movies_Deep+Row"), {},
                                              RouteTransition::Instant);
        auto *list = Registry::global().find<ListController>(QStringLiteral("movie_row_Deep Row"));
        TRY_VERIFY_WITHIN(list->titles().count() > 0, 15000);
        QTRY_VERIFY(shell->find(QStringLiteral("rowGroups")));
        QQuickItem *view = shell->find(QStringLiteral("rowGroups"));
        // The largest contentY the view can have. originY is part of it because a ListView may
        // move its origin as it creates and drops delegates, and it is worked out on each call
        // because the height grows with each page.
        const auto end = [view] {
            return view->property("originY").toReal() + view->property("contentHeight").toReal() - view->height();
        };
        int mostCards = 0;
        int mostGroups = 0;
        QDeadlineTimer deadline(60000);
        // Done only when all 200 titles are loaded, no load is running and the view is at its end;
        // the 1 px allows for rounding.
        while (!(list->titles().count() == 200 && !list->isLoading()
                 && view->property("contentY").toReal() >= end() - 1)) {
            QVERIFY2(!deadline.hasExpired(), qPrintable(QString::number(list->titles().count())));
            // Moves on by one view height but not past the end, so each part of the row is shown
            // and the next page gets asked for.
            view->setProperty("contentY", std::min(end(), view->property("contentY").toReal() + view->height()));
            QTest::qWait(30);
            // Keeps the highest number seen after any step, since delegates come and go during the
            // scroll and the last number alone could hide a peak.
            mostCards = std::max(mostCards, instancesUnder(view, QStringLiteral("rowCard")));
            mostGroups = std::max(mostGroups, instancesUnder(view, QStringLiteral("groupTitle")));
        }
        // A 300 px view shows about one group; 200 titles make ten groups of 20.
        QVERIFY2(mostGroups <= 5, qPrintable(QString::number(mostGroups)));
        // Five groups of 20 allow 100 cards, half of the 200 that one card for each title would
        // make.
        QVERIFY2(mostCards <= 5 * 20, qPrintable(QString::number(mostCards)));
    }

    void aRowWithoutIdOpensItsGridOnce()
    {
        QVERIFY(shell->open(1280));
        QVERIFY(shell->pushShell());
        // One title carries "title" and the other "name"; the grid must take both, which the count
        // of 2 at the end checks.
        const QVariantList titles { QVariantMap { { "id", 1 }, { "title", "One" } },
                                    QVariantMap { { "id", 2 }, { "name", "Two" } } };
        // "N_A" is treated as no id, just like the empty string in the second call, so the row
        // opens a grid of the titles passed in.
        RowNavigation::openMore(QStringLiteral("Picks"), QStringLiteral("N_A"), QString(), titles);
        QTRY_COMPARE(ShellWindow::currentPage(), QStringLiteral("SimpleListView.qml"));
        const int depth = Navigator::instance().depth();
        // The same row again while its grid is on top: the depth must stay as it was.
        RowNavigation::openMore(QStringLiteral("Picks"), QString(), QString(), titles);
        QCOMPARE(Navigator::instance().depth(), depth);
        QTRY_VERIFY(shell->find(QStringLiteral("simpleGrid")));
        QCOMPARE(shell->find(QStringLiteral("simpleGrid"))->property("count").toInt(), 2);

        // A genre row's screen opens once, however often its row reports its end.
        Navigator::instance().maybePop();
        // With an id and the kind "movies" the call leads to the row's own route. "Long Row"
        // becomes Long%20Row in the path and Long+Row in the query, and the id is written as
        // movies_Long+Row.
        RowNavigation::openMore(QStringLiteral("Long Row"), QStringLiteral("movies_Long Row"),
                                QStringLiteral("movies"), titles);
        QCOMPARE(currentRoute(), QStringLiteral("/movie-row/Long%20Row?title=Long+Row&id=movies_Long+Row"));
        const int rowDepth = Navigator::instance().depth();
        RowNavigation::openMore(QStringLiteral("Long Row"), QStringLiteral("movies_Long Row"),
                                QStringLiteral("movies"), titles);
        // The second call finds this row's screen already on top and adds no entry.
        QCOMPARE(Navigator::instance().depth(), rowDepth);
    }

    void oneWalkOverTheGenresAtATime()
    {
        QVERIFY(shell->open(1280));
        auto *movies = Registry::global().find<MoviesController>();
        // Waits until the first load is over; its requests would otherwise be counted as part of
        // the walk.
        TRY_VERIFY_WITHIN(!movies->genres().isEmpty() && !movies->isLoading(), 15000);
        // A state of the test's own, outside any page, so scroll events come only from the calls
        // below.
        GenreTabScreenState state;
        // One scroll event near the end: one walk, one page of every genre.
        backend.resetRequestCounts();
        // 900 of 1000 counts as near the end, and walking() is true as soon as the call returns.
        state.scrolled(900, 1000);
        QVERIFY(state.walking());
        TRY_VERIFY_WITHIN(!state.walking(), 15000);
        // The prefix counts requests to every table, so the number must be at least one for each
        // genre.
        const int oneWalk = backend.requestCount(QStringLiteral("/rest/v1/"));
        QVERIFY(oneWalk >= movies->genres().size());
        // Many events while a walk runs start no other walk.
        backend.resetRequestCounts();
        state.scrolled(900, 1000);
        // These five events arrive while the walk is still running. Had one of them started
        // another walk, the total would be above oneWalk.
        for (int i = 0; i < 5; ++i)
            state.scrolled(950, 1000);
        TRY_VERIFY_WITHIN(!state.walking(), 15000);
        QCOMPARE(backend.requestCount(QStringLiteral("/rest/v1/")), oneWalk);
        // Far from the end nothing starts.
        state.scrolled(100, 1000);
        // Needs no wait: a walk that starts shows in walking() at once, as the check after the
        // first event proves.
        QVERIFY(!state.walking());
    }
};

// The moc output for the Q_OBJECT class above is included after this line, as the class has no
// header of its own.
QTEST_MAIN(TestBrowseScreens)
#include "tst_browse_screens.moc"
