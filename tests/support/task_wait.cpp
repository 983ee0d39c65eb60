/*
 * Turns exceptions into readable text and reports test failures at a place the caller names.
 */
#include "task_wait.h"

#include <QTest>

#include <cxxabi.h>
#include <typeinfo>

namespace testsupport {

namespace {

// Works only inside a catch block, where an exception is current.
QString currentExceptionType()
{
    const std::type_info *type = abi::__cxa_current_exception_type();
    if (!type)
        return QStringLiteral("an unknown exception");
    int status = 0;
    char *demangled = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
    const QString name = QString::fromLatin1(status == 0 && demangled ? demangled : type->name());
    // The demangled name is malloc'ed and ours to free; null is fine.
    std::free(demangled);
    return name;
}

} // namespace

QString describeException(const std::exception_ptr &error)
{
    if (!error)
        return QStringLiteral("no exception");
    try {
        // Rethrowing is the way to look inside an exception_ptr; a std::runtime_error gives
        // "std::runtime_error: the disk is full".
        std::rethrow_exception(error);
    } catch (const std::exception &exception) {
        return currentExceptionType() + QStringLiteral(": ") + QString::fromUtf8(exception.what());
    } catch (...) {
        return currentExceptionType();
    }
}

void failTestAt(const QString &message, const std::source_location &where)
{
    // Passes on the given location, so the report points there and not at this line.
    QTest::qFail(qPrintable(message), where.file_name(), int(where.line()));
}

} // namespace testsupport
