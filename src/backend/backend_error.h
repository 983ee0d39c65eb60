#pragma once

#include <QMetaType>
#include <QString>

#include <chrono>
#include <exception>

namespace backend {

struct HttpReply;

// The one failure type of the back-end client. Awaited tasks throw it; callers
// that must not fail (the catalogue gateway) catch it. HTTP failures keep the
// server's status and its error body's code, message, details and hint;
// failures on this side have status 0 and one of the client codes below.
class BackendError : public std::exception
{
public:
    // Client-side codes (status 0).
    static inline const QString NetworkCode = QStringLiteral("network_error");
    static inline const QString TimeoutCode = QStringLiteral("timeout");
    // The object the request belonged to was destroyed first.
    static inline const QString CanceledCode = QStringLiteral("canceled");
    static inline const QString InvalidResponseCode = QStringLiteral("invalid_response");
    static inline const QString UnfilteredWriteCode = QStringLiteral("unfiltered_write");
    static inline const QString NotSignedInCode = QStringLiteral("not_signed_in");
    static inline const QString NotConfiguredCode = QStringLiteral("not_configured");
    // PostgREST's code for a singular read that did not find exactly one row.
    static inline const QString NotSingleRowCode = QStringLiteral("PGRST116");

    BackendError() = default;
    BackendError(int status, QString code, QString message, QString details = {},
                 QString hint = {});

    // Reads the error bodies of REST, auth (both shapes), storage and functions.
    static BackendError fromReply(const HttpReply &reply);
    static BackendError network(const QString &message);
    static BackendError timeout(std::chrono::milliseconds limit);
    static BackendError canceled();
    static BackendError invalidResponse(const QString &message);

    int status() const { return m_status; }
    QString code() const { return m_code; }
    QString message() const { return m_message; }
    QString details() const { return m_details; }
    QString hint() const { return m_hint; }

    bool isTimeout() const { return m_code == TimeoutCode; }
    bool isCanceled() const { return m_code == CanceledCode; }

    const char *what() const noexcept override { return m_what.constData(); }

private:
    int m_status = 0;
    QString m_code;
    QString m_message;
    QString m_details;
    QString m_hint;
    QByteArray m_what;
};

} // namespace backend

Q_DECLARE_METATYPE(backend::BackendError)
