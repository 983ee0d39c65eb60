#pragma once

#include <QString>
#include <QTextStream>

#include <QCoro/QCoroTask>

#include <exception>

namespace downloadlog {

// One diagnostic line on standard output, "DownloadController: <text>".
// Never pass it header values.
inline void write(const QString &text)
{
    QTextStream(stdout) << "DownloadController: " << text << Qt::endl;
}

inline QString failureText(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

// Runs a task nobody waits for; its failure becomes a diagnostic line.
inline QCoro::Task<> detached(QCoro::Task<> task, QString what)
{
    try {
        co_await std::move(task);
    } catch (...) {
        write(what + QStringLiteral(" failed: ") + failureText(std::current_exception()));
    }
}

} // namespace downloadlog
