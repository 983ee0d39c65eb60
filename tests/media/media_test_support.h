#pragma once

#include <QImage>
#include <QString>

#include <memory>

class MediaPlayer;
class QQuickWindow;
class VideoView;

namespace mediatest {

// Generates a clip with ffmpeg (H.264 and AAC in MP4, moving test picture);
// returns its path, or an empty string when ffmpeg failed.
QString makeClip(const QString &fileName, int seconds);

// A player bound to a video view in a shown window of its own; or, with
// inWindow false, a view that enters the window only at putInWindow().
struct PlayerWindow
{
    explicit PlayerWindow(bool inWindow = true);
    ~PlayerWindow();

    void putInWindow();
    QImage grab();

    std::unique_ptr<QQuickWindow> window;
    VideoView *view = nullptr;
    MediaPlayer *player = nullptr;
};

} // namespace mediatest
