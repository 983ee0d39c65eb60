#pragma once

#include <QString>

#include <mpv/render.h>

#include <memory>

class MpvCore;
struct SurfaceLink;

// One render context of one mpv handle: created, used and freed on the same
// render thread. It holds the handle, so the handle outlives it as mpv
// requires, and tells the link's frameAvailable when mpv has a new frame.
class MpvRenderContext
{
public:
    using GetProcAddress = void *(*)(void *context, const char *name);

    // The current OpenGL context must be the one frames will be drawn with.
    static std::unique_ptr<MpvRenderContext> createOpenGL(std::shared_ptr<MpvCore> core,
                                                          GetProcAddress getProcAddress,
                                                          std::shared_ptr<SurfaceLink> link,
                                                          QString *error);
    static std::unique_ptr<MpvRenderContext> createSoftware(std::shared_ptr<MpvCore> core,
                                                            std::shared_ptr<SurfaceLink> link,
                                                            QString *error);
    ~MpvRenderContext();
    MpvRenderContext(const MpvRenderContext &) = delete;
    MpvRenderContext &operator=(const MpvRenderContext &) = delete;

    const MpvCore *core() const { return m_core.get(); }

    // True when a new frame waits (a redraw of the last one is not one).
    bool takeNewFrame();
    void renderOpenGL(int framebuffer, int width, int height);
    // Into 4-byte "rgb0" pixels, top line first.
    void renderSoftware(void *pixels, int width, int height, size_t stride);

private:
    MpvRenderContext(std::shared_ptr<MpvCore> core, std::shared_ptr<SurfaceLink> link)
        : m_core(std::move(core)), m_link(std::move(link)) {}
    static std::unique_ptr<MpvRenderContext> create(std::shared_ptr<MpvCore> core,
                                                    std::shared_ptr<SurfaceLink> link,
                                                    mpv_render_param *params, QString *error);
    static void onUpdate(void *context);

    std::shared_ptr<MpvCore> m_core;
    std::shared_ptr<SurfaceLink> m_link;
    mpv_render_context *m_context = nullptr;
};
