#pragma once

#include <QString>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

// The media server's HTTP basic-authentication credentials.
struct BasicCredentials
{
    QString username;
    QString password;

    // From the credentials function's answer: "caddy_auth" → "username" and
    // "password"; anything missing reads as "".
    static BasicCredentials fromJson(const QVariantMap &answer);
};

// Process-wide helpers: the media-server credentials (fetched from the back
// end's "fetch-caddy-creds" function and kept in memory only), the header
// that video requests carry, the download folder and display titles.
class Constants
{
public:
    static constexpr std::chrono::milliseconds credentialsTimeout { 10000 };

    // None until the first successful fetch; emptied so that the next
    // request fetches again.
    static inline std::optional<BasicCredentials> cachedCredentials;
    static void clearCachedCredentials();

    // The cached credentials, or one request to the function of the
    // gateway's client (the registered EdgeProvider's). Throws
    // backend::BackendError: the time-out or connection failure as it came,
    // "Failed to fetch credentials: <status>" for any status but 200 (the
    // answer's body is not part of the message), and an invalid-response
    // failure when the answer is not a JSON object. No guard against parallel
    // fetches: the answer that arrives last stays in the cache.
    static QCoro::Task<BasicCredentials> getBasicCredentials();
    // "Basic " and the Base64 of "<username>:<password>" in UTF-8.
    static QCoro::Task<QString> getBasicAuthHeader();

    // "rudavizezarizi" under the user's documents folder; not created here.
    static QString getSavedDir();

    // A raw title cleaned for display: a leading run of digits followed by
    // "_" goes, runs of "_" and "-" become spaces, blanks collapse, each word
    // is capitalised; nothing left (or no title) gives "Untitled".
    static QString formatTitle(const QString &title);
};
