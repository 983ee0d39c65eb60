/*
 * Runs the bookmark controllers on a key-value store kept in a file, so that what they hold in
 * memory can be compared with what they left in the store. Each test starts on a store of its own,
 * and the controllers are built on it by hand and read their list in onInit. A restart is played
 * by dropping the controller, opening the same file again and building a second controller.
 */
#include "controllers/movie_bookmarks_controller.h"
#include "controllers/serie_bookmarks_controller.h"
#include "platform/key_value_store.h"
#include "test_folders.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// The id stays a QVariant so that the number 7 and the text "7" can be told apart.
QVariantMap title(const QVariant &id, const QString &name)
{
    return { { QStringLiteral("id"), id }, { QStringLiteral("title"), name } };
}

QStringList namesOf(const QVariantList &entries)
{
    QStringList names;
    for (const QVariant &entry : entries)
        names.append(entry.toMap().value(QStringLiteral("title")).toString());
    return names;
}

} // namespace

class TestBookmarksController : public QObject
{
    Q_OBJECT

    std::unique_ptr<KeyValueStore> store;
    QString path;
    // Grows before each test and data row: the first uses kv-1.sqlite, the next kv-2.sqlite, so no
    // two share a file.
    int number = 0;

    // The assignment destroys the old store before open() runs on the new one. Controllers built
    // on the old store must be gone by then.
    void reopen()
    {
        store = std::make_unique<KeyValueStore>(path);
        QVERIFY(store->open());
    }

private Q_SLOTS:
    void init()
    {
        path = QDir(testsupport::testDataDir()).filePath(QStringLiteral("kv-%1.sqlite").arg(++number));
        reopen();
    }

    // The watchlist keeps its order, tells ids apart as stored, and comes
    // back after a restart.
    void addRemoveAndRestart_data()
    {
        QTest::addColumn<QVariantList>("added");
        QTest::addColumn<QVariant>("removed");
        QTest::addColumn<QStringList>("kept");
        // With an id present, the title plays no part: removing 7 titled "other" takes A and
        // leaves B, whose id is text.
        const QVariantList three { title(7, "A"), title(QStringLiteral("7"), "B"), title(8, "C") };
        QTest::newRow("a number and its text are two ids")
                << three << QVariant(title(7, "other")) << QStringList { "B", "C" };
        QTest::newRow("by the text id") << three << QVariant(title(QStringLiteral("7"), "x")) << QStringList { "A", "C" };
        QTest::newRow("the same id twice is added once")
                << QVariantList { title(7, "A"), title(7, "again"), title(8, "C") } << QVariant(title(9, "none"))
                << QStringList { "A", "C" };
        const QVariantMap noId { { QStringLiteral("title"), QStringLiteral("plain") } };
        QTest::newRow("a map without id removes its equal only")
                << QVariantList { title(7, "A"), QVariant(noId) } << QVariant(noId) << QStringList { "A" };
        QTest::newRow("a map without id that differs removes nothing")
                << QVariantList { title(7, "A") }
                << QVariant(QVariantMap { { QStringLiteral("title"), QStringLiteral("A") } })
                << QStringList { "A" };
    }

    void addRemoveAndRestart()
    {
        QFETCH(QVariantList, added);
        QFETCH(QVariant, removed);
        QFETCH(QStringList, kept);
        {
            MovieBookmarksController watchlist(*store);
            watchlist.onInit();
            QVERIFY(watchlist.bookmarks().isEmpty());
            // Starting on an empty store must not create the key.
            QVERIFY(!store->contains(QStringLiteral("moviebookmarks")));
            for (const QVariant &item : added)
                watchlist.addBookmark(item);
            watchlist.removeBookmark(removed);
            QCOMPARE(namesOf(watchlist.bookmarks()), kept);
        }
        reopen();
        MovieBookmarksController restarted(*store);
        restarted.onInit();
        QCOMPARE(namesOf(restarted.bookmarks()), kept);
        // Stored whole numbers come back wider; they are still the same ids.
        if (!kept.isEmpty() && kept.first() == QLatin1String("A")) {
            QVERIFY(restarted.hasBookmark(title(7, "A")));
            // Where C is held its id is the number 8, so the text must not match it.
            QVERIFY(!restarted.hasBookmark(title(QStringLiteral("8"), "C")));
        }
    }

    void addingAHeldIdWritesNothing()
    {
        MovieBookmarksController watchlist(*store);
        watchlist.onInit();
        watchlist.addBookmark(title(1, "One"));
        // Overwrites the stored list behind the controller's back, so that a write by the
        // controller would wipe the marker.
        store->write(QStringLiteral("moviebookmarks"), QStringLiteral("marker"));
        QSignalSpy changed(&watchlist, &BookmarkListController::bookmarksChanged);
        watchlist.addBookmark(title(1, "One again"));
        QVERIFY(changed.isEmpty());
        QCOMPARE(store->read(QStringLiteral("moviebookmarks")).toString(), QStringLiteral("marker"));
        watchlist.removeBookmark(title(5, "absent"));   // written even when nothing went
        // The list held in memory, with just "One" in it, has replaced the marker.
        QCOMPARE(store->read(QStringLiteral("moviebookmarks")).toList().size(), 1);
    }

    void unreadableListIsEmptyAndStaysStored()
    {
        // A record of the wrong shape: the type check below shows that onInit did not replace it
        // with an empty list.
        store->write(QStringLiteral("moviebookmarks"), QVariantMap { { "not", "a list" } });
        MovieBookmarksController watchlist(*store);
        watchlist.onInit();
        QVERIFY(watchlist.bookmarks().isEmpty());
        QCOMPARE(store->read(QStringLiteral("moviebookmarks")).typeId(), QMetaType::QVariantMap);
    }

    void seriesListIsReadNeverWritten()
    {
        store->write(QStringLiteral("seriebookmarks"), QVariantList { title(3, "S") });
        SerieBookmarksController series(*store);
        series.onInit();
        QCOMPARE(namesOf(series.bookmarks()), QStringList { "S" });
        // The watchlist reads a key of its own, so the stored series entry does not show up in it.
        MovieBookmarksController watchlist(*store);
        watchlist.onInit();
        QVERIFY(watchlist.bookmarks().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestBookmarksController)
#include "tst_bookmarks_controller.moc"
