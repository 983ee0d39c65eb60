#pragma once

#include "media/video_surface.h"

#include <QQuickFramebufferObject>

class RetiredRenderContexts;

// Draws through mpv's OpenGL render API into the framebuffer of a
// QQuickFramebufferObject; needs the OpenGL scene graph. The render context
// is created on the render thread at the first synchronisation after a
// handle was set, and outputReady is reported from there. A context the view
// stops drawing with is retired to its window, never freed on the way to the
// next frame.
class GlVideoSurface : public QQuickFramebufferObject, public VideoSurface
{
    Q_OBJECT
public:
    explicit GlVideoSurface(QQuickItem *parent = nullptr);
    ~GlVideoSurface() override;

    Renderer *createRenderer() const override;

    QQuickItem *item() override { return this; }
    std::shared_ptr<SurfaceLink> link() const override { return m_link; }
    void setCore(std::shared_ptr<MpvCore> core) override;

    // Read by the renderer while the UI thread waits for synchronisation.
    const std::shared_ptr<MpvCore> &core() const { return m_core; }
    const std::shared_ptr<RetiredRenderContexts> &retired() const { return m_retired; }

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    std::shared_ptr<RetiredRenderContexts> m_retired;
    std::shared_ptr<SurfaceLink> m_link;
    std::shared_ptr<MpvCore> m_core;
};
