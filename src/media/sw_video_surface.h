#pragma once

#include "media/video_surface.h"

#include <QImage>
#include <QQuickPaintedItem>

#include <mutex>

class MpvRenderContext;

// Draws through mpv's software render API into an image that a
// QQuickPaintedItem paints: works with every scene graph, the software one
// of headless runs among them, at the cost of scaling on the CPU.
class SwVideoSurface : public QQuickPaintedItem, public VideoSurface
{
    Q_OBJECT
public:
    explicit SwVideoSurface(QQuickItem *parent = nullptr);
    ~SwVideoSurface() override;

    void paint(QPainter *painter) override;

    QQuickItem *item() override { return this; }
    std::shared_ptr<SurfaceLink> link() const override { return m_link; }
    void setCore(std::shared_ptr<MpvCore> core) override;

private:
    std::shared_ptr<SurfaceLink> m_link;
    // paint() may run on the render thread; the context changes on the UI thread.
    std::mutex m_mutex;
    std::unique_ptr<MpvRenderContext> m_context;
    QImage m_frame;
};
