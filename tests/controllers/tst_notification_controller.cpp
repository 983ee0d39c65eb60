/*
 * Checks the unread count that a NotificationController derives from two inputs, the read ids in
 * the preference store and the notifications handed to it. Each data row starts with a new store
 * file, writes its read ids, starts the controller and then sets the notifications. The ids have
 * to be written before onInit(), and the count and the number of change signals are compared
 * afterwards.
 */
#include "controllers/notification_controller.h"
#include "platform/preference_store.h"
#include "test_folders.h"

#include <QSignalSpy>
#include <QTest>

// The unread count always equals the notifications whose id was not read on
// this device, whichever of the two changes.
class TestNotificationController : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PreferenceStore> preferences;

    static QVariantList notificationsWithIds(const QList<QVariant> &ids)
    {
        QVariantList list;
        for (const QVariant &id : ids)
            list.append(QVariantMap { { QStringLiteral("id"), id },
                                      { QStringLiteral("title"), QStringLiteral("n") } });
        return list;
    }

private Q_SLOTS:
    void init()
    {
        const QString file = testsupport::testDataDir() + QStringLiteral("/prefs.sqlite");
        // The old store is closed before its file is removed and a new one opened. The controller
        // takes no store as an argument, so the new one is made the shared instance.
        preferences.reset();
        QFile::remove(file);
        preferences = std::make_unique<PreferenceStore>(file);
        QVERIFY(preferences->open());
        PreferenceStore::setInstance(preferences.get());
    }

    void unreadCountsWhatWasNotRead_data()
    {
        QTest::addColumn<QStringList>("readIds");
        QTest::addColumn<QVariantList>("notifications");
        QTest::addColumn<int>("unread");
        QTest::newRow("nothing read") << QStringList() << notificationsWithIds({ 1, 2, 3 }) << 3;
        QTest::newRow("numeric ids read as text") << QStringList({ "1", "3" })
                                                  << notificationsWithIds({ 1, 2, 3 }) << 1;
        // A read id that matches no notification must not lower the count: subtracting sizes would
        // give 1 - 1 = 0 instead of 1.
        QTest::newRow("read ids of gone notifications") << QStringList({ "9" })
                                                        << notificationsWithIds({ 1 }) << 1;
        QTest::newRow("uuid ids") << QStringList({ "a-1" })
                                  << notificationsWithIds({ "a-1", "b-2" }) << 1;
        QTest::newRow("empty feed") << QStringList({ "1" }) << QVariantList() << 0;
    }

    void unreadCountsWhatWasNotRead()
    {
        QFETCH(QStringList, readIds);
        QFETCH(QVariantList, notifications);
        QFETCH(int, unread);
        preferences->setStringList(QStringLiteral("read_notifications"), readIds);
        NotificationController controller;
        controller.onInit();
        QCOMPARE(controller.unreadCount(), 0);
        QSignalSpy changed(&controller, &NotificationController::unreadCountChanged);
        controller.setNotifications(notifications);
        QCOMPARE(controller.unreadCount(), unread);
        // The count is 0 before, so an empty feed changes nothing and sends no signal.
        QCOMPARE(changed.count(), unread == 0 ? 0 : 1);
    }
};

QTEST_GUILESS_MAIN(TestNotificationController)
#include "tst_notification_controller.moc"
