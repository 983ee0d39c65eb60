#pragma once

#include "platform/keep_awake.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

class MediaPlayer;
class MpvCore;
class VideoSurface;

// Shows a MediaPlayer's video, fitted inside the item without cropping,
// centred on black. On the OpenGL scene graph it draws through mpv's OpenGL
// render API, on any other (the software one of headless runs included)
// through mpv's software renderer; renderPath says which ("opengl",
// "software"; empty until the item is in a window). While its player plays
// it keeps the display awake; when the application goes to the background it
// pauses the player (and does not resume it on return).
//
// One view per player at a time: mpv allows one render output per handle.
class VideoView : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MediaPlayer *player READ player WRITE setPlayer NOTIFY playerChanged)
    Q_PROPERTY(QString renderPath READ renderPath NOTIFY renderPathChanged)

public:
    explicit VideoView(QQuickItem *parent = nullptr);
    ~VideoView() override;

    MediaPlayer *player() const { return m_player; }
    void setPlayer(MediaPlayer *player);
    QString renderPath() const { return m_renderPath; }

signals:
    void playerChanged();
    void renderPathChanged();
    // The first frame of each newly loaded media has been drawn.
    void firstFrameRendered();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void ensureSurface(QQuickWindow *window);
    void bindSurfaceToPlayer();
    void onPlayerDestroyed();
    void onOutputReady(const MpvCore *core);
    void updateKeepAwake();
    void onApplicationStateChanged(Qt::ApplicationState state);

    QPointer<MediaPlayer> m_player;
    QList<QMetaObject::Connection> m_playerConnections;
    VideoSurface *m_surface = nullptr;
    QString m_renderPath;
    std::optional<KeepAwake::Request> m_keepAwake;
};
