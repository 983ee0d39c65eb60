// Streams from the local back end's media server (HTTP Basic auth, ranges).
#include "installed.h"
#include "platform/keep_awake.h"
#include "media_test_support.h"

#include "local_backend.h"
#include "waits.h"
#include "media/media_engine.h"
#include "media/media_player.h"
#include "media/video_view.h"

#include <QSignalSpy>
#include <QTest>

using mediatest::PlayerWindow;

namespace {
constexpr int kLoadTimeoutMs = 20000;

// A message handler is a plain function without state, so the list and the previous handler have
// to be global.
QStringList g_messages;
QtMessageHandler g_previousHandler = nullptr;

// Keeps the text for a later search and passes the message on, so the test's normal output is not
// lost.
void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    g_messages.append(message);
    g_previousHandler(type, context, message);
}

// Waits for the file to load; an error the player reports first ends the
// wait at once, and its text goes into the failure.
QString loadFailure(MediaPlayer *player, QSignalSpy &loaded, QSignalSpy &errors)
{
    // The result names the spy that fired; anything but these two is treated as a time-out. An
    // empty string means success, and the player's error text is added to the time-out as a hint.
    QSignalSpy *first = testsupport::firstToFire({&loaded, &errors}, kLoadTimeoutMs);
    if (first == &loaded)
        return {};
    if (first == &errors)
        return QStringLiteral("the player failed instead of loading: ") + errors.first().first().toString();
    return QStringLiteral("not loaded within %1 ms (%2)").arg(kLoadTimeoutMs).arg(player->errorString());
}

// Waits for the error a refused stream must give; a stream that loads
// instead ends the wait at once.
QString refusalFailure(QSignalSpy &loaded, QSignalSpy &errors)
{
    // Mirror image of loadFailure(): here the error is the success and fileLoaded the failure.
    QSignalSpy *first = testsupport::firstToFire({&errors, &loaded}, kLoadTimeoutMs);
    if (first == &errors)
        return {};
    if (first == &loaded)
        return QStringLiteral("the stream loaded although it should have been refused");
    return QStringLiteral("no error within %1 ms").arg(kLoadTimeoutMs);
}

// Joins user and password with a colon and encodes the UTF-8 bytes in Base64: user u with password
// p gives u:p and so "Basic dTpw". The prefix is six characters long, which
// headerNeverReachesTheLog() relies on.
QString basicAuthorization(const QString &user, const QString &password)
{
    return QStringLiteral("Basic ") + QString::fromLatin1((user + QLatin1Char(':') + password).toUtf8().toBase64());
}
} // namespace

class MediaStreamTest : public QObject
{
    Q_OBJECT

    // What a playing view holds without a composition root.
    testsupport::Installed<KeepAwake> m_keepAwake;

private slots:
    void initTestCase();
    void init();
    void streamWithTheHeaderPlays();
    void streamWithoutValidCredentialsFails_data();
    void streamWithoutValidCredentialsFails();
    void headerNeverReachesTheLog();
    void cutConnectionsNeverEndEarly();
    void releaseWhileTheStreamLoads();
    // Qt Test runs the slots in the order of declaration, so the case that stops the server comes
    // last.
    void serverGoneMidStreamIsAnError();

private:
    QString clipAddress() const;
    QVariantMap goodHeaders() const;

    // One server serves all cases; it is started once, and its settings and request counts outlive
    // a single case.
    testsupport::LocalBackend m_backend;
};

void MediaStreamTest::initTestCase()
{
    MediaEngine::setAudioOutput(QStringLiteral("null"));
    QVERIFY(m_backend.start());
}

void MediaStreamTest::init()
{
    // Runs before each case and clears what an earlier one set, even if that one failed halfway:
    // the drop after 100000 bytes or the throttle of 16384.
    QVERIFY(m_backend.setMediaDropAfter(0));
    QVERIFY(m_backend.setMediaThrottle(0));
}

QString MediaStreamTest::clipAddress() const
{
    QUrl url = m_backend.mediaUrl();
    // Replaces only the path, so the host and port of the running server remain.
    url.setPath(QStringLiteral("/clip01.mp4"));
    return url.toString();
}

QVariantMap MediaStreamTest::goodHeaders() const
{
    return {{QStringLiteral("Authorization"),
             basicAuthorization(m_backend.mediaUsername(), m_backend.mediaPassword())}};
}

void MediaStreamTest::streamWithTheHeaderPlays()
{
    PlayerWindow w;
    QSignalSpy loaded(w.player, &MediaPlayer::fileLoaded);
    QSignalSpy firstFrame(w.view, &VideoView::firstFrameRendered);
    QSignalSpy errors(w.player, &MediaPlayer::errorOccurred);
    w.player->open(clipAddress(), goodHeaders());
    const QString failure = loadFailure(w.player, loaded, errors);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // Loading and drawing are checked apart, since a file can load without a frame ever being
    // shown.
    QVERIFY2(testsupport::firstToFire({&firstFrame, &errors}, kLoadTimeoutMs) == &firstFrame,
             qPrintable(w.player->errorString()));
    QVERIFY2(errors.isEmpty(), qPrintable(w.player->errorString()));

    // The demo clips run 10 to 30 seconds.
    QVERIFY2(w.player->duration() >= 9.5 && w.player->duration() <= 30.5,
             qPrintable(QString::number(w.player->duration())));
    const double earlier = w.player->position();
    // An error ends the wait as well; the next check then tells it from real progress.
    TRY_VERIFY_WITHIN(w.player->position() > earlier + 0.5 || !errors.isEmpty(), 10000);
    QVERIFY2(errors.isEmpty(), qPrintable(w.player->errorString()));
    QVERIFY(w.player->isPlaying());
    QVERIFY(m_backend.requestCount(QStringLiteral("/clip01.mp4")) >= 1);
}

void MediaStreamTest::streamWithoutValidCredentialsFails_data()
{
    QTest::addColumn<bool>("sendHeader");
    QTest::newRow("no header") << false;
    QTest::newRow("wrong password") << true;
}

void MediaStreamTest::streamWithoutValidCredentialsFails()
{
    QFETCH(bool, sendHeader);
    QVariantMap headers;
    // The user name stays right in the second row, so the password alone is the cause of the
    // refusal.
    if (sendHeader)
        headers.insert(QStringLiteral("Authorization"),
                       basicAuthorization(m_backend.mediaUsername(), QStringLiteral("not-the-password")));
    PlayerWindow w;
    QSignalSpy loaded(w.player, &MediaPlayer::fileLoaded);
    QSignalSpy errors(w.player, &MediaPlayer::errorOccurred);
    w.player->open(clipAddress(), headers);
    const QString failure = refusalFailure(loaded, errors);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const QString message = errors.first().first().toString();
    // The engine's own error is passed on. (Its HTTP status line comes from
    // ffmpeg's log, which mpv gives to one handle per process only.)
    QVERIFY2(message.startsWith(QLatin1String("loading failed")), qPrintable(message));
    QVERIFY(loaded.isEmpty());
    QVERIFY(!w.player->isPlaying());
    QVERIFY(!w.player->isBuffering());
}

void MediaStreamTest::headerNeverReachesTheLog()
{
    g_messages.clear();
    g_previousHandler = qInstallMessageHandler(recordMessage);
    {
        // The inner block destroys both windows before the old handler returns, so messages from
        // their teardown are searched too.
        PlayerWindow good;
        QSignalSpy loaded(good.player, &MediaPlayer::fileLoaded);
        QSignalSpy goodErrors(good.player, &MediaPlayer::errorOccurred);
        good.player->open(clipAddress(), goodHeaders());
        const QString failure = loadFailure(good.player, loaded, goodErrors);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // Gives playback time to log something after the load.
        QTest::qWait(500);

        PlayerWindow refused;
        QSignalSpy refusedLoaded(refused.player, &MediaPlayer::fileLoaded);
        QSignalSpy errors(refused.player, &MediaPlayer::errorOccurred);
        refused.player->open(clipAddress(),
                             {{QStringLiteral("Authorization"),
                               basicAuthorization(m_backend.mediaUsername(), QStringLiteral("wrong-one"))}});
        const QString refusal = refusalFailure(refusedLoaded, errors);
        QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    }
    qInstallMessageHandler(g_previousHandler);

    // Drops the six characters of "Basic " so that the encoded credentials are found even when
    // logged without the scheme.
    const QString secret = goodHeaders().value(QStringLiteral("Authorization")).toString().mid(6);
    // With nothing recorded, the loop below would pass without having checked anything.
    QVERIFY(!g_messages.isEmpty());
    for (const QString &message : std::as_const(g_messages)) {
        QVERIFY2(!message.contains(secret), qPrintable(message));
        QVERIFY2(!message.contains(m_backend.mediaPassword()), qPrintable(message));
        QVERIFY2(!message.contains(QLatin1String("Authorization")), qPrintable(message));
    }
}

void MediaStreamTest::cutConnectionsNeverEndEarly()
{
    // Every response breaks off after a few bytes. The engine may resume
    // with byte ranges and play on, or give up with an error; what it must
    // never do is hang, or call a cut-off stream completed.
    QVERIFY(m_backend.setMediaDropAfter(100000));
    PlayerWindow w;
    QSignalSpy errors(w.player, &MediaPlayer::errorOccurred);
    QSignalSpy ended(w.player, &MediaPlayer::endReached);
    w.player->open(clipAddress(), goodHeaders());
    // At four times the speed a clip of 30 seconds takes about 7.5, which leaves most of the
    // minute for reconnecting.
    w.player->setSpeed(4);
    TRY_VERIFY_WITHIN(!errors.isEmpty() || !ended.isEmpty(), 60000);
    if (!ended.isEmpty()) {
        // A completion counts only within the last second: with a duration of 20, the position
        // must be above 19.
        QVERIFY2(w.player->position() > w.player->duration() - 1,
                 qPrintable(QStringLiteral("completed at %1 of %2")
                                .arg(w.player->position())
                                .arg(w.player->duration())));
    }
    QVERIFY(m_backend.requestCount(QStringLiteral("/clip01.mp4")) >= 2);
}

void MediaStreamTest::serverGoneMidStreamIsAnError()
{
    // Slower than the clip plays, so most of it is still to come when the
    // server goes away for good.
    QVERIFY(m_backend.setMediaThrottle(16 * 1024));
    PlayerWindow w;
    QSignalSpy errors(w.player, &MediaPlayer::errorOccurred);
    QSignalSpy ended(w.player, &MediaPlayer::endReached);
    w.player->open(clipAddress(), goodHeaders());
    // Playback has to be under way first; otherwise a failure to load could pass for the failure
    // under test.
    TRY_VERIFY_WITHIN(w.player->position() > 0.5 || !errors.isEmpty(), kLoadTimeoutMs);
    QVERIFY2(errors.isEmpty(), qPrintable(w.player->errorString()));
    m_backend.stop();

    // The engine gives up on its own reconnection time-out: a long wait.
    QVERIFY(testsupport::firstToFire({&errors, &ended}, 60000));
    // Both signals end the wait, so a false completion shows at once and is told apart here.
    QVERIFY2(ended.isEmpty(), "a broken stream was reported as completed");
    QVERIFY(!w.player->isCompleted());
    QVERIFY(!w.player->isBuffering());
    QVERIFY(!w.player->isPlaying());
    // Puts the shared server back into service for whatever runs next.
    QVERIFY(m_backend.start());
}

void MediaStreamTest::releaseWhileTheStreamLoads()
{
    // Slows the response so that the release can meet a stream still loading.
    QVERIFY(m_backend.setMediaThrottle(16 * 1024));
    // Requests of earlier cases are cleared, so the wait below sees the one made by this player.
    m_backend.resetRequestCounts();
    PlayerWindow w;
    QPointer<MediaPlayer> player = w.player;
    QSignalSpy errors(player.data(), &MediaPlayer::errorOccurred);
    QSignalSpy position(player.data(), &MediaPlayer::positionChanged);
    player->open(clipAddress(), goodHeaders());
    TRY_VERIFY_WITHIN(m_backend.requestCount(QStringLiteral("/clip01.mp4")) >= 1, 10000);
    // Position signals may have come before the release; only further ones count against it.
    const int positionsBefore = position.size();

    player->release();
    QTest::qWait(1000);
    QCOMPARE(position.size(), positionsBefore);
    QCOMPARE(errors.size(), 0);
    // The player is already released, so this also covers deleting it in that state while the view
    // lives on.
    delete player;
    QTest::qWait(200);
    QVERIFY(!w.grab().isNull());
}

QTEST_MAIN(MediaStreamTest)
#include "tst_media_stream.moc"
