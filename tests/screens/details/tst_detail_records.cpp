// How the details screen reads a title: whether it is a film, its running
// time, the episodes it shows and their numbers, season labels, cast members
// and their photo addresses, and the filmography rows.
#include "detail_records.h"

#include "actor_filmography_state.h"
#include "services/movie_service.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// JSON written with single quotes, for readable tables.
QVariantMap fromJson(const char *json)
{
    // Every apostrophe is turned into a double quote, so a value in these tables cannot contain
    // one itself. Text that does not parse gives an empty map, which a test would then see as a
    // record without fields.
    return QJsonDocument::fromJson(QByteArray(json).replace('\'', '"')).toVariant().toMap();
}

// Only joined into expected addresses; the checks compare text and load no picture.
const QString kBase = QStringLiteral("http://images.test");

} // namespace

// The checks call static functions on small hand-made records, so each test stands alone and needs
// no back end. Where a test has a _data twin, Qt Test runs it once for each row, and the row's
// name appears in a failure message.
class TestDetailRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An explicit type decides first: 'Movie' stays a film even with a season in the record, and
    // 'Serie' stays a series with an empty season list. Without a type, only a list holding at
    // least one season makes a series.
    void filmOrSeries_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<bool>("film");
        QTest::newRow("Movie with seasons") << "{'type': 'Movie', 'seasons': [{'id': 1}]}" << true;
        QTest::newRow("MOVIE") << "{'type': 'MOVIE'}" << true;
        QTest::newRow("Serie") << "{'type': 'Serie'}" << false;
        QTest::newRow("Serie without seasons") << "{'type': 'Serie', 'seasons': []}" << false;
        QTest::newRow("no type, empty seasons") << "{'seasons': []}" << true;
        QTest::newRow("no type, one season") << "{'seasons': [{'id': 1}]}" << false;
        // A text is not a list, so it does not count as a season even though it is not empty.
        QTest::newRow("no type, seasons not a list") << "{'seasons': '1'}" << true;
        QTest::newRow("nothing") << "{}" << true;
    }
    void filmOrSeries()
    {
        QFETCH(QString, record);
        QFETCH(bool, film);
        QCOMPARE(MovieService::isMovie(fromJson(record.toUtf8().constData())), film);
    }

    // Durations are in seconds. 90060 is 86400 + 3600 + 60, hence one day, one hour and one
    // minute. Parts that are zero are left out, so 3600 gives "1h" and not "1h 0m".
    void durations_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("text");
        QTest::newRow("90 minutes") << "{'duration': 5400}" << "1h 30m";
        QTest::newRow("a day, an hour, a minute") << "{'duration': 90060}" << "1d 1h 1m";
        QTest::newRow("zero") << "{'duration': 0}" << "0";
        // 45 seconds round down to no whole minute but still show a unit, unlike an exact zero,
        // which is the bare "0" above.
        QTest::newRow("under a minute") << "{'duration': 45}" << "0m";
        // A fractional number is turned down rather than rounded, while digits in a text are
        // accepted as a whole number.
        QTest::newRow("a real number") << "{'duration': 5400.5}" << "N/A";
        QTest::newRow("a text of digits") << "{'duration': '5400'}" << "1h 30m";
        QTest::newRow("a text of words") << "{'duration': 'long'}" << "N/A";
        QTest::newRow("film without") << "{'type': 'Movie'}" << "N/A";
        // The type matters only when the duration is missing: the series with 3600 below shows its
        // time and not the word "Series".
        QTest::newRow("series without") << "{'type': 'Serie'}" << "Series";
        QTest::newRow("Serie with one") << "{'type': 'Serie', 'duration': 3600}" << "1h";
    }
    void durations()
    {
        QFETCH(QString, record);
        QFETCH(QString, text);
        QCOMPARE(DetailRecords::durationText(fromJson(record.toUtf8().constData())), text);
    }

    // Each entry must itself be the JSON text of an object with a name. The plain word "Crime" and
    // the broken "{bad" are dropped without disturbing the order of the others.
    void genreNamesKeepReadableObjectTexts()
    {
        const QVariantMap record { { "genre", QStringList { QStringLiteral("{\"name\": \"Drama\"}"), QStringLiteral("Crime"),
                                                          QStringLiteral("{bad"), QStringLiteral("{\"name\": \"Action\"}") } } };
        QCOMPARE(DetailRecords::genreNames(record), QStringList({ "Drama", "Action" }));
        QVERIFY(DetailRecords::genreNames({}).isEmpty());
    }

    void publishedEpisodesInDeliveredOrder()
    {
        // Only the boolean true counts as published. False, a missing flag and the text 'true' all
        // hide the episode, which leaves ids 1 and 5 out of five.
        const QVariantMap season = fromJson("{'episodes': ["
                                            "{'id': 1, 'published': true}, {'id': 2, 'published': false}, {'id': 3},"
                                            "{'id': 4, 'published': 'true'}, {'id': 5, 'published': true}]}");
        const QVariantList shown = DetailRecords::publishedEpisodes(season);
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(0).toMap().value("id").toInt(), 1);
        QCOMPARE(shown.at(1).toMap().value("id").toInt(), 5);
        // A season without an episode list gives an empty list.
        QVERIFY(DetailRecords::publishedEpisodes(fromJson("{'id': 9}")).isEmpty());
    }

    // Numbers are padded to two digits: 9 becomes "09" and 10 stays as it is. A missing order
    // counts as zero.
    void episodeNumbers_data()
    {
        QTest::addColumn<QString>("episode");
        QTest::addColumn<QString>("number");
        QTest::newRow("1") << "{'order': 1}" << "01";
        QTest::newRow("9") << "{'order': 9}" << "09";
        QTest::newRow("10") << "{'order': 10}" << "10";
        QTest::newRow("12") << "{'order': 12}" << "12";
        QTest::newRow("absent") << "{}" << "00";
    }
    void episodeNumbers()
    {
        QFETCH(QString, episode);
        QFETCH(QString, number);
        QCOMPARE(DetailRecords::episodeNumberText(fromJson(episode.toUtf8().constData())), number);
    }

    // The newest season comes first: its label is its own number, not "Season 1".
    void seasonNumbersComeFromTheRow()
    {
        // The row's season_number wins over the position passed in as the second argument, and it
        // may also arrive as text, as on the next line.
        QCOMPARE(DetailRecords::seasonNumber(fromJson("{'season_number': 2, 'order': 2}"), 0), 2);
        QCOMPARE(DetailRecords::seasonNumber(fromJson("{'season_number': '3'}"), 0), 3);
        // Without a season_number the label falls back to the position plus one: index 1 gives 2.
        // The order of 5 is not used.
        QCOMPARE(DetailRecords::seasonNumber(fromJson("{'order': 5}"), 1), 2);
    }

    void episodeStills()
    {
        const QVariantMap series = QVariantMap { { "poster_url", "http://posters/p.jpg" } };
        // A bare file name is placed under the image host's original-size path, with the slash
        // added.
        QCOMPARE(DetailRecords::episodeStill(fromJson("{'thumbnail_medium': 'abc.jpg'}"), series, kBase),
                 kBase + "/t/p/original/abc.jpg");
        // An empty thumbnail counts as missing, so the series poster stands in, used as it is
        // because it is already a full address.
        QCOMPARE(DetailRecords::episodeStill(fromJson("{'thumbnail_medium': ''}"), series, kBase),
                 "http://posters/p.jpg");
        QCOMPARE(DetailRecords::episodeStill({}, {}, kBase), QString());
    }

    // The 'vj' object is preferred over 'vjs' when a record has both, and a record with neither
    // still gives a name to show.
    void vjNames()
    {
        QCOMPARE(DetailRecords::vjName(fromJson("{'vj': {'name': 'VJ Junior'}, 'vjs': {'name': 'Other'}}")), "VJ Junior");
        QCOMPARE(DetailRecords::vjName(fromJson("{'vjs': {'name': 'Other'}}")), "Other");
        QCOMPARE(DetailRecords::vjName({}), "Unknown");
    }

    // Cast may come as a list or as the JSON text of a list. All other forms give no members
    // instead of failing.
    void castForms_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("members");
        QTest::newRow("a list") << QVariant(QVariantList { QVariantMap { { "name", "A" } }, QVariantMap { { "name", "B" } } }) << 2;
        QTest::newRow("a JSON text of a list") << QVariant(QStringLiteral("[{\"name\": \"A\"}]")) << 1;
        QTest::newRow("a JSON text of an object") << QVariant(QStringLiteral("{\"name\": \"A\"}")) << 0;
        QTest::newRow("unreadable text") << QVariant(QStringLiteral("[{")) << 0;
        // A list wrapped in an object is not unpacked; the caller has to pass the inner list.
        QTest::newRow("main_cast object") << QVariant(QVariantMap { { "main_cast", QVariantList { QVariantMap { { "name", "A" } } } } }) << 0;
        QTest::newRow("nothing") << QVariant() << 0;
    }
    void castForms()
    {
        QFETCH(QVariant, value);
        QFETCH(int, members);
        QCOMPARE(DetailRecords::castMembers(value).size(), members);
    }

    void castNamesRolesAndPhotos()
    {
        // With neither name nor role, the character serves as both, so the two captions read the
        // same.
        const QVariantMap characterOnly = fromJson("{'character': 'The Doctor'}");
        QCOMPARE(DetailRecords::castName(characterOnly), "The Doctor");
        QCOMPARE(DetailRecords::castRole(characterOnly), "The Doctor");
        QCOMPARE(DetailRecords::castName({}), "Unknown");
        QCOMPARE(DetailRecords::castRole(fromJson("{'name': 'A', 'role': 'Director'}")), "Director");

        const QVariantMap stored = fromJson("{'profile_path': '/abc.jpg'}");
        // The caller picks the size through the path segment. The stored path already starts with
        // a slash, which must not be doubled when the parts are joined.
        QCOMPARE(DetailRecords::castPhoto(stored, "/t/p/w185", kBase), kBase + "/t/p/w185/abc.jpg");
        QCOMPARE(DetailRecords::castPhoto(stored, "/t/p/w500", kBase), kBase + "/t/p/w500/abc.jpg");
        // A full address passes through untouched, without host or size.
        QCOMPARE(DetailRecords::castPhoto(QVariantMap { { "image", "https://cdn/x.jpg" } }, "/t/p/w185", kBase), "https://cdn/x.jpg");
        // An empty profile_path does not end the search: the next filled field, here 'photo', is
        // used.
        QCOMPARE(DetailRecords::castPhoto(fromJson("{'profile_path': '', 'photo': '/p.jpg'}"), "/t/p/w185", kBase),
                 kBase + "/t/p/w185/p.jpg");
        QCOMPARE(DetailRecords::castPhoto(fromJson("{'profile_path': null}"), "/t/p/w185", kBase), QString());
    }

    void filmographyRows()
    {
        // The year is the first part of whichever date the record has, 'date' here and
        // 'release_date' for the film below.
        const QVariantMap series = ActorFilmographyState::row(fromJson("{'id': 3, 'name': 'Show', 'content_type': 'series', 'date': '2021-06-01'}"));
        QCOMPARE(series.value("title").toString(), "Show");
        QVERIFY(series.value("isSeries").toBool());
        QCOMPARE(series.value("year").toString(), "2021");
        const QVariantMap film = ActorFilmographyState::row(fromJson("{'id': 4, 'release_date': '1999-01-01', 'poster_url': 'p'}"));
        QCOMPARE(film.value("title").toString(), "Unknown");
        QVERIFY(!film.value("isSeries").toBool());
        QCOMPARE(film.value("year").toString(), "1999");
        QCOMPARE(film.value("poster").toString(), "p");
        // Here the mere presence of a seasons list marks a series, even an empty one.
        // MovieService::isMovie() calls the same record a film, so the two rules are not
        // interchangeable.
        QVERIFY(ActorFilmographyState::row(fromJson("{'seasons': []}")).value("isSeries").toBool());

        const QVariantList titles { fromJson("{'id': 7}"), fromJson("{'id': 8}") };
        // The title being shown is left out by comparing ids: 7 is dropped and 8 stays.
        const QVariantList others = DetailRecords::otherTitles(titles, fromJson("{'id': 7}"));
        QCOMPARE(others.size(), 1);
        QCOMPARE(others.first().toMap().value("id").toInt(), 8);
    }

    void quickFactsAndStatistics()
    {
        // The record holds two competing dates and a year, so each answer tells which field was
        // read: the quick facts take 'year', the statistics take the year of 'date'.
        const QVariantMap both = fromJson("{'year': 2019, 'release_date': '2021-03-04', 'runtime': 93, 'rating': 8.7, 'date': '2018-06-10'}");
        QCOMPARE(DetailRecords::quickYear(both), "2019");
        QCOMPARE(DetailRecords::quickRuntime(both), "93 min");
        QCOMPARE(DetailRecords::quickRating(both), "8.7");
        QCOMPARE(DetailRecords::statsRating(both), "8.7");
        QCOMPARE(DetailRecords::statsYear(both), "2018");

        // Here the preferred fields are missing or unreadable, which brings out the fallbacks: the
        // quick year comes from release_date and the quick rating from vote_average.
        const QVariantMap sparse = fromJson("{'release_date': '2021-03-04', 'runtime': 'long', 'vote_average': 6.4, 'date': 'soon'}");
        QCOMPARE(DetailRecords::quickYear(sparse), "2021");
        QCOMPARE(DetailRecords::quickRuntime(sparse), QString());
        QCOMPARE(DetailRecords::quickRating(sparse), "6.4");
        // The statistics ignore vote_average and release_date. Without a rating or a readable date
        // they show the fixed texts "7.1" and "2024".
        QCOMPARE(DetailRecords::statsRating(sparse), "7.1");
        QCOMPARE(DetailRecords::statsYear(sparse), "2024");
        QCOMPARE(DetailRecords::quickYear(fromJson("{'release_date': 'unknown'}")), QString());
    }

    // Season and episode numbers must both be there for the numbered caption; a series with only a
    // season gets the general one, as a film does.
    void continueCaptions()
    {
        QCOMPARE(DetailRecords::continueCaption(fromJson("{'content_type': 'series', 'current_season_number': 2, 'current_episode_number': 5}")),
                 "Continue S2 E5");
        QCOMPARE(DetailRecords::continueCaption(fromJson("{'content_type': 'series', 'current_season_number': 2}")),
                 "Continue watching");
        QCOMPARE(DetailRecords::continueCaption(fromJson("{'content_type': 'movie'}")), "Continue watching");
    }
};

// A core application is enough, since no test here opens a window.
QTEST_GUILESS_MAIN(TestDetailRecords)
#include "tst_detail_records.moc"
