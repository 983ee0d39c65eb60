/*
 * Declares the error value that is thrown through the REST code and turned into a response at the
 * top of a request.
 */
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace localbackend {

// An error in the REST interface's shape: {"code","details","hint","message"}.
struct RestError {
    // Code that fills in an error by hand and sets no status answers 400, as the body parser does.
    int httpStatus = 400;
    QString code;
    QString message;
    QJsonValue details = QJsonValue::Null;
    QJsonValue hint = QJsonValue::Null;

    QJsonObject toJson() const;

    static RestError parse(const QString &details, const QString &message = {});
    static RestError undefinedColumn(const QString &table, const QString &column);
    static RestError invalidInput(const QString &type, const QString &text);
    static RestError permissionDenied(const QString &table, bool anonymous);
    static RestError rowLevelSecurity(const QString &table, bool anonymous);
};

} // namespace localbackend
