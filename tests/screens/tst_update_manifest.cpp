/*
 * Feeds small JSON texts to the functions of UpdateManifest and checks what they conclude for
 * version 2.8.9, with no window or back end involved. The functions build on each other:
 * platformData picks a section, lists decides whether a version is named in it, and readStatus and
 * pushOptOut turn the section into a decision. An empty optional means that the manifest gives no
 * answer, which is kept apart from a negative one. The last tests cover the static switch read
 * from an environment file and the trimming of the running version.
 */
#include "platform/env_file.h"
#include "services/update_checker.h"
#include "test_folders.h"

#include <QFile>
#include <QJsonDocument>
#include <QTest>

using namespace UpdateManifest;

// What the update manifest says of a version, read without a network.
class TestUpdateManifest : public QObject
{
    Q_OBJECT

private:
    // Takes the text of a platform section directly, so the status and push rows can skip the
    // choice between "desktop" and "windows".
    static QVariantMap section(const char *json)
    {
        return QJsonDocument::fromJson(json).object().toVariantMap();
    }

private Q_SLOTS:
    // "desktop" wins whatever the order of the keys, and "windows" is the fallback. A "desktop"
    // value that is not an object counts as absent, so [1] leads on to "windows".
    void platformSection_data()
    {
        QTest::addColumn<QByteArray>("manifest");
        QTest::addColumn<QString>("from"); // the value of "which" in the chosen section
        QTest::newRow("desktop first") << QByteArray(R"({"windows":{"which":"windows"},"desktop":{"which":"desktop"}})") << "desktop";
        QTest::newRow("windows next") << QByteArray(R"({"android":{"which":"android"},"windows":{"which":"windows"}})") << "windows";
        QTest::newRow("desktop not an object") << QByteArray(R"({"desktop":[1],"windows":{"which":"windows"}})") << "windows";
        QTest::newRow("neither") << QByteArray(R"({"android":{"which":"android"}})") << QString();
    }

    void platformSection()
    {
        QFETCH(QByteArray, manifest);
        QFETCH(QString, from);
        const auto platform = platformData(QJsonDocument::fromJson(manifest).object());
        // An empty "from" marks the rows that expect no section at all, and the optional must then
        // be empty.
        QCOMPARE(platform.has_value(), !from.isEmpty());
        if (platform)
            QCOMPARE(platform->value(QStringLiteral("which")).toString(), from);
    }

    void listedVersions_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<bool>("listed");
        QTest::newRow("exact") << QByteArray(R"(["2.8.8","2.8.9"])") << true;
        QTest::newRow("trailing space in the item") << QByteArray(R"(["2.8.9 "])") << true;
        QTest::newRow("leading space in the item") << QByteArray(R"([" 2.8.9"])") << true;
        QTest::newRow("prefix only") << QByteArray(R"(["2.8"])") << false;
        QTest::newRow("longer version") << QByteArray(R"(["2.8.9.1"])") << false;
        // The list names exact versions and sets no minimum, so a newer entry says nothing about
        // 2.8.9.
        QTest::newRow("no ordering") << QByteArray(R"(["2.9.0"])") << false;
        QTest::newRow("empty") << QByteArray(R"([])") << false;
        QTest::newRow("not a list") << QByteArray(R"({"v":"2.8.9"})") << false;
    }

    void listedVersions()
    {
        QFETCH(QByteArray, list);
        QFETCH(bool, listed);
        // The list is placed under a key and read back, so lists() receives the kind of QVariant
        // it would get from a section, including a map for the row that is not a list.
        const QVariant value = QJsonDocument::fromJson(QByteArray(R"({"l":)") + list + "}")
                                       .object().value(QStringLiteral("l")).toVariant();
        QCOMPARE(lists(value, QStringLiteral("2.8.9")), listed);
    }

    // Items that are JSON numbers are turned into text first: 3 becomes "3" and 2.5 becomes "2.5",
    // so an entry written without quotes still matches.
    void numbersAreComparedAsText()
    {
        const QVariant value = QJsonDocument::fromJson(R"({"l":[3, 2.5]})").object().value(QStringLiteral("l")).toVariant();
        QVERIFY(lists(value, QStringLiteral("2.5")));
        QVERIFY(lists(value, QStringLiteral("3")));
    }

    // "readable" tells whether a status comes back at all. Where it is false the last two columns
    // are placeholders that status() does not compare.
    void status_data()
    {
        QTest::addColumn<QByteArray>("platform");
        QTest::addColumn<bool>("readSupportList");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("inMaintenance");
        QTest::addColumn<bool>("supported");
        // The version is in the maintenance list but the flag is off, so it counts as running.
        QTest::newRow("supported, running")
                << QByteArray(R"({"versionSupportList":["2.8.9"],"maintenance":false,"maintenanceVersions":["2.8.9"]})")
                << true << true << false << true;
        QTest::newRow("in maintenance")
                << QByteArray(R"({"versionSupportList":["2.8.9"],"maintenance":true,"maintenanceVersions":["2.8.9"]})")
                << true << true << true << true;
        QTest::newRow("maintenance of other versions")
                << QByteArray(R"({"versionSupportList":["2.8.9"],"maintenance":true,"maintenanceVersions":["2.8.8"]})")
                << true << true << false << true;
        QTest::newRow("unsupported")
                << QByteArray(R"({"versionSupportList":["3.0.0"],"maintenance":false,"maintenanceVersions":[]})")
                << true << true << false << false;
        QTest::newRow("no maintenance key")
                << QByteArray(R"({"versionSupportList":["2.8.9"],"maintenanceVersions":[]})")
                << true << false << false << false;
        // The text "true" is not accepted as a bool. The whole status is unreadable then, which
        // keeps a malformed flag from being taken for either state.
        QTest::newRow("maintenance not a bool")
                << QByteArray(R"({"versionSupportList":["2.8.9"],"maintenance":"true","maintenanceVersions":["2.8.9"]})")
                << true << false << false << false;
        QTest::newRow("no maintenance versions")
                << QByteArray(R"({"versionSupportList":["2.8.9"],"maintenance":true})")
                << true << false << false << false;
        // The same section is used twice. A full check needs the support list and gets no status
        // without it, while the next row, which does not ask for the list, still learns of the
        // maintenance and reports the version as supported.
        QTest::newRow("no support list, full check")
                << QByteArray(R"({"maintenance":true,"maintenanceVersions":["2.8.9"]})")
                << true << false << false << false;
        QTest::newRow("no support list, maintenance answer")
                << QByteArray(R"({"maintenance":true,"maintenanceVersions":["2.8.9"]})")
                << false << true << true << true;
    }

    void status()
    {
        QFETCH(QByteArray, platform);
        QFETCH(bool, readSupportList);
        QFETCH(bool, readable);
        QFETCH(bool, inMaintenance);
        QFETCH(bool, supported);
        const auto found = readStatus(section(platform), QStringLiteral("2.8.9"), readSupportList);
        QCOMPARE(found.has_value(), readable);
        if (found) {
            QCOMPARE(found->inMaintenance, inMaintenance);
            QCOMPARE(found->supported, supported);
        }
    }

    void pushDelivery_data()
    {
        QTest::addColumn<QByteArray>("platform");
        QTest::addColumn<int>("choice"); // -1 leave, 0 opt in, 1 opt out
        QTest::newRow("listed") << QByteArray(R"({"notificationsDisabledVersions":["2.8.9"]})") << 1;
        QTest::newRow("not listed") << QByteArray(R"({"notificationsDisabledVersions":["2.8.8"]})") << 0;
        QTest::newRow("no key") << QByteArray(R"({"maintenance":false})") << -1;
        QTest::newRow("no key, nothing required either") << QByteArray(R"({})") << -1;
    }

    void pushDelivery()
    {
        QFETCH(QByteArray, platform);
        QFETCH(int, choice);
        const auto optOut = pushOptOut(section(platform), QStringLiteral("2.8.9"));
        // Folds the optional into one number: no value gives -1, false gives 0 for opting in and
        // true gives 1 for opting out.
        QCOMPARE(optOut ? int(*optOut) : -1, choice);
    }

    void allowUpdateSwitch_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("false") << QByteArray("ALLOW_UPDATE=false") << false;
        QTest::newRow("quoted false") << QByteArray("ALLOW_UPDATE=\"false\"") << false;
        // Only the exact lower-case "false" turns checks off, with or without quotes. "False", an
        // empty value and an absent key leave them on.
        QTest::newRow("False") << QByteArray("ALLOW_UPDATE=False") << true;
        QTest::newRow("true") << QByteArray("ALLOW_UPDATE=true") << true;
        QTest::newRow("empty") << QByteArray("ALLOW_UPDATE=") << true;
        QTest::newRow("absent") << QByteArray("OTHER=false") << true;
    }

    void allowUpdateSwitch()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, allowed);
        const QString path = testsupport::testDataDir() + QStringLiteral("/.env");
        QFile file(path);
        // Truncating matters because the rows write to the same path, and a longer line from an
        // earlier row would otherwise leave its tail behind.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("SUPABASE_URL=http://127.0.0.1:1\n" + line + "\n");
        file.close();
        // Sets the opposite of the expected value first, so the row passes only if configure()
        // writes the switch. This also shows that an absent key sets it to true and does not
        // merely leave it alone.
        UpdateChecker::setChecksAllowed(!allowed);
        UpdateChecker::configure(EnvFile::load(path));
        QCOMPARE(UpdateChecker::checksAllowed(), allowed);
    }

    // The line break and the space around the version are removed before it is compared; otherwise
    // " 2.8.9\n" would match no entry of a list.
    void runningVersionIsTrimmed()
    {
        QCoreApplication::setApplicationVersion(QStringLiteral(" 2.8.9\n"));
        QCOMPARE(runningVersion(), QStringLiteral("2.8.9"));
    }
};

// No window is needed, so a plain QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestUpdateManifest)
#include "tst_update_manifest.moc"
