#pragma once

#include "media/video_surface.h"

#include <QQuickFramebufferObject>

// Draws through mpv's OpenGL render API into the framebuffer of a
// QQuickFramebufferObject; needs the OpenGL scene graph. The render context
// is created on the render thread at the first synchronisation after a
// handle was set, and outputReady is reported from there.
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

private:
    std::shared_ptr<SurfaceLink> m_link;
    std::shared_ptr<MpvCore> m_core;
};
