#include "detached_task.h"

#include <QLoggingCategory>

#include <exception>

#include "backend/backend_error.h"

namespace {

Q_LOGGING_CATEGORY(lcDetached, "rudaviz.task")

QCoro::Task<> awaitAndReport(QCoro::Task<> task, QString what)
{
    try {
        co_await std::move(task);
    } catch (const backend::BackendError &error) {
        qCWarning(lcDetached).noquote() << what << "failed:" << error.code() << error.message();
    } catch (const std::exception &error) {
        qCWarning(lcDetached).noquote() << what << "failed:" << error.what();
    } catch (...) {
        qCWarning(lcDetached).noquote() << what << "failed";
    }
}

} // namespace

void startDetached(QCoro::Task<> task, const QString &what)
{
    // The wrapper's own task is dropped here; its coroutine frame lives on
    // until the awaited task has finished.
    awaitAndReport(std::move(task), what);
}
