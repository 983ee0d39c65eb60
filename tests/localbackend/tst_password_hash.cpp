// Password hashes and ids of the local back end's accounts: hashes stored by
// earlier runs keep verifying, and new ones use the same stored form.
#include "core/crypto.h"
#include "core/password_hash.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

// Checks password hashing, verification and id generation by calling the functions directly, with
// no server involved. Key derivation is compared with fixed results first; the stored form, which
// packs scheme, rounds, salt and hash into one string split by "$", is then tested with an old
// string, new strings and damaged ones. The slots share no state and can run in any order.
class PasswordHash : public QObject {
    Q_OBJECT

private slots:
    void derivesTheStandardKey_data()
    {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QByteArray>("salt");
        QTest::addColumn<int>("iterations");
        QTest::addColumn<QByteArray>("expectedHex");
        // RFC 7914, section 11.
        QTest::newRow("one round, 64 bytes") << QByteArray("passwd") << QByteArray("salt") << 1
            << QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                          "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
        // Uses 25000 rounds and a 16-byte salt, the same sizes as the stored form below, so a
        // change in the derivation shows here apart from any parsing.
        QTest::newRow("stored rounds, 32 bytes") << QByteArray("rudaviz-demo-2026")
            << QByteArray::fromHex("000102030405060708090a0b0c0d0e0f") << 25000
            << QByteArray("a8859f314612222cf45173a46453e436751e5370e3bf7512f873d8ff81f87bcb");
    }

    void derivesTheStandardKey()
    {
        QFETCH(QByteArray, password);
        QFETCH(QByteArray, salt);
        QFETCH(int, iterations);
        QFETCH(QByteArray, expectedHex);
        // Two hex digits stand for one byte, so the expected text also sets the key length: 128
        // digits ask for 64 bytes, 64 digits for 32.
        const QByteArray key = localbackend::pbkdf2Sha256(password, salt, iterations, int(expectedHex.size() / 2));
        QCOMPARE(key.toHex(), expectedHex);
    }

    void hashesFromEarlierRunsStillVerify_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("right password") << QStringLiteral("rudaviz-demo-2026") << true;
        QTest::newRow("wrong password") << QStringLiteral("rudaviz-demo-2025") << false;
        QTest::newRow("empty password") << QString() << false;
    }

    void hashesFromEarlierRunsStillVerify()
    {
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        // A hash as an earlier run stored it in the data folder.
        const QString stored = QStringLiteral(
            "pbkdf2-sha256$25000$AAECAwQFBgcICQoLDA0ODw$qIWfMUYSIiz0UXOkZFPkNnUeU3Djv3US-HPY_4H4e8s");
        QCOMPARE(localbackend::verifyPassword(password, stored), accepted);
    }

    void newHashesKeepTheStoredForm()
    {
        const QString stored = localbackend::hashPassword(QStringLiteral("secret-1"));
        // The lengths are those of unpadded Base64url: 16 salt bytes give 22 characters and 32
        // hash bytes give 43. The rounds are fixed in the pattern, so changing the default breaks
        // this test.
        static const QRegularExpression form(QStringLiteral(R"(^pbkdf2-sha256\$25000\$[A-Za-z0-9_-]{22}\$[A-Za-z0-9_-]{43}$)"));
        QVERIFY2(form.match(stored).hasMatch(), qPrintable(stored));
        QVERIFY(localbackend::verifyPassword(QStringLiteral("secret-1"), stored));
        QVERIFY(!localbackend::verifyPassword(QStringLiteral("secret-2"), stored));
        QVERIFY(localbackend::hashPassword(QStringLiteral("secret-1")) != stored); // salted
    }

    void malformedStoredHashesAreRefused_data()
    {
        QTest::addColumn<QString>("stored");
        // Each row but the last spoils one part of a string that would otherwise verify.
        QTest::newRow("other scheme") << QStringLiteral("bcrypt$25000$AAECAwQFBgcICQoLDA0ODw$qIWfMUYSIiz0UXOkZFPkNnUeU3Djv3US-HPY_4H4e8s");
        QTest::newRow("no rounds") << QStringLiteral("pbkdf2-sha256$0$AAECAwQFBgcICQoLDA0ODw$qIWfMUYSIiz0UXOkZFPkNnUeU3Djv3US-HPY_4H4e8s");
        QTest::newRow("bad salt") << QStringLiteral("pbkdf2-sha256$25000$!!$qIWfMUYSIiz0UXOkZFPkNnUeU3Djv3US-HPY_4H4e8s");
        QTest::newRow("missing part") << QStringLiteral("pbkdf2-sha256$25000$AAECAwQFBgcICQoLDA0ODw");
        // With nothing to compare against, a match of zero bytes must not count as success.
        QTest::newRow("empty hash") << QStringLiteral("pbkdf2-sha256$25000$AAECAwQFBgcICQoLDA0ODw$");
        QTest::newRow("empty") << QString();
    }

    void malformedStoredHashesAreRefused()
    {
        QFETCH(QString, stored);
        // The password is the right one for the intact string, so only the damage can cause the
        // refusal.
        QVERIFY(!localbackend::verifyPassword(QStringLiteral("rudaviz-demo-2026"), stored));
    }

    void uuidsAreRandomVersionFour()
    {
        // The third group starts with the version, 4. The fourth starts with 8, 9, a or b, because
        // the variant fixes its top two bits to 10.
        static const QRegularExpression form(
            QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
        QSet<QString> seen;
        for (int i = 0; i < 1000; ++i) {
            const QString id = localbackend::newUuid();
            QVERIFY2(form.match(id).hasMatch(), qPrintable(id));
            seen.insert(id);
        }
        // A set drops duplicates, so a size of 1000 means that no id came twice.
        QCOMPARE(seen.size(), 1000);
    }
};

QTEST_GUILESS_MAIN(PasswordHash)
#include "tst_password_hash.moc"
