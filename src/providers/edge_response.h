#pragma once

#include <QString>
#include <QVariantMap>

#include <exception>

// The answer of a catalogue operation: an HTTP-like status and a body that is
// never null. Callers treat it as usable when isSuccess() and the part of the
// body they need is present.
struct EdgeResponse
{
    int statusCode = 200;
    QString statusText = QStringLiteral("OK");
    QVariantMap body;

    // A status from 200 to 299 and no "error" in the body.
    bool isSuccess() const;

    static EdgeResponse ok(QVariantMap body);
    static EdgeResponse notFound(const QString &error);
    static EdgeResponse serverError(QVariantMap body);
    // 500 with {"error": <text>}.
    static EdgeResponse serverError(const QString &error);
};

// The text of a caught failure: a back-end error's message, any other
// exception's what().
QString failureText(const std::exception_ptr &failure);
