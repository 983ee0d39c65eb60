/*
 * Checks that a KeyValueStore gives back what was written, from the same object, after reopening
 * its file and after the writing process was killed. Most tests open a store on storeFile(), write
 * under a key and read it again, often through a second store on the same path. Values travel as
 * QVariant and must have a JSON form. The kill test shares the rules for its values with the
 * writer process through storewriter, so it can rebuild the expected value from the number it
 * finds. init() gives each table row an empty folder.
 */
#include "kill_mid_write.h"
#include "platform/key_value_store.h"
#include "store_writer_values.h"
#include "test_folders.h"

#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class KeyValueStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void keepsValuesAcrossReopen_data();
    void keepsValuesAcrossReopen();
    void overwritesAndRemoves();
    void refusesValuesJsonCannotHold_data();
    void refusesValuesJsonCannotHold();
    void createsItsFileInTheAppDataFolder();
    void reportsAFileItCannotOpen_data();
    void reportsAFileItCannotOpen();
    void keepsLastCompleteValueWhenKilledMidWrite_data();
    void keepsLastCompleteValueWhenKilledMidWrite();

private:
    // The path follows m_dir, so it is the same within a test, where two stores must meet on one
    // file, and new after each init().
    QString storeFile() const { return m_dir->filePath(QStringLiteral("store.sqlite")); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void KeyValueStoreTest::initTestCase()
{
    // The platform's app data path is built from this name, so it is set before a test asks for
    // that folder or creates a store with the default path.
    QCoreApplication::setApplicationName(QStringLiteral("rudavizezarizi"));
}

void KeyValueStoreTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>(
        testsupport::testDataDir() + QStringLiteral("/kv-XXXXXX"));
    QVERIFY(m_dir->isValid());
}

void KeyValueStoreTest::keepsValuesAcrossReopen_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("text") << QVariant(QStringLiteral("ThemeMode.dark"));
    // Empty text is a stored value: the key must exist after reopening and read as a valid, empty
    // string.
    QTest::newRow("empty text") << QVariant(QString(""));
    QTest::newRow("text outside ASCII") << QVariant(QStringLiteral("Kampala – Ŋ ✓ 🎬 \"quoted\""));
    // Larger than 32 bits can hold (4294967295) but below 2^53, so it must come back exact even if
    // a JSON number passes through a double.
    QTest::newRow("cache stamp") << QVariant(qint64(1734775200123));
    // An int may come back as a wider integer type; QVariant compares numbers by value, so the
    // check below still holds.
    QTest::newRow("negative number") << QVariant(-42);
    QTest::newRow("fraction") << QVariant(0.1);
    QTest::newRow("true") << QVariant(true);
    QTest::newRow("false") << QVariant(false);
    // A stored null is a valid QVariant holding nullptr. It must stay distinct from the invalid
    // QVariant that read() gives for an absent key.
    QTest::newRow("null") << QVariant::fromValue(nullptr);
    QTest::newRow("empty list") << QVariant(QVariantList());
    QTest::newRow("empty map") << QVariant(QVariantMap());
    QTest::newRow("list of records") << QVariant(QVariantList {
        QVariantMap { { "id", "m1" }, { "title", "Kiwaani" }, { "position_seconds", 125 } },
        QVariantMap { { "id", "s7" }, { "genre", QVariantList { "Action", "Drama" } } },
    });
    QTest::newRow("nested map") << QVariant(QVariantMap {
        { "rows",
            QVariantList {
                QVariantMap { { "data", QVariantList {} } }, QVariant::fromValue(nullptr) } },
        { "progress_percentage", 37.5 },
        { "published", true },
    });
}

void KeyValueStoreTest::keepsValuesAcrossReopen()
{
    QFETCH(QVariant, value);
    {
        // The block destroys this store before the next one opens, so the value has to come from
        // the file and not from memory the first store kept.
        KeyValueStore store(storeFile());
        QVERIFY2(store.open(), qPrintable(store.lastError()));
        QVERIFY(store.write(QStringLiteral("key"), value));
    }
    KeyValueStore store(storeFile());
    QVERIFY2(store.open(), qPrintable(store.lastError()));
    QVERIFY(store.contains(QStringLiteral("key")));
    QCOMPARE(store.read(QStringLiteral("key")), value);
}

void KeyValueStoreTest::overwritesAndRemoves()
{
    KeyValueStore store(storeFile());
    QVERIFY(store.open());
    QVERIFY(!store.read(QStringLiteral("profile")).isValid());
    QVERIFY(!store.contains(QStringLiteral("profile")));

    QVERIFY(store.write(QStringLiteral("profile"), QVariantMap { { "name", "First" } }));
    QVERIFY(store.write(QStringLiteral("profile"), QVariantMap { { "name", "Second" } }));
    QVERIFY(store.write(QStringLiteral("themes"), QStringLiteral("ThemeMode.light")));
    QCOMPARE(store.read(QStringLiteral("profile")), QVariant(QVariantMap { { "name", "Second" } }));

    QVERIFY(store.remove(QStringLiteral("profile")));
    QVERIFY(!store.contains(QStringLiteral("profile")));
    QVERIFY(!store.read(QStringLiteral("profile")).isValid());
    // The key is already gone, and removing it again still counts as success.
    QVERIFY(store.remove(QStringLiteral("profile")));

    // The first store is still open here, so the removal and the last write must already be in the
    // file for a second connection to see them.
    KeyValueStore reopened(storeFile());
    QVERIFY(reopened.open());
    QVERIFY(!reopened.contains(QStringLiteral("profile")));
    QCOMPARE(reopened.read(QStringLiteral("themes")), QVariant(QStringLiteral("ThemeMode.light")));
}

void KeyValueStoreTest::refusesValuesJsonCannotHold_data()
{
    QTest::addColumn<QVariant>("value");
    // An invalid QVariant is how read() reports an absent key, so storing one would make the two
    // cases look alike.
    QTest::newRow("invalid") << QVariant();
    QTest::newRow("point") << QVariant(QPoint(1, 2));
}

void KeyValueStoreTest::refusesValuesJsonCannotHold()
{
    QFETCH(QVariant, value);
    KeyValueStore store(storeFile());
    QVERIFY(store.open());
    QVERIFY(store.write(QStringLiteral("key"), QStringLiteral("kept")));
    QVERIFY(!store.write(QStringLiteral("key"), value));
    // A refused write must leave the earlier value in place: the check has to come before anything
    // is deleted or overwritten.
    QCOMPARE(store.read(QStringLiteral("key")), QVariant(QStringLiteral("kept")));
}

void KeyValueStoreTest::createsItsFileInTheAppDataFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Stops the test before it creates a store in the real user's data folder, should the test
    // environment not redirect that path.
    QVERIFY(folder.startsWith(testsupport::testDataDir()));
    // The folder must be missing at first, or the test would not show that the store creates it.
    // No earlier test may therefore open a store with the default path.
    QVERIFY(!QFileInfo::exists(folder));

    KeyValueStore store;
    QVERIFY2(store.open(), qPrintable(store.lastError()));
    QVERIFY(store.write(QStringLiteral("themes"), QStringLiteral("ThemeMode.system")));
    QCOMPARE(QFileInfo(store.filePath()).absolutePath(), folder);
    QVERIFY(QFileInfo::exists(store.filePath()));
}

void KeyValueStoreTest::reportsAFileItCannotOpen_data()
{
    QTest::addColumn<QByteArray>("blocker");
    QTest::addColumn<QString>("relativePath");
    // A regular file where the store wants its folder.
    QTest::newRow("folder is a file") << QByteArray("x") << QStringLiteral("blocker/store.sqlite");
    // The path is the blocker file itself. SQLite does not read a file's header when it merely
    // opens it, so open() has to touch the content to notice that this is no database.
    QTest::newRow("not a database") << QByteArray(4096, 'x') << QStringLiteral("blocker");
}

void KeyValueStoreTest::reportsAFileItCannotOpen()
{
    QFETCH(QByteArray, blocker);
    QFETCH(QString, relativePath);
    QFile file(m_dir->filePath(QStringLiteral("blocker")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(blocker);
    file.close();

    const QString path = m_dir->filePath(relativePath);
    KeyValueStore store(path);
    QVERIFY(!store.open());
    QVERIFY2(store.lastError().contains(path), qPrintable(store.lastError()));
    // After a failed open() the object must still answer calls: writing returns false and reading
    // gives an invalid value.
    QVERIFY(!store.write(QStringLiteral("key"), 1));
    QVERIFY(!store.read(QStringLiteral("key")).isValid());
}

void KeyValueStoreTest::keepsLastCompleteValueWhenKilledMidWrite_data()
{
    killtest::addValueSizeRows();
}

void KeyValueStoreTest::keepsLastCompleteValueWhenKilledMidWrite()
{
    QFETCH(int, valueBytes);
    // The file is kept between rounds, so each round writes over what the last kill left behind.
    // The product is an int and stays in range up to round 2147.
    for (int round = 1; round <= killtest::kRounds; ++round) {
        // If it stays -1 and nothing was stored, the missing "seq" reads as 0 and passes the first
        // check as lastDone + 1. The comparison of the whole map then fails, because an empty map
        // has no payload.
        qint64 lastDone = -1;
        killtest::runWriterAndKill(
            QStringLiteral("key-value"), storeFile(), round * 1000000, valueBytes, &lastDone);
        // A failed QVERIFY inside the helper returns from the helper alone, so the loop has to
        // look for the failure itself.
        if (QTest::currentTestFailed())
            return;

        // This open is part of the test: SQLite rolls back a transaction that the kill cut short
        // when the file is next used.
        KeyValueStore store(storeFile());
        QVERIFY2(store.open(), qPrintable(store.lastError()));
        const QVariantMap stored = store.read(storewriter::kKey).toMap();
        const qint64 seq = stored.value(QStringLiteral("seq")).toLongLong();
        // The last finished write, or the one after it if it committed
        // before the writer could report it.
        QVERIFY2(seq == lastDone || seq == lastDone + 1,
            qPrintable(QStringLiteral("round %1: stored %2 after %3 finished")
                           .arg(round)
                           .arg(seq)
                           .arg(lastDone)));
        // Rebuilds the full value from its number, so a mix of two writes is caught. With seq
        // 1000001 and 4096 bytes, the remainder 1 adds 512, and "1000001;" repeated 4608 / 8 + 1 =
        // 577 times gives 4616 characters.
        QVERIFY2(stored == storewriter::keyValueFor(seq, valueBytes),
            qPrintable(QStringLiteral("round %1: value %2 is not whole").arg(round).arg(seq)));
    }
    // The right value under one key does not prove the file sound, so the database as a whole is
    // checked after the last kill.
    QCOMPARE(killtest::integrityCheck(storeFile()), QStringLiteral("ok"));
}

QTEST_GUILESS_MAIN(KeyValueStoreTest)
#include "tst_key_value_store.moc"
