// Names and texts of the downloads that need no server: file names made
// from titles, extensions taken from links, task ids, and the figures shown.
#include "controllers/download_controller.h"
#include "platform/download_task_id.h"
#include "services/download_file_names.h"

#include <QDir>
#include <QJsonDocument>
#include <QTest>

// Feeds fixed inputs to the functions for names, ids, figures, metadata and states, and compares
// the exact results. The _data methods fill tables, and Qt Test runs the slot of the same name
// once for each row. The slots share no state, so they can run in any order or alone. The id test
// passes in its own clock, which lets it repeat a millisecond or step back in time without
// waiting.
class TestDownloadNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hostileTitlesGiveSafeNames_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");
        // A pair of dots turns into one underscore, as a separator does: "../x" gives "_" for the
        // dots and "_" for the slash, then "x".
        QTest::newRow("parent path") << QStringLiteral("../x") << QStringLiteral("__x.mp4");
        QTest::newRow("separator") << QStringLiteral("a/b") << QStringLiteral("a_b.mp4");
        QTest::newRow("backslash") << QStringLiteral("a\\..\\b") << QStringLiteral("a___b.mp4");
        // Windows reserves these names in any letter case and also with an extension, so the base
        // name itself has to change.
        QTest::newRow("device name") << QStringLiteral("CON") << QStringLiteral("_CON.mp4");
        QTest::newRow("device name, lower case, with extension") << QStringLiteral("nul.mkv") << QStringLiteral("_nul.mkv");
        QTest::newRow("device name with digit") << QStringLiteral("com1") << QStringLiteral("_com1.mp4");
        QTest::newRow("refused characters") << QStringLiteral("x:y*?") << QStringLiteral("x_y__.mp4");
        QTest::newRow("quotes and pipes") << QStringLiteral("a<b>\"c|d") << QStringLiteral("a_b__c_d.mp4");
        // Windows drops trailing dots and spaces, so the name on disk would otherwise differ from
        // the one recorded.
        QTest::newRow("trailing dots and spaces") << QStringLiteral("Film. . ") << QStringLiteral("Film.mp4");
        QTest::newRow("control characters") << QStringLiteral("a\nb\tc") << QStringLiteral("a_b_c.mp4");
        QTest::newRow("leading dot") << QStringLiteral(".hidden") << QStringLiteral("_hidden.mp4");
        // A title made of dots still yields an underscore; only the empty title in the next row
        // gets the substitute word.
        QTest::newRow("only dots") << QStringLiteral(" ...") << QStringLiteral("_.mp4");
        QTest::newRow("nothing") << QString() << QStringLiteral("Untitled.mp4");
        QTest::newRow("episode shape kept") << QStringLiteral("Kato_S01E03_Pilot.mp4") << QStringLiteral("Kato_S01E03_Pilot.mp4");
        // The text after the last dot counts as an extension only when it is a known one, so " 2"
        // stays in the name and .mp4 is still added.
        QTest::newRow("ordinary dots kept") << QStringLiteral("Vol. 2") << QStringLiteral("Vol. 2.mp4");
    }

    void hostileTitlesGiveSafeNames()
    {
        QFETCH(QString, title);
        QFETCH(QString, expected);
        const QString name = downloadfilenames::finalName(title, QStringLiteral("http://h/v/file.mp4"));
        QCOMPARE(name, expected);
        // Whatever the title, the file lands inside the folder.
        const QDir folder(QStringLiteral("/downloads/rudavizezarizi"));
        // cleanPath resolves "..", so a climbing name shows up as another parent: "../x" would
        // become /downloads/x, whose path is /downloads. The check works on text alone and needs
        // no such folder on disk.
        QCOMPARE(QFileInfo(QDir::cleanPath(folder.filePath(name))).path(), folder.path());
    }

    void extensionsComeFromTheLink_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("expected");
        QTest::newRow("own extension kept") << "Film.mkv" << "http://h/a.mp4" << "Film.mkv";
        // The query holds a dot as well; reading the address as plain text would give the
        // extension "2".
        QTest::newRow("case of the link kept, query ignored") << "Film" << "http://h/v/film.MKV?token=1.2" << "Film.MKV";
        // The dot belongs to the folder "v.d", not to the file, so the fallback mp4 is used.
        QTest::newRow("no dot in the last segment") << "Film" << "http://h/v.d/film" << "Film.mp4";
        QTest::newRow("not a video extension, added again") << "Film.m3u8" << "http://h/list.m3u8" << "Film.m3u8.m3u8";
        // %3F decodes to a question mark, which may not get into a file name by way of the
        // extension.
        QTest::newRow("extension with other characters") << "Film" << "http://h/a.mp%3F4" << "Film.mp4";
        QTest::newRow("empty extension") << "Film" << "http://h/a." << "Film.mp4";
        // The bracket of the IPv6 host is never closed, so the address does not parse and the
        // fallback applies.
        QTest::newRow("not an address") << "Film" << "http://[::1" << "Film.mp4";
    }

    void extensionsComeFromTheLink()
    {
        QFETCH(QString, name);
        QFETCH(QString, url);
        QFETCH(QString, expected);
        QCOMPARE(downloadfilenames::finalName(name, url), expected);
    }

    // Two digits are a minimum width, not a limit: 3 becomes 03, while 104 keeps all its digits.
    void episodeNamesArePadded()
    {
        QCOMPARE(downloadfilenames::episodeStem("Kato", 1, 3, "Pilot"), QStringLiteral("Kato_S01E03_Pilot"));
        QCOMPARE(downloadfilenames::episodeStem("Kato", 12, 104, "X"), QStringLiteral("Kato_S12E104_X"));
    }

    // Text order equals age only if the length is fixed and each id is greater than the one
    // before, even when the clock stands still or runs backwards.
    void taskIdsSortByAgeAsText()
    {
        qint64 now = 1'700'000'000'000;
        DownloadTaskIds ids([&now] { return now; });
        QStringList made;
        for (int i = 0; i < 5; ++i)
            made.append(ids.next()); // the same millisecond
        now += 1;
        made.append(ids.next());
        // The clock now reads 499 ms before the first ids were made, yet the next id must still
        // sort after all of them.
        now -= 500; // the clock steps back
        made.append(ids.next());
        // The largest time in milliseconds with 13 digits; the length must hold here too.
        now = 9'999'999'999'999;
        made.append(ids.next());
        for (const QString &id : made)
            QCOMPARE(id.size(), DownloadTaskIds::kLength);
        QStringList sorted = made;
        sorted.sort();
        QCOMPARE(sorted, made);
        // Sorting leaves equal neighbours in place, so duplicates need this separate check.
        QCOMPARE(QSet<QString>(made.begin(), made.end()).size(), made.size());
    }

    void figuresReadAsShown_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("gigabyte") << "size" << qint64(1073741824) << "1.0 GB";
        // 1048575 / 1024 is 1023.999, which rounds to 1024.0. The unit is chosen from the
        // unrounded value, so it stays KB.
        QTest::newRow("one byte short of a megabyte") << "size" << qint64(1048575) << "1024.0 KB";
        QTest::newRow("bytes") << "size" << qint64(1023) << "1023 B";
        QTest::newRow("kilobytes") << "size" << qint64(1536) << "1.5 KB";
        // 3725 s is 1 h, 2 min and 5 s; once hours are shown, the seconds are dropped.
        QTest::newRow("hours") << "eta" << qint64(3725) << "1h 2m";
        QTest::newRow("minutes") << "eta" << qint64(125) << "2m 5s";
        QTest::newRow("seconds") << "eta" << qint64(45) << "45s";
        QTest::newRow("megabytes per second") << "speed" << qint64(1572864) << "1.5 MB/s";
        QTest::newRow("kilobytes per second") << "speed" << qint64(2048) << "2.0 KB/s";
        QTest::newRow("bytes per second") << "speed" << qint64(512) << "512 B/s";
    }

    void figuresReadAsShown()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, value);
        QFETCH(QString, expected);
        const QString text = kind == "size" ? DownloadController::formatFileSize(value)
            : kind == "eta"                 ? DownloadController::formatETA(value)
                                            : DownloadController::formatSpeed(double(value));
        QCOMPARE(text, expected);
    }

    // The comparison is on text, so key order counts. QJsonObject sorts its keys and would put
    // contentTitle first.
    void metadataKeepsItsKeysAndOrder_data()
    {
        QTest::addColumn<bool>("episode");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bare film") << false << R"({"thumbnail":"","contentTitle":"Film"})";
        // The numbers for season and episode stand without quotes while the duration is a string,
        // and an empty thumbnail is written although an empty overview is not.
        QTest::newRow("episode without series extras")
                << true
                << R"({"thumbnail":"","seriesTitle":"Kato","episodeTitle":"Pilot","seasonNumber":1,"episodeNumber":3,"contentTitle":"Kato","duration":"42"})";
    }

    void metadataKeepsItsKeysAndOrder()
    {
        QFETCH(bool, episode);
        QFETCH(QString, expected);
        DownloadStartValues values;
        if (episode) {
            values.contentTitle = "Kato";
            values.seriesTitle = "Kato";
            values.episodeTitle = "Pilot";
            values.seasonNumber = 1;
            values.episodeNumber = 3;
            values.overview = QString(); // empty: left out
            values.duration = "42";
        } else {
            values.contentTitle = "Film";
        }
        const QString text = DownloadController::metadataText(QString(), values);
        QCOMPARE(text, expected);
        QVERIFY(!QJsonDocument::fromJson(text.toUtf8()).isNull());
    }

    // The numbers themselves are fixed here: a new state placed before paused would shift it from
    // 7 and break whatever relies on the position.
    void statesKeepTheirPositions()
    {
        QCOMPARE(downloadstatus::fromPosition(6), DownloadJobStatus::waitingToRetry);
        QCOMPARE(downloadstatus::displayText(downloadstatus::fromPosition(6)), QStringLiteral("Retrying"));
        QCOMPARE(downloadstatus::displayText(DownloadJobStatus::enqueued), QStringLiteral("In Queue"));
        QCOMPARE(static_cast<int>(DownloadJobStatus::paused), 7);
    }
};

QTEST_GUILESS_MAIN(TestDownloadNames)
#include "tst_download_names.moc"
