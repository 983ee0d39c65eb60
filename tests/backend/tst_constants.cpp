// Display titles, the download folder and reading the credentials answer.

#include "utils/constants.h"

#include <QStandardPaths>
#include <QtTest>

// Runs table-driven checks without a GUI: a _data slot fills a table, and Qt Test calls the slot
// of the same name once per row, which fetches its columns by name. The credentials rows pin that
// an absent part comes back as an empty string instead of an error.
class ConstantsTest : public QObject
{
    Q_OBJECT

private slots:
    void formatTitle_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("shown");
        QTest::newRow("numbered file name") << "01_the_dark-knight" << "The Dark Knight";
        QTest::newRow("blanks and case") << "  hello   WORLD " << "Hello World";
        QTest::newRow("number prefix") << "007_skyfall" << "Skyfall";
        QTest::newRow("dash") << "x-men" << "X Men";
        QTest::newRow("a year is a title") << "1917" << "1917";
        QTest::newRow("number then a blank") << "21 Jump Street" << "21 Jump Street";
        // A leading run of digits goes away only together with one underscore after it:
        // "12_34_abc" loses "12_", keeps 34 and becomes "34 Abc". "1917" and "21 Jump Street" have
        // no such underscore and keep their number.
        QTest::newRow("only the first run and one underscore") << "12_34_abc" << "34 Abc";
        QTest::newRow("runs of separators") << "a__b--c_-_d" << "A B C D";
        QTest::newRow("nothing but separators") << "__--__" << "Untitled";
        // Dropping the prefix leaves nothing here, so the placeholder must be chosen after the
        // stripping, not from the raw text.
        QTest::newRow("number and underscore only") << "2024_" << "Untitled";
        QTest::newRow("empty") << "" << "Untitled";
        QTest::newRow("none") << QString() << "Untitled";
        QTest::newRow("non-ASCII letters") << "élan_VITAL" << "Élan Vital";
        QTest::newRow("tab and newline") << "a\tb\nc" << "A B C";
    }

    void formatTitle()
    {
        QFETCH(QString, raw);
        QFETCH(QString, shown);
        QCOMPARE(Constants::formatTitle(raw), shown);
    }

    void savedDirIsUnderDocuments()
    {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QCOMPARE(Constants::getSavedDir(), documents + QStringLiteral("/rudavizezarizi"));
    }

    void credentialsFromAnswer_data()
    {
        QTest::addColumn<QVariantMap>("answer");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::newRow("full") << QVariantMap { { "caddy_auth", QVariantMap { { "username", "u" }, { "password", "p" },
                                                                             { "version", "2" } } },
                                               { "metadata", QVariantMap {} } }
                              << "u" << "p";
        QTest::newRow("no caddy_auth") << QVariantMap {} << "" << "";
        // A JSON null arrives as a key that is present but holds no map; it has to read the same
        // as an absent key.
        QTest::newRow("null caddy_auth") << QVariantMap { { "caddy_auth", QVariant::fromValue(nullptr) } } << "" << "";
        // One absent field must not discard the other: the username survives.
        QTest::newRow("no password") << QVariantMap { { "caddy_auth", QVariantMap { { "username", "u" } } } } << "u" << "";
    }

    void credentialsFromAnswer()
    {
        QFETCH(QVariantMap, answer);
        QFETCH(QString, username);
        QFETCH(QString, password);
        const BasicCredentials credentials = BasicCredentials::fromJson(answer);
        QCOMPARE(credentials.username, username);
        QCOMPARE(credentials.password, password);
    }
};

QTEST_GUILESS_MAIN(ConstantsTest)
#include "tst_constants.moc"
