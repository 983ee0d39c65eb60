// Clicks on push notifications: which payloads open a title's details, which
// hand a checked id to the player or download hand-off, and which do nothing;
// and how a click travels from the command line to the running instance.

#include "app.h"
#include "waits.h"
#include "installed.h"
#include "platform/app_links.h"
#include "platform/dialog_service.h"
#include "platform/navigator.h"
#include "platform/push_client.h"
#include "platform/route_entry.h"
#include "services/notification_service.h"
#include "services/push_payload.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

// Drives the path of a push click in two halves. Table rows hand JSON payloads straight to
// PushClick::fromPayload and argument lists to AppLinks. The other tests report a click through
// m_push and watch what NotificationService does after its delay, either a page on m_navigator or
// an actionRequested signal. The service is shared by the whole suite, so a test that disposes it
// must initialize it again. The routes are set up afresh for each run, with /shell as the page a
// click starts from.
Q_DECLARE_METATYPE(PushClick::Kind)

namespace {

// Text that does not parse, or whose top level is no object, yields an empty map, so a typo in a
// payload looks the same as the "empty" row.
QVariantMap json(const char *text)
{
    return QJsonDocument::fromJson(text).object().toVariantMap();
}

} // namespace

class TestPushClicks : public QObject
{
    Q_OBJECT

    testsupport::Installed<DialogService> m_dialogs;
    // Takes m_dialogs in its initializer, so it must stay declared after it: members are built in
    // declaration order.
    testsupport::Installed<Navigator> m_navigator { m_dialogs };
    testsupport::Installed<PushClient> m_push;

private Q_SLOTS:
    void initTestCase()
    {
        // Runs once, after the installed members above are built.
        NotificationService::initialize();
    }

    // Qt Test calls this before each test and each data row. The routes must exist before /shell
    // is pushed, and a failure here skips the test itself.
    void init()
    {
        m_navigator.reset();
        RudavizEZAriziAppState::defineRoutes();
        QVERIFY(m_navigator.pushNamed(QStringLiteral("/shell")));
    }

    void payloads_data()
    {
        QTest::addColumn<QVariantMap>("data");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("id");
        // The kinds travel as plain ints, so the column needs no registered metatype and a
        // mismatch prints as numbers.
        const int none = int(PushClick::Kind::None), open = int(PushClick::Kind::Open),
                  watch = int(PushClick::Kind::Watch), download = int(PushClick::Kind::Download);
        QTest::newRow("movie") << json("{\"type\": \"movie\", \"movie_id\": 42}") << "" << open << "42";
        QTest::newRow("series, text id") << json("{\"type\": \"series\", \"series_id\": \"12\"}") << "" << open << "12";
        // A series is looked up by series_id only: the movie_id beside it must not be opened as a
        // series.
        QTest::newRow("series with only movie_id, no meta")
                << json("{\"type\": \"series\", \"movie_id\": 42}") << "" << none << "";
        // The outer series has no series_id, so meta_data is parsed as JSON in its turn. Its own
        // type and movie_id then count, giving 7 and not the outer 42.
        QTest::newRow("falls through to meta text")
                << json("{\"type\": \"series\", \"movie_id\": 42, \"meta_data\": \"{\\\"type\\\": \\\"movie\\\", \\\"movie_id\\\": 7}\"}")
                << "" << open << "7";
        QTest::newRow("meta object") << json("{\"meta_data\": {\"type\": \"series\", \"series_id\": 3}}") << "" << open << "3";
        // Metadata that is broken, an array or a bare number holds no fields to read, so these
        // three rows end as None with an empty id.
        QTest::newRow("meta not JSON") << json("{\"meta_data\": \"{nope\"}") << "" << none << "";
        QTest::newRow("meta an array") << json("{\"meta_data\": \"[1, 2]\"}") << "" << none << "";
        QTest::newRow("meta a number") << json("{\"meta_data\": 5}") << "" << none << "";
        QTest::newRow("empty") << QVariantMap() << "" << none << "";
        QTest::newRow("uuid id") << json("{\"type\": \"movie\", \"movie_id\": \"0b5e4b9c-6a43-4a8e-9a55-37c0b0f0a1d2\"}")
                                 << "" << open << "0b5e4b9c-6a43-4a8e-9a55-37c0b0f0a1d2";
        // The id becomes part of a route such as /movie-details/42, so one with slashes and dots
        // could name another page.
        QTest::newRow("path in id") << json("{\"type\": \"movie\", \"movie_id\": \"../account\"}") << "" << none << "";
        QTest::newRow("fraction id") << json("{\"type\": \"movie\", \"movie_id\": 4.5}") << "" << none << "";
        QTest::newRow("object id") << json("{\"type\": \"movie\", \"movie_id\": {\"x\": 1}}") << "" << none << "";
        // The same payload as the "movie" row: only the action turns Open into Watch.
        QTest::newRow("watch") << json("{\"type\": \"movie\", \"movie_id\": 42}") << "watch" << watch << "42";
        QTest::newRow("download a series") << json("{\"type\": \"series\", \"series_id\": 9}") << "download" << download << "9";
        QTest::newRow("action without id") << json("{\"type\": \"movie\"}") << "watch" << none << "";
        QTest::newRow("action, bad id") << json("{\"movie_id\": \"1; drop\"}") << "download" << none << "";
        // An action that is not known does not fall back to opening the details, although the id
        // is good.
        QTest::newRow("unknown action") << json("{\"type\": \"movie\", \"movie_id\": 42}") << "share" << none << "";
    }
    void payloads()
    {
        QFETCH(QVariantMap, data);
        QFETCH(QString, action);
        QFETCH(int, kind);
        QFETCH(QString, id);
        const PushClick click = PushClick::fromPayload(data, action);
        QCOMPARE(int(click.kind), kind);
        QCOMPARE(click.id, id);
    }

    void aClickOpensTheDetailsHalfASecondLater()
    {
        QElapsedTimer clock;
        // Started before the click is reported, so the measured time covers the whole delay.
        clock.start();
        m_push.reportClick(json("{\"type\": \"movie\", \"movie_id\": 42}"), {});
        // Checked without running the event loop: reporting a click does not navigate by itself.
        QCOMPARE(m_navigator.current()->pattern(), QStringLiteral("/shell"));
        TRY_COMPARE_WITHIN(m_navigator.current()->name(), QStringLiteral("/movie-details/42"), 3000);
        // Timers may fire slightly early, hence the 20 ms of slack.
        QVERIFY(clock.elapsed() >= NotificationService::kClickDelayMs - 20);
    }

    void actionsReachTheHandOffWithTheirCheckedId()
    {
        // Lets the spy keep the Kind argument as a QVariant, which value() reads back below.
        qRegisterMetaType<PushClick::Kind>();
        QSignalSpy requested(&NotificationService::instance(), &NotificationService::actionRequested);
        m_push.reportClick(json("{\"type\": \"series\", \"series_id\": \"9\"}"), QStringLiteral("download"));
        // Has a known action but an id with a path in it, so it must produce no signal.
        m_push.reportClick(json("{\"type\": \"movie\", \"movie_id\": \"x/../1\"}"), QStringLiteral("watch"));
        QVERIFY(requested.wait(3000));
        // The wait above ends at the first signal. These 700 ms outlast the half-second delay, so
        // a signal from the second click would be counted too.
        QTest::qWait(700);
        QCOMPARE(requested.count(), 1);
        QCOMPARE(requested.first().at(0).value<PushClick::Kind>(), PushClick::Kind::Download);
        QCOMPARE(requested.first().at(1).toString(), QStringLiteral("9"));
        QCOMPARE(requested.first().at(2).toString(), QStringLiteral("series"));
        // Nothing opened a page on its own.
        QCOMPARE(m_navigator.current()->pattern(), QStringLiteral("/shell"));
    }

    void disposedServiceIgnoresClicks()
    {
        NotificationService::dispose();
        m_push.reportClick(json("{\"type\": \"movie\", \"movie_id\": 42}"), {});
        QTest::qWait(800);
        QCOMPARE(m_navigator.current()->pattern(), QStringLiteral("/shell"));
        // initTestCase does not run again, so the service is put back for the tests that follow.
        NotificationService::initialize();
    }

    // "given" tells that --push was present, "valid" that a JSON object followed it. A broken
    // payload is thus given but not valid, and differs from a start without any push.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("given");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("link");
        QTest::newRow("payload") << QStringList { "app", "--push", "{\"type\":\"movie\",\"movie_id\":2}" }
                                 << true << true << "" << "";
        // The action may come before the payload: the order of the two options does not matter.
        QTest::newRow("with action") << QStringList { "app", "--push-action", "watch", "--push", "{\"movie_id\":2}" }
                                     << true << true << "watch" << "";
        QTest::newRow("not JSON") << QStringList { "app", "--push", "{type: movie}" } << true << false << "" << "";
        QTest::newRow("array") << QStringList { "app", "--push", "[1]" } << true << false << "" << "";
        // --push is the last argument here, so there is no value after it to read.
        QTest::newRow("missing payload") << QStringList { "app", "--push" } << true << false << "" << "";
        QTest::newRow("a link") << QStringList { "app", "rudavizezarizi://movie/5" } << false << false << ""
                                << "rudavizezarizi://movie/5";
    }
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, given);
        QFETCH(bool, valid);
        QFETCH(QString, action);
        QFETCH(QString, link);
        const AppLinks::PushArgument push = AppLinks::pushArgument(arguments);
        QCOMPARE(push.given, given);
        QCOMPARE(push.valid, valid);
        QCOMPARE(push.actionId, action);
        // A payload is never taken for a link.
        QCOMPARE(AppLinks::linkArgument(arguments), link);
    }

    void aLaterStartHandsItsClickOver()
    {
        AppLinks links;
        // The socket belongs to the user and not to this test, so a running instance would receive
        // the message instead.
        if (!links.listen())
            QSKIP("another instance listens on this user's socket");
        QSignalSpy received(&links, &AppLinks::pushReceived);
        QSignalSpy linksReceived(&links, &AppLinks::linkReceived);
        // The metadata text holds quotes and, once parsed, a real line break. Both must survive
        // the trip, so a message may not be cut at a newline.
        const QVariantMap data = json("{\"type\": \"movie\", \"movie_id\": 2, \"meta_data\": \"{\\\"a\\\": \\\"b\\nc\\\"}\"}");
        // This process plays both sides: the message goes out here and is received once the wait
        // below runs the event loop.
        QVERIFY(AppLinks::handOff(AppLinks::pushMessage(data, QStringLiteral("watch"))));
        QVERIFY(received.wait(3000));
        QCOMPARE(received.first().at(0).toMap(), data);
        QCOMPARE(received.first().at(1).toString(), QStringLiteral("watch"));
        QCOMPARE(linksReceived.count(), 0);
    }
};

QTEST_MAIN(TestPushClicks)
#include "tst_push_clicks.moc"
