// One title against the demo catalogue: details, similar titles, an actor's
// titles, and the view counters of films, series and episodes.
#include "catalogue_fixture.h"
#include "scripted_peer.h"

#include "services/movie_service.h"
#include "utils/genre_utils.h"

#include <QtTest>

#include <algorithm>

using namespace cataloguetest;

// Checks what the provider and MovieService do with a single title: its details, the titles
// related to it by genre or actor, and its view counter. Most expectations are worked out from
// rows read directly from the local back end, past the provider; the fallback for similar titles
// talks to a scripted peer with fixed answers instead. All other slots share one backend. The
// counter tests change its rows for good, so they read the stored count just before they act and
// expect one more, never a fixed number.
Q_DECLARE_METATYPE(ScriptedPeer::Answer)

namespace {

// Turns the order of rows into one comparable text, such as "3,2,1". An empty list gives an empty
// text, the same as a list that is missing altogether.
QString joinedOrders(const QVariantList &rows)
{
    QStringList orders;
    for (const QVariant &row : rows)
        orders.append(row.toMap().value("order").toString());
    return orders.join(',');
}

// The column comes in two shapes: a plain list of members, or an object that holds the list under
// "main_cast". Anything else converts to an empty list and gives no names.
QStringList castNames(const QVariantMap &title)
{
    QVariant cast = title.value("cast_members");
    if (cast.typeId() == QMetaType::QVariantMap)
        cast = cast.toMap().value("main_cast");
    QStringList names;
    for (const QVariant &member : cast.toList())
        names.append(member.toMap().value("name").toString());
    return names;
}

QStringList newestFirstIds(QVariantList titles)
{
    // The dates are compared as text, which sorts by time as long as they are written in one ISO
    // format. A missing date is empty and goes last. The stable sort keeps titles with equal dates
    // in the order given, films before series.
    std::stable_sort(titles.begin(), titles.end(), [](const QVariant &a, const QVariant &b) {
        return a.toMap().value("created_at").toString() > b.toMap().value("created_at").toString();
    });
    return idsOf(titles);
}

QByteArray json(const QVariant &value)
{
    return QJsonDocument::fromVariant(value).toJson(QJsonDocument::Compact);
}

} // namespace

class CatalogueTitle : public QObject
{
    Q_OBJECT

    CatalogueBackend backend;

    // Reads the count past the provider, so a test can compare what was stored with what was
    // answered. A missing row and a null count both come back as 0.
    qint64 storedViews(const QString &table, const QString &id) const
    {
        return backend.rows(table + "?select=views&id=eq." + id).value(0).toMap().value("views").toLongLong();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(backend.start());
        // MovieService's calls are handed an item but no provider, so the gateway is registered
        // before the first of them runs.
        backend.gateway().registerGlobally();
    }

    void details_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("seasons");  // their "order", as delivered
        QTest::addColumn<QString>("episodes"); // each season's episodes' "order", seasons split by '|'
        QTest::newRow("an unpublished film") << "42" << "Unreleased Cut" << "" << "";
        // Id 9 exists in both tables, and a bare id does not say which is meant: the film wins.
        QTest::newRow("a film and a series with one id: the film") << "9" << "Star*Crossed" << "" << "";
        // Seasons come highest first, but the episodes inside a season come in rising order:
        // seasons 3 and 2 deliver episode 1 each, season 1 delivers episodes 1 and 2.
        QTest::newRow("an unpublished series with its published seasons")
                << "1002" << "Harbour Lights" << "3,2,1" << "1|1|1,2";
        // Season 2 stays in the answer with an empty episode list, hence the nothing before the
        // '|'.
        QTest::newRow("a first season without published episodes") << "1001" << "River Twins" << "2,1" << "|1,2";
        QTest::newRow("no published season") << "1003" << "Quiet Valley" << "" << "";
    }

    void details()
    {
        QFETCH(QString, id);
        QFETCH(QString, title);
        QFETCH(QString, seasons);
        QFETCH(QString, episodes);
        const EdgeResponse response = run(backend.provider().getDetail(id));
        QCOMPARE(response.statusCode, 200);
        QCOMPARE(response.statusText, QStringLiteral("OK"));
        const QVariantMap item = response.body.value("data").toMap();
        QCOMPARE(item.value("title").toString(), title);
        QVERIFY(item.value("vj").toMap().contains("name"));
        const QVariantList delivered = item.value("seasons").toList();
        QCOMPARE(joinedOrders(delivered), seasons);
        QStringList episodeOrders;
        for (const QVariant &season : delivered)
            episodeOrders.append(joinedOrders(season.toMap().value("episodes").toList()));
        QCOMPARE(episodeOrders.join('|'), episodes);
        // The ids above 1000 in this table are series. Their "seasons" key must be there even when
        // no season is published, which the joined texts cannot show, since missing and empty look
        // alike in them.
        if (id.toInt() > 1000)
            QVERIFY(item.contains("seasons"));
    }

    void detailsNotFound_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("no such id") << "4040404";
        // An id that is not a number is answered like an unknown one, with 404 and not with a
        // server error.
        QTest::newRow("not an id") << "abc";
    }

    void detailsNotFound()
    {
        QFETCH(QString, id);
        const EdgeResponse response = run(backend.provider().getDetail(id));
        QCOMPARE(response.statusCode, 404);
        QCOMPARE(response.statusText, QStringLiteral("Not Found"));
        QCOMPARE(response.body, QVariantMap({ { "error", "Content not found" } }));
    }

    void similarTitles_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("table");    // searched
        QTest::addColumn<QStringList>("names"); // the genres shared
        QTest::newRow("a film") << "1" << "movies" << QStringList { "Romance", "Drama" };
        QTest::newRow("an unpublished series") << "1002" << "series" << QStringList { "Drama", "Mystery" };
        // Series 1001 is matched against the films, unlike series 1002 above; the type text
        // decides which table is searched.
        QTest::newRow("type \"serie\" searches the films") << "1001" << "movies" << QStringList { "Drama" };
        QTest::newRow("no genres") << "1004" << "movies" << QStringList();
        QTest::newRow("no such title") << "4040404" << "movies" << QStringList();
    }

    void similarTitles()
    {
        QFETCH(QString, id);
        QFETCH(QString, table);
        QFETCH(QStringList, names);
        QVariantList expected;
        // The expectation is built without the genre filter: all published rows except the title
        // itself are read, and those sharing at least one genre name are picked here.
        for (const QVariant &title : backend.rows(table + "?select=*&published=eq.true&id=neq." + id)) {
            const QStringList genres = GenreUtils::extractGenreNames(title.toMap().value("genre").toList());
            if (std::any_of(genres.begin(), genres.end(), [&](const QString &g) { return names.contains(g); }))
                expected.append(title);
        }
        const EdgeResponse response = run(backend.provider().getSimilar(id));
        QCOMPARE(response.statusCode, 200);
        // At most 50 titles are delivered, and their order counts too.
        QCOMPARE(idsOf(dataOf(response)), idsOf(expected.mid(0, 50)));
        // Keeps the rows honest: a title with genres must have matches in the demo data, and one
        // without genres must have none.
        QCOMPARE(names.isEmpty(), expected.isEmpty());
    }

    void similarTitlesFallBack_data()
    {
        // QFETCH needs a type known to the meta-object system, which is why Answer is declared as
        // a metatype at the top.
        QTest::addColumn<ScriptedPeer::Answer>("genreMatch");
        QTest::newRow("the genre match fails")
                << ScriptedPeer::Answer { 400, R"({"code":"22P02","message":"malformed array literal"})" };
        QTest::newRow("the genre match finds nothing") << ScriptedPeer::Answer { 200, "[]" };
    }

    void similarTitlesFallBack()
    {
        QFETCH(ScriptedPeer::Answer, genreMatch);
        QVariantList others;
        QStringList expected;
        // Picked by id % 4: 0 is a plain name, 1 a name inside JSON text, 2 a genre that is not
        // shared, 3 a text where a list belongs. Only 0 and 1 count as matches.
        const QVariantList genres = { QVariantList { "Drama" }, QVariantList { "{\"name\": \"Comedy\"}" },
                                      QVariantList { "Action" }, "Drama" /* not a list */ };
        for (int id = 1; id <= 60; ++id) {
            others.append(QVariantMap { { "id", id }, { "genre", genres.at(id % 4) } });
            // Of the 60 rows, 30 match: 1, 4, 5, 8, 9 and so on. The fallback stops at 25, so the
            // last one expected is 49.
            if (id % 4 < 2 && expected.size() < 25)
                expected.append(QString::number(id));
        }
        // The source has two usable genres: "Drama" once its spaces are trimmed, and "Comedy" from
        // the JSON text. The broken JSON must be dropped without spoiling the others.
        const QVariantMap source { { "genre", QVariantList { " Drama ", "{\"name\": \"Comedy\"}", "{broken" } },
                                   { "type", "Movie" } };
        // The peer's answers follow the order of the requests: the title itself, the match by
        // genre, then the wider read that is used when that match fails or finds nothing.
        ScriptedPeer peer({ { 200, json(QVariantList { source }) }, genreMatch, { 200, json(others) } });
        Gateway gateway(peer.url(), "anon");

        const EdgeResponse response = run(gateway.provider().getSimilar("7"));
        QCOMPARE(response.statusCode, 200);
        QCOMPARE(idsOf(dataOf(response)), expected);
        const QList<QByteArray> requests = peer.requests();
        QCOMPARE(requests.size(), 3);
        // The second request asks for any of the genres, without the broken one. The third asks
        // for up to 100 other titles with no such match, so the choice by genre is made on the
        // client.
        QVERIFY(requests.at(1).contains("or=") && !requests.at(1).contains("broken"));
        QVERIFY(requests.at(2).contains("limit=100") && requests.at(2).contains("id=neq.7"));
    }

    void titlesOfAnActor_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("actor"); // as the rows hold it; empty: nobody
        QTest::newRow("both cast shapes") << "Grace Nakato" << "Grace Nakato";
        QTest::newRow("films and series") << "Amani Kato" << "Amani Kato";
        QTest::newRow("the name is trimmed") << "  Daniel Okello " << "Daniel Okello";
        // Quotes, a comma and parentheses would each break up a filter value that is not quoted
        // properly.
        QTest::newRow("quoting characters") << "Ann \"Ace\" O'Brien, Jr. (II)" << "Ann \"Ace\" O'Brien, Jr. (II)";
        QTest::newRow("only part of a name") << "Grace" << "";
    }

    void titlesOfAnActor()
    {
        QFETCH(QString, name);
        QFETCH(QString, actor);
        QVariantList withActor;
        // Mirrors the limits of the answer: at most 20 titles from each table, then the 20 newest
        // of both together.
        for (const QString table : { "movies", "series" }) {
            QVariantList ofTable;
            for (const QVariant &title : backend.rows(table + "?select=*&published=eq.true")) {
                if (!actor.isEmpty() && castNames(title.toMap()).contains(actor))
                    ofTable.append(title);
            }
            withActor += ofTable.mid(0, 20);
        }
        const QStringList expected = newestFirstIds(withActor).mid(0, 20);
        // Guards against a name that has dropped out of the demo data: only the row without an
        // actor may expect nothing.
        QCOMPARE(expected.isEmpty(), actor.isEmpty());

        const EdgeResponse response = run(backend.provider().getContentByActor(name));
        QCOMPARE(response.statusCode, 200);
        QCOMPARE(idsOf(dataOf(response)), expected);
    }

    void blankActorAsksNothing()
    {
        // Clears the counts of earlier slots; the zero below then shows that a name of blanks is
        // answered without a read.
        backend.server().resetRequestCounts();
        const EdgeResponse response = run(backend.provider().getContentByActor("   "));
        QCOMPARE(response.statusCode, 200);
        QCOMPARE(response.body, QVariantMap({ { "data", QVariantList() } }));
        QCOMPARE(backend.restRequests(), 0);
    }

    void actorOfFortyTitlesGivesTheTwentyNewest()
    {
        const QVariantList cast { QVariantMap { { "name", "Bulk Actor" } } };
        QVariantList films;
        QVariantList series;
        QStringList newest;
        // Title i is i minutes older than the start of 2030, so "Bulk 0", a film, is the newest
        // and "Bulk 1", a series, comes next. The 20 newest are thus ten of each kind, and neither
        // table could supply them alone.
        for (int i = 0; i < 40; ++i) {
            // Films and series interleave in time; the even minutes are films.
            const QString created = QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC).addSecs(-60 * i).toString(Qt::ISODate);
            const QVariantMap title { { "title", QStringLiteral("Bulk %1").arg(i) }, { "published", true },
                                      { "cast_members", cast }, { "created_at", created } };
            (i % 2 ? series : films).append(title);
        }
        const QVariantList storedFilms = backend.insert("movies", films);
        const QVariantList storedSeries = backend.insert("series", series);
        const EdgeResponse response = run(backend.provider().getContentByActor("Bulk Actor"));
        // The rows go before the first comparison, because a failing QCOMPARE returns at once and
        // would leave them to the slots that follow.
        backend.remove("movies?title=like.Bulk*");
        backend.remove("series?title=like.Bulk*");

        // Checked ahead of the titles, so a failed insert shows up as such and not as a wrong
        // order.
        QCOMPARE(storedFilms.size() + storedSeries.size(), 40);
        QStringList expected;
        for (int i = 0; i < 20; ++i)
            expected.append(QStringLiteral("Bulk %1").arg(i));
        QCOMPARE(titlesOf(dataOf(response)), expected);
    }

    void fetchViews_data()
    {
        QTest::addColumn<QVariantMap>("item");
        QTest::addColumn<QString>("table"); // holding the count; empty: 0
        // Id 1 is used for a film here and a series in the next row, so only the type can lead to
        // the right count.
        QTest::newRow("a film") << QVariantMap { { "id", 1 }, { "type", "Movie" } } << "movies";
        QTest::newRow("a series") << QVariantMap { { "id", 1 }, { "type", "Serie" } } << "series";
        // Without a type, a list holding one season is enough to mark a series, even if that
        // season is empty.
        QTest::newRow("a series by its seasons") << QVariantMap { { "id", 2 }, { "seasons", QVariantList { QVariantMap() } } }
                                                 << "series";
        QTest::newRow("an episode") << QVariantMap { { "id", 4 }, { "season_id", 2 } } << "episodes";
        QTest::newRow("a series without views") << QVariantMap { { "id", 1001 }, { "type", "Serie" } } << "";
        QTest::newRow("no such film") << QVariantMap { { "id", 4040404 }, { "type", "Movie" } } << "";
        QTest::newRow("no id") << QVariantMap { { "type", "Movie" } } << "";
    }

    void fetchViews()
    {
        QFETCH(QVariantMap, item);
        QFETCH(QString, table);
        const qint64 expected = table.isEmpty() ? 0 : storedViews(table, item.value("id").toString());
        // A count of 0 in the demo data would also match a fetch that finds nothing, so each row
        // that names a table must have views.
        QVERIFY(table.isEmpty() || expected > 0);
        QCOMPARE(run(MovieService::fetchViews(item)), expected);
    }

    void episodeViewRaisesEpisodeAndSeries_data()
    {
        QTest::addColumn<QString>("episode");
        QTest::addColumn<QString>("series");
        // The first two episodes belong to the same series, so the second row starts from the
        // count the first one has raised. Episodes and series without views count up from 0.
        QTest::newRow("an episode without views") << "5" << "1";
        QTest::newRow("an episode with views") << "4" << "1";
        QTest::newRow("a series without views") << "34" << "1001";
    }

    void episodeViewRaisesEpisodeAndSeries()
    {
        QFETCH(QString, episode);
        QFETCH(QString, series);
        const qint64 episodeViews = storedViews("episodes", episode) + 1;
        const qint64 seriesViews = storedViews("series", series) + 1;

        const EdgeResponse response = run(backend.provider().trackEpisodeView(episode));
        QVERIFY2(response.statusCode == 200, qPrintable(response.body.value("error").toString()));
        QCOMPARE(response.body, QVariantMap({ { "success", true },
                                              { "episode_views", episodeViews },
                                              { "series_views", seriesViews } }));
        // The numbers in the answer do not prove that anything was written, so both rows are read
        // again.
        QCOMPARE(storedViews("episodes", episode), episodeViews);
        QCOMPARE(storedViews("series", series), seriesViews);
    }

    // An unknown episode gives 500 here, whereas getDetail answers an unknown id with 404.
    void episodeViewOfNoEpisodeFails()
    {
        const EdgeResponse response = run(backend.provider().trackEpisodeView("4040404"));
        QCOMPARE(response.statusCode, 500);
        QVERIFY(!response.body.value("error").toString().isEmpty());
    }

    void incrementViews_data()
    {
        QTest::addColumn<QVariantMap>("item");
        QTest::addColumn<QString>("table");
        // True where the count must go up through the database function increment_views, which is
        // expected for films only.
        QTest::addColumn<bool>("procedure");
        QTest::newRow("a film") << QVariantMap { { "id", 3 }, { "type", "Movie" } } << "movies" << true;
        QTest::newRow("type in capitals") << QVariantMap { { "id", 6 }, { "type", "MOVIE" } } << "movies" << true;
        QTest::newRow("neither type nor seasons") << QVariantMap { { "id", 7 } } << "movies" << true;
        QTest::newRow("a series") << QVariantMap { { "id", 2 }, { "type", "Serie" } } << "series" << false;
        QTest::newRow("a series without views") << QVariantMap { { "id", 1001 }, { "type", "serie" } } << "series" << false;
        QTest::newRow("an episode") << QVariantMap { { "id", 11 }, { "season_id", 4 }, { "title", "The Village Council S1E1" } }
                                    << "episodes" << false;
    }

    void incrementViews()
    {
        QFETCH(QVariantMap, item);
        QFETCH(QString, table);
        QFETCH(bool, procedure);
        const QString id = item.value("id").toString();
        const qint64 before = storedViews(table, id);
        // Ids repeat across the tables, so a raise meant for a series or an episode could hit the
        // film with the same number. Its count is kept to show that it stays put.
        const qint64 filmBefore = storedViews("movies", id);
        // Reset right before the call, so that the one procedure call expected for a film can only
        // come from incrementViews.
        backend.server().resetRequestCounts();

        run(MovieService::incrementViews(item));
        QCOMPARE(storedViews(table, id), before + 1);
        QCOMPARE(backend.server().requestCount("/rest/v1/rpc/increment_views"), procedure ? 1 : 0);
        if (table != "movies")
            QCOMPARE(storedViews("movies", id), filmBefore);
    }

    void firstEpisodeOfADeliveredSeries_data()
    {
        QTest::addColumn<QString>("series");
        QTest::addColumn<QString>("episode"); // empty: none
        // Season 2 comes first but has no episodes, so the search moves on to season 1 and finds
        // episode 34.
        QTest::newRow("past a season without published episodes") << "1001" << "34";
        QTest::newRow("the highest season first") << "1002" << "39";
        QTest::newRow("no published season") << "1003" << "";
    }

    void firstEpisodeOfADeliveredSeries()
    {
        QFETCH(QString, series);
        QFETCH(QString, episode);
        const QVariantMap item = run(backend.provider().getDetail(series)).body.value("data").toMap();
        // A failed getDetail would give an empty item, and the row that expects no episode would
        // then pass for the wrong reason.
        QVERIFY(item.contains("seasons"));
        const std::optional<QVariantMap> first = MovieService::getFirstEpisodeOfSeries(item);
        QCOMPARE(first ? first->value("id").toString() : QString(), episode);
    }

    void firstEpisodeNeedsPublishedTrue_data()
    {
        QTest::addColumn<QVariantMap>("series");
        QTest::addColumn<QString>("episode");
        auto season = [](const QVariantList &episodes) { return QVariantMap { { "episodes", episodes } }; };
        auto episode = [](int id, const QVariant &published) {
            return QVariantMap { { "id", id }, { "published", published } };
        };
        QTest::newRow("no seasons") << QVariantMap { { "id", 1 } } << "";
        // The first season has only an unpublished episode and the second has no "episodes" key;
        // neither ends the search. In the third, 3 is taken because it is the first published one,
        // ahead of 4.
        QTest::newRow("unpublished first, then the next season's")
                << QVariantMap { { "seasons", QVariantList { season({ episode(1, false) }), QVariantMap(),
                                                            season({ episode(2, false), episode(3, true), episode(4, true) }) } } }
                << "3";
        // QVariant::toBool() would turn both the text "true" and the number 1 into true, so the
        // flag has to be a real boolean to count.
        QTest::newRow("\"true\" as text does not count")
                << QVariantMap { { "seasons", QVariantList { season({ episode(1, "true"), episode(2, 1) }) } } } << "";
    }

    void firstEpisodeNeedsPublishedTrue()
    {
        QFETCH(QVariantMap, series);
        QFETCH(QString, episode);
        const std::optional<QVariantMap> first = MovieService::getFirstEpisodeOfSeries(series);
        QCOMPARE(first ? first->value("id").toString() : QString(), episode);
    }

    void filmOrSeries_data()
    {
        QTest::addColumn<QVariantMap>("item");
        QTest::addColumn<bool>("film");
        QTest::newRow("\"MOVIE\"") << QVariantMap { { "type", "MOVIE" } } << true;
        // A type that is present settles the matter; the duration does not turn the series into a
        // film.
        QTest::newRow("\"Serie\"") << QVariantMap { { "type", "Serie" }, { "duration", 90 } } << false;
        QTest::newRow("no type, no seasons") << QVariantMap() << true;
        // An empty list of seasons counts as none, so the item is still a film, while one season,
        // as in the next row, makes it a series.
        QTest::newRow("no type, empty seasons") << QVariantMap { { "seasons", QVariantList() } } << true;
        QTest::newRow("no type, one season") << QVariantMap { { "seasons", QVariantList { QVariantMap() } } } << false;
    }

    void filmOrSeries()
    {
        QFETCH(QVariantMap, item);
        QFETCH(bool, film);
        QCOMPARE(MovieService::isMovie(item), film);
    }
};

QTEST_GUILESS_MAIN(CatalogueTitle)
#include "tst_title.moc"
