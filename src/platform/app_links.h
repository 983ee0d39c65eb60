#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QLocalServer;
class QLocalSocket;

// Where links from outside reach the application. The first instance of the
// user's application listens on a local socket in the user's runtime folder;
// a later start with a link hands it over that socket and ends, so every link
// lands in one window. The socket is open to its user only.
class AppLinks : public QObject
{
    Q_OBJECT
public:
    // Longest link accepted, over the socket or on the command line.
    static constexpr int kMaxLinkBytes = 4096;
    // How long a connecting instance may take to send its link.
    static constexpr int kReceiveTimeoutMs = 5000;

    static AppLinks &instance();

    // The socket's path: "<application name>-links" in the user's runtime folder.
    static QString serverName();
    // The link among the command-line arguments (program name first): the
    // first argument that is not an option; empty when there is none.
    static QString linkArgument(const QStringList &arguments);
    // A push-notification click given on the command line:
    // `--push '<payload JSON>' [--push-action <id>]`.
    struct PushArgument
    {
        bool given = false;
        bool valid = false;  // the payload is a JSON object
        QVariantMap data;
        QString actionId;
    };
    static PushArgument pushArgument(const QStringList &arguments);
    // The message that hands a click to the running instance.
    static QString pushMessage(const QVariantMap &data, const QString &actionId);

    // Sends the link to a running instance; false when none answers (this
    // process is then the first) or the link could not be sent whole.
    static bool handOff(const QString &link, int timeoutMs = 2000);

    explicit AppLinks(QObject *parent = nullptr);
    ~AppLinks() override;

    // Starts listening, replacing a socket that a crashed instance left; false
    // when another instance listens already or the socket cannot be made.
    bool listen();
    bool isListening() const;
    void close();

    // The link this process was started with.
    void setInitialLink(const QString &link) { m_initialLink = link; }
    QString initialLink() const { return m_initialLink; }

Q_SIGNALS:
    // A link handed over by a later start, as sent.
    void linkReceived(const QString &link);
    // A notification click handed over by a later start.
    void pushReceived(const QVariantMap &data, const QString &actionId);

private:
    void accept();
    void read(QLocalSocket *socket);

    QLocalServer *m_server = nullptr;
    QString m_initialLink;
};
