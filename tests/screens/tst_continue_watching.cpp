/*
 * Checks the continue-watching list from both ends: through the home tab's strip, sheet and
 * dialogs, and through the resume function without a window. The window cases put entries into the
 * history controller, open the home tab, act on items found by object name and then compare the
 * controller's list with what is shown. The resume cases watch the navigator for the route and the
 * titled snack bar queue for the error. One back end, one shell and one controller serve the whole
 * suite, so init empties the lists and messages before a case, and cleanup resets the route stack
 * and closes the window after it.
 */
#include "shell_fixture.h"
#include "waits.h"
#include "task_wait.h"

#include "backend/auth_client.h"
#include "backend/supabase_client.h"
#include "controllers/last_watched_controller.h"
#include "local_backend.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "platform/route_entry.h"
#include "platform/snack_bar_queue.h"
#include "routes.h"
#include "widgets/browse/continue_watching_resume.h"

#include <QCoroTask>
#include <QQuickItem>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// Links the QML module's plugin into the test program; without the import a static build could
// drop it and the screens would not load.
Q_IMPORT_QML_PLUGIN(RudavizEzAriziPlugin)

using namespace std::chrono_literals;

namespace {

// The first shown item of that name (a closed popup's items are not shown).
QQuickItem *shownIn(QQuickItem *item, const QString &name)
{
    // isVisible takes the parents into account, so a hidden item cannot have shown children and
    // the search may stop here.
    if (!item->isVisible())
        return nullptr;
    if (item->objectName() == name)
        return item;
    // Depth first, in the order of the visual children. Where several items share a name, such as
    // the cards, the first one wins, and the cases below rely on that being the newest entry.
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = shownIn(child, name))
            return found;
    }
    return nullptr;
}

// The id goes in as a number, but the cases read it back as text, so they compare with "1" and not
// 1.
QVariantMap film(int id, const QString &title)
{
    return { { "id", id }, { "title", title }, { "vj", QVariantMap { { "name", "Junior" } } } };
}

LastWatchedController::PlaybackPoint halfWay()
{
    // 50 seconds against 100, hence half way; the remaining members keep their empty defaults.
    return { 100s, 50s, {}, {}, {} };
}

} // namespace

// The home tab's continue-watching strip, its sheet and its dialogs, and
// resuming an entry, against the local back end's demo catalogue, signed in
// with the demo account.
class TestContinueWatching : public QObject
{
    Q_OBJECT

private:
    // Declared before the shell, and so destroyed after it: the back end outlives its client.
    testsupport::LocalBackend backend;
    std::unique_ptr<ShellWindow> shell;
    // Filled by the connection made in initTestCase and emptied by init, so it holds the messages
    // of the running case.
    QStringList titledSnacks;

    // Looked up anew on each call and not checked for null, so the controller must be registered
    // before init runs.
    LastWatchedController *history() const { return Registry::global().find<LastWatchedController>(); }
    QQuickItem *shown(const QString &name) const
    {
        // Gives null while there is no window, which lets the waiting macros poll it at any time.
        return shell->window() ? shownIn(shell->window()->contentItem(), name) : nullptr;
    }
    // Films 1..count, the first the newest.
    void watchFilms(int count)
    {
        // Saving puts an entry at the front, so counting down leaves Film 1 first: for 3 films the
        // order of saving is 3, 2, 1.
        for (int id = count; id >= 1; --id)
            history()->saveContinueWatching(film(id, QStringLiteral("Film %1").arg(id)), halfWay());
        // A failed comparison leaves this helper alone; the calling case is marked as failed but
        // runs on.
        QCOMPARE(history()->continueWatching().size(), qMin(count, int(LastWatchedController::kContinueWatchingLimit)));
    }
    bool openHome()
    {
        // The steps stop at the first failure. The strip shows only with entries, so films must be
        // saved beforehand or the wait of 15 seconds ends in false.
        return shell->open(1280) && shell->pushShell()
            && QTest::qWaitFor([this] { return shown(QStringLiteral("continueWatchingStrip")); }, 15000);
    }
private Q_SLOTS:
    // One composition for the suite; each case opens a window of its own.
    void initTestCase()
    {
        QVERIFY(backend.start());
        connect(&SnackBarQueue::titled(), &SnackBarQueue::shown, this,
                [this](const QString &message) { titledSnacks.append(message); });
        shell = std::make_unique<ShellWindow>();
        shell->signInAsDemo(backend);
    }

    void cleanupTestCase()
    {
        // The shell goes here, while the back end is still running, rather than with the members
        // of the class.
        shell.reset();
    }

    void init()
    {
        titledSnacks.clear();
        // Messages still queued from the case before would otherwise be shown, and recorded,
        // during this one.
        SnackBarQueue::titled().clear();
        history()->clearAllContinueWatching();
        history()->clearAllRecentlyWatched();
    }

    void cleanup()
    {
        // A case may end on a player or details route. The stack is put back to the shell without
        // an animation, so the next case does not start on that page.
        Navigator::instance().replaceAllNamed(Routes::Shell, {}, RouteTransition::Instant);
        shell->close();
    }

    void nothingShowsWithoutEntries()
    {
        QVERIFY(shell->open(1280));
        QVERIFY(shell->pushShell());
        // The home row must be there first; otherwise the strip could be missing merely because
        // the page had not loaded.
        TRY_VERIFY_WITHIN(shell->find(QStringLiteral("homeRow")), 15000);
        QVERIFY(!shown(QStringLiteral("continueWatchingStrip")));
        QVERIFY(!shown(QStringLiteral("recentlyWatchedRow")));

        // Recently watched titles alone: their row, no strip.
        history()->addBookmark(film(2, QStringLiteral("Film 2")));
        QTRY_VERIFY(shown(QStringLiteral("recentlyWatchedRow")));
        QVERIFY(!shown(QStringLiteral("continueWatchingStrip")));
    }

    // Ten films fill the list as 1 to 10, newest first. Film 11 then goes to the front and Film 10
    // drops out, leaving 11, 1, 2 and so on to 9.
    void theStripShowsTenAndTheSheetListsEvery()
    {
        watchFilms(10);
        // An eleventh pushes the oldest out of the list itself.
        history()->saveContinueWatching(film(11, QStringLiteral("Film 11")), halfWay());
        QCOMPARE(history()->continueWatching().size(), 10);
        QVERIFY(openHome());
        QQuickItem *strip = shown(QStringLiteral("continueWatchingStrip"));
        QCOMPARE(strip->property("count").toInt(), 10);

        QQuickItem *seeAll = shown(QStringLiteral("seeAllContinueWatching"));
        QVERIFY(seeAll);
        QMetaObject::invokeMethod(seeAll, "activate");
        QTRY_VERIFY(shown(QStringLiteral("continueWatchingList")));
        QQuickItem *list = shown(QStringLiteral("continueWatchingList"));
        QTRY_COMPARE(list->property("count").toInt(), 10);

        // The sheet's close icon removes at once, without a question.
        QTRY_VERIFY(shown(QStringLiteral("removeContinueWatching")));
        QMetaObject::invokeMethod(shown(QStringLiteral("removeContinueWatching")), "activate");
        QTRY_COMPARE(list->property("count").toInt(), 9);
        QCOMPARE(history()->continueWatching().size(), 9);
        // The first close icon belonged to Film 11, the newest, so Film 1 now leads.
        QCOMPARE(history()->continueWatching().first().toMap().value("id").toString(), QStringLiteral("1"));
        QTRY_COMPARE(strip->property("count").toInt(), 9);
    }

    void clearAllAsksFirst()
    {
        watchFilms(3);
        QVERIFY(openHome());
        QQuickItem *clearAll = shown(QStringLiteral("clearAllContinueWatching"));
        QVERIFY(clearAll);

        // Cancel keeps every entry.
        QMetaObject::invokeMethod(clearAll, "activate");
        QTRY_VERIFY(shown(QStringLiteral("cancelButton")));
        QObject *dialog = shell->findObject(QStringLiteral("clearContinueWatchingDialog"));
        QVERIFY(dialog);
        QCOMPARE(dialog->property("title").toString(), QStringLiteral("Clear All Continue Watching"));
        shell->click(shown(QStringLiteral("cancelButton")));
        // The dialog must be gone before it is asked for again, or the next wait could find the
        // buttons of the one still closing.
        QTRY_VERIFY(!shown(QStringLiteral("cancelButton")));
        QCOMPARE(history()->continueWatching().size(), 3);

        // "Clear All" empties the list, says so and the strip goes.
        QMetaObject::invokeMethod(clearAll, "activate");
        QTRY_VERIFY(shown(QStringLiteral("confirmButton")));
        QCOMPARE(shown(QStringLiteral("confirmButton"))->property("text").toString(), QStringLiteral("Clear All"));
        shell->click(shown(QStringLiteral("confirmButton")));
        QTRY_VERIFY(history()->continueWatching().isEmpty());
        // Comparing the whole list also fails when the message appears twice.
        QTRY_COMPARE(titledSnacks, QStringList { QStringLiteral("All continue watching items have been cleared") });
        QTRY_VERIFY(!shown(QStringLiteral("continueWatchingStrip")));
    }

    void aLongPressAsksBeforeRemoving()
    {
        watchFilms(2);
        QVERIFY(openHome());
        QTRY_VERIFY(shown(QStringLiteral("continueWatchingCard")));
        QObject *card = shown(QStringLiteral("continueWatchingCard"));
        // The handler is called by name, so the case need not hold a press for the real delay.
        QMetaObject::invokeMethod(card, "longPressed");
        QTRY_VERIFY(shown(QStringLiteral("cancelButton")));
        QObject *dialog = shell->findObject(QStringLiteral("removeContinueWatchingDialog"));
        QVERIFY(dialog);
        QCOMPARE(dialog->property("title").toString(), QStringLiteral("Remove from Continue Watching?"));
        QCOMPARE(dialog->property("message").toString(),
                 QStringLiteral("This will remove \"Film 1\" from your continue watching list."));
        shell->click(shown(QStringLiteral("cancelButton")));
        QTRY_VERIFY(!shown(QStringLiteral("cancelButton")));
        QCOMPARE(history()->continueWatching().size(), 2);

        QMetaObject::invokeMethod(card, "longPressed");
        QTRY_VERIFY(shown(QStringLiteral("confirmButton")));
        shell->click(shown(QStringLiteral("confirmButton")));
        QTRY_COMPARE(history()->continueWatching().size(), 1);
        QCOMPARE(history()->continueWatching().first().toMap().value("id").toString(), QStringLiteral("2"));
    }

    void aCardResumesByKeys()
    {
        watchFilms(1);
        QVERIFY(openHome());
        // The card takes the keyboard; Select on it resumes.
        QTRY_VERIFY(shown(QStringLiteral("continueWatchingCard")));
        QQuickItem *card = shown(QStringLiteral("continueWatchingCard"));
        card->forceActiveFocus();
        // The focus may rest on a child of the card, so its ancestors are searched for the name.
        QVERIFY(isInside(shell->activeFocusItem(), QStringLiteral("continueWatchingCard")));
        shell->press(Qt::Key_Return);
        TRY_COMPARE_WITHIN(currentRoute(), Routes::MoviePlayer, 10000);
        const QVariantMap details = Navigator::instance().current()->arguments().toMap();
        QCOMPARE(details.value("id").toString(), QStringLiteral("1"));
        // The entry was saved as "Film 1". The title "Love" shows that the player received the
        // details fetched by id, not the saved entry.
        QCOMPARE(details.value("title").toString(), QStringLiteral("Love"));
    }

    // Resuming without a window: the route it opens, or the error it shows.
    void resumingOpensTheSavedPlace_data()
    {
        QTest::addColumn<QVariantMap>("entry");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("error");
        QTest::newRow("film") << QVariantMap { { "id", "1" }, { "content_type", "movie" } } << Routes::MoviePlayer
                              << QString();
        QTest::newRow("saved episode") << QVariantMap { { "id", "1001" }, { "content_type", "series" },
                                                        { "current_episode_id", "34" } }
                                       << Routes::EpisodePlayer << QString();
        // Episode 33 cannot be played any more, so the series' details page opens instead and no
        // error is shown.
        QTest::newRow("episode no longer published")
                << QVariantMap { { "id", "1001" }, { "content_type", "series" }, { "current_episode_id", "33" } }
                << QStringLiteral("/movie-details/1001") << QString();
        QTest::newRow("no id") << QVariantMap { { "id", "" }, { "content_type", "movie" } } << QString()
                               << QStringLiteral("Invalid content. Please try selecting another item.");
        QTest::newRow("unknown title") << QVariantMap { { "id", "987654" }, { "content_type", "movie" } }
                                       << QString() << QStringLiteral("Failed to load content details.");
    }
    void resumingOpensTheSavedPlace()
    {
        QFETCH(QVariantMap, entry);
        QFETCH(QString, route);
        QFETCH(QString, error);
        Navigator::instance().replaceAllNamed(Routes::Shell, {}, RouteTransition::Instant);
        const int depth = Navigator::instance().depth();
        ContinueWatchingResume::resume(entry);
        // An empty route marks the rows that expect an error.
        if (!route.isEmpty()) {
            TRY_COMPARE_WITHIN(currentRoute(), route, 10000);
            QVERIFY(titledSnacks.isEmpty());
            if (route == Routes::EpisodePlayer) {
                const QVariantMap arguments = Navigator::instance().current()->arguments().toMap();
                QCOMPARE(arguments.value("seriesTitle").toString(), QStringLiteral("River Twins"));
                const QVariantList episodes = arguments.value("episodes").toList();
                const int at = arguments.value("initialIndex").toInt();
                // The player gets the whole episode list and a position in it; that position must
                // lead to the saved episode 34.
                QCOMPARE(episodes.value(at).toMap().value("id").toString(), QStringLiteral("34"));
            }
        } else {
            TRY_COMPARE_WITHIN(titledSnacks, QStringList { error }, 10000);
            // Leaves time for a page opened late, after the error, to show up in the depth.
            QTest::qWait(100);
            QCOMPARE(Navigator::instance().depth(), depth);
        }
    }
};

QTEST_MAIN(TestContinueWatching)
#include "tst_continue_watching.moc"
