// Which addresses a player opens, and the header lines it sends.
#include "media/media_source.h"

#include <QDir>
#include <QTest>

class MediaSourceTest : public QObject
{
    Q_OBJECT

private slots:
    void addresses_data();
    void addresses();
    void headerFields_data();
    void headerFields();
};

// Accepted rows give the exact target; for refused rows addresses() checks only the error and the
// empty target, so their isStream value is never compared.
void MediaSourceTest::addresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("isStream");
    QTest::addColumn<QString>("target");

    // The root path makes the file absolute on each platform, and the space in the name has to
    // come through all three local rows unchanged.
    const QString file = QDir::rootPath() + QStringLiteral("videos/film one.mp4");
    QTest::newRow("https") << "https://media.example/a/clip01.mp4?x=1" << true << true
                           << "https://media.example/a/clip01.mp4?x=1";
    // The scheme is put in lower case; host, port and path stay as given.
    QTest::newRow("http, upper-case scheme") << "HTTP://127.0.0.1:8080/clip01.mp4" << true << true
                                             << "http://127.0.0.1:8080/clip01.mp4";
    QTest::newRow("absolute path") << file << true << false << file;
    QTest::newRow("file url") << QUrl::fromLocalFile(file).toString() << true << false << file;
    QTest::newRow("path with dots") << QDir::rootPath() + "videos/../videos/film one.mp4" << true
                                    << false << file;

    QTest::newRow("empty") << "" << false << false << "";
    QTest::newRow("blank") << "   " << false << false << "";
    QTest::newRow("relative path") << "videos/film.mp4" << false << false << "";
    QTest::newRow("ftp") << "ftp://media.example/clip01.mp4" << false << false << "";
    QTest::newRow("rtmp") << "rtmp://media.example/live" << false << false << "";
    QTest::newRow("engine pseudo-protocol") << "av://lavfi:testsrc" << false << false << "";
    QTest::newRow("engine edit list") << "edl://clip.mp4,0,5" << false << false << "";
    QTest::newRow("memory") << "memory://abc" << false << false << "";
    QTest::newRow("http without host") << "http:///clip01.mp4" << false << false << "";
    // Carries the file scheme, yet names no absolute path.
    QTest::newRow("relative file url") << "file:clip01.mp4" << false << false << "";
}

void MediaSourceTest::addresses()
{
    QFETCH(QString, address);
    QFETCH(bool, accepted);
    QFETCH(bool, isStream);
    QFETCH(QString, target);

    const MediaSource source = MediaSource::fromAddress(address);
    QCOMPARE(source.isValid(), accepted);
    if (!accepted) {
        // A refusal has to explain itself and leave no target that a caller could open by mistake.
        QVERIFY(!source.error.isEmpty());
        QVERIFY(source.target.isEmpty());
        return;
    }
    QCOMPARE(source.isStream, isStream);
    QCOMPARE(source.target, target);
}

void MediaSourceTest::headerFields_data()
{
    QTest::addColumn<QVariantMap>("headers");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("none") << QVariantMap() << QStringList() << true;
    QTest::newRow("authorization")
        << QVariantMap {{"Authorization", "Basic dXNlcjpwYXNz"}}
        << QStringList {"Authorization: Basic dXNlcjpwYXNz"} << true;
    // The comma must not split the value: one map entry gives one field.
    QTest::newRow("value with comma")
        << QVariantMap {{"Accept", "video/mp4, */*"}} << QStringList {"Accept: video/mp4, */*"} << true;
    // Sent as it stands, the line break would start a second header line, X-Injected: 1.
    QTest::newRow("line break in value")
        << QVariantMap {{"Authorization", "Basic a\r\nX-Injected: 1"}} << QStringList() << false;
    // A header name ends at its first colon, so this pair would be read as X-A with the value "b:
    // c".
    QTest::newRow("colon in name") << QVariantMap {{"X-A: b", "c"}} << QStringList() << false;
    QTest::newRow("space in name") << QVariantMap {{"X A", "c"}} << QStringList() << false;
}

void MediaSourceTest::headerFields()
{
    QFETCH(QVariantMap, headers);
    QFETCH(QStringList, fields);
    QFETCH(bool, accepted);

    QStringList built;
    // An empty return value means success. After a refusal the content of built is not checked, so
    // callers should not rely on it.
    const QString error = buildHeaderFields(headers, &built);
    QCOMPARE(error.isEmpty(), accepted);
    if (accepted)
        QCOMPARE(built, fields);
}

// No window or player is made, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(MediaSourceTest)
#include "tst_media_source.moc"
