#pragma once

// Awaiting a coroutine from a test: on the test's event loop, bounded by a
// short limit, and with a failure reported as the test's own at the caller's
// line, with the exception's text, before the exception goes on and stops
// the test there. Header-only over QCoro; it never includes client headers.
//
//   const QVariantList rows = testsupport::awaitTask(query.rows());

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QString>

#include <QCoro/QCoroTask>

#include <exception>
#include <memory>
#include <optional>
#include <source_location>
#include <stdexcept>
#include <type_traits>

namespace testsupport {

// The local back end answers at once; an answer that has not come within this
// is not coming. Waits on operations that are slow on purpose (time-outs,
// throttled streams, password hashing) pass a limit of their own.
inline constexpr int kAnswerLimitMs = 5000;

// Sanitized builds run several times slower: the waits here stretch every
// limit by this much there, so that such a run tells faults from slowness.
#ifdef RUDAVIZ_TESTS_SANITIZED
inline constexpr int kSlowdown = 4;
#else
inline constexpr int kSlowdown = 1;
#endif

struct Unit
{
};

template <typename T> using TaskResult = std::conditional_t<std::is_void_v<T>, Unit, T>;

// Thrown when an awaited task has not ended within its limit.
class TaskTimeout : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

template <typename T> struct TaskOutcome
{
    std::optional<TaskResult<T>> value;
    std::exception_ptr error;
    bool done = false;
};

// "type: text" of any exception.
QString describeException(const std::exception_ptr &error);

// Fails the running test at `where` (a QTest failure, as QVERIFY2 gives).
void failTestAt(const QString &message, const std::source_location &where);

// Starts the task and records into `outcome` how it ends, for tests that go
// on while it runs (and wait on outcome->done).
template <typename T>
QCoro::Task<> collectTask(QCoro::Task<T> task, std::shared_ptr<TaskOutcome<T>> outcome)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            outcome->value = Unit{};
        } else {
            outcome->value = co_await task;
        }
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
}

// Runs the task until it ends or limitMs pass, and says how it went; never
// throws. For tests that expect the task to fail.
template <typename T> TaskOutcome<T> settleTask(QCoro::Task<T> task, int limitMs = kAnswerLimitMs)
{
    auto outcome = std::make_shared<TaskOutcome<T>>();
    collectTask(std::move(task), outcome);
    QDeadlineTimer deadline(qint64(limitMs) * kSlowdown);
    while (!outcome->done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    // A task still running past the limit goes on writing into the shared
    // outcome, not into the one returned.
    return std::move(*outcome);
}

// The task's value. When the task throws, or has not ended within limitMs,
// the running test fails at the caller's line with what went wrong, and the
// task's exception (a TaskTimeout for the limit) is thrown on.
// `describe` turns the exception into the failure's text.
template <typename T, typename Describe = QString (*)(const std::exception_ptr &)>
TaskResult<T> awaitTask(QCoro::Task<T> task, int limitMs = kAnswerLimitMs,
                        std::source_location where = std::source_location::current(),
                        Describe describe = &describeException)
{
    TaskOutcome<T> outcome = settleTask(std::move(task), limitMs);
    if (!outcome.done) {
        const QString message = QStringLiteral("the awaited task did not end within %1 ms").arg(limitMs * kSlowdown);
        failTestAt(message, where);
        throw TaskTimeout(message.toStdString());
    }
    if (outcome.error) {
        failTestAt(QStringLiteral("the awaited task threw %1").arg(describe(outcome.error)), where);
        std::rethrow_exception(outcome.error);
    }
    return std::move(*outcome.value);
}

} // namespace testsupport
