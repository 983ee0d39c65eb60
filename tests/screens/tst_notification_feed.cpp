// The notification feed against the local back end: the service's notices
// with the device's read marks, dismissing and clearing, and the channel's
// posts standing in when there are no notices.

#include "community_fixture.h"
#include "waits.h"

#include "controllers/notification_controller.h"
#include "platform/preference_store.h"
#include "screens/community/channel_screen_state.h"
#include "screens/community/notifications_screen_state.h"
#include "test_folders.h"

#include <QSignalSpy>
#include <QtTest>

// Runs the notification feed and the channel screen against one local server with one user, Ann.
// The cases share the server's tables and one preference store, which initTestCase installs as the
// process-wide instance before a controller is made. Qt Test runs the slots in the order they are
// declared, and that order matters here: the first case counts the six seeded notices, the second
// deletes them and resets the read marks, and the third adds a post to the channel.
class TestNotificationFeed : public QObject
{
    Q_OBJECT

    communitytest::Fixture m_fixture;
    // Members are destroyed in reverse order, so Ann's client goes before the fixture that runs
    // the server it talks to.
    communitytest::User m_ann;
    // This pointer keeps ownership while PreferenceStore::setInstance() gets only the raw address,
    // so the store has to live as long as the controllers that use it.
    std::unique_ptr<PreferenceStore> m_preferences;

    // Reloads the controller and returns once the list has changed. A failed QVERIFY here leaves
    // only this helper: the calling case is marked as failed but runs on to its next line.
    void loadInto(NotificationController &controller)
    {
        // QSignalSpy::wait() counts only what arrives after it is called, so this relies on the
        // signal coming from the event loop and not from inside reload().
        QSignalSpy changed(&controller, &NotificationController::notificationsChanged);
        controller.reload();
        QVERIFY(changed.wait(10000));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_fixture.start());
        m_ann = m_fixture.newUser(QStringLiteral("ann"));
        m_preferences = std::make_unique<PreferenceStore>(testsupport::testDataDir() + QStringLiteral("/prefs.sqlite"));
        QVERIFY(m_preferences->open());
        PreferenceStore::setInstance(m_preferences.get());
    }

    void noticesCountUnreadUntilMarked()
    {
        NotificationController controller(m_ann.client.get());
        controller.onInit();
        TRY_COMPARE_WITHIN(controller.notifications().size(), 6, 10000);
        QCOMPARE(controller.unreadCount(), 6);
        // Newest first.
        QCOMPARE(controller.notifications().first().toMap().value("title").toString(),
                 QStringLiteral("New film: Love in Kampala"));

        // The id is taken before the dismissal, because afterwards first() is a different notice.
        const QVariant first = controller.notifications().first().toMap().value("id");
        NotificationsScreenState feed(&controller);
        feed.dismiss(first);
        // A dismissal takes the notice out of the list at hand and marks it as read, so both
        // numbers fall from 6 to 5. It deletes nothing at the service: the reload below brings the
        // list back to 6 while the unread count stays at 5.
        QCOMPARE(controller.notifications().size(), 5);
        QCOMPARE(controller.unreadCount(), 5);

        // The next load shows it again, as read; so does the next start.
        loadInto(controller);
        QCOMPARE(controller.notifications().size(), 6);
        QCOMPARE(controller.unreadCount(), 5);
        // A second controller shares no list with the first, so its unread count of 5 has to come
        // from the stored read marks.
        NotificationController restarted(m_ann.client.get());
        restarted.onInit();
        TRY_COMPARE_WITHIN(restarted.notifications().size(), 6, 10000);
        QCOMPARE(restarted.unreadCount(), 5);

        // The first scroll past 50 px marks everything read, once.
        feed.scrolled(40);
        QCOMPARE(controller.unreadCount(), 5);
        feed.scrolled(60);
        QCOMPARE(controller.unreadCount(), 0);
        QVERIFY(feed.hasMarkedAsRead());
        // One id comes from the dismissal and five from the scroll, so six in all: the dismissed
        // notice is not stored twice.
        QCOMPARE(m_preferences->getStringList(QString::fromLatin1(NotificationController::kReadIdsKey))->size(), 6);
    }

    void theChannelStandsInForAnEmptyFeed()
    {
        int status = 0;
        // The filter takes each notice with an id above 0, which leaves the feed nothing of its
        // own to show.
        m_fixture.server.serviceRequest("DELETE", QStringLiteral("/rest/v1/notifications?id=gt.0"), {}, &status);
        m_preferences->setStringList(QString::fromLatin1(NotificationController::kReadIdsKey), {});
        NotificationController controller(m_ann.client.get());
        controller.onInit();
        TRY_COMPARE_WITHIN(controller.notifications().size(), 6, 10000);
        QCOMPARE(controller.unreadCount(), 6);
        const QVariantMap newest = controller.notifications().first().toMap();
        QCOMPARE(newest.value("title").toString(), QStringLiteral("New Announcement"));
        QCOMPARE(newest.value("message").toString(), QStringLiteral("Maintenance window on Sunday 02:00-03:00 UTC."));
        QCOMPARE(newest.value("type").toString(), QStringLiteral("announcement"));
        // A post without text gets the stand-in text.
        QStringList texts;
        // The position of the post without text is not fixed by this case, so the messages are
        // collected and searched as a whole.
        for (const QVariant &item : controller.notifications())
            texts << item.toMap().value("message").toString();
        QVERIFY(texts.contains(QStringLiteral("Check out the latest update")));
        controller.markAllAsRead();
        QCOMPARE(controller.unreadCount(), 0);
    }

    void theChannelListsItsPostsLive()
    {
        ChannelScreenState channel(m_ann.client.get());
        // These two checks come before the first wait, while the event loop has had no turn to
        // bring in posts.
        QVERIFY(channel.waiting());
        QCOMPARE(channel.countText(), QStringLiteral("0 announcements"));
        TRY_VERIFY_WITHIN(!channel.waiting(), 10000);
        // The number of seeded posts is measured, not assumed; with 6 of them the text after the
        // delivery would be "7 announcements".
        const int seeded = channel.count();
        QVERIFY(seeded >= 6);
        // The newest post is the list's last row.
        const QModelIndex last = channel.posts()->index(channel.posts()->rowCount() - 1);
        // The channel's order is the reverse of the feed's: the post that was first() among the
        // notifications above is the last row here.
        QCOMPARE(last.data(ChannelMessageModel::TextRole).toString(),
                 QStringLiteral("Maintenance window on Sunday 02:00-03:00 UTC."));
        // Each row's bool adds 0 or 1, so the sum is the number of picture posts.
        int pictures = 0;
        for (int i = 0; i < channel.posts()->rowCount(); ++i)
            pictures += channel.posts()->index(i).data(ChannelMessageModel::IsPictureRole).toBool();
        QVERIFY(pictures >= 1);

        // The spy has to exist before the insert. Its count() also keeps a signal that came during
        // the insert, which wait() would miss.
        QSignalSpy delivered(&channel, &ChannelScreenState::delivered);
        m_fixture.serviceInsert(QStringLiteral("channelmessages"),
                                QJsonObject { { "message", "Fresh news" }, { "created_at", "2030-01-01T00:00:00Z" } });
        // The service's request may already have let the delivery in.
        TRY_VERIFY_WITHIN(delivered.count() > 0, 10000);
        QCOMPARE(channel.count(), seeded + 1);
        QCOMPARE(channel.countText(), QStringLiteral("%1 announcements").arg(seeded + 1));
        QCOMPARE(channel.posts()->index(channel.posts()->rowCount() - 1).data(ChannelMessageModel::TextRole).toString(),
                 QStringLiteral("Fresh news"));
    }
};

// The macro builds the application object and runs the slots. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestNotificationFeed)
#include "tst_notification_feed.moc"
