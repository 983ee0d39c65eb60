// Frames of the realtime websocket as the client reads them: a server in
// this process accepts the client's connection, waits for its channel join
// and sends each line of the input as one text frame; a ping after them
// marks the end, as the client answers it only once every frame before it
// has been handled. Each input gets a new socket, so the join's ref is "1".
#include "fuzz_input.h"
#include "backend/realtime_channel.h"
#include "backend/realtime_socket.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <functional>
#include <memory>

namespace {

const QString kTopic = QStringLiteral("realtime:public:messages");

class FrameServer : public QObject
{
public:
    FrameServer()
    {
        if (!m_server.listen(QHostAddress::LocalHost, 0))
            qFatal("the frame server cannot listen: %s", qPrintable(m_server.errorString()));
        connect(&m_server, &QWebSocketServer::newConnection, this, [this] {
            while (QWebSocket *peer = m_server.nextPendingConnection())
                accept(peer);
        });
    }

    QUrl baseUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort())); }

    void expectJoin() { joined = false; answered = false; }
    bool joined = false;   // the current peer sent its channel's phx_join
    bool answered = false; // the current peer answered the ping
    QPointer<QWebSocket> peer;

private:
    void accept(QWebSocket *socket)
    {
        peer = socket;
        connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString &text) {
            const QJsonObject frame = QJsonDocument::fromJson(text.toUtf8()).object();
            if (socket == peer && frame.value(QLatin1String("event")).toString() == QLatin1String("phx_join")
                && frame.value(QLatin1String("topic")).toString() == kTopic)
                joined = true;
        });
        connect(socket, &QWebSocket::pong, this, [this, socket] {
            if (socket == peer)
                answered = true;
        });
    }

    QWebSocketServer m_server { QStringLiteral("fuzz"), QWebSocketServer::NonSecureMode };
};

// Runs the event loop until the condition holds, for at most two seconds.
bool runUntil(const std::function<bool()> &condition)
{
    const QDeadlineTimer deadline(2000);
    QTimer wake;
    wake.start(5);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return condition();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzing::application();
    static FrameServer server;
    const QJsonArray bindings { QJsonObject { { QStringLiteral("event"), QStringLiteral("*") },
                                              { QStringLiteral("schema"), QStringLiteral("public") },
                                              { QStringLiteral("table"), QStringLiteral("messages") } } };
    backend::ServiceKeys keys { server.baseUrl(), QStringLiteral("fuzz-anon-key") };
    auto socket = std::make_unique<backend::RealtimeSocket>(keys);
    auto channel = std::make_unique<backend::RealtimeChannel>(socket.get(), kTopic, bindings);
    QObject::connect(channel.get(), &backend::RealtimeChannel::postgresChange, channel.get(),
                     [](const QVariantMap &change) {
                         (void)change.value(QStringLiteral("record")).toMap();
                         (void)change.value(QStringLiteral("old_record")).toMap();
                     });
    server.expectJoin();
    channel->subscribe();
    if (!runUntil([] { return server.joined; }))
        qFatal("the client did not join its channel");
    for (const QByteArray &line : fuzzing::bytes(data, size).split('\n'))
        server.peer->sendTextMessage(QString::fromUtf8(line));
    server.peer->ping();
    // A frame that ends the channel closes the connection instead of answering.
    runUntil([&] { return server.answered || !server.peer || !socket->isConnected(); });
    channel.reset();
    socket.reset();
    // Without a running exec() nothing else deletes what deleteLater() left.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
