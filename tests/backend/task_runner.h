#pragma once

// Runs a client task to its end on the test's event loop, bounded in time.

#include "backend/backend_error.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <QCoro/QCoroTask>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace backendtest {

struct Unit
{
};

template<typename T>
using Result = std::conditional_t<std::is_void_v<T>, Unit, T>;

template<typename T>
struct Outcome
{
    std::optional<Result<T>> value;
    std::exception_ptr error;
    bool done = false;
};

template<typename T>
QCoro::Task<> collect(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            outcome->value = Unit {};
        } else {
            outcome->value = co_await task;
        }
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
}

// The task's value; its exception is rethrown; std::runtime_error when it
// does not end within the limit.
template<typename T>
Result<T> run(QCoro::Task<T> task, int limitMs = 20000)
{
    auto outcome = std::make_shared<Outcome<T>>();
    collect(std::move(task), outcome);
    QDeadlineTimer deadline(limitMs);
    while (!outcome->done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    if (!outcome->done)
        throw std::runtime_error("the task did not end in time");
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    return std::move(*outcome->value);
}

// The BackendError the task ended with; one with code "no_failure" when it
// succeeded.
template<typename T>
backend::BackendError failureOf(QCoro::Task<T> task, int limitMs = 20000)
{
    try {
        run(std::move(task), limitMs);
    } catch (const backend::BackendError &error) {
        return error;
    }
    return backend::BackendError(0, QStringLiteral("no_failure"), QStringLiteral("the task succeeded"));
}

} // namespace backendtest
