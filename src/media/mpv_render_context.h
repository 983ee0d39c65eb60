#pragma once

#include "media/engine_api.h"

#include <QString>

#include <memory>
#include <mutex>

class MpvCore;
struct SurfaceLink;

// One render context of one engine handle: created, used and freed on the
// same render thread. It holds the handle, so the handle outlives it as the
// engine requires, and tells the link's frameAvailable when a new frame waits.
// A context kept for the next view of its handle is relinked to that view.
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

    MpvCore *core() const { return m_core.get(); }
    // The surface that hears of new frames from now on.
    void relink(std::shared_ptr<SurfaceLink> link);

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

    // Where the engine's frame notices go; shared with its callback.
    struct UpdateTarget
    {
        std::mutex mutex;
        std::shared_ptr<SurfaceLink> link;
    };

private:
    MpvRenderContext(std::shared_ptr<MpvCore> core, std::shared_ptr<UpdateTarget> target,
                     std::unique_ptr<engineapi::RenderOutput> output);
    static std::unique_ptr<MpvRenderContext> make(std::shared_ptr<MpvCore> core,
                                                  std::shared_ptr<SurfaceLink> link, bool openGL,
                                                  engineapi::GetProcAddress getProcAddress, QString *error);

    // Declared first: the output goes before the handle it belongs to.
    std::shared_ptr<MpvCore> m_core;
    std::shared_ptr<UpdateTarget> m_target;
    std::unique_ptr<engineapi::RenderOutput> m_output;
};
