/*
 * Walks the VJ, search and filter tabs and the pages behind them, mostly by key presses, and
 * compares what they show with their controllers or with the seed catalogue. A case opens a
 * window, selects a tab, waits for the back end's answer and then moves the focus to named items
 * and presses Return or Escape. The back end lives for the whole suite and gets extra films once,
 * so that paging has something to load. The shell is made and signed in anew for each case, so
 * choices made in one case's screens do not carry over. Loading is asynchronous, hence the timed
 * waits before lists are read.
 */
#include "shell_fixture.h"
#include "waits.h"
#include "task_wait.h"

#include "backend/auth_client.h"
#include "backend/supabase_client.h"
#include "controllers/search_controller.h"
#include "controllers/vjs_controller.h"
#include "local_backend.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "platform/route_entry.h"
#include "routes.h"
#include "screens/find/filter_display_screen_state.h"
#include "screens/find/filter_screen_state.h"
#include "screens/find/search_screen_state.h"
#include "screens/find/vj_detail_screen_state.h"
#include "screens/wrapper_state.h"

#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(RudavizEzAriziPlugin)

namespace {

// The published titles of the demo catalogue whose names hold the text, as
// the search compares them (ignoring case).
QStringList demoTitlesHolding(const QString &text)
{
    // The seed file is read directly from the source tree, so the environment variable must name
    // its root. This gives an expectation that does not pass through the search under test.
    QFile file(qEnvironmentVariable("RUDAVIZ_SOURCE_DIR") + QStringLiteral("/localbackend/seed/catalogue.json"));
    // On failure a marker title is returned instead of an empty list. It passes the caller's check
    // for emptiness and then fails the comparison of titles, where the reason can be read.
    if (!file.open(QIODevice::ReadOnly))
        return { QStringLiteral("<no catalogue>") };
    const QJsonObject catalogue = QJsonDocument::fromJson(file.readAll()).object();
    QStringList titles;
    for (const char *table : { "movies", "series" }) {
        for (const QJsonValue &row : catalogue.value(QLatin1String(table)).toArray()) {
            const QString title = row[QStringLiteral("title")].toString();
            // A plain substring test: characters such as % and _ have no special meaning here,
            // which is what the search must match.
            if (row[QStringLiteral("published")].toBool() && title.contains(text, Qt::CaseInsensitive))
                titles.append(title);
        }
    }
    // resultTitles sorts in the same way, so the comparison does not depend on the order of the
    // results.
    titles.sort();
    return titles;
}

} // namespace

// The VJs, search and filter tabs and the pages they open, against the local
// back end's demo catalogue, signed in with the demo account, driven by key
// presses.
class TestFindScreens : public QObject
{
    Q_OBJECT

private:
    testsupport::LocalBackend backend;
    std::unique_ptr<ShellWindow> shell;
    // Together with the seed titles this makes 53 for the VJ: pages of 20, 20 and 13. It must stay
    // at 60 or below, because the index also serves as the seconds of created_at.
    static constexpr int kExtraJuniorFilms = 45;

    WrapperState *wrapper() const { return shell->object<WrapperState>(); }
    // Types the text as a keyboard would, one key press per character.
    void type(const QString &text)
    {
        for (const QChar c : text) {
            Qt::Key key = Qt::Key_unknown;
            // For ASCII, Qt's key codes equal the upper-case character: "l" becomes 0x4C, Key_L.
            // Other characters, such as Cyrillic letters, go out as an unknown key and count by
            // their text alone.
            if (c.unicode() < 0x80)
                key = Qt::Key(c.toUpper().unicode());
            QTest::sendKeyEvent(QTest::Press, shell->window(), key, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, shell->window(), key, QString(c), Qt::NoModifier);
            // Runs the event loop between characters, so the field and its timer react to each one
            // as they would to real typing.
            QTest::qWait(10);
        }
    }
    // Select all, then delete. The keys go to the window, so the field must already have the
    // focus.
    void clearField()
    {
        QTest::keyClick(shell->window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(shell->window(), Qt::Key_Backspace);
    }
    QQuickItem *searchField() const { return shell->find(QStringLiteral("searchScreenField")); }
    SearchController *search() const { return Registry::global().find<SearchController>(); }
    // Sorted, to be compared with demoTitlesHolding.
    QStringList resultTitles() const
    {
        QStringList titles;
        const QVariantList items = search()->results()->items();
        for (const QVariant &item : items)
            titles.append(item.toMap().value(QStringLiteral("title")).toString());
        titles.sort();
        return titles;
    }
    // The cases use tab 3 for the VJs, 5 for the search and 7 for the filter. True means that the
    // tab was selected, not that its content has loaded; callers wait for that themselves.
    bool openTab(int index, int width = 1280)
    {
        if (!shell->open(width) || !shell->pushShell())
            return false;
        wrapper()->onTabTapped(index);
        return true;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(backend.start(testsupport::LocalBackend::Options {}));
        // More films of one VJ than a page of 20 holds.
        QJsonArray rows;
        // Ids run from 30000 to 30044. The creation times differ by a second, padded to two digits
        // (film 7 gets 00:00:07), so no two of these films tie.
        for (int i = 0; i < kExtraJuniorFilms; ++i) {
            rows.append(QJsonObject { { "id", 30000 + i },
                                      { "title", QStringLiteral("Junior Page %1").arg(i) },
                                      { "genre", QJsonArray { QStringLiteral("Drama") } },
                                      { "vj", 1 },
                                      { "duration", 60 },
                                      { "published", true },
                                      { "created_at", QStringLiteral("2019-01-01T00:00:%1+00:00")
                                                              .arg(i, 2, 10, QLatin1Char('0')) } });
        }
        int status = 0;
        backend.serviceRequest("POST", QStringLiteral("/rest/v1/movies"), QJsonDocument(rows), &status);
        // 201 is HTTP's "Created"; without these rows the paging case would wait for titles that
        // do not exist.
        QCOMPARE(status, 201);
    }

    // A new shell per case brings new controllers and screen states along with the window.
    void init()
    {
        shell = std::make_unique<ShellWindow>();
        shell->signInAsDemo(backend);
    }

    void cleanup()
    {
        shell.reset();
    }

    void vjsTabListsTheChannelsAndOpensAVJByKeys()
    {
        QVERIFY(openTab(3));
        TRY_VERIFY_WITHIN(shell->find(QStringLiteral("vjChannelCard")), 20000);
        auto *vjs = Registry::global().find<VJsController>();
        // first() needs a list that is not empty, which the wait for a channel card has ensured.
        // The search for vjCounts finds the first card, so the two describe the same channel.
        const QVariantMap first = vjs->channels().first().toMap();
        QTRY_COMPARE(shell->find(QStringLiteral("vjCounts"))->property("text").toString(),
                     QStringLiteral("%1 content • %2 movies • %3 series")
                             .arg(first.value("contentCount").toInt())
                             .arg(first.value("moviesCount").toInt())
                             .arg(first.value("seriesCount").toInt()));
        QVERIFY(shell->find(QStringLiteral("recentHeading"))->isVisible());

        QVERIFY(shell->focusInto(QStringLiteral("vjChannelCard")));
        shell->press(Qt::Key_Return);
        QTRY_COMPARE(ShellWindow::currentPage(), QStringLiteral("VJDetailScreen.qml"));
        QCOMPARE(currentRoute(), Routes::VJDetail);
        const QString name = first.value("name").toString();
        // The page is opened by the VJ's name, the same key the controller's lookups below use.
        QCOMPARE(Navigator::instance().current()->arguments().toMap().value("name").toString(), name);
        auto *page = shell->object<VJDetailScreenState>();
        QVERIFY(page);
        TRY_VERIFY_WITHIN(page->titleCount() > 0, 15000);
        // Before a tab is chosen the page holds films and series together, so its count equals the
        // whole content.
        QCOMPARE(page->titleCount(), vjs->getVJContent(name).size());

        // The Movies tab by keys shows the films only.
        QVERIFY(shell->focusInto(QStringLiteral("vjTab1")));
        shell->press(Qt::Key_Return);
        // Checked without waiting: the tab narrows titles that are already loaded and asks the
        // back end for nothing more.
        QCOMPARE(page->selectedTab(), 1);
        QCOMPARE(page->titleCount(), vjs->getVJMovies(name).size());
        for (int row = 0; row < page->titleCount(); ++row)
            QCOMPARE(page->titles()->index(row, 0).data(TitleListModel::ContentTypeRole).toString(),
                     QStringLiteral("movie"));

        // A tile opens the title's details.
        QVERIFY(shell->focusInto(QStringLiteral("vjTitleTile")));
        shell->press(Qt::Key_Return);
        QTRY_COMPARE(ShellWindow::currentPage(), QStringLiteral("MovieDetailScreen.qml"));
        // Escape goes back one page at a time, from the details to the VJ and from there to the
        // tabs.
        shell->press(Qt::Key_Escape);
        QTRY_COMPARE(ShellWindow::currentPage(), QStringLiteral("VJDetailScreen.qml"));
        shell->press(Qt::Key_Escape);
        QTRY_COMPARE(ShellWindow::currentPage(), QStringLiteral("Wrapper.qml"));
    }

    void aVJPagePagesThroughAllOfTheVJsTitles()
    {
        // The low window leaves tiles below its edge, so that moving down is what brings in
        // further pages.
        QVERIFY(shell->open(1280, 500));
        auto *vjs = Registry::global().find<VJsController>();
        // The page is opened directly, without the VJ tab, so the channel must be known before the
        // route is entered.
        TRY_VERIFY_WITHIN(!vjs->getVJChannel(QStringLiteral("Junior")).isEmpty(), 20000);
        Navigator::instance().replaceAllNamed(Routes::VJDetail, QVariantMap { { "name", "Junior" } },
                                              RouteTransition::Instant);
        auto *page = shell->object<VJDetailScreenState>();
        QVERIFY(page);
        // Exactly one page at first; a larger number would mean that more was loaded before any
        // scrolling.
        TRY_COMPARE_WITHIN(page->titleCount(), VJsController::kPageSize, 15000);
        // 6 demo films, the added ones and 2 series.
        const int all = 6 + kExtraJuniorFilms + 2;
        // Moves down until everything is loaded, at most 60 times with 150 ms for an answer, about
        // 9 seconds. The count goes from 20 to 40 to 53.
        for (int i = 0; i < 60 && page->titleCount() < all; ++i) {
            shell->press(Qt::Key_Down);
            QTest::qWait(150);
        }
        TRY_COMPARE_WITHIN(page->titleCount(), all, 15000);
        QVERIFY(shell->focusInto(QStringLiteral("vjTab2")));
        shell->press(Qt::Key_Return);
        QCOMPARE(page->titleCount(), 2);
        // From the Series tab one step left is the Movies tab; 53 less the 2 series leaves 51.
        shell->press(Qt::Key_Left);
        shell->press(Qt::Key_Return);
        QCOMPARE(page->selectedTab(), 1);
        QCOMPARE(page->titleCount(), all - 2);
    }

    void searchSuggestsAtOnceAndSearchesAfterAPause()
    {
        QVERIFY(openTab(5));
        // The field is looked up again on each poll, since it does not exist until the tab has
        // been built; the first half guards against null.
        QTRY_VERIFY(searchField() && searchField()->hasActiveFocus());
        auto *state = shell->object<SearchScreenState>();
        QVERIFY(state);
        // The newest titles show first, with "All" chosen.
        TRY_COMPARE_WITHIN(state->bodyState(), SearchScreenState::Results, 15000);
        QCOMPARE(search()->contentType(), QStringLiteral("all"));

        QElapsedTimer typed;
        type(QStringLiteral("l"));
        // Started before the last character, so the measured time includes the whole pause after
        // it and cannot come out too short.
        typed.start();
        type(QStringLiteral("o"));
        QVERIFY(state->showSuggestions());
        TRY_VERIFY_WITHIN(!search()->suggestions().isEmpty(), 5000);
        QTRY_VERIFY(shell->find(QStringLiteral("searchSuggestions"))->isVisible());
        // Qt's coarse timers may fire up to 5 % early.
        const qint64 pause = SearchScreenState::kDebounceMs * 95 / 100;
        // On a slow machine the suggestions may arrive after the pause has run out. The query may
        // then already be "lo", but not earlier.
        QVERIFY(search()->query() != QStringLiteral("lo") || typed.elapsed() >= pause);
        TRY_COMPARE_WITHIN(search()->query(), QStringLiteral("lo"), 5000);
        QVERIFY2(typed.elapsed() >= pause, qPrintable(QString::number(typed.elapsed())));
        // The query changes before its results arrive, so the titles are read only once loading
        // has ended.
        TRY_VERIFY_WITHIN(!search()->isLoading() && state->bodyState() == SearchScreenState::Results, 10000);
        for (const QString &title : resultTitles())
            QVERIFY2(title.contains(QStringLiteral("lo"), Qt::CaseInsensitive), qPrintable(title));

        // Escape leaves the field; the Movies tab is chosen by keys.
        shell->press(Qt::Key_Escape);
        QVERIFY(!searchField()->hasActiveFocus());
        QVERIFY(!state->showSuggestions());
        QVERIFY(shell->focusInto(QStringLiteral("typeTab_movies")));
        shell->press(Qt::Key_Return);
        // The type changes at once; the results follow after another request, hence the wait
        // below.
        QCOMPARE(search()->contentType(), QStringLiteral("movies"));
        TRY_VERIFY_WITHIN(!search()->isLoading() && search()->results()->count() > 0, 10000);
        // A duration field is taken as the sign of a film here.
        for (const QVariant &item : search()->results()->items())
            QVERIFY(item.toMap().contains(QStringLiteral("duration")));
        QCOMPARE(shell->find(QStringLiteral("resultCount"))->property("text").toString(),
                 QStringLiteral("%1 results").arg(search()->results()->count()));

        // Back in the field, deleting the text shows the recent and trending searches.
        for (int i = 0; i < 80 && !searchField()->hasActiveFocus(); ++i)
            QTest::keyClick(shell->window(), Qt::Key_Backtab, Qt::ShiftModifier);
        // The loop above steps back with Shift+Tab at most 80 times, so a field that cannot be
        // reached fails here instead of looping for good.
        QVERIFY(searchField()->hasActiveFocus());
        clearField();
        // An empty field brings back the start view, while a field with spaces counts as text, as
        // the next case shows.
        TRY_COMPARE_WITHIN(state->bodyState(), SearchScreenState::Start, 5000);
        QVERIFY(search()->recentSearches().contains(QStringLiteral("lo")));
        QTRY_VERIFY(shell->find(QStringLiteral("recentSearch")));
        TRY_VERIFY_WITHIN(shell->find(QStringLiteral("trendingSearch")), 10000);
        QVERIFY(shell->find(QStringLiteral("searchStart"))->isVisible());
    }

    void searchWithoutMatchesOffersExamplesAndBlankTextSearchesNothing()
    {
        QVERIFY(openTab(5));
        QTRY_VERIFY(searchField() && searchField()->hasActiveFocus());
        auto *state = shell->object<SearchScreenState>();
        // There must be results first, or the zero expected after typing spaces would prove
        // nothing.
        TRY_VERIFY_WITHIN(!search()->isLoading() && search()->results()->count() > 0, 15000);

        // Spaces only: the panel opens from two on, the pause empties the
        // results without a search, and Enter leaves the field unsearched.
        type(QStringLiteral("  "));
        QVERIFY(state->showSuggestions());
        TRY_COMPARE_WITHIN(search()->results()->count(), 0, 3000);
        // The results are emptied while the query stays blank, which shows that no search was sent
        // for the spaces.
        QCOMPARE(search()->query(), QString());
        QCOMPARE(state->bodyState(), SearchScreenState::NoResults);
        shell->press(Qt::Key_Return);
        QVERIFY(!state->showSuggestions());
        QVERIFY(!searchField()->hasActiveFocus());
        // Waits past the pause, so a search still pending after Enter would be noticed.
        QTest::qWait(SearchScreenState::kDebounceMs + 100);
        QCOMPARE(search()->query(), QString());

        // A text nothing holds shows the examples; one is chosen by keys.
        for (int i = 0; i < 80 && !searchField()->hasActiveFocus(); ++i)
            QTest::keyClick(shell->window(), Qt::Key_Backtab, Qt::ShiftModifier);
        // The two spaces are still in the field and would otherwise become part of the next text.
        clearField();
        type(QStringLiteral("zzqx"));
        shell->press(Qt::Key_Return);
        TRY_VERIFY_WITHIN(search()->query() == QStringLiteral("zzqx") && !search()->isLoading(), 10000);
        QTRY_COMPARE(state->bodyState(), SearchScreenState::NoResults);
        QCOMPARE(state->noResultsText(), QStringLiteral("Try searching for \"zzqx\" with different keywords"));
        QVERIFY(shell->find(QStringLiteral("searchNoResults"))->isVisible());
        QVERIFY(shell->focusInto(QStringLiteral("exampleSearch")));
        shell->press(Qt::Key_Return);
        // Choosing an example writes it into the field and also searches for it.
        QCOMPARE(searchField()->property("text").toString(), QStringLiteral("Action movies"));
        TRY_COMPARE_WITHIN(search()->query(), QStringLiteral("Action movies"), 10000);
    }

    void typedCharactersFindOnlyTitlesHoldingThemLiterally_data()
    {
        QTest::addColumn<QString>("text");
        // Several of these have a meaning of their own on the way to the database: % and _ are
        // wildcards in SQL's LIKE, and commas and parentheses divide filters in a REST query.
        // Unescaped, they would find too much or break the request.
        for (const char *text : { ",", "(", ")", ".", "*", "%", "_", "\"", "\\", "'" })
            QTest::newRow(text) << QString::fromLatin1(text);
        // Takes the path for unknown keys in type(), and needs text beyond ASCII to survive the
        // request.
        QTest::newRow("Cyrillic word") << QStringLiteral("Любовь");
    }

    void typedCharactersFindOnlyTitlesHoldingThemLiterally()
    {
        QFETCH(QString, text);
        const QStringList expected = demoTitlesHolding(text);
        // An empty expectation would mean the seed has lost its example. The added "Junior Page"
        // films are not in that file, so their titles must stay free of the tested characters.
        QVERIFY2(!expected.isEmpty(), "the demo catalogue holds a title with it");
        QVERIFY(openTab(5));
        QTRY_VERIFY(searchField() && searchField()->hasActiveFocus());
        auto *state = shell->object<SearchScreenState>();
        TRY_VERIFY_WITHIN(!search()->isLoading(), 15000);
        type(text);
        // Separates a typing problem from a search problem: the field must hold the exact text
        // before the query is looked at.
        QCOMPARE(searchField()->property("text").toString(), text);
        TRY_VERIFY_WITHIN(search()->query() == text && !search()->isLoading(), 10000);
        QCOMPARE(state->bodyState(), SearchScreenState::Results);
        QCOMPARE(resultTitles(), expected);
    }

    void filterTabChoosesByKeysAndChipsRemoveChoices()
    {
        QVERIFY(openTab(7));
        auto *filter = shell->object<FilterScreenState>();
        QVERIFY(filter);
        TRY_VERIFY_WITHIN(!filter->isLoading(), 15000);
        QTRY_VERIFY(shell->find(QStringLiteral("vjTile0")));
        // The tiles are named by position, not by id, so the position of the VJ with id 7 has to
        // be found first.
        int mrQ = -1;
        for (int i = 0; i < filter->vjs().size(); ++i) {
            if (filter->vjs().at(i).toMap().value("id").toInt() == 7)
                mrQ = i;
        }
        QVERIFY(mrQ >= 0);

        QVERIFY(shell->focusInto(QStringLiteral("typeTile2")));
        shell->press(Qt::Key_Return);
        QCOMPARE(filter->selectedType(), QStringLiteral("Series"));
        QVERIFY(shell->focusInto(QStringLiteral("vjTile%1").arg(mrQ)));
        shell->press(Qt::Key_Return);
        QCOMPARE(filter->selectedVjIds().size(), 1);
        QVERIFY(shell->focusInto(QStringLiteral("filterSubmit")));
        shell->press(Qt::Key_Return);
        QTRY_COMPARE(ShellWindow::currentPage(), QStringLiteral("FilterDisplayScreen.qml"));
        QCOMPARE(currentRoute(), Routes::FilterResults);

        auto *results = shell->object<FilterDisplayScreenState>();
        QVERIFY(results);
        // River Twins' two seasons and Backslash \ Blues' one.
        TRY_COMPARE_WITHIN(results->results().size(), 3, 15000);
        QVERIFY(shell->find(QStringLiteral("filterChip_type")));
        QVERIFY(shell->focusInto(QStringLiteral("filterChip_vj")));
        shell->press(Qt::Key_Return);
        // The chip goes at once, and the wider search runs afterwards. Its end is recognised by
        // more than the 3 seasons of before.
        QVERIFY(results->vjNames().isEmpty());
        TRY_VERIFY_WITHIN(!results->isLoading() && results->results().size() > 3, 15000);

        // The filter screen kept its own choice: its marks and lists agree.
        shell->press(Qt::Key_Escape);
        QTRY_COMPARE(ShellWindow::currentPage(), QStringLiteral("Wrapper.qml"));
        // Removing the chip changed the results page's own copy, so the choice made here is still
        // in place.
        QCOMPARE(filter->selectedVjIds().size(), 1);
        // vjSelected runs parallel to vjs, so the same position serves both lists.
        QVERIFY(filter->vjSelected().at(mrQ).toBool());
        QVERIFY(shell->focusInto(QStringLiteral("filterReset")));
        shell->press(Qt::Key_Return);
        QVERIFY(filter->selectedVjIds().isEmpty());
        QCOMPARE(filter->selectedType(), QStringLiteral("All Types"));
    }

    void aSeasonTileOpensItsSeries()
    {
        QVERIFY(shell->open(1280));
        // These are the arguments the filter tab would pass on; the ids and names are parallel
        // lists.
        Navigator::instance().replaceAllNamed(Routes::FilterResults,
                                              QVariantMap { { "type", "Series" }, { "vjIds", QVariantList { 7 } },
                                                            { "vjNames", QStringList { "Mr. Q" } } },
                                              RouteTransition::Instant);
        auto *results = shell->object<FilterDisplayScreenState>();
        TRY_COMPARE_WITHIN(results->results().size(), 3, 15000);
        QTRY_VERIFY(shell->find(QStringLiteral("filterResultTile")));
        // Taken before the tile is opened, to be compared with the arguments of the page that
        // follows.
        const QVariantMap first = results->results().first().toMap();
        QVERIFY(shell->focusInto(QStringLiteral("filterResultTile")));
        shell->press(Qt::Key_Return);
        QTRY_COMPARE(ShellWindow::currentPage(), QStringLiteral("MovieDetailScreen.qml"));
        const QVariantMap opened = Navigator::instance().current()->arguments().toMap();
        QCOMPARE(opened.value("id"), first.value("series").toMap().value("id"));
        // Guards the check above: if season and series had the same id, opening the wrong one
        // would go unnoticed.
        QVERIFY(opened.value("id") != first.value("id"));
        QCOMPARE(currentRoute(), QStringLiteral("/movie-details/%1").arg(opened.value("id").toString()));
        // The search icon opens a search screen of its own.
        shell->press(Qt::Key_Escape);
        QTRY_COMPARE(ShellWindow::currentPage(), QStringLiteral("FilterDisplayScreen.qml"));
        FilterDisplayScreenState::openSearch();
        QTRY_COMPARE(ShellWindow::currentPage(), QStringLiteral("SearchScreen.qml"));
        // Null arguments: the new search screen does not take over the filter's choices.
        QVERIFY(Navigator::instance().current()->arguments().isNull());
    }

    // Saves what the screens show at both widths when a folder is given.
    void screenshots_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1280") << 1280;
        QTest::newRow("400") << 400;
    }

    void screenshots()
    {
        const QString folder = qEnvironmentVariable("FIND_SHOTS_DIR");
        // Skipped in an ordinary run, so the waits for pictures cost nothing there.
        if (folder.isEmpty())
            QSKIP("FIND_SHOTS_DIR names no folder");
        QFETCH(int, width);
        QDir().mkpath(folder);
        // A failed save leaves this lambda alone; the case is marked as failed but goes on to the
        // next picture.
        const auto save = [&](const QString &name) {
            // A fixed wait, since pictures and transitions give no signal here that they have
            // finished.
            QTest::qWait(1500);
            // Names look like vjs-1280.png, so the two widths do not overwrite each other.
            QVERIFY(shell->grab().save(QStringLiteral("%1/%2-%3.png").arg(folder, name).arg(width)));
        };
        QVERIFY(openTab(3, width));
        TRY_VERIFY_WITHIN(shell->find(QStringLiteral("vjChannelCard")), 20000);
        save(QStringLiteral("vjs"));
        Navigator::instance().pushNamed(Routes::VJDetail, QVariantMap { { "name", "Junior" } });
        TRY_VERIFY_WITHIN(shell->object<VJDetailScreenState>()
                                  && shell->object<VJDetailScreenState>()->titleCount() > 0, 15000);
        save(QStringLiteral("vj-page"));
        // Leaves the VJ page again; the tabs below belong to the page underneath.
        Navigator::instance().maybePop();
        wrapper()->onTabTapped(5);
        QTRY_VERIFY(searchField() && searchField()->hasActiveFocus());
        type(QStringLiteral("ka"));
        TRY_VERIFY_WITHIN(search()->query() == QStringLiteral("ka") && !search()->isLoading(), 10000);
        // Takes the focus from the field, which closes the suggestions that would otherwise cover
        // the results.
        shell->press(Qt::Key_Escape);
        save(QStringLiteral("search"));
        wrapper()->onTabTapped(7);
        TRY_VERIFY_WITHIN(!shell->object<FilterScreenState>()->isLoading(), 15000);
        FilterScreenState *filter = shell->object<FilterScreenState>();
        // Toggling flips a choice, so this counts on the new shell having nothing selected.
        for (int i = 0; i < filter->genres().size(); ++i) {
            if (filter->genres().at(i).toMap().value("name") == QStringLiteral("Drama"))
                filter->toggleGenre(i);
        }
        for (int i = 0; i < filter->vjs().size(); ++i) {
            if (filter->vjs().at(i).toMap().value("name") == QStringLiteral("Junior"))
                filter->toggleVj(i);
        }
        save(QStringLiteral("filter"));
        shell->object<FilterScreenState>()->submit();
        // The state object appears with its page, so it is tested for null before its results are
        // read.
        TRY_VERIFY_WITHIN(shell->object<FilterDisplayScreenState>()
                                  && !shell->object<FilterDisplayScreenState>()->results().isEmpty(), 15000);
        save(QStringLiteral("filter-results"));
    }
};

// These cases open windows and send key events, so they need the full GUI application.
QTEST_MAIN(TestFindScreens)
#include "tst_find_screens.moc"
