/*
 * Exercises the app's feedback to the user without a window: snack bars, dialogs and the
 * permission prompt. The helper functions put requests into shared queues and services, and the
 * tests read the request back and act as the user by calling press() or tapOutside(). Two tests
 * start coroutines that wait for a dialog's answer, which come to an end while the event loop
 * runs. Because the queue and services are shared by the whole run, init() empties them before
 * each test.
 */
#include "installed.h"
#include "waits.h"
#include "platform/dialog_service.h"
#include "platform/permissions.h"
#include "platform/snack_bar_queue.h"
#include "utils/error_handler.h"
#include "utils/feedback.h"
#include "widgets/custom_button/custom_button.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QSignalSpy>
#include <QTest>

class TestFeedback : public QObject
{
    Q_OBJECT

private:
    // What the code under test reaches without a composition root.
    testsupport::Installed<DialogService> m_dialogs;
    testsupport::Installed<Permissions> m_permissions;

private Q_SLOTS:
    // Leftovers would change later results: a bar still on show makes the next one wait in the
    // queue, so current() would return the old bar, and permission request counts would add up
    // over the table rows.
    void init()
    {
        SnackBarQueue::messenger().clear();
        DialogService::instance().clear();
        Permissions::instance().reset();
    }

    void snackBarsQueueBehindTheOneShown()
    {
        SnackBarQueue &queue = SnackBarQueue::messenger();
        QSignalSpy shown(&queue, &SnackBarQueue::shown);
        QElapsedTimer clock;
        clock.start();
        ShowSnackBar::showErrorSnackBar(QStringLiteral("first"));
        ShowSnackBar::showSuccessSnackBar(QStringLiteral("second"));
        QCOMPARE(queue.current().message, QStringLiteral("first"));
        QCOMPARE(queue.current().background, QColor(0xFFF44336));
        QCOMPARE(queue.current().durationMs, 1500);
        // Counts the bars that wait, without the one on show: two were asked for, one is pending.
        QCOMPARE(queue.pendingCount(), 1);
        // Waits for the next emission, when the second bar takes over, and the row read below is
        // the latest one recorded.
        QVERIFY(shown.wait(3000));
        QCOMPARE(shown.last().first().toString(), QStringLiteral("second"));
        // The second bar may not cut the first one's 1500 ms short. The bound is 100 ms lower to
        // leave room for a timer that fires a little early.
        QVERIFY(clock.elapsed() >= 1400);
        QCOMPARE(queue.current().background, QColor(0xFF4CAF50));
        TRY_VERIFY_WITHIN(!queue.showing(), 3000);
    }

    void defaultSnackBarIsWhite()
    {
        ShowSnackBar::showSnackBar(QStringLiteral("hello"));
        QCOMPARE(SnackBarQueue::messenger().current().background, QColor(Qt::white));
        QVERIFY(SnackBarQueue::messenger().current().floating);
    }

    // Snack bars pick their text colour by the buttons' rule: the error red
    // takes white, the success green black.
    void snackBarTextReadsOnItsFill_data()
    {
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("text");
        QTest::newRow("white") << QColor(Qt::white) << QColor(Qt::black);
        QTest::newRow("error red") << QColor(0xFFF44336) << QColor(Qt::white);
        QTest::newRow("success green") << QColor(0xFF4CAF50) << QColor(Qt::black);
        QTest::newRow("black") << QColor(Qt::black) << QColor(Qt::white);
    }

    void snackBarTextReadsOnItsFill()
    {
        QFETCH(QColor, fill);
        QFETCH(QColor, text);
        ShowSnackBar::showSnackBar(QStringLiteral("note"), fill);
        QCOMPARE(SnackBarQueue::messenger().current().foreground, text);
        // The bar's own colour and the button rule are both held against the same expected value,
        // so a change to one of them alone fails here.
        QCOMPARE(CustomButtonColors::getTextColorForBackground(fill), text);
    }

    void defaultDialogWithoutActionHasOk()
    {
        DialogRequest *dialog = kDefaultDialog(QStringLiteral("T"), QStringLiteral("M"));
        QCOMPARE(dialog->buttons().size(), size_t(1));
        QCOMPARE(dialog->buttons()[0].label, QStringLiteral("OK"));
        dialog->tapOutside();
        QVERIFY(!dialog->isClosed());
        // The request is still read after it closes, which works while no event loop runs in
        // between. Once the loop runs it may be deleted, as the last test checks, so hold it in a
        // QPointer if a wait is added.
        dialog->press(0);
        QVERIFY(dialog->isClosed());
        QCOMPARE(DialogService::instance().count(), 0);
    }

    void yesRunsTheActionAndLeavesClosingToIt()
    {
        int runs = 0;
        // Passing an action changes the buttons from a single "OK" to "Later" at index 0 and "Yes"
        // at index 1.
        DialogRequest *dialog
            = kDefaultDialog(QStringLiteral("T"), QStringLiteral("M"), [&] { ++runs; });
        QCOMPARE(dialog->buttons()[0].label, QStringLiteral("Later"));
        QCOMPARE(dialog->buttons()[1].label, QStringLiteral("Yes"));
        dialog->press(1);
        QCOMPARE(runs, 1);
        // The action is responsible for closing the dialog. This one just counts, so the dialog
        // stays open after "Yes".
        QVERIFY(!dialog->isClosed());
        // Created after the press on "Yes", so the one signal it counts belongs to "Later", which
        // closes without running the action again.
        QSignalSpy closed(dialog, &DialogRequest::closed);
        dialog->press(0);
        QCOMPARE(closed.count(), 1);
        QCOMPARE(runs, 1);
    }

    void darkDialogClosesOnATapOutside()
    {
        DialogRequest *dialog = kDefaultDialog2(QStringLiteral("T"), QStringLiteral("M"));
        QCOMPARE(dialog->buttons()[0].label, QStringLiteral("Okay"));
        QCOMPARE(dialog->look(), QStringLiteral("dark"));
        dialog->tapOutside();
        QVERIFY(dialog->isClosed());
    }

    void dialogsStackAndCloseTopMost()
    {
        DialogRequest *lower = kDefaultDialog(QStringLiteral("lower"), {});
        DialogRequest *upper = kDefaultDialog2(QStringLiteral("upper"), {});
        QCOMPARE(DialogService::instance().top(), upper);
        // Closes the dialog shown last and leaves the one beneath it open.
        QVERIFY(DialogService::instance().dismissTop());
        QVERIFY(upper->isClosed());
        QVERIFY(!lower->isClosed());
    }

    void retryDialog()
    {
        int cancels = 0, confirms = 0;
        ErrorHandler::showRetryDialog([&] { ++cancels; }, [&] { ++confirms; });
        DialogRequest *dialog = DialogService::instance().top();
        QCOMPARE(dialog->title(), QStringLiteral("Clear All Recently Watched"));
        // The two buttons differ: the first runs its callback and leaves the dialog open, the
        // second runs its callback and closes it. That is why both can be pressed on one dialog.
        dialog->press(0);
        QCOMPARE(cancels, 1);
        QVERIFY(!dialog->isClosed());
        dialog->press(1);
        QCOMPARE(confirms, 1);
        QVERIFY(dialog->isClosed());

        ErrorHandler::showRetryDialog([&] { ++cancels; }, [&] { ++confirms; });
        DialogService::instance().top()->tapOutside();
        QCOMPARE(DialogService::instance().count(), 0);
        // Still one cancel and one confirm from the first dialog: tapping outside closes the
        // second without running either callback.
        QCOMPARE(cancels + confirms, 2);
    }

    void permissionDialog_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("firstGranted");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("secondRequests");
        QTest::newRow("cancel") << false << true << false << 0;
        QTest::newRow("all granted") << true << true << true << 1;
        // The permissions are asked for in order and the first denial ends it: Storage is refused,
        // so Photos gets 0 requests.
        QTest::newRow("first denied") << true << false << false << 0;
    }

    void permissionDialog()
    {
        QFETCH(bool, confirm);
        QFETCH(bool, firstGranted);
        QFETCH(bool, answer);
        QFETCH(int, secondRequests);
        using P = Permissions::Permission;
        // Just Storage is given an answer. Photos keeps the state that reset() leaves, which
        // grants it, as the "all granted" row needs.
        Permissions::instance().setRequestAnswer(
            P::Storage, firstGranted ? Permissions::Status::Granted : Permissions::Status::Denied);
        // Stays empty until the coroutine ends, which keeps "not answered yet" apart from the
        // answer false.
        std::optional<bool> result;
        const QList<P> asked { P::Storage, P::Photos };
        // The lambda needs a name: a coroutine's captures live in the lambda object and not in its
        // frame, so a temporary called on the spot would be gone when the coroutine resumes.
        auto run = [&]() -> QCoro::Task<> {
            result = co_await kPermissionDialog(QString(), QString(), QString(), QString(), asked);
        };
        // The task starts at once and runs to its first suspension, so the dialog is already on
        // top in the next line. Dropping the returned task does not stop it.
        run();
        DialogRequest *dialog = DialogService::instance().top();
        QVERIFY(dialog);
        dialog->tapOutside();
        QVERIFY(!dialog->isClosed());
        dialog->press(confirm ? 1 : 0);
        TRY_VERIFY_WITHIN(result.has_value(), 2000);
        QCOMPARE(*result, answer);
        QCOMPARE(Permissions::instance().requestCount(P::Photos), secondRequests);
    }

    // A dialog answered while the event loop runs (a click or a key, not a
    // call from the test's own frame) resumes whoever awaits it.
    void anAnswerInTheRunningLoopResumesTheCaller()
    {
        std::optional<QVariant> answer;
        auto ask = [&]() -> QCoro::Task<> {
            DialogRequest::Spec spec;
            spec.title = QStringLiteral("Resume Watching?");
            spec.buttons.push_back({ QStringLiteral("Start Over"), DialogButton::TextGrey, {}, true, false });
            spec.buttons.push_back({ QStringLiteral("Resume"), DialogButton::FilledAccent, {}, true, true });
            answer = co_await untilClosed(DialogService::instance().show(spec));
        };
        ask();
        QPointer<DialogRequest> dialog = DialogService::instance().top();
        QVERIFY(dialog);
        // A 0 ms timer fires once the loop runs, here inside the wait below, so the press does not
        // come from this frame. With the dialog as context object the call is dropped if the
        // dialog has gone.
        QTimer::singleShot(0, dialog, [dialog] { dialog->press(1); });
        TRY_VERIFY_WITHIN(answer.has_value(), 2000);
        // By the time the caller has its answer the request has been deleted, which the QPointer
        // shows by turning null.
        QVERIFY(!dialog);
    }
};

QTEST_GUILESS_MAIN(TestFeedback)
#include "tst_feedback.moc"
