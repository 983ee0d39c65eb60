// Browse lists against the demo catalogue: the titles of a VJ, VJ names,
// genre pages and genre lists, the latest titles.
#include "catalogue_fixture.h"

#include "utils/genre_utils.h"

#include <QUrl>
#include <QtTest>

#include <algorithm>

using namespace cataloguetest;

namespace {

// Needed for names that go into a query string: "Mr. "Q"" becomes "Mr.%20%22Q%22", and an "&" in a
// name would otherwise start a new parameter.
QString encoded(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// Compares the timestamps as text, which follows time as long as they share one format. A missing
// date is an empty string and goes last, like nullslast in published(). The sort is stable, so
// titles with equal dates keep their order, films before series when the films were put first.
void sortNewestFirst(QVariantList &titles)
{
    std::stable_sort(titles.begin(), titles.end(), [](const QVariant &a, const QVariant &b) {
        return a.toMap().value("created_at").toString() > b.toMap().value("created_at").toString();
    });
}

} // namespace

// Except in unknownVJReadsNoTitles(), the expected values are worked out from rows that
// CatalogueBackend reads directly and then compared in order with what the provider returns. The
// checks therefore follow the demo data instead of a fixed list of titles.
class CatalogueBrowse : public QObject
{
    Q_OBJECT

    CatalogueBackend backend;

    // The direct read bypasses the access rules, so unpublished titles have to be filtered out
    // here. `filters` is pasted into the query and must begin with "&".
    QVariantList published(const QString &table, const QString &filters = {}) const
    {
        return backend.rows(table + "?select=*&published=eq.true" + filters
                            + "&order=created_at.desc.nullslast");
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(backend.start()); }

    void titlesOfOneVJ_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("page");
        QTest::newRow("page 1") << "Emmy" << 5 << 1;
        QTest::newRow("page 2, the rest") << "Emmy" << 5 << 2;
        QTest::newRow("past the end") << "Emmy" << 5 << 3;
        // Quotes, parentheses, commas and dots can have a meaning of their own in a filter, so
        // this name shows that they are taken as plain text.
        QTest::newRow("a name with quoting characters") << "Mr. \"Q\" (Live), Jr." << 20 << 1;
        // An empty name stands for no choice of VJ: the test then adds no filter to the expected
        // rows.
        QTest::newRow("every VJ") << "" << 20 << 1;
        QTest::newRow("every VJ, page 3") << "" << 20 << 3;
    }

    void titlesOfOneVJ()
    {
        QFETCH(QString, name);
        QFETCH(int, limit);
        QFETCH(int, page);
        QString filter;
        if (!name.isEmpty()) {
            // Titles refer to their VJ by id, so the name is looked up first. value(0) gives an
            // empty string when there is no such row, which the next check catches.
            const QString vj = idsOf(backend.rows("vjs?select=id&name=eq." + encoded(name))).value(0);
            QVERIFY(!vj.isEmpty());
            filter = "&vj=eq." + vj;
        }
        QVariantList all = published("movies", filter);
        // Remembers where the films end: once the series are appended, an index below this is a
        // film and the others are series.
        const qsizetype films = all.size();
        all += published("series", filter);
        QStringList kinds;
        for (qsizetype i = 0; i < all.size(); ++i)
            kinds.append(i < films ? "movie" : "series");
        QVariantList expected;
        for (qsizetype i = 0; i < all.size(); ++i) {
            QVariantMap title = all.at(i).toMap();
            // The kind is stored in the title itself because the sort below moves the rows, after
            // which their index no longer tells it.
            title.insert("content_type", kinds.at(i));
            expected.append(title);
        }
        sortNewestFirst(expected);
        // Page 2 with a limit of 5 takes rows 5 to 9. A start past the end gives an empty list,
        // which is what the "past the end" row expects.
        expected = expected.mid(qsizetype(page - 1) * limit, limit);

        const QVariantList titles = run(backend.provider().getVJsByVJ(page, name, limit));
        QCOMPARE(idsOf(titles), idsOf(expected));
        QCOMPARE(titles.size(), expected.size());
        for (qsizetype i = 0; i < titles.size(); ++i)
            QCOMPARE(titles.at(i).toMap().value("content_type"), expected.at(i).toMap().value("content_type"));
        // Two empty lists would also compare equal, so the first page of a named VJ has to hold
        // something.
        if (!name.isEmpty() && page == 1)
            QVERIFY(!titles.isEmpty());
    }

    void unknownVJReadsNoTitles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("no such VJ") << "Nobody";
        // The demo data has a VJ whose name begins this way, so a match on the beginning alone
        // would return titles.
        QTest::newRow("only the start of a name") << "Mr.";
        // Has to be looked up as one name; read as filter text, the comma would begin a second
        // condition.
        QTest::newRow("filter text") << "Emmy,name.neq.x";
    }

    void unknownVJReadsNoTitles()
    {
        QFETCH(QString, name);
        // Clears the counts of earlier tests, so the zeros below speak for this call alone. The
        // empty result by itself would not show whether the title tables were read.
        backend.server().resetRequestCounts();
        QCOMPARE(run(backend.provider().getVJsByVJ(1, name, 20)), QVariantList());
        QCOMPARE(backend.server().requestCount("/rest/v1/movies"), 0);
        QCOMPARE(backend.server().requestCount("/rest/v1/series"), 0);
    }

    void vjNamesLastNameFirst()
    {
        QStringList expected;
        for (const QVariant &row : backend.rows("vjs?select=name&order=name.desc"))
            expected.append(row.toMap().value("name").toString());
        // Makes sure the name with quotes and commas is part of the comparison.
        QVERIFY(expected.contains("Mr. \"Q\" (Live), Jr."));
        QCOMPARE(run(backend.provider().getVJNames()), expected);
    }

    void genrePagesFollowOneAnother_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("genre");
        QTest::addColumn<int>("limit");
        QTest::newRow("films, a common genre") << "movies" << "Drama" << 4;
        QTest::newRow("films, a rare genre") << "movies" << "Horror" << 1;
        QTest::newRow("films, the rarest genre") << "movies" << "Documentary" << 1;
        QTest::newRow("series, one a page") << "series" << "Comedy" << 1;
        QTest::newRow("series, two a page") << "series" << "Drama" << 2;
        QTest::newRow("names compare exactly") << "movies" << "drama" << 5;
        QTest::newRow("a name with a comma") << "movies" << "Drama, Comedy" << 5;
    }

    void genrePagesFollowOneAnother()
    {
        QFETCH(QString, table);
        QFETCH(QString, genre);
        QFETCH(int, limit);
        QStringList expected;
        // The genre is matched here, row by row, on the full newest-first list, so `expected` is
        // what all pages put together should give.
        for (const QVariant &title : published(table)) {
            if (GenreUtils::contentContainsGenre(title.toMap(), genre))
                expected.append(title.toMap().value("id").toString());
        }

        QStringList listed;
        // The limit of 50 pages ends the loop even if the provider kept returning titles; the
        // repeated ids would then fail the comparison at the end.
        for (int page = 1; page <= 50; ++page) {
            // The two calls take their numbers in opposite order: limit then page for films, page
            // then limit for series. Both are int, so swapping them would still compile.
            const QVariantList titles = table == "movies"
                    ? run(backend.provider().getMoviesByGenre(genre, limit, page))
                    : run(backend.provider().getSeriesByGenre(genre, page, limit));
            QVERIFY(titles.size() <= limit);
            if (titles.isEmpty())
                break;
            listed += idsOf(titles);
        }
        // The joined pages must match in order, which shows that no title is skipped or repeated
        // where one page ends and the next begins.
        QCOMPARE(listed, expected);
    }

    void pagesWithoutGenre_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        // With a limit of 5 a window holds 3 × 5 = 15 films, so page 2 starts at row 15. For
        // series with a limit of 1 it holds 5, and page 2 starts at row 5.
        QTest::newRow("films: windows of 3 × limit") << "movies" << 5 << 2 << 15 << 15;
        QTest::newRow("series: windows of 5 × limit") << "series" << 1 << 2 << 5 << 5;
    }

    void pagesWithoutGenre()
    {
        QFETCH(QString, table);
        QFETCH(int, limit);
        QFETCH(int, page);
        QFETCH(int, first);
        QFETCH(int, count);
        const QVariantList titles = table == "movies" ? run(backend.provider().getMoviesByGenre("", limit, page))
                                                      : run(backend.provider().getSeriesByGenre("", page, limit));
        QCOMPARE(idsOf(titles), idsOf(published(table).mid(first, count)));
    }

    void genreListsOfPublishedTitles_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("films") << "movies";
        QTest::newRow("series") << "series";
    }

    void genreListsOfPublishedTitles()
    {
        QFETCH(QString, table);
        QStringList expected;
        for (const QVariant &title : published(table))
            expected += GenreUtils::extractGenreNames(title.toMap().value("genre").toList());
        // A genre shared by several titles must be listed once, in the order QString sorts by,
        // which puts capitals before small letters.
        expected.removeDuplicates();
        expected.sort();

        const QStringList genres = table == "movies" ? run(backend.provider().getMovieGenres())
                                                     : run(backend.provider().getSeriesGenres());
        QCOMPARE(genres, expected);
        QVERIFY(genres.contains("Drama"));
    }

    void latestTitles_data()
    {
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("films");
        QTest::addColumn<int>("series");
        QTest::addColumn<bool>("merged");
        // The two numbers say how many of the newest films and series are gathered before paging.
        // Here that is at most 10 + 10 = 20, one full page, so the row for page 2 expects no
        // titles.
        QTest::newRow("both kinds") << "" << 1 << 10 << 10 << true;
        QTest::newRow("both kinds, page 2") << "" << 2 << 10 << 10 << true;
        QTest::newRow("films") << "movies" << 1 << 20 << 0 << false;
        QTest::newRow("series") << "series" << 1 << 0 << 20 << false;
    }

    void latestTitles()
    {
        QFETCH(QString, contentType);
        QFETCH(int, page);
        QFETCH(int, films);
        QFETCH(int, series);
        QFETCH(bool, merged);
        // published() already returns each kind newest first, so a sort is needed just when both
        // are mixed.
        QVariantList expected = published("movies").mid(0, films) + published("series").mid(0, series);
        if (merged)
            sortNewestFirst(expected);
        const qsizetype total = expected.size();

        const EdgeResponse response = run(backend.provider().getLatestContent(contentType, page));
        QCOMPARE(response.statusCode, 200);
        QCOMPARE(idsOf(dataOf(response)), idsOf(expected.mid(qsizetype(page - 1) * 20, 20)));
        // The total counts the gathered titles, not the rows of the tables. As no row here gathers
        // more than 20, page 1 gives 20 < 20 at most and hasMore is expected to be false.
        QCOMPARE(response.body.value("total").toLongLong(), total);
        QCOMPARE(response.body.value("page").toInt(), page);
        QCOMPARE(response.body.value("hasMore").toBool(), page * 20 < total);
    }
};

QTEST_GUILESS_MAIN(CatalogueBrowse)
#include "tst_browse.moc"
