#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include "media/engine_api.h"

#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>

class MpvCore;

// Owns one engine handle on the UI thread. The engine's wake-up callback only queues a
// drain of the event queue on the UI thread; everything mpv reports arrives
// as the Qt signals below. Requests are asynchronous, so no call waits for
// the engine's core.
class MpvController : public QObject
{
    Q_OBJECT
public:
    explicit MpvController(QObject *parent = nullptr);
    ~MpvController() override;

    bool isValid() const { return m_core != nullptr; }
    // Why the handle could not be created; empty when valid.
    QString creationError() const { return m_creationError; }
    // The handle, for the render side; null once released.
    std::shared_ptr<MpvCore> core() const { return m_core; }

    // Changes arrive through propertyChanged(name, value); the value is
    // invalid while the engine has none.
    void observe(const char *name, engineapi::ValueFormat format);
    // Both return the request's id, which a failure report names.
    quint64 setEngineProperty(const char *name, const QVariant &value);
    quint64 command(const QVariantList &arguments);

    // A view's render context for this handle exists (mpv fails to load
    // video without one).
    bool isRenderOutputReady() const { return m_renderOutputReady; }
    void setRenderOutputReady(bool ready);

    // Stops all callbacks at once and lets go of the handle.
    void release();

signals:
    void propertyChanged(const QByteArray &name, const QVariant &value);
    void fileLoaded();
    void playbackRestarted();
    // errorText is set for EndReason::Error.
    void endFile(engineapi::EndReason reason, const QString &errorText);
    void requestFailed(quint64 requestId, const QString &errorText);
    void renderOutputReadyChanged(bool ready);
    void released();

private:
    void onWakeup();
    void drainEvents();
    void handleEvent(const engineapi::Event &event);
    void handlePropertyChange(const engineapi::Event &event);
    void handleLogMessage(const engineapi::Event &event);
    QString describeError(int error) const;
    quint64 nextRequestId();

    struct Observed
    {
        QByteArray name;
        engineapi::ValueFormat format;
    };

    std::shared_ptr<MpvCore> m_core;
    QString m_creationError;
    QList<Observed> m_observed;
    quint64 m_lastRequestId;
    std::atomic_bool m_drainQueued {false};
    bool m_renderOutputReady = false;
    // The engine's last warnings and errors about the current file: they say
    // why a load failed.
    QStringList m_recentProblems;
    // mpv hands out events before the log lines written ahead of them, so an
    // error's end of file is reported once the queue is drained.
    std::optional<int> m_pendingEndError;
};
