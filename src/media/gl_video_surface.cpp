/*
 * Shows mpv video inside a Qt Quick scene, split between an item on the UI thread and a renderer
 * on the render thread. The item stores the core and asks for an update; the next synchronisation
 * hands that core to the renderer, which swaps its render context and then draws into the item's
 * framebuffer. Frame notices travel the other way, through the shared link, and end in another
 * update.
 */
#include "media/gl_video_surface.h"

#include "media/mpv_render_context.h"
#include "media/retired_render_contexts.h"
#include "media/surface_link.h"

#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QQuickOpenGLUtils>

Q_DECLARE_LOGGING_CATEGORY(lcMediaView)

namespace {

void *glProcAddress(void *, const char *name)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void *>(context->getProcAddress(name)) : nullptr;
}

class GlVideoRenderer : public QQuickFramebufferObject::Renderer
{
public:
    explicit GlVideoRenderer(std::shared_ptr<SurfaceLink> link) : m_link(std::move(link)) {}
    ~GlVideoRenderer() override { retireContext(); }

    void synchronize(QQuickFramebufferObject *item) override
    {
        auto *surface = static_cast<GlVideoSurface *>(item);
        // A null list leaves the earlier one in place, so a context can still be retired after the
        // item lost its window.
        if (surface->retired())
            m_retired = surface->retired();
        const auto &core = surface->core();
        const MpvCore *current = m_context ? m_context->core() : nullptr;
        if (core.get() == current)
            return;
        // Freed by the window once the handle has stopped, before the handle.
        retireContext();
        if (!core)
            return;
        QString error;
        // After a failure m_context stays null, so the next synchronisation tries again and
        // render() paints black until then.
        m_context = MpvRenderContext::createOpenGL(core, &glProcAddress, m_link, &error);
        if (m_context)
            m_link->outputReady(core.get());
        else
            qCWarning(lcMediaView, "%s", qUtf8Printable(error));
    }

    void render() override
    {
        QOpenGLFramebufferObject *target = framebufferObject();
        if (!m_context) {
            auto *gl = QOpenGLContext::currentContext()->functions();
            gl->glClearColor(0, 0, 0, 1);
            gl->glClear(GL_COLOR_BUFFER_BIT);
            return;
        }
        // Asked before drawing: a resize also leads here, and the link is told whether this pass
        // had a new frame.
        const bool newFrame = m_context->takeNewFrame();
        m_context->renderOpenGL(int(target->handle()), target->width(), target->height());
        // mpv leaves its own GL state behind; the scene graph expects its own.
        QQuickOpenGLUtils::resetOpenGLState();
        m_link->reportDrawn(newFrame);
    }

private:
    void retireContext()
    {
        if (m_retired)
            m_retired->retire(std::move(m_context));
        // Without a window's list the context is freed right here; either way the pointer ends up
        // null.
        m_context.reset();
    }

    std::shared_ptr<SurfaceLink> m_link;
    std::shared_ptr<RetiredRenderContexts> m_retired;
    std::unique_ptr<MpvRenderContext> m_context;
};

} // namespace

GlVideoSurface::GlVideoSurface(QQuickItem *parent)
    : QQuickFramebufferObject(parent)
    , m_link(std::make_shared<SurfaceLink>())
{
    // The framebuffer follows the item's size; mpv letterboxes inside it.
    setTextureFollowsItemSize(true);
    // Made with a parent already in a window: no scene change follows.
    if (window())
        m_retired = RetiredRenderContextSweeper::forWindow(window());
    // Queued, because update() belongs to the UI thread and a frame may be announced from another
    // one.
    m_link->frameAvailable.attach([this] {
        QMetaObject::invokeMethod(this, &QQuickItem::update, Qt::QueuedConnection);
    });
}

GlVideoSurface::~GlVideoSurface()
{
    // The renderer shares the link and can outlive the item, whose address the attached callback
    // holds.
    m_link->detachAll();
}

QQuickFramebufferObject::Renderer *GlVideoSurface::createRenderer() const
{
    return new GlVideoRenderer(m_link);
}

void GlVideoSurface::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickFramebufferObject::itemChange(change, value);
    if (change == ItemSceneChange && value.window)
        m_retired = RetiredRenderContextSweeper::forWindow(value.window);
}

void GlVideoSurface::setCore(std::shared_ptr<MpvCore> core)
{
    // Nothing reaches the renderer until a synchronisation, and update() is what schedules one.
    m_core = std::move(core);
    update();
}
