/*
 * Draws mpv's frames on the CPU. setCore() builds a software render context for a handle, and
 * paint() renders into m_frame and hands that image to the painter. One mutex covers the context,
 * since the two may run on different threads. A new frame travels from mpv through the link to a
 * queued update(), which leads to the next paint().
 */
#include "media/sw_video_surface.h"

#include "media/mpv_core.h"
#include "media/mpv_render_context.h"
#include "media/surface_link.h"

#include <QLoggingCategory>
#include <QPainter>
#include <QQuickWindow>
#include <QThreadPool>

Q_DECLARE_LOGGING_CATEGORY(lcMediaView)

namespace {

// mpv's "rgb0" leaves the fourth byte undefined; the image format wants 0xff.
void makeOpaque(QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        uchar *pixel = image.scanLine(y) + 3;
        for (int x = 0; x < image.width(); ++x, pixel += 4)
            *pixel = 0xff;
    }
}

// A software context needs no particular thread; freeing one whose handle
// still plays blocks for a frame time-out, so a pool thread does it.
void freeElsewhere(std::unique_ptr<MpvRenderContext> context)
{
    if (!context)
        return;
    if (context->canFreeAtOnce())
        return;
    QThreadPool::globalInstance()->start([retired = context.release()] { delete retired; });
}

} // namespace

SwVideoSurface::SwVideoSurface(QQuickItem *parent)
    : QQuickPaintedItem(parent)
    , m_link(std::make_shared<SurfaceLink>())
{
    setOpaquePainting(true);
    setFillColor(Qt::black);
    // mpv's threads make this call, so update() is queued to the item's own thread; Qt drops the
    // queued call if the item is gone.
    m_link->frameAvailable.attach([this] {
        QMetaObject::invokeMethod(this, [this] { update(); }, Qt::QueuedConnection);
    });
}

SwVideoSurface::~SwVideoSurface()
{
    // Detaching waits for a callback in progress, so afterwards nothing can queue work to this
    // item.
    m_link->detachAll();
    std::lock_guard lock(m_mutex);
    freeElsewhere(std::move(m_context));
}

void SwVideoSurface::setCore(std::shared_ptr<MpvCore> core)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_context && m_context->core() == core.get())
            return;
        freeElsewhere(std::move(m_context));
        if (core) {
            QString error;
            m_context = MpvRenderContext::createSoftware(core, m_link, &error);
            if (!m_context)
                qCWarning(lcMediaView, "%s", qUtf8Printable(error));
        }
    }
    // Reported after the lock is released, so the callback does not run with m_mutex held.
    if (core && m_context)
        m_link->outputReady(core.get());
    update();
}

void SwVideoSurface::paint(QPainter *painter)
{
    std::lock_guard lock(m_mutex);
    if (!m_context)
        return;
    // The image is sized in device pixels: an item of 640x360 at ratio 1.5 renders at 960x540.
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize size = (boundingRect().size() * ratio).toSize();
    if (size.isEmpty())
        return;
    if (m_frame.size() != size)
        m_frame = QImage(size, QImage::Format_RGBX8888);
    // A repaint can come without a new frame, after a resize for example, and such a one must not
    // count as a file's first.
    const bool newFrame = m_context->takeNewFrame();
    m_context->renderSoftware(m_frame.bits(), size.width(), size.height(), size_t(m_frame.bytesPerLine()));
    makeOpaque(m_frame);
    painter->drawImage(boundingRect(), m_frame);
    m_link->reportDrawn(newFrame);
}
