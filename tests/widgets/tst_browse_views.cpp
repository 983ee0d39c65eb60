/*
 * Checks the sizes, texts, keys and routes that the browse screens work from, and the slideshow's
 * state. Most tests call static functions with small hand-built maps, shaped like decoded JSON,
 * and compare single keys of the answer; a key missing from an answer reads as 0, false or an
 * empty text. The slideshow test is the one that needs the event loop, for its timer. Many inputs
 * sit on both sides of a limit, so moving a limit means changing the pair.
 */
#include "screens/browse/home_screen_state.h"
#include "waits.h"
#include "screens/browse/row_screen_state.h"
#include "widgets/browse/browse_layout.h"
#include "widgets/browse/continue_watching_resume.h"
#include "widgets/browse/row_navigation.h"
#include "widgets/browse/slideshow_state.h"
#include "widgets/browse/title_texts.h"

#include "routes.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// A featured row as the banner receives it: fixed id 7 and title, with the titles' ids in the
// order given under "data". An empty list gives a row that exists but has no titles.
QVariantMap titleWithIds(const QList<int> &ids)
{
    QVariantList titles;
    for (int id : ids)
        titles.append(QVariantMap { { "id", id } });
    return { { "id", 7 }, { "title", "Featured" }, { "data", titles } };
}

} // namespace

class TestBrowseViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowCardsFollowTheRowsWidth_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("card");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("reportsEnd");
        // In all these rows the height is one and a half card widths plus 16: 160 gives 240 + 16 =
        // 256, and 100 gives 150 + 16 = 166.
        QTest::newRow("1500") << 1500.0 << 160 << 256 << true;
        QTest::newRow("1400") << 1400.0 << 140 << 226 << true;
        QTest::newRow("1024") << 1024.0 << 120 << 196 << true;
        QTest::newRow("768") << 768.0 << 110 << 181 << true;
        QTest::newRow("601") << 601.0 << 110 << 181 << true;
        // 600 belongs to the narrowest step, 601 to the next one up; at this step the row also
        // stops reporting its end.
        QTest::newRow("600") << 600.0 << 100 << 166 << false;
    }
    void rowCardsFollowTheRowsWidth()
    {
        QFETCH(qreal, width);
        const QVariantMap sizes = BrowseLayout::rowSlide(width);
        // QTEST compares with the column of the given name in the current row, so the expected
        // values need no QFETCH.
        QTEST(sizes.value("cardWidth").toInt(), "card");
        QTEST(sizes.value("height").toInt(), "height");
        QTEST(sizes.value("reportsEnd").toBool(), "reportsEnd");
    }

    void windowClassesAndGrids()
    {
        // The upper limits belong to the smaller class: 600 is still a phone and 900 still a
        // tablet.
        QCOMPARE(BrowseLayout::widthClass(900), BrowseLayout::Tablet);
        QCOMPARE(BrowseLayout::widthClass(901), BrowseLayout::Desktop);
        QCOMPARE(BrowseLayout::widthClass(600), BrowseLayout::Phone);
        QVERIFY(!BrowseLayout::isDesktop(900));
        QCOMPARE(BrowseLayout::categoryRow(900).value("inset").toInt(), 16);
        QCOMPARE(BrowseLayout::simpleGrid(599).value("columns").toInt(), 2);
        // Here the limit belongs to the larger side: a width of 600 already gets four columns,
        // though widthClass() calls it a phone.
        QCOMPARE(BrowseLayout::simpleGrid(600).value("columns").toInt(), 4);
        QCOMPARE(BrowseLayout::simpleGrid(1200).value("columns").toInt(), 6);
        // 640 is 0.8 of the window's height of 800; the slideshow's 440 below is 0.55 of it.
        QCOMPARE(BrowseLayout::homeBannerHeight(1280, 800), 640.0);
        QCOMPARE(BrowseLayout::contentSlideshowHeight(400, 800), 440.0);
        QCOMPARE(BrowseLayout::rowScreen(900).value("titleSize").toInt(), 18);
    }

    void relatedTitlesLayout()
    {
        // 599 and 600 are the two sides of a limit: below it this is no grid, and from it on the
        // tiles are 250 wide.
        QVERIFY(!BrowseLayout::relatedRow(599, 599, false, false).value("grid").toBool());
        QCOMPARE(BrowseLayout::relatedRow(600, 600, false, false).value("tileWidth").toReal(), 250.0);
        QCOMPARE(BrowseLayout::relatedRow(500, 500, true, false).value("tileWidth").toReal(), 260.0);
        // No titles: the placeholder grid whatever was asked.
        QVERIFY(BrowseLayout::relatedRow(400, 400, false, true).value("grid").toBool());
    }

    void dotsShowAWindowOfFive_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("dots");
        QTest::newRow("none") << 0 << 0 << 0 << 0;
        // With fewer slides than five there is a dot for each and the window starts at 0.
        QTest::newRow("three, last") << 3 << 2 << 0 << 3;
        QTest::newRow("ten, first") << 10 << 0 << 0 << 5;
        // The current dot sits in the middle where it can: 6 - 2 = 4, so the window covers 4 to 8.
        QTest::newRow("ten, seventh") << 10 << 6 << 4 << 5;
        // Centring would start at 9 - 2 = 7 and run past the end, so the start is held at 10 - 5 =
        // 5 and the window covers 5 to 9.
        QTest::newRow("ten, last") << 10 << 9 << 5 << 5;
    }
    void dotsShowAWindowOfFive()
    {
        QFETCH(int, count);
        QFETCH(int, current);
        const QVariantMap window = BrowseLayout::dotWindow(count, current);
        QTEST(window.value("first").toInt(), "first");
        QTEST(window.value("count").toInt(), "dots");
    }

    void slideshowAdvancesAndWraps()
    {
        SlideshowState state;
        state.setCount(3);
        // Index 2 is the last of three, so the next advance has to wrap to 0.
        state.setCurrentIndex(2);
        QSignalSpy advanced(&state, &SlideshowState::advanced);
        state.advance();
        QCOMPARE(state.currentIndex(), 0);
        // takeFirst() also empties the spy, so the size checked below counts the second advance
        // alone.
        QCOMPARE(advanced.takeFirst().at(0).toInt(), 0);

        // One slide: the tick still comes, so the texts fade in again.
        state.setCount(1);
        state.advance();
        QCOMPARE(advanced.size(), 1);
        QCOMPARE(state.currentIndex(), 0);

        // With a single slide start(true) leaves the timer off, while a plain start() runs it all
        // the same.
        state.start(true);
        QVERIFY(!state.running());
        state.start();
        QVERIFY(state.running());

        SlideshowState timed;
        timed.setCount(2);
        timed.setInterval(20);
        timed.start(true);
        // Two waits, since one change of slide would not show that the timer repeats: it goes to
        // 1, then wraps to 0.
        TRY_COMPARE_WITHIN(timed.currentIndex(), 1, 1000);
        TRY_COMPARE_WITHIN(timed.currentIndex(), 0, 1000);
    }

    void bannerKeyFollowsTheTitleIds()
    {
        // The ids are joined in order with nothing between them, so 12 and 3 give 123.
        QCOMPARE(HomeScreenState::bannerKeyOf(titleWithIds({ 12, 3 })), QStringLiteral("__featured__123"));
        // It follows that 1 and 23 give the same key as 12 and 3.
        QCOMPARE(HomeScreenState::bannerKeyOf(titleWithIds({ 12, 3 })),
                 HomeScreenState::bannerKeyOf(titleWithIds({ 1, 23 })));
        // A row without titles gets the same key as no row at all.
        QCOMPARE(HomeScreenState::bannerKeyOf(titleWithIds({})), QStringLiteral("__featured_home_null"));
        QCOMPARE(HomeScreenState::bannerKeyOf(QVariant()), QStringLiteral("__featured_home_null"));
        QCOMPARE(HomeScreenState::rowId(QVariantMap { { "title", "x" } }), QStringLiteral("N_A"));
        // The row's id comes back as text, even when it was stored as a number.
        QCOMPARE(HomeScreenState::rowId(titleWithIds({})), QStringLiteral("7"));
    }

    void cardTexts()
    {
        // The name wins over the title when both are there.
        QCOMPARE(TitleTexts::caption({ { "name", "N" }, { "title", "T" } }), QStringLiteral("N"));
        QCOMPARE(TitleTexts::caption({ { "title", "T" } }), QStringLiteral("T"));
        QCOMPARE(TitleTexts::caption({}), QStringLiteral("Untitled"));
        QCOMPARE(TitleTexts::vjName({ { "vj", QVariantMap { { "id", 1 } } } }), QString());
        QCOMPARE(TitleTexts::cardBadge({}), QString());
        // A vj entry without a name still earns a badge, with the general text VJ, though vjName()
        // above gives nothing for it.
        QCOMPARE(TitleTexts::cardBadge({ { "vj", QVariantMap { { "id", 1 } } } }), QStringLiteral("VJ"));
        // With both keys present the name under "vjs" wins over the one under "vj".
        QCOMPARE(TitleTexts::cardBadge({ { "vj", QVariantMap { { "name", "Junior" } } },
                                         { "vjs", QVariantMap { { "name", "Ice P" } } } }),
                 QStringLiteral("Ice P"));
        // The key alone isn't enough: a null duration doesn't make a film.
        QVERIFY(!TitleTexts::isFilm({ { "duration", QVariant::fromValue(nullptr) } }));
        QVERIFY(TitleTexts::isFilm({ { "duration", 5400 } }));
        QCOMPARE(TitleTexts::ratingText({}), QStringLiteral("--.--"));
        QCOMPARE(TitleTexts::anyVjName({ { "vjs", QVariantMap { { "name", "Emmy" } } } }), QStringLiteral("Emmy"));
    }

    void yearsOfTheSlideshows()
    {
        // With no date at all the banner shows the fixed text 2024, but a date that can't be read,
        // as below, gives an empty text.
        QCOMPARE(TitleTexts::bannerYear({}), QStringLiteral("2024"));
        QCOMPARE(TitleTexts::bannerYear({ { "air_date", "2019-02-03" } }), QStringLiteral("2019"));
        QCOMPARE(TitleTexts::bannerYear({ { "date", "soon" } }), QString());
        // An explicit year goes before the release date.
        QCOMPARE(TitleTexts::slideshowYear({ { "year", 2021 }, { "release_date", "2019-01-01" } }).value("text"),
                 QVariant(QStringLiteral("2021")));
        // A release date that can't be read still counts as present: the year is shown with an
        // empty text, while a title without a date hides it.
        const QVariantMap notADate = TitleTexts::slideshowYear({ { "release_date", "later" } });
        QVERIFY(notADate.value("shown").toBool());
        QCOMPARE(notADate.value("text").toString(), QString());
        QVERIFY(!TitleTexts::slideshowYear({}).value("shown").toBool());
    }

    void slideshowGenres()
    {
        const QVariantList five = TitleTexts::slideshowGenres(
                { { "genre", QVariantList { "Action", "{\"name\": \" Drama \"}", "Comedy", "War", "Family" } } });
        // Only the first three of the five genres are kept, and names given as JSON are decoded on
        // the way.
        QCOMPARE(five.size(), 3);
        QCOMPARE(five[1].toMap().value("name").toString(), QStringLiteral("Drama"));
        QVERIFY(five[0].toMap().value("bullet").toBool());
        QVERIFY(five[1].toMap().value("bullet").toBool());
        // The bullet separates neighbours, so the last genre shown has none, even when more were
        // cut off after it.
        QVERIFY(!five[2].toMap().value("bullet").toBool());
        const QVariantList two = TitleTexts::slideshowGenres({ { "genre", QVariantList { "A", "B" } } });
        QVERIFY(two[0].toMap().value("bullet").toBool());
        QVERIFY(!two[1].toMap().value("bullet").toBool());
    }

    void continueWatchingTexts()
    {
        const QVariantMap series { { "content_type", "series" }, { "poster_url", "p.jpg" },
                                   { "current_episode_thumbnail", "" }, { "progress_percentage", 29.9 } };
        // An empty thumbnail counts as missing, so the poster takes its place.
        QCOMPARE(TitleTexts::entryPicture(series), QStringLiteral("p.jpg"));
        // The percentage is cut, not rounded: 29.9 gives 29.
        QCOMPARE(TitleTexts::entryPercentText(series), QStringLiteral("29% watched"));
        // Missing season and episode numbers show as question marks; the flag picks between the
        // short and the long wording.
        QCOMPARE(TitleTexts::entryEpisode(series, false), QStringLiteral("S? E?"));
        QCOMPARE(TitleTexts::entryEpisode(series, true), QStringLiteral("Season ? • Episode ?"));
        QCOMPARE(TitleTexts::entryPercentText({}), QStringLiteral("0% watched"));
        QCOMPARE(TitleTexts::entryProgress({}), 0.0);
        QCOMPARE(TitleTexts::entryTitle({}), QStringLiteral("Unknown"));
        QCOMPARE(TitleTexts::entryVjLine({ { "vj_name", "Junior" } }), QStringLiteral("by Junior"));
        QCOMPARE(TitleTexts::entryVjLine({}), QString());
    }

    void timeAgo_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("text");
        QTest::newRow("30 s") << qint64(30) << "Just now";
        // Units are rounded down: 90 minutes is one whole hour, and 50 hours is two whole days.
        QTest::newRow("90 min") << qint64(90 * 60) << "1h ago";
        QTest::newRow("50 h") << qint64(50 * 3600) << "2d ago";
        QTest::newRow("5 min") << qint64(5 * 60) << "5m ago";
        // A negative value puts the moment ten minutes after `now`; the answer stays "Just now".
        QTest::newRow("future") << qint64(-600) << "Just now";
    }
    void timeAgo()
    {
        QFETCH(qint64, secondsAgo);
        // `now` is fixed and passed in, so the result doesn't depend on the day the test runs.
        const QDateTime now(QDate(2026, 3, 1), QTime(12, 0));
        const QString then = now.addSecs(-secondsAgo).toString(Qt::ISODateWithMs);
        QTEST(TitleTexts::timeAgo(then, now), "text");
        // Text that isn't a date gives an empty answer, not an error.
        QCOMPARE(TitleTexts::timeAgo(QStringLiteral("yesterday"), now), QString());
    }

    void rowScreenGroups()
    {
        QCOMPARE(RowScreenState::groupCountFor(0), 0);
        QCOMPARE(RowScreenState::groupCountFor(15), 1);
        QCOMPARE(RowScreenState::groupCountFor(45), 3);
        // 50 titles make three groups, as 45 do: the five left over get no group of their own.
        QCOMPARE(RowScreenState::groupCountFor(50), 3);
        // A single group is called "All" plus the title; with several, the group's index plus one
        // follows the title, so index 2 gives 3.
        QCOMPARE(RowScreenState::groupTitleFor("Top Picks", 0, 15), QStringLiteral("All Top Picks"));
        QCOMPARE(RowScreenState::groupTitleFor("Drama", 2, 45), QStringLiteral("Drama 3"));
    }

    void moreRoutes()
    {
        // The same title is encoded in two ways: a space is %20 in the path but + in the query.
        QCOMPARE(RowNavigation::moreRoute("Science Fiction", "movies_Science Fiction", "movies"),
                 QStringLiteral("/movie-row/Science%20Fiction?title=Science+Fiction&id=movies_Science+Fiction"));
        QCOMPARE(RowNavigation::moreRoute("Drama", "series_Drama", "series"),
                 QStringLiteral("/series-row/Drama?title=Drama&id=series_Drama"));
        // Without a kind the route is the home row's, and its path holds the row's id instead of
        // the title.
        QCOMPARE(RowNavigation::moreRoute("Top Picks", "12", QString()),
                 QStringLiteral("/home-row/12?title=Top+Picks&id=12"));
        // A plus and an ampersand in the title are escaped, or the query would read them as a
        // space and as the start of another parameter.
        QCOMPARE(RowNavigation::moreRoute("A+B & C", "3", QString()),
                 QStringLiteral("/home-row/3?title=A%2BB+%26+C&id=3"));
        QCOMPARE(RowNavigation::detailsRoute({ { "id", 42 } }), QStringLiteral("/movie-details/42"));
        QCOMPARE(RowNavigation::detailsRoute({}), QString());
    }

    void resumeDestination()
    {
        // The first season's episodes are a text instead of a list, so the search has to pass over
        // that season and go on to the next.
        const QVariantMap details { { "title", "Show" },
                                    { "seasons", QVariantList {
                                              QVariantMap { { "episodes", "none" } },
                                              QVariantMap { { "episodes", QVariantList { QVariantMap { { "id", 5 } },
                                                                                         QVariantMap { { "id", 9 } } } } } } } };
        // The entry holds the episode's id as the text "9" and the details as a number, and they
        // must still match; it is the second in its list, hence index 1.
        const QVariantMap episode = ContinueWatchingResume::destination(
                { { "id", "3" }, { "content_type", "series" }, { "current_episode_id", "9" } }, details);
        QCOMPARE(episode.value("route").toString(), Routes::EpisodePlayer);
        QCOMPARE(episode.value("arguments").toMap().value("initialIndex").toInt(), 1);
        QCOMPARE(episode.value("arguments").toMap().value("seriesTitle").toString(), QStringLiteral("Show"));

        // Episode 77 is in none of the seasons, so the viewer is sent to the series' details page
        // instead of a player.
        const QVariantMap gone = ContinueWatchingResume::destination(
                { { "id", "3" }, { "content_type", "series" }, { "current_episode_id", "77" } }, details);
        QCOMPARE(gone.value("route").toString(), QStringLiteral("/movie-details/3"));

        // A film goes straight to its player without a search through the seasons, and takes its
        // title from the details.
        const QVariantMap film = ContinueWatchingResume::destination({ { "id", "4" }, { "content_type", "movie" } }, details);
        QCOMPARE(film.value("route").toString(), Routes::MoviePlayer);
        QCOMPARE(film.value("arguments").toMap().value("title").toString(), QStringLiteral("Show"));
    }
};

QTEST_GUILESS_MAIN(TestBrowseViews)
#include "tst_browse_views.moc"
