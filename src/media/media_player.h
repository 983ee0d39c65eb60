#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class MpvController;
namespace engineapi {
enum class EndReason;
}

// A media player over one mpv handle, for QML and C++.
//
//   MediaPlayer { id: player }
//   VideoView { player: player; anchors.fill: parent }
//   player.open("https://host/clip.mp4", { "Authorization": "Basic ..." })
//
// open() plays one media from the start: an http(s) address with optional
// HTTP headers, or a local file (absolute path or file: URL). Anything else
// is refused with errorOccurred(). The engine needs a video output before it
// loads, so the media is loaded once the VideoView bound to this player has
// its render output ready; keep the view in the scene (under a loading
// screen, say) while opening. Position and duration are seconds; they keep
// their last values after the end (completed) and after errors. Failures
// arrive as errorOccurred(message), never as exceptions; release() (or
// destruction) stops every callback at once and frees the engine. A stream
// whose connection breaks for good ends with an error, not as completed.
class MediaPlayer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double position READ position NOTIFY positionChanged)
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(bool playing READ isPlaying NOTIFY playingChanged)
    Q_PROPERTY(bool paused READ isPaused NOTIFY pausedChanged)
    Q_PROPERTY(bool buffering READ isBuffering NOTIFY bufferingChanged)
    Q_PROPERTY(bool completed READ isCompleted NOTIFY completedChanged)
    Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY volumeChanged)
    Q_PROPERTY(double speed READ speed WRITE setSpeed NOTIFY speedChanged)
    Q_PROPERTY(QString errorString READ errorString NOTIFY errorStringChanged)

public:
    explicit MediaPlayer(QObject *parent = nullptr);
    ~MediaPlayer() override;

    double position() const { return m_position; }
    double duration() const { return m_duration; }
    // Media open, not paused and not at its end.
    bool isPlaying() const;
    bool isPaused() const { return m_paused; }
    // Opening, or waiting for the network cache to fill.
    bool isBuffering() const { return m_opening || m_pausedForCache; }
    bool isCompleted() const { return m_completed; }
    double volume() const { return m_volume; }
    void setVolume(double volume);
    double speed() const { return m_speed; }
    void setSpeed(double speed);
    QString errorString() const { return m_errorString; }

    // headers: header name to value, sent with every request of a stream.
    Q_INVOKABLE void open(const QString &address, const QVariantMap &headers = {});
    // At the end, play starts over from the beginning.
    Q_INVOKABLE void play();
    Q_INVOKABLE void pause();
    Q_INVOKABLE void playOrPause();
    // Positions below 0 go to 0; seekFinished() follows.
    Q_INVOKABLE void seek(double seconds);
    Q_INVOKABLE void stop();
    Q_INVOKABLE void release();

    // For the video view: the engine behind this player.
    MpvController *controller() const { return m_controller; }

signals:
    void positionChanged();
    void durationChanged();
    void playingChanged();
    void pausedChanged();
    void bufferingChanged();
    void completedChanged();
    void volumeChanged();
    void speedChanged();
    void errorStringChanged();

    void fileLoaded();
    void errorOccurred(const QString &message);
    void endReached();
    void seekFinished();

private:
    struct PendingLoad
    {
        QString target;
        QStringList headerFields;
    };

    // Keeps playing and buffering notifications in step with their inputs.
    template<typename Change>
    void changeState(Change &&change);
    void observeEngine();
    void onEngineProperty(const QByteArray &name, const QVariant &value);
    bool endedEarly() const;
    void onEndFile(engineapi::EndReason reason, const QString &errorText);
    void onRequestFailed(quint64 requestId, const QString &errorText);
    void loadIfOutputReady();
    void failLater(const QString &message);
    void fail(const QString &message);

    MpvController *m_controller;
    std::optional<PendingLoad> m_pendingLoad;
    quint64 m_headerRequest = 0;
    quint64 m_loadRequest = 0;
    quint64 m_seekRequest = 0;
    bool m_seekPending = false;

    double m_position = 0;
    double m_duration = 0;
    bool m_isStream = false;
    bool m_fileOpen = false;
    bool m_opening = false;
    bool m_paused = false;
    bool m_pausedForCache = false;
    bool m_completed = false;
    double m_volume = 100;
    double m_speed = 1;
    QString m_errorString;
};
