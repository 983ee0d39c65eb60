/*
 * Builds the answers that catalogue operations return and turns caught exceptions into the text
 * such answers carry.
 */
#include "edge_response.h"

#include "backend/backend_error.h"

namespace {

const QString errorKey = QStringLiteral("error");

} // namespace

bool EdgeResponse::isSuccess() const
{
    // A 200 answer whose body holds an "error" key still counts as failed.
    return statusCode >= 200 && statusCode <= 299 && !body.contains(errorKey);
}

EdgeResponse EdgeResponse::ok(QVariantMap body)
{
    return { 200, QStringLiteral("OK"), std::move(body) };
}

EdgeResponse EdgeResponse::notFound(const QString &error)
{
    return { 404, QStringLiteral("Not Found"), { { errorKey, error } } };
}

EdgeResponse EdgeResponse::serverError(QVariantMap body)
{
    return { 500, QStringLiteral("Internal Server Error"), std::move(body) };
}

EdgeResponse EdgeResponse::serverError(const QString &error)
{
    return serverError(QVariantMap { { errorKey, error } });
}

// The pointer must hold an exception, since rethrowing a null one is undefined. A back-end error
// without a message gives its code instead.
QString failureText(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const backend::BackendError &error) {
        return error.message().isEmpty() ? error.code() : error.message();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
    }
    return QStringLiteral("Unknown error");
}
