/*
 * Turns a captured exception back into text, logs it under the task's name and passes it to the
 * display when there is one.
 */
#include "detached_task.h"

#include <QDebug>

namespace detached {

void report(const QString &name, std::exception_ptr failure, const FailureDisplay &show)
{
    QString message;
    try {
        // Rethrowing is how the catch clauses get at the type; failure must not be null.
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        message = QString::fromUtf8(error.what());
    } catch (...) {
        message = QStringLiteral("an unknown error");
    }
    qWarning().noquote() << name << "failed:" << message;
    if (show)
        show(message);
}

} // namespace detached
