/*
 * Joins a player's mpv handle to a drawing surface, whichever of the two arrives first:
 * setPlayer() and ensureSurface() both end in bindSurfaceToPlayer(), which does nothing until a
 * surface exists. The surface is chosen once, from the graphics API of the first window, and then
 * kept. The render side reports back through the surface's link, queued, and onOutputReady()
 * passes readiness on to the controller. Play state and application state separately drive the
 * keep-awake request and pausing.
 */
#include "media/video_view.h"

#include "media/gl_video_surface.h"
#include "media/media_player.h"
#include "media/mpv_controller.h"
#include "media/mpv_core.h"
#include "media/mpv_names.h"
#include "media/surface_link.h"
#include "media/sw_video_surface.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QSGRendererInterface>

Q_LOGGING_CATEGORY(lcMediaView, "rudaviz.media.view")

VideoView::VideoView(QQuickItem *parent)
    : QQuickItem(parent)
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            &VideoView::onApplicationStateChanged);
    // Built with a parent already in a window, the scene change happened
    // inside the base constructor, before this class could hear it.
    if (window())
        QMetaObject::invokeMethod(this, [this] { ensureSurface(window()); }, Qt::QueuedConnection);
}

VideoView::~VideoView()
{
    // Unbinds the handle and tells the controller its output is gone while the surface still
    // exists.
    setPlayer(nullptr);
    delete m_surface;
}

void VideoView::setPlayer(MediaPlayer *player)
{
    if (m_player == player)
        return;
    for (const auto &connection : std::as_const(m_playerConnections))
        disconnect(connection);
    m_playerConnections.clear();
    // The old player must hear this before m_player changes, or it would go on counting on an
    // output it has lost.
    if (m_player)
        m_player->controller()->setRenderOutputReady(false);
    m_player = player;
    if (m_player) {
        MpvController *controller = m_player->controller();
        m_playerConnections = {
            connect(m_player, &MediaPlayer::playingChanged, this, &VideoView::updateKeepAwake),
            // By the time this arrives the pointer is already null.
            connect(m_player, &QObject::destroyed, this, &VideoView::onPlayerDestroyed),
            connect(controller, &MpvController::released, this, &VideoView::bindSurfaceToPlayer),
            connect(controller, &MpvController::fileLoaded, this, [this] {
                // Looked up when the signal arrives, since the surface may be created after the
                // player is set.
                if (m_surface)
                    m_surface->link()->firstFrameArmed = true;
            }),
        };
    }
    bindSurfaceToPlayer();
    // Swapping a playing player for a paused one brings no playingChanged, so the request is
    // brought up to date here.
    updateKeepAwake();
    emit playerChanged();
}

void VideoView::onPlayerDestroyed()
{
    // The player's connections ended with it, so the list is just emptied. With m_player null,
    // binding hands the surface a null core and the keep-awake request is dropped.
    m_playerConnections.clear();
    bindSurfaceToPlayer();
    updateKeepAwake();
    emit playerChanged();
}

void VideoView::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange)
        ensureSurface(value.window);
}

void VideoView::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (m_surface)
        m_surface->item()->setSize(newGeometry.size());
}

void VideoView::ensureSurface(QQuickWindow *window)
{
    if (!window || m_surface)
        return;
    // Every API other than OpenGL takes the software path.
    const auto api = window->rendererInterface()->graphicsApi();
    if (api == QSGRendererInterface::OpenGL) {
        m_surface = new GlVideoSurface(this);
        m_renderPath = QStringLiteral("opengl");
    } else {
        m_surface = new SwVideoSurface(this);
        m_renderPath = QStringLiteral("software");
    }
    // Geometry changes before this point found no surface to resize.
    m_surface->item()->setSize(size());
    // The callbacks must be attached before bindSurfaceToPlayer(), because the software surface
    // reports outputReady from within setCore().
    const std::shared_ptr<SurfaceLink> link = m_surface->link();
    QObject *surfaceItem = m_surface->item();
    // Queued to the surface item, so calls still waiting are dropped when the view's destructor
    // deletes that item.
    link->outputReady.attach([this, surfaceItem](const MpvCore *core) {
        QMetaObject::invokeMethod(surfaceItem, [this, core] { onOutputReady(core); },
                                  Qt::QueuedConnection);
    });
    link->firstFrameDrawn.attach([this, surfaceItem] {
        QMetaObject::invokeMethod(surfaceItem, [this] { emit firstFrameRendered(); },
                                  Qt::QueuedConnection);
    });
    qCInfo(lcMediaView, "video view draws through the %s path", qUtf8Printable(m_renderPath));
    emit renderPathChanged();
    bindSurfaceToPlayer();
}

void VideoView::bindSurfaceToPlayer()
{
    if (!m_surface)
        return;
    MpvController *controller = m_player ? m_player->controller() : nullptr;
    std::shared_ptr<MpvCore> core = controller ? controller->core() : nullptr;
    if (core && m_renderPath == QLatin1String("software")) {
        // The software renderer runs on the thread that paints; it must not
        // wait there for the frame's display time.
        controller->setEngineProperty(mpvnames::kVideoTimingOffset, 0);
    }
    m_surface->setCore(std::move(core));
}

// The pointer is compared and not dereferenced, as its handle may be gone by the time the queued
// call runs.
void VideoView::onOutputReady(const MpvCore *core)
{
    // A report for a handle the view no longer shows is stale.
    if (m_player && m_player->controller()->core().get() == core)
        m_player->controller()->setRenderOutputReady(true);
}

void VideoView::updateKeepAwake()
{
    const bool playing = m_player && m_player->isPlaying();
    // One request is held at a time; a repeated report of playing does not acquire a second.
    if (playing && !m_keepAwake)
        m_keepAwake.emplace(KeepAwake::instance().acquire());
    else if (!playing)
        m_keepAwake.reset();
}

void VideoView::onApplicationStateChanged(Qt::ApplicationState state)
{
    // Becoming inactive, such as by losing the focus, does not pause.
    if (m_player && (state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended))
        m_player->pause();
}
