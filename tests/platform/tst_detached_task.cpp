// Tasks that nobody awaits: how they end is reported, never lost.

#include "backend/backend_error.h"
#include "platform/detached_task.h"

#include <QtTest>

#include <QCoro/QCoroTimer>

#include <stdexcept>

namespace {

// Cases pass through the test table as int and are cast back to Ending when the task is started.
enum class Ending { Success, BackendFailure, StandardFailure, OtherThrow };

// Ends after a turn of the event loop, as a request would.
QCoro::Task<int> later(Ending ending)
{
    // The timer lives in the coroutine's frame, so it outlasts the suspension. The body runs at
    // once up to the co_await, which puts each throw below after the return to the starter: no
    // failure can reach the caller of startDetached() as a plain exception.
    QTimer turn;
    turn.setSingleShot(true);
    turn.start(10);
    co_await turn;
    switch (ending) {
    case Ending::Success:
        break;
    case Ending::BackendFailure:
        throw backend::BackendError::timeout(std::chrono::milliseconds(300));
    case Ending::StandardFailure:
        throw std::runtime_error("the disk is full");
    case Ending::OtherThrow:
        // An int does not derive from std::exception, so a handler for that type misses it and
        // just a catch-all can take it. There is no text to read from it, hence the fixed message
        // in the table.
        throw 42;
    }
    co_return 7;
}

} // namespace

class DetachedTaskTest : public QObject
{
    Q_OBJECT

private slots:
    void theFailureIsLoggedAndShown_data()
    {
        QTest::addColumn<int>("ending");
        QTest::addColumn<QString>("message");
        QTest::newRow("back-end error") << int(Ending::BackendFailure)
                                        << QStringLiteral("The request timed out after 300 ms");
        QTest::newRow("standard exception") << int(Ending::StandardFailure) << QStringLiteral("the disk is full");
        QTest::newRow("anything else") << int(Ending::OtherThrow) << QStringLiteral("an unknown error");
    }

    void theFailureIsLoggedAndShown()
    {
        QFETCH(int, ending);
        QFETCH(QString, message);
        QStringList shown;
        // Has to be set before the task ends. It also works as a check: QTest fails the test if
        // this exact warning, such as "Sign-in failed: the disk is full", does not come.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Sign-in failed: ") + message));
        startDetached(later(Ending(ending)), QStringLiteral("Sign-in"),
                      [&shown](const QString &text) { shown.append(text); });
        QVERIFY(shown.isEmpty()); // not before it ends
        // Runs the event loop while it waits, which is what lets the 10 ms timer fire. The
        // callback writes to a local by reference, so the test must not return before the task has
        // ended.
        QTRY_COMPARE(shown, QStringList { message });
    }

    void aFailureWithoutADisplayIsLogged()
    {
        QTest::ignoreMessage(QtWarningMsg, "Refresh failed: the disk is full");
        startDetached(later(Ending::StandardFailure), QStringLiteral("Refresh"));
        // Ten times the task's 10 ms, with the event loop running. Returning sooner would end the
        // test before the expected warning could come.
        QTest::qWait(100);
    }

    void aSuccessSaysNothing()
    {
        // The pattern matches any text, so a single warning from here on fails the test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        bool shown = false;
        startDetached(later(Ending::Success), QStringLiteral("Refresh"),
                      [&shown](const QString &) { shown = true; });
        QTest::qWait(100);
        QVERIFY(!shown);
    }
};

QTEST_GUILESS_MAIN(DetachedTaskTest)
#include "tst_detached_task.moc"
