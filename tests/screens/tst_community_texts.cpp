// What the chat, the channel and the feed derive from their rows, without a
// back end: time labels, links, picture keys, the conversation test and the
// cards' kinds.

#include "screens/community/channel_message_model.h"
#include "screens/community/chat_message_model.h"
#include "screens/community/notifications_screen_state.h"
#include "services/chat_conversation.h"
#include "services/chat_image_sender.h"
#include "utils/message_format.h"

#include <QtTest>

namespace {

// A receiver passed as {} is a null string under a present key, not a missing key, and a row has
// no created_at until a case inserts one.
QVariantMap row(const QString &sender, const QString &receiver, const QString &message)
{
    return { { QStringLiteral("sender_email"), sender },
             { QStringLiteral("receiver_email"), receiver },
             { QStringLiteral("message"), message } };
}

} // namespace

// Qt Test calls a _data slot first, then runs the slot of the same name once for each row it
// added. The cases keep nothing in the class, so they do not depend on their order.
class TestCommunityTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void conversationTest_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QVariantMap>("row");
        QTest::addColumn<bool>("shown");
        const QString ann = QStringLiteral("ann@example.com");
        QTest::newRow("own") << ann << row(ann, {}, "hello") << true;
        QTest::newRow("to the user") << ann << row("anyone@example.com", ann, "hi") << true;
        QTest::newRow("support, [To: L]") << ann << row("support@x.org", {}, "Hi [To: ann]") << true;
        QTest::newRow("admin, @E") << ann << row("admin@x.org", {}, "ping @ann@example.com") << true;
        // The sender's address counts as well as the mark: "@ann" from team.lead is shown, while
        // the same mark from bob further down is not.
        QTest::newRow("team, @L") << ann << row("team.lead@x.org", {}, "thanks @ann") << true;
        QTest::newRow("support, lower-case to") << ann << row("support@x.org", {}, "Hi [to: ann]") << false;
        QTest::newRow("support, no mark") << ann << row("support@x.org", {}, "maintenance tonight") << false;
        QTest::newRow("ordinary sender with @L") << ann << row("bob@example.com", {}, "hey @ann") << false;
        // An own row needs the whole address to be equal; a sender that merely begins with it is
        // somebody else.
        QTest::newRow("look-alike own address") << ann << row("ann@example.com.evil", {}, "x") << false;
        // The receiver is compared with its case, and a support sender does not make up for a
        // missing mark.
        QTest::newRow("look-alike receiver") << ann << row("support@x.org", "Ann@example.com", "x") << false;
        // The closing bracket ends the name, so "[To: anna]" does not hold "[To: ann]" although
        // anna begins with ann.
        QTest::newRow("other user's mark") << ann << row("support@x.org", {}, "[To: anna]") << false;
        QTest::newRow("no @ in address") << "ann" << row("support@x.org", {}, "[To: ann]") << true;
        // The empty user address equals the empty sender and receiver here, so plain equality
        // would show the row; signed out, it must stay hidden.
        QTest::newRow("signed out") << QString() << row(QString(), QString(), "x") << false;
    }
    void conversationTest()
    {
        QFETCH(QString, email);
        QFETCH(QVariantMap, row);
        QFETCH(bool, shown);
        QCOMPARE(ChatConversation(email).contains(row), shown);
    }

    // The rows go in as undated, late, early, so the expected order needs a real sort. The undated
    // row takes the given now, 3 January, which puts it after 2 January. One stamp carries
    // milliseconds and the other does not; both must be read.
    void conversationSortsOldestFirstAndMissingTimesAsNow()
    {
        const QString ann = QStringLiteral("ann@example.com");
        QVariantMap late = row(ann, {}, "late");
        late.insert("created_at", "2026-01-02T10:00:00Z");
        QVariantMap early = row(ann, {}, "early");
        early.insert("created_at", "2026-01-01T10:00:00.123Z");
        QVariantMap undated = row(ann, {}, "undated");
        const QDateTime now = QDateTime::fromString("2026-01-03T00:00:00Z", Qt::ISODate);
        const QVariantList sorted = ChatConversation(ann).filterAndSort({ undated, late, early }, now, false);
        QStringList order;
        for (const QVariant &r : sorted)
            order << r.toMap().value("message").toString();
        QCOMPARE(order, QStringList({ "early", "late", "undated" }));
    }

    // The labels depend on the clock and zone of the machine, so the rows hold patterns instead of
    // fixed texts.
    void chatTimeLabels_data()
    {
        QTest::addColumn<qint64>("hoursAgo");
        QTest::addColumn<QString>("pattern");
        // Age is counted in hours, not calendar days: at 10:00 a message of 23 hours ago dates
        // from 11:00 the day before and still shows the bare time.
        QTest::newRow("23 h") << qint64(23) << "^\\d\\d:\\d\\d$";
        QTest::newRow("30 h") << qint64(30) << "^Yesterday \\d\\d:\\d\\d$";
        QTest::newRow("3 days") << qint64(72) << "^(Mon|Tue|Wed|Thu|Fri|Sat|Sun) \\d\\d:\\d\\d$";
        QTest::newRow("10 days") << qint64(240) << "^\\d{1,2}/\\d{1,2}/\\d\\d \\d\\d:\\d\\d$";
        // A negative age puts the stamp 48 hours ahead of now; it gets the weekday form, like an
        // age of 3 days.
        QTest::newRow("2 days ahead") << qint64(-48) << "^(Mon|Tue|Wed|Thu|Fri|Sat|Sun) \\d\\d:\\d\\d$";
    }
    void chatTimeLabels()
    {
        QFETCH(qint64, hoursAgo);
        QFETCH(QString, pattern);
        const QDateTime now = QDateTime::currentDateTime();
        const QString at = now.addSecs(-hoursAgo * 3600).toUTC().toString(Qt::ISODateWithMs);
        const QString label = MessageFormat::chatTime(at, now);
        QVERIFY2(QRegularExpression(pattern).match(label).hasMatch(), qPrintable(label));
    }

    void unreadableTimesShowNoLabel()
    {
        QCOMPARE(MessageFormat::chatTime("yesterday-ish", QDateTime::currentDateTime()), QString());
        QCOMPARE(MessageFormat::chatTime(QString(), QDateTime::currentDateTime()), QString());
    }

    void voiceDurations()
    {
        QCOMPARE(MessageFormat::voiceDuration(75), QStringLiteral("01:15"));
        QCOMPARE(MessageFormat::voiceDuration(0), QStringLiteral("00:00"));
        // 6000 / 60 = 100: minutes do not roll over into hours and may take a third digit.
        QCOMPARE(MessageFormat::voiceDuration(6000), QStringLiteral("100:00"));
    }

    void channelDateKeepsTheZoneItCarries()
    {
        const QDateTime now = QDateTime::currentDateTime();
        QCOMPARE(MessageFormat::channelDate("2025-03-04T09:05:00Z", now), QStringLiteral("Mar 04, 2025 at 09:05"));
        // 11:05 at +02:00 is 09:05 UTC, the time the label prints. The stamp without a zone below
        // keeps its own digits, so the expected texts are the same on a machine in another zone.
        QCOMPARE(MessageFormat::channelDate("2025-03-04T11:05:00+02:00", now), QStringLiteral("Mar 04, 2025 at 09:05"));
        QCOMPARE(MessageFormat::channelDate("2025-03-04T09:05:00", now), QStringLiteral("Mar 04, 2025 at 09:05"));
    }

    void feedAges_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("age");
        QTest::newRow("30 s") << qint64(30) << "Just now";
        QTest::newRow("90 s") << qint64(90) << "1 minute ago";
        QTest::newRow("2 h") << qint64(7200) << "2 hours ago";
        QTest::newRow("1 day") << qint64(86400 + 5) << "1 day ago";
        // The spare 5 hours are dropped. Relative ages still hold past 7 full days; at 8 days the
        // date takes over, as eightDaysAgoIsADate checks.
        QTest::newRow("7 days 5 h") << qint64(7 * 86400 + 5 * 3600) << "7 days ago";
        QTest::newRow("future") << qint64(-600) << "Just now";
    }
    void feedAges()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, age);
        const QDateTime now = QDateTime::currentDateTime();
        // This format drops the milliseconds, which makes the age up to a second longer. The rows
        // therefore keep clear of the next step: 90 s may become almost 91, far from 120.
        QCOMPARE(MessageFormat::timeAgo(now.addSecs(-secondsAgo).toUTC().toString(Qt::ISODate), now), age);
    }

    void eightDaysAgoIsADate()
    {
        const QDateTime now = QDateTime::fromString("2025-03-13T12:00:00", Qt::ISODate);
        QCOMPARE(MessageFormat::timeAgo("2025-03-05T12:00:00", now), QStringLiteral("Mar 05, 2025"));
    }

    void links_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        // A link runs up to the next white space or the end of the text, so the full stop stays in
        // it.
        QTest::newRow("full stop belongs to it") << "see https://a.org/x." << QStringList { "https://a.org/x." };
        QTest::newRow("capitals are plain") << "HTTPS://A.ORG" << QStringList {};
        QTest::newRow("two") << "http://a.b c https://d.e" << QStringList { "http://a.b", "https://d.e" };
        QTest::newRow("other scheme") << "javascript:alert(1) ftp://x" << QStringList {};
    }
    void links()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        QCOMPARE(MessageFormat::links(text), found);
    }

    void richTextEscapesThePlainRuns()
    {
        const QString html = MessageFormat::richText("<b>hi</b> https://a.org/?q=<x>");
        // Both the plain run and the link's address are escaped; a raw < from the address would
        // otherwise stand inside the href. The check ends at the closing quote of href, so later
        // attributes may change freely.
        QVERIFY(html.startsWith("&lt;b&gt;hi&lt;/b&gt; <a href=\"https://a.org/?q=&lt;x&gt;\""));
        QVERIFY(!html.contains("<b>"));
    }

    void onlyWebAddressesOpen_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://example.org/a" << true;
        QTest::newRow("http") << "http://example.org" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("prefixed scheme") << "https://javascript:alert(1)" << false;
    }
    void onlyWebAddressesOpen()
    {
        QFETCH(QString, address);
        QFETCH(bool, opens);
        QCOMPARE(MessageFormat::isWebAddress(address), opens);
    }

    void pictureKeysKeepASafeName_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("key");
        QTest::newRow("blank kept") << "holiday photo.png" << "image_messages/1700_holiday photo.png";
        QTest::newRow("path cut") << "/home/ann/Pictures/cat.jpg" << "image_messages/1700_cat.jpg";
        // A backslash parts the path too, whatever system the test runs on.
        QTest::newRow("windows path") << "C:\\Users\\ann\\dog.png" << "image_messages/1700_dog.png";
        // Pairs of dots go wherever they stand, even the one before png; the single dot in cat.jpg
        // stays.
        QTest::newRow("dots removed") << "..hidden..png" << "image_messages/1700_hiddenpng";
        // The last part of this path is "..", which leaves an empty name, so "image" takes its
        // place after the underscore.
        QTest::newRow("nothing left") << "../.." << "image_messages/1700_image";
    }
    void pictureKeysKeepASafeName()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, key);
        QCOMPARE(ChatImageSender::objectName(1700, fileName), key);
    }

    void bubbleLabels_data()
    {
        QTest::addColumn<QVariantMap>("row");
        QTest::addColumn<bool>("fromSupport");
        const QString ann = QStringLiteral("ann@example.com");
        QTest::newRow("support sender") << row("support@x.org", ann, "Fixed.") << true;
        QTest::newRow("system") << row("billing@x.org", ann, "Your receipt") << false;
        // Here the message text alone decides: the sender is the same as in the row above, but the
        // text names the team.
        QTest::newRow("text says team") << row("billing@x.org", ann, "from the team") << true;
        QTest::newRow("own is never support") << row(ann, {}, "support please") << false;
    }
    void bubbleLabels()
    {
        QFETCH(QVariantMap, row);
        QFETCH(bool, fromSupport);
        QCOMPARE(ChatMessageModel::isFromSupportTeam(row, "ann@example.com"), fromSupport);
    }

    void channelPictures_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("picture");
        QTest::newRow("jpg") << "https://a.org/p.jpg" << true;
        QTest::newRow("webp") << "https://a.org/p.webp" << true;
        QTest::newRow("capitals") << "https://a.org/p.JPG" << false;
        // The ending of the whole address is tested, so a query after .jpg makes it an ordinary
        // link.
        QTest::newRow("query after") << "https://a.org/p.jpg?w=2" << false;
        QTest::newRow("page") << "https://a.org/schedule" << false;
    }
    void channelPictures()
    {
        QFETCH(QString, url);
        QFETCH(bool, picture);
        QCOMPARE(ChannelMessageModel::isPictureAddress(url), picture);
    }

    void feedKinds_data()
    {
        QTest::addColumn<QVariantMap>("item");
        QTest::addColumn<QString>("kind");
        // The nested content_type wins over the item's own type: series, not movie.
        QTest::newRow("meta content_type") << QVariantMap { { "type", "movie" }, { "meta_data", QVariantMap { { "content_type", "series" } } } } << "series";
        QTest::newRow("meta text") << QVariantMap { { "meta_data", "{\"type\": \"episode\"}" } } << "episode";
        // meta_data may also arrive as JSON text. When it cannot be parsed, the item's own type is
        // used.
        QTest::newRow("meta not JSON") << QVariantMap { { "type", "movie" }, { "meta_data", "{oops" } } << "movie";
        QTest::newRow("other") << QVariantMap { { "type", "general" } } << "announcement";
    }
    void feedKinds()
    {
        QFETCH(QVariantMap, item);
        QFETCH(QString, kind);
        QCOMPARE(NotificationsScreenState::kindOf(item), kind);
    }
};

// No window is opened here, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestCommunityTexts)
#include "tst_community_texts.moc"
