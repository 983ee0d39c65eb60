/*
 * Writes doubles and string lists through one PreferenceStore and reads them back through another
 * on the same path, then does the same with a writer process that is killed while writing. init()
 * makes a new folder before each test and each data row, and storeFile() names the database inside
 * it, so stores within one test share a file while tests do not. The kill test hands that path to
 * the helpers of kill_mid_write.h, opens the file itself afterwards, and compares what it finds
 * with the last write reported as finished.
 */
#include "kill_mid_write.h"
#include "platform/key_value_store.h"
#include "platform/preference_store.h"
#include "store_writer_values.h"
#include "test_folders.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

class PreferenceStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void keepsDoublesAcrossReopen_data();
    void keepsDoublesAcrossReopen();
    void keepsStringListsAcrossReopen_data();
    void keepsStringListsAcrossReopen();
    void answersOnlyForTheKindStored();
    void usesAFileApartFromTheKeyValueStore();
    void keepsLastCompleteValueWhenKilledMidWrite_data();
    void keepsLastCompleteValueWhenKilledMidWrite();

private:
    QString storeFile() const { return m_dir->filePath(QStringLiteral("preferences.sqlite")); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void PreferenceStoreTest::initTestCase()
{
    // QStandardPaths builds AppDataLocation from the application name, so it is set before
    // usesAFileApartFromTheKeyValueStore() opens stores on their default paths and compares their
    // folder with that location.
    QCoreApplication::setApplicationName(QStringLiteral("rudavizezarizi"));
}

void PreferenceStoreTest::init()
{
    // Assigning the new folder destroys the previous QTemporaryDir, which deletes its files, so no
    // value carries over from one data row to the next.
    m_dir = std::make_unique<QTemporaryDir>(
        testsupport::testDataDir() + QStringLiteral("/prefs-XXXXXX"));
    QVERIFY(m_dir->isValid());
}

void PreferenceStoreTest::keepsDoublesAcrossReopen_data()
{
    QTest::addColumn<double>("value");
    QTest::newRow("zero") << 0.0;
    QTest::newRow("whole") << 320.0;
    QTest::newRow("negative fraction") << -12.75;
    // The sum is 0.30000000000000004, which needs 17 significant digits to be written as a decimal
    // that reads back as the same double.
    QTest::newRow("shortest decimal is long") << 0.1 + 0.2;
    QTest::newRow("tiny") << 1e-300;
    QTest::newRow("largest") << std::numeric_limits<double>::max();
}

void PreferenceStoreTest::keepsDoublesAcrossReopen()
{
    QFETCH(double, value);
    {
        // The inner scope destroys this store before the second one opens the file, so the value
        // read below has to come from the disk.
        PreferenceStore store(storeFile());
        QVERIFY2(store.open(), qPrintable(store.lastError()));
        QVERIFY(store.setDouble(QStringLiteral("pip_width"), value));
    }
    PreferenceStore store(storeFile());
    QVERIFY(store.open());
    const std::optional<double> stored = store.getDouble(QStringLiteral("pip_width"));
    QVERIFY(stored.has_value());
    QCOMPARE(*stored, value); // exactly, not fuzzily
}

void PreferenceStoreTest::keepsStringListsAcrossReopen_data()
{
    QTest::addColumn<QStringList>("value");
    // has_value() in the test separates a stored empty list from a key that was never written.
    QTest::newRow("empty") << QStringList();
    // The repeated "12" shows that order and duplicates are kept, as they would not be in a set.
    QTest::newRow("ids") << QStringList { "12", "7f3c-aa", "12" };
    QTest::newRow("empty and odd texts") << QStringList { "", " ", "\"", "[1]", "Ŋ ✓" };
}

void PreferenceStoreTest::keepsStringListsAcrossReopen()
{
    QFETCH(QStringList, value);
    {
        PreferenceStore store(storeFile());
        QVERIFY(store.open());
        QVERIFY(store.setStringList(QStringLiteral("read_notifications"), value));
    }
    PreferenceStore store(storeFile());
    QVERIFY(store.open());
    const std::optional<QStringList> stored
        = store.getStringList(QStringLiteral("read_notifications"));
    QVERIFY(stored.has_value());
    QCOMPARE(*stored, value);
}

void PreferenceStoreTest::answersOnlyForTheKindStored()
{
    PreferenceStore store(storeFile());
    QVERIFY(store.open());
    // A key that was never written gives an empty optional for either kind.
    QVERIFY(!store.getDouble(QStringLiteral("pip_height")));
    QVERIFY(!store.getStringList(QStringLiteral("pip_height")));

    QVERIFY(store.setDouble(QStringLiteral("pip_height"), 180.5));
    QVERIFY(store.setStringList(QStringLiteral("read_notifications"), { "1" }));
    // Each key is now asked for the other kind: 180.5 must not come back as a list, nor { "1" } as
    // a number.
    QVERIFY(!store.getStringList(QStringLiteral("pip_height")));
    QVERIFY(!store.getDouble(QStringLiteral("read_notifications")));

    QVERIFY(store.remove(QStringLiteral("pip_height")));
    QVERIFY(!store.getDouble(QStringLiteral("pip_height")));
    QCOMPARE(store.getStringList(QStringLiteral("read_notifications")).value_or(QStringList()),
        QStringList { "1" });
}

void PreferenceStoreTest::usesAFileApartFromTheKeyValueStore()
{
    // Neither store is given a path here, so each opens its own default file.
    PreferenceStore preferences;
    KeyValueStore keyValues;
    QVERIFY2(preferences.open(), qPrintable(preferences.lastError()));
    QVERIFY2(keyValues.open(), qPrintable(keyValues.lastError()));
    QCOMPARE(QFileInfo(preferences.filePath()).absolutePath(),
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    QVERIFY(preferences.filePath() != keyValues.filePath());

    // Each key is written to one store and looked up in the other, which would find it if the two
    // shared their data.
    QVERIFY(preferences.setDouble(QStringLiteral("pip_position_x"), 10));
    QVERIFY(keyValues.write(QStringLiteral("pip_position_y"), 20));
    QVERIFY(!keyValues.contains(QStringLiteral("pip_position_x")));
    QVERIFY(!preferences.getDouble(QStringLiteral("pip_position_y")));
}

void PreferenceStoreTest::keepsLastCompleteValueWhenKilledMidWrite_data()
{
    killtest::addValueSizeRows();
}

void PreferenceStoreTest::keepsLastCompleteValueWhenKilledMidWrite()
{
    QFETCH(int, valueBytes);
    // init() runs once per data row and not once per round, so from round 2 on the writer works on
    // the file that the last killed writer left behind.
    for (int round = 1; round <= killtest::kRounds; ++round) {
        qint64 lastDone = -1;
        killtest::runWriterAndKill(
            QStringLiteral("preferences"), storeFile(), round * 1000000, valueBytes, &lastDone);
        // A failed check inside a called function ends just that function, so the loop has to stop
        // here by itself.
        if (QTest::currentTestFailed())
            return;

        PreferenceStore store(storeFile());
        QVERIFY2(store.open(), qPrintable(store.lastError()));
        // A missing key and an empty list both end in the check below, before first() is called on
        // a list without elements.
        const QStringList stored = store.getStringList(storewriter::kKey).value_or(QStringList());
        QVERIFY(!stored.isEmpty());
        const qint64 seq = stored.first().toLongLong();
        // If write 41 was the last one reported finished, 41 or 42 may be stored: the kill can
        // fall after write 42 reached the file but before it was reported. 40 would mean that a
        // finished write was lost.
        QVERIFY2(seq == lastDone || seq == lastDone + 1,
            qPrintable(QStringLiteral("round %1: stored %2 after %3 finished")
                           .arg(round)
                           .arg(seq)
                           .arg(lastDone)));
        // The number comes from the first element alone. Comparing the whole list with the one
        // generated for that number also catches a value cut short or mixed from two writes.
        QVERIFY2(stored == storewriter::stringListFor(seq, valueBytes),
            qPrintable(QStringLiteral("round %1: value %2 is not whole").arg(round).arg(seq)));
    }
    QCOMPARE(killtest::integrityCheck(storeFile()), QStringLiteral("ok"));
}

QTEST_GUILESS_MAIN(PreferenceStoreTest)
#include "tst_preference_store.moc"
