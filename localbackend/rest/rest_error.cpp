/*
 * Builds the errors that the REST handlers throw, and turns an error into its JSON body. Each
 * factory pairs an HTTP status with an error code and a message text.
 */
#include "rest/rest_error.h"

namespace localbackend {

QJsonObject RestError::toJson() const
{
    // The HTTP status is left out of the body; the sender has to set it on the response. Unset
    // details and hint appear as JSON null, so the four keys are present in each body.
    return QJsonObject{{QStringLiteral("code"), code},
                       {QStringLiteral("details"), details},
                       {QStringLiteral("hint"), hint},
                       {QStringLiteral("message"), message}};
}

RestError RestError::parse(const QString &details, const QString &message)
{
    RestError e;
    e.httpStatus = 400;
    e.code = QStringLiteral("PGRST100");
    e.message = message.isEmpty() ? QStringLiteral("\"failed to parse filter\"") : message;
    e.details = details;
    return e;
}

RestError RestError::undefinedColumn(const QString &table, const QString &column)
{
    RestError e;
    e.httpStatus = 400;
    e.code = QStringLiteral("42703");
    e.message = QStringLiteral("column %1.%2 does not exist").arg(table, column);
    return e;
}

RestError RestError::invalidInput(const QString &type, const QString &text)
{
    RestError e;
    e.httpStatus = 400;
    e.code = QStringLiteral("22P02");
    // The two-argument arg() fills both places in one pass, so a "%1" inside the quoted text is
    // not substituted again.
    e.message = QStringLiteral("invalid input syntax for type %1: \"%2\"").arg(type, text);
    return e;
}

RestError RestError::permissionDenied(const QString &table, bool anonymous)
{
    RestError e;
    // An anonymous caller gets 401, which asks for credentials; a known one gets 403.
    e.httpStatus = anonymous ? 401 : 403;
    e.code = QStringLiteral("42501");
    e.message = QStringLiteral("permission denied for table %1").arg(table);
    return e;
}

RestError RestError::rowLevelSecurity(const QString &table, bool anonymous)
{
    RestError e;
    e.httpStatus = anonymous ? 401 : 403;
    e.code = QStringLiteral("42501");
    e.message = QStringLiteral("new row violates row-level security policy for table \"%1\"").arg(table);
    return e;
}

} // namespace localbackend
