#pragma once

// Runs a client task to its end on the test's event loop, bounded in time
// (testsupport::awaitTask with the back-end client's failures spelled out).

#include "backend/backend_error.h"

#include "task_wait.h"

#include <source_location>

namespace backendtest {

using testsupport::Unit;

template <typename T> using Result = testsupport::TaskResult<T>;
template <typename T> using Outcome = testsupport::TaskOutcome<T>;

template <typename T> QCoro::Task<> collect(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome)
{
    return testsupport::collectTask(std::move(task), std::move(outcome));
}

// "BackendError 400 PGRST100: message (details)" for the client's failures.
inline QString describeFailure(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const backend::BackendError &failure) {
        QString text = QStringLiteral("BackendError %1 %2: %3").arg(failure.status()).arg(failure.code(),
                                                                                          failure.message());
        if (!failure.details().isEmpty())
            text += QStringLiteral(" (") + failure.details() + QLatin1Char(')');
        return text;
    } catch (...) {
        return testsupport::describeException(error);
    }
}

// The task's value. When it throws or does not end within the limit, the
// test fails at the caller's line with the failure's text and the exception
// goes on.
template <typename T>
Result<T> run(QCoro::Task<T> task, int limitMs = testsupport::kAnswerLimitMs,
              std::source_location where = std::source_location::current())
{
    return testsupport::awaitTask(std::move(task), limitMs, where, &describeFailure);
}

// The BackendError the task ended with; one with code "no_failure" when it
// succeeded, "no_answer" when it did not end within the limit. Any other
// exception fails the test at the caller's line and goes on.
template <typename T>
backend::BackendError failureOf(QCoro::Task<T> task, int limitMs = testsupport::kAnswerLimitMs,
                                std::source_location where = std::source_location::current())
{
    const testsupport::TaskOutcome<T> outcome = testsupport::settleTask(std::move(task), limitMs);
    if (!outcome.done)
        return backend::BackendError(0, QStringLiteral("no_answer"),
                                     QStringLiteral("the task did not end within %1 ms").arg(limitMs));
    if (!outcome.error)
        return backend::BackendError(0, QStringLiteral("no_failure"), QStringLiteral("the task succeeded"));
    try {
        std::rethrow_exception(outcome.error);
    } catch (const backend::BackendError &error) {
        return error;
    } catch (...) {
        testsupport::failTestAt(QStringLiteral("the awaited task threw %1").arg(describeFailure(outcome.error)),
                                where);
        throw;
    }
}

} // namespace backendtest
