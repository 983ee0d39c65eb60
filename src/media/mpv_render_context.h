#pragma once

#include "media/engine_api.h"

#include <QString>

#include <memory>

class MpvCore;
struct SurfaceLink;

// One render context of one engine handle: created, used and freed on the
// same render thread. It holds the handle, so the handle outlives it as the
// engine requires, and tells the link's frameAvailable when a new frame waits.
class MpvRenderContext
{
public:
    // The current OpenGL context must be the one frames will be drawn with.
    static std::unique_ptr<MpvRenderContext> createOpenGL(std::shared_ptr<MpvCore> core,
                                                          engineapi::GetProcAddress getProcAddress,
                                                          std::shared_ptr<SurfaceLink> link,
                                                          QString *error);
    static std::unique_ptr<MpvRenderContext> createSoftware(std::shared_ptr<MpvCore> core,
                                                            std::shared_ptr<SurfaceLink> link,
                                                            QString *error);
    ~MpvRenderContext();
    MpvRenderContext(const MpvRenderContext &) = delete;
    MpvRenderContext &operator=(const MpvRenderContext &) = delete;

    const MpvCore *core() const { return m_core.get(); }
    // Freeing this context now is immediate (see MpvCore::retire).
    bool canFreeAtOnce() const;

    // True when a new frame waits (a redraw of the last one is not one).
    bool takeNewFrame() { return m_output->takeNewFrame(); }
    void renderOpenGL(int framebuffer, int width, int height)
    {
        m_output->renderOpenGL(framebuffer, width, height);
    }
    // Into 4-byte "rgb0" pixels, top line first.
    void renderSoftware(void *pixels, int width, int height, size_t stride)
    {
        m_output->renderSoftware(pixels, width, height, stride);
    }

private:
    MpvRenderContext(std::shared_ptr<MpvCore> core, std::unique_ptr<engineapi::RenderOutput> output);

    // Declared first: the output goes before the handle it belongs to.
    std::shared_ptr<MpvCore> m_core;
    std::unique_ptr<engineapi::RenderOutput> m_output;
};
