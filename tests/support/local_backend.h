#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

class QProcess;
class QNetworkAccessManager;

namespace testsupport {

// Runs the project's local back end as a child process on free ports, with a
// fresh data folder under testDataDir(), for the length of a test suite.
class LocalBackend {
public:
    struct Options {
        QString seed = QStringLiteral("demo");
        QStringList extraArgs;
    };

    LocalBackend();
    ~LocalBackend();                          // stops the child process
    LocalBackend(const LocalBackend &) = delete;
    LocalBackend &operator=(const LocalBackend &) = delete;

    // Waits for READY, at most 15 s. (Two overloads instead of a default
    // argument: g++ cannot use Options' member initialisers before the
    // enclosing class is complete.)
    bool start();
    bool start(const Options &options);
    void stop();

    QUrl baseUrl() const;                     // SUPABASE_URL
    QString anonKey() const;
    QString serviceKey() const;               // read from keys.json
    QUrl mediaUrl() const;                    // MEDIA_URL
    // The address of demo clip `number` (clip01.mp4, ...) on the media server.
    QString clipAddress(int number) const;
    QString mediaUsername() const;
    QString mediaPassword() const;
    QUrl manifestUrl() const;
    QUrl probeUrl() const;
    // The stand-in embedded player of trailers.
    QString trailerEmbedUrl() const { return m_trailerEmbedUrl; }
    QString demoEmail() const;
    QString demoPassword() const;
    QString dataDir() const;
    QString mediaDir() const;

    // Test switches, sent to the admin endpoints with the service key (blocking).
    bool setFunctionStatus(const QString &function, int status);  // 200 = normal again
    bool setManifest(const QByteArray &json);
    bool setManifestStalled(bool stalled);                         // the manifest never answers
    bool setMediaThrottle(qint64 bytesPerSecond);                  // 0 = unlimited
    bool setMediaDropAfter(qint64 bytes);                          // close media connections after N body bytes; 0 = off
    int requestCount(const QString &pathPrefix) const;             // requests received whose path starts with the prefix
    void resetRequestCounts();

    // A REST call with the service key (bypasses the access rules); writes ask
    // for the written rows back. `pathAndQuery` is relative to baseUrl(), for
    // example "/rest/v1/messages".
    QJsonDocument serviceRequest(const QByteArray &method, const QString &pathAndQuery,
                                 const QJsonDocument &body = {}, int *status = nullptr) const;

private:
    int send(const QByteArray &method, const QString &pathAndQuery, const QByteArray &body,
             QByteArray *response) const;
    bool admin(const QByteArray &method, const QString &path, const QByteArray &body);

    std::unique_ptr<QProcess> m_process;
    mutable std::unique_ptr<QNetworkAccessManager> m_network;
    QUrl m_baseUrl;
    QUrl m_mediaUrl;
    QUrl m_manifestUrl;
    QUrl m_probeUrl;
    QString m_trailerEmbedUrl;
    QString m_anonKey;
    QString m_serviceKey;
    QString m_mediaUsername;
    QString m_mediaPassword;
    QString m_demoEmail;
    QString m_demoPassword;
    QString m_dataDir;
    QString m_mediaDir;
};

} // namespace testsupport
