// Not a suite: a small QtTest run by the fail-fast suite, which picks what
// goes wrong in it through FAIL_FAST_PROBE.

#include "child_process.h"
#include "task_wait.h"

#include <QCoro/QCoroTimer>
#include <QProcess>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

QCoro::Task<int> answerAfter(std::chrono::milliseconds delay)
{
    co_await QCoro::sleepFor(delay);
    co_return 42;
}

QCoro::Task<int> failAfter(std::chrono::milliseconds delay)
{
    // Suspending first makes the exception surface through the awaited task, not from the call.
    co_await QCoro::sleepFor(delay);
    throw std::runtime_error("the disk is full");
}

} // namespace

class FailFastProbe : public QObject
{
    Q_OBJECT

private slots:
    // A mode not listed here, or an unset variable, does nothing and passes.
    void probe()
    {
        const QByteArray mode = qgetenv("FAIL_FAST_PROBE");
        if (mode == "pass") {
            QCOMPARE(testsupport::awaitTask(answerAfter(10ms)), 42);
        } else if (mode == "throw") {
            QCOMPARE(testsupport::awaitTask(failAfter(10ms)), 42);
        } else if (mode == "hang") {
            // The task needs an hour against a limit of 300, so the limit is what ends the wait.
            testsupport::awaitTask(answerAfter(1h), 300);
        } else if (mode == "escape") {
            // Thrown outside any task, so it leaves the test function itself.
            throw std::logic_error("no such row");
        } else if (mode == "child") {
            // A fixture's child, as the local back end is one.
            m_sleeper.setProgram(QStringLiteral("sleep"));
            m_sleeper.setArguments({QStringLiteral("300")});
            testsupport::endWithThisProcess(m_sleeper);
            m_sleeper.start();
            QVERIFY(m_sleeper.waitForStarted(5000));
            std::printf("CHILD %lld\n", static_cast<long long>(m_sleeper.processId()));
            // Flushed before the failure below, as the outer suite reads the pid from this output.
            std::fflush(stdout);
            testsupport::awaitTask(failAfter(10ms));
        }
    }

private:
    // A member, because a QProcess local to probe() would kill the child in its own destructor on
    // the way out.
    QProcess m_sleeper;
};

QTEST_GUILESS_MAIN(FailFastProbe)
#include "fail_fast_probe.moc"
