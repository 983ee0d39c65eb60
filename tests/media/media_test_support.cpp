/*
 * Supplies what the media tests share: clips generated on demand and a player that draws into a
 * real window. A test makes its clips first and opens one through the player of a PlayerWindow.
 * The window is shown and the view tied to the player before the view enters the scene, so media
 * can be opened with or without a place to draw.
 */
#include "media_test_support.h"

#include "media/media_player.h"
#include "media/video_view.h"
#include "test_folders.h"

#include <QDir>
#include <QProcess>
#include <QQuickWindow>

namespace mediatest {

QString makeClip(const QString &fileName, int seconds)
{
    const QString path = QDir(testsupport::testDataDir()).filePath(fileName);
    // An existing file is returned as it is, whatever its length, so each name must stand for one
    // duration.
    if (QFile::exists(path))
        return path;
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                  QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("testsrc=size=320x240:rate=25"), QStringLiteral("-f"),
                  QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=frequency=440"),
                  QStringLiteral("-t"), QString::number(seconds), QStringLiteral("-c:v"),
                  QStringLiteral("libx264"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                  QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-movflags"),
                  QStringLiteral("+faststart"), path});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) {
        qWarning("ffmpeg failed: %s", ffmpeg.readAllStandardError().constData());
        return {};
    }
    return path;
}

PlayerWindow::PlayerWindow(bool inWindow)
    : window(std::make_unique<QQuickWindow>())
{
    window->resize(320, 240);
    window->show();
    view = new VideoView;
    view->setSize(QSizeF(320, 240));
    player = new MediaPlayer(view);
    view->setPlayer(player);
    if (inWindow)
        putInWindow();
}

PlayerWindow::~PlayerWindow()
{
    // A visual parent does not own its items, so the view is deleted here, while the window still
    // exists.
    delete view;
}

void PlayerWindow::putInWindow()
{
    view->setParentItem(window->contentItem());
}

QImage PlayerWindow::grab()
{
    return window->grabWindow();
}

} // namespace mediatest
