#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>

// Shows a failure's message to the user, where a screen has a place for one.
using FailureDisplay = std::function<void(const QString &message)>;

namespace detached {

void report(const QString &name, std::exception_ptr failure, const FailureDisplay &show);

template<typename T>
QCoro::Task<> watch(QCoro::Task<T> task, QString name, FailureDisplay show)
{
    try {
        co_await task;
    } catch (...) {
        report(name, std::current_exception(), show);
    }
}

} // namespace detached

// Starts a task that nobody awaits (from a timer, a signal or a
// Q_INVOKABLE). An exception it ends with is logged as a warning under the
// name, and its message (what() of a std::exception) is handed to `show`
// when one is given.
template<typename T>
void startDetached(QCoro::Task<T> task, QString name, FailureDisplay show = {})
{
    detached::watch(std::move(task), std::move(name), std::move(show));
}
