/*
 * Checks how the find screens turn catalogue rows into text, columns and filtered lists. The
 * table-driven slots feed plain values to static helpers, one row at a time, and need no
 * catalogue. The remaining ones mostly build a state object on the fixture's client, wait until
 * its loading flag drops, and compare what it then exposes. One fixture serves the whole run and
 * is started once before the tests, while state objects live inside a single slot, so no choice
 * carries over. Two tests also steer the surroundings: one holds back a network answer, the other
 * registers a controller globally.
 */
#include "../controllers/catalogue_controller_fixture.h"

#include "controllers/vjs_controller.h"
#include "screens/find/debouncer.h"
#include "screens/find/filter_display_screen_state.h"
#include "screens/find/filter_queries.h"
#include "screens/find/filter_screen_state.h"
#include "screens/find/search_result_texts.h"
#include "screens/find/title_tile_texts.h"
#include "screens/find/vj_detail_screen_state.h"
#include "screens/find/vjs_screen_state.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

using controllertest::waitFor;

namespace {

// A row with a filled "series" map counts as a season and gives its series' title; any other row
// gives its own. Order and duplicates are kept, so three seasons of one series yield the same
// title three times, which the tests below count on.
QStringList titlesOf(const QVariantList &rows)
{
    QStringList titles;
    for (const QVariant &row : rows) {
        const QVariantMap map = row.toMap();
        const QVariantMap series = map.value(QStringLiteral("series")).toMap();
        titles.append(series.isEmpty() ? map.value(QStringLiteral("title")).toString()
                                       : series.value(QStringLiteral("title")).toString());
    }
    return titles;
}

// Ids are turned into strings, so a numeric id 9 is found as "9". The set folds the seasons of one
// series into one entry, and a row without a series would add an empty string.
QSet<QString> seriesIdsOf(const QVariantList &seasonRows)
{
    QSet<QString> ids;
    for (const QVariant &row : seasonRows)
        ids.insert(row.toMap().value(QStringLiteral("series")).toMap().value(QStringLiteral("id")).toString());
    return ids;
}

} // namespace

// The find screens' states and texts, the filter ones against the local back
// end's demo catalogue.
class TestFindStates : public QObject
{
    Q_OBJECT

private:
    // Started in initTestCase() and then shared by all tests. client() reaches through its edge,
    // so it is called only from slots that run after that start.
    controllertest::CatalogueFixture fixture;
    backend::SupabaseClient *client() { return fixture.edge()->client(); }

    // Call it after openWith(): it waits for the loading flag to drop and then reads the rows, so
    // a state that had not begun to load would hand back what it held before.
    QVariantList loaded(FilterDisplayScreenState &state)
    {
        waitFor([&] { return !state.isLoading(); });
        return state.results();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A failure here makes QtTest skip the test functions, so they never run against a back
        // end that did not start.
        QVERIFY(fixture.start());
    }

    // Rows with two candidate keys settle the precedence: thumbnail_medium and cover each win over
    // poster_url. Rows with a single key show that the key is read at all, and the empty map must
    // give empty texts.
    void postersAndYearsFollowTheirChains_data()
    {
        QTest::addColumn<QVariantMap>("item");
        QTest::addColumn<QString>("poster");
        QTest::addColumn<QString>("year");
        QTest::newRow("raw catalogue row") << QVariantMap { { "thumbnail_medium", "m.jpg" }, { "poster_url", "p.jpg" },
                                                            { "date", "2021-05-01" } }
                                           << "m.jpg" << "2021";
        QTest::newRow("cover before poster_url") << QVariantMap { { "cover", "c.jpg" }, { "poster_url", "p.jpg" } }
                                                 << "c.jpg" << "";
        QTest::newRow("poster_url and year") << QVariantMap { { "poster_url", "p.jpg" }, { "year", 2019 } }
                                             << "p.jpg" << "2019";
        QTest::newRow("thumbnail last") << QVariantMap { { "thumbnail", "t.jpg" }, { "year", "2018" } } << "t.jpg"
                                        << "2018";
        // The season has an id but no picture of its own, so the poster comes from the nested
        // series map.
        QTest::newRow("season falls back to its series")
                << QVariantMap { { "id", 3 }, { "series", QVariantMap { { "thumbnail_medium", "s.jpg" } } } }
                << "s.jpg" << "";
        // "soon" cannot be read as a date, so the year comes from the "year" key, here 2020. A
        // valid date such as 2021-05-01 gives its own year.
        QTest::newRow("a date that is not one falls back to year")
                << QVariantMap { { "date", "soon" }, { "year", "2020" } } << "" << "2020";
        QTest::newRow("nothing") << QVariantMap {} << "" << "";
    }

    void postersAndYearsFollowTheirChains()
    {
        QFETCH(QVariantMap, item);
        QFETCH(QString, poster);
        QFETCH(QString, year);
        QCOMPARE(TitleTileTexts::poster(item), poster);
        QCOMPARE(TitleTileTexts::year(item), year);
    }

    void genreChipsOfEveryForm_data()
    {
        QTest::addColumn<QVariant>("genre");
        QTest::addColumn<QStringList>("chips");
        // At most three chips are shown: four names go in and "Horror", the last, is dropped.
        QTest::newRow("four plain names") << QVariant(QVariantList { "Action", "Drama", "Comedy", "Horror" })
                                          << QStringList { "Action", "Drama", "Comedy" };
        QTest::newRow("object text with name") << QVariant(QVariantList { "{\"name\": \"Drama\"}" })
                                               << QStringList { "Drama" };
        // Text and map forms differ by a space: the text {"id": 4} only loses its braces and
        // quotes and becomes "id: 4", while the map is joined from key and value as "id:4".
        QTest::newRow("object text without name") << QVariant(QVariantList { "{\"id\": 4}" })
                                                  << QStringList { "id: 4" };
        QTest::newRow("map without name") << QVariant(QVariantList { QVariantMap { { "id", 4 } } })
                                          << QStringList { "id:4" };
        // The brackets and the "name:" prefix are stripped, leaving "Thriller". The second entry
        // is only blanks and must not become an empty chip.
        QTest::newRow("name: prefix and brackets") << QVariant(QVariantList { "[name: Thriller]", "  " })
                                                   << QStringList { "Thriller" };
        // The missing first quote makes this invalid JSON, so it is treated as text: without
        // braces, quote and prefix, "Crime" is left.
        QTest::newRow("broken JSON kept as text") << QVariant(QVariantList { "{name\": Crime}" })
                                                  << QStringList { "Crime" };
        QTest::newRow("none") << QVariant(QVariantList {}) << QStringList {};
    }

    void genreChipsOfEveryForm()
    {
        QFETCH(QVariant, genre);
        QFETCH(QStringList, chips);
        QCOMPARE(SearchResultTexts::genreChips(genre), chips);
    }

    void searchRowTexts()
    {
        const QVariantMap series { { "title", "Kampala Nights" }, { "vjs", QVariantMap { { "name", "Jingo" } } } };
        QCOMPARE(SearchResultTexts::vjName(series), QStringLiteral("Jingo"));
        QVERIFY(!SearchResultTexts::isFilm(series));
        // The series has no date, so the badge takes the year of the day passed in. A fixed day
        // keeps the result independent of the clock; the film below has a date and shows 2019 for
        // the same day.
        QCOMPARE(SearchResultTexts::yearBadge(series, QDate(2031, 2, 3)), QStringLiteral("2031"));
        const QVariantMap film { { "title", "Red Earth" }, { "duration", 95 }, { "date", "2019-03-04" } };
        QVERIFY(SearchResultTexts::isFilm(film));
        QCOMPARE(SearchResultTexts::yearBadge(film, QDate(2031, 2, 3)), QStringLiteral("2019"));
        // With no VJ in the map the label still names one, as "Unknown VJ", whereas missing rating
        // and views give empty texts rather than a zero.
        QCOMPARE(SearchResultTexts::accessibleLabel(film), QStringLiteral("Red Earth - Unknown VJ"));
        QVERIFY(SearchResultTexts::ratingText(film).isEmpty());
        QVERIFY(SearchResultTexts::viewsText(film).isEmpty());
        QCOMPARE(SearchResultTexts::cleanTitle({}), QStringLiteral("Untitled"));
    }

    // The pairs 600/601 and 900/901 stand on both sides of a breakpoint. Exactly 600 still gives 3
    // result columns and 601 gives 6; VJ columns change in the same way just above 900. Filter
    // columns grow with the width instead.
    void gridsHaveTheirColumns_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("filterColumns");
        QTest::addColumn<int>("vjColumns");
        QTest::addColumn<int>("resultColumns");
        QTest::newRow("narrower than a tile") << 90.0 << 1 << 3 << 3;
        // A grid may be asked before it has a width; it must still get at least one column. Widths
        // are written as doubles because QtTest checks the type of each value against its column.
        QTest::newRow("no width") << 0.0 << 1 << 3 << 3;
        QTest::newRow("600") << 600.0 << 5 << 3 << 3;
        QTest::newRow("601") << 601.0 << 5 << 3 << 6;
        QTest::newRow("900") << 900.0 << 7 << 3 << 6;
        QTest::newRow("901") << 901.0 << 7 << 6 << 6;
    }

    void gridsHaveTheirColumns()
    {
        QFETCH(qreal, width);
        QFETCH(int, filterColumns);
        QFETCH(int, vjColumns);
        QFETCH(int, resultColumns);
        QCOMPARE(FilterScreenState::columnsFor(width), filterColumns);
        QCOMPARE(VJDetailScreenState::columnsFor(width), vjColumns);
        QCOMPARE(FilterDisplayScreenState::columnsFor(width), resultColumns);
    }

    void debouncerRunsOnlyTheLastAction()
    {
        Debouncer debouncer(50);
        QStringList ran;
        debouncer.call([&] { ran << "a"; });
        // Replaces the pending "a" before its delay is over, so "b" alone is run.
        debouncer.call([&] { ran << "b"; });
        QTRY_COMPARE(ran, QStringList { "b" });
        debouncer.call([&] { ran << "c"; });
        debouncer.cancel();
        // 120 ms is well beyond the debouncer's 50, so "c" would have run by now if cancel() had
        // left it pending.
        QTest::qWait(120);
        QCOMPARE(ran, QStringList { "b" });
    }

    void genreTestReadsEveryForm_data()
    {
        QTest::addColumn<QVariant>("genre");
        QTest::addColumn<bool>("kept");
        QTest::newRow("object text") << QVariant(QVariantList { "{\"name\": \"Action\"}" }) << true;
        QTest::newRow("plain name") << QVariant(QVariantList { "Drama", "Action" }) << true;
        QTest::newRow("map") << QVariant(QVariantList { QVariantMap { { "name", "Action" } } }) << true;
        QTest::newRow("other genre") << QVariant(QVariantList { "{\"name\": \"Drama\"}", "Comedy" }) << false;
        QTest::newRow("names are case-sensitive") << QVariant(QVariantList { "action" }) << false;
        // A row that names no genre, through an empty list or a missing value, passes the filter;
        // a row is dropped only when it names genres and none of them is chosen.
        QTest::newRow("empty list") << QVariant(QVariantList {}) << true;
        QTest::newRow("missing") << QVariant() << true;
    }

    void genreTestReadsEveryForm()
    {
        QFETCH(QVariant, genre);
        QFETCH(bool, kept);
        QCOMPARE(filterqueries::keepsGenre(genre, { QStringLiteral("Action") }), kept);
        // With no genre chosen, every row of the table is kept, including those that the "Action"
        // filter drops.
        QVERIFY(filterqueries::keepsGenre(genre, {}));
    }

    void filterChoicesStayInStep()
    {
        FilterScreenState state(client());
        QVERIFY(waitFor([&] { return !state.isLoading(); }));
        QCOMPARE(state.genres().size(), 12);
        QCOMPARE(state.vjs().size(), 7);
        QCOMPARE(state.genres().first().toMap().value("name").toString(), QStringLiteral("Action"));
        QCOMPARE(state.backdropMovies().size(), FilterScreenState::kBackdropCount);
        // Index kBackdropCount is one past the last backdrop and wraps round to the first.
        QCOMPARE(state.backgroundFor(FilterScreenState::kBackdropCount), state.backgroundFor(0));

        // Entries 0 and 1 are chosen and 0 is taken back, so only the second remains. Ids and
        // names are separate lists, and both must lose the same entry.
        state.toggleVj(0);
        state.toggleVj(1);
        const QVariant secondId = state.vjs().at(1).toMap().value("id");
        const QString secondName = state.vjs().at(1).toMap().value("name").toString();
        state.toggleVj(0);
        QCOMPARE(state.selectedVjIds(), QVariantList { secondId });
        QCOMPARE(state.selectedVjNames(), QStringList { secondName });

        state.toggleGenre(0);
        state.toggleGenre(2);
        state.toggleGenre(0);
        QCOMPARE(state.selectedGenres(), QStringList { state.genres().at(2).toMap().value("name").toString() });
        state.chooseType(2);
        // Taken before reset() so that the last check can tell a snapshot from a view of the live
        // selection.
        const QVariantMap choice = state.choice();
        QCOMPARE(choice.value("type").toString(), QStringLiteral("Series"));

        state.reset();
        QCOMPARE(state.selectedType(), QStringLiteral("All Types"));
        QVERIFY(state.selectedGenres().isEmpty());
        // The selection is also exposed as a list of flags, which must be cleared along with the
        // names.
        QVERIFY(!state.genreSelected().contains(true));
        QVERIFY(!state.vjSelected().contains(true));
        // What was handed on earlier stays as it was.
        QCOMPARE(choice.value("vjIds").toList(), QVariantList { secondId });
    }

    void seasonsOfUnpublishedSeriesAreLeftOut()
    {
        FilterDisplayScreenState state(client());
        state.openWith(QVariantMap { { "type", "Series" } });
        const QVariantList rows = loaded(state);
        // Guards the checks below, which would all pass on an empty list.
        QVERIFY(!rows.isEmpty());
        const QSet<QString> series = seriesIdsOf(rows);
        QVERIFY(!series.contains("9"));
        QVERIFY(!series.contains("1002"));
        for (const QVariant &row : rows) {
            QVERIFY(row.toMap().value("published").toBool());
            QVERIFY(row.toMap().value("series").toMap().value("published").toBool());
        }
        // Series 1 has three published seasons: three tiles.
        QCOMPARE(titlesOf(rows).count("Kampala Nights"), 3);
    }

    void vjFiltersApplyToFilmsAndSeries_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariantList>("vjIds");
        QTest::addColumn<QStringList>("genres");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("films of VJ 1") << "Movies" << QVariantList { 1 } << QStringList {}
                                       << QStringList { "Sugar, Salt & Smoke", "O'Neil's Gambit", "The Market Queen",
                                                        "Little Pearl", "Wild Rwenzori", "Night Bus" };
        // Series are listed by season, so "River Twins" is expected twice.
        QTest::newRow("a VJ with series only") << "All Types" << QVariantList { 7 } << QStringList {}
                                               << QStringList { "River Twins", "River Twins", "Backslash \\ Blues" };
        QTest::newRow("a plain genre name counts") << "Movies" << QVariantList { 3 } << QStringList { "Comedy" }
                                                   << QStringList { "Love in Kampala", "Boda Boda Run" };
    }

    void vjFiltersApplyToFilmsAndSeries()
    {
        QFETCH(QString, type);
        QFETCH(QVariantList, vjIds);
        QFETCH(QStringList, genres);
        QFETCH(QStringList, titles);
        FilterDisplayScreenState state(client());
        // The name is the same for each table row and the ids vary, so the expected titles depend
        // on the ids alone.
        state.openWith(QVariantMap { { "type", type }, { "vjIds", vjIds }, { "genreNames", genres },
                                     { "vjNames", QStringList { "VJ" } } });
        QStringList found = titlesOf(loaded(state));
        // Both lists are sorted because order is not under test; duplicates stay and still have to
        // match in number.
        found.sort();
        titles.sort();
        QCOMPARE(found, titles);
    }

    void removingTheLastMatchingChipEmptiesTheResults()
    {
        FilterDisplayScreenState state(client());
        // Ids and names run in parallel: index 0 is VJ 1, "Junior". Removing that chip must drop
        // both, leaving VJ 7.
        state.openWith(QVariantMap { { "type", "Movies" }, { "vjIds", QVariantList { 1, 7 } },
                                     { "vjNames", QStringList { "Junior", "Mr. Q" } } });
        QCOMPARE(loaded(state).size(), 6);
        // VJ 7 has no films: the answer has no rows, and the grid empties.
        state.removeVj(0);
        QCOMPARE(state.vjNames(), QStringList { "Mr. Q" });
        // Waits for both conditions, since a grid that is empty while still loading would not show
        // that the answer had no rows.
        QVERIFY(waitFor([&] { return !state.isLoading() && state.results().isEmpty(); }));
    }

    void onlyTheNewestLoadIsShown()
    {
        FilterDisplayScreenState state(client());
        // Has to come before openWith(), so that the first films request is the one held back.
        fixture.network().holdNext(QStringLiteral("/rest/v1/movies"));
        state.openWith(QVariantMap { { "type", "Movies" }, { "vjIds", QVariantList { 1, 2 } },
                                     { "vjNames", QStringList { "Junior", "Emmy" } } });
        // The event loop has not run since openWith(), so the answer cannot have arrived before
        // the spy listens.
        QSignalSpy held(&fixture.network(), &backendtest::HoldingNetworkAccessManager::heldAnswered);
        QVERIFY(held.wait(10000));
        // The second load, without VJ 1, answers first.
        state.removeVj(0);
        QVERIFY(waitFor([&] { return !state.results().isEmpty(); }));
        const QStringList newest = titlesOf(state.results());
        // "Night Bus" is a film of VJ 1, so its absence shows that these rows come from the second
        // load.
        QVERIFY(newest.contains("Love"));
        QVERIFY(!newest.contains("Night Bus"));
        // Lets the outdated answer through last. The wait that follows gives its rows time to show
        // up, and the list must still equal the newer one.
        fixture.network().releaseHeld();
        QVERIFY(waitFor([&] { return !state.isLoading(); }));
        QTest::qWait(100);
        QCOMPARE(titlesOf(state.results()), newest);
    }

    void reachingTheEndWalksTheVJsOnce()
    {
        // Registered before the screen state is built, as the state is handed no controller of its
        // own.
        Registry::global().put<VJsController>([&] {
            return std::make_unique<VJsController>(fixture.edge(), fixture.store(), fixture.clock());
        });
        auto *vjs = Registry::global().find<VJsController>();
        // The channels must be there before the walk starts; with none, the page check at the end
        // would loop over nothing.
        QVERIFY(waitFor([&] { return !vjs->isLoading() && !vjs->channels().isEmpty(); }));
        VJsScreenState state;
        fixture.resetRequests();
        // 100 of 1000 is too far from the end to start a walk, while 800 of 1000 is near enough.
        state.scrolled(100, 1000);
        QCOMPARE(state.walking(), false);
        state.scrolled(800, 1000);
        QVERIFY(state.walking());
        // Scroll events during the walk start no second one.
        for (int i = 0; i < 20; ++i)
            state.scrolled(900 + i, 1000);
        QVERIFY(waitFor([&] { return !state.walking(); }));
        // Page 1 for every channel is what a single walk leaves; a second walk would have moved
        // the pages on.
        for (const QVariant &channel : vjs->channels())
            QCOMPARE(vjs->pageForVJ(channel.toMap().value("name").toString()), 1);
        // The registry is global and outlasts this slot, so the controller, which works on the
        // fixture's edge, store and clock, is taken out again.
        Registry::global().remove<VJsController>();
    }
};

// The Q_OBJECT class is defined in this source file, so its moc output has to be included after
// it.
QTEST_MAIN(TestFindStates)
#include "tst_find_states.moc"
