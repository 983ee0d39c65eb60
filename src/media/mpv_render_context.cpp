/*
 * Builds the render contexts that tie an engine output to the handle it draws for. Both factories
 * ask the handle's engine for an output, giving it a callback that signals the link, and wrap the
 * result only if that succeeded.
 */
#include "media/mpv_render_context.h"

#include "media/media_engine.h"
#include "media/mpv_core.h"
#include "media/surface_link.h"

namespace {

std::function<void()> updateCallback(std::shared_ptr<SurfaceLink> link)
{
    // The callback owns a share of the link, so the link lives at least as long as the callback
    // does.
    return [link = std::move(link)] { link->frameAvailable(); };
}

} // namespace

MpvRenderContext::MpvRenderContext(std::shared_ptr<MpvCore> core,
                                   std::unique_ptr<engineapi::RenderOutput> output)
    : m_core(std::move(core)), m_output(std::move(output))
{
    // Reached only with a working output, so failed attempts are not counted.
    MediaEngine::countRenderOutputCreated();
}

MpvRenderContext::~MpvRenderContext() = default;

std::unique_ptr<MpvRenderContext> MpvRenderContext::createOpenGL(std::shared_ptr<MpvCore> core,
                                                                 engineapi::GetProcAddress getProcAddress,
                                                                 std::shared_ptr<SurfaceLink> link,
                                                                 QString *error)
{
    auto output = core->engine().createOpenGLOutput(getProcAddress, updateCallback(std::move(link)), error);
    if (!output)
        return nullptr;
    // The handle is moved only here, after its engine has been used. The constructor is private,
    // which rules out std::make_unique.
    return std::unique_ptr<MpvRenderContext>(new MpvRenderContext(std::move(core), std::move(output)));
}

std::unique_ptr<MpvRenderContext> MpvRenderContext::createSoftware(std::shared_ptr<MpvCore> core,
                                                                   std::shared_ptr<SurfaceLink> link,
                                                                   QString *error)
{
    auto output = core->engine().createSoftwareOutput(updateCallback(std::move(link)), error);
    if (!output)
        return nullptr;
    return std::unique_ptr<MpvRenderContext>(new MpvRenderContext(std::move(core), std::move(output)));
}

bool MpvRenderContext::canFreeAtOnce() const
{
    // Answers for the handle, not for this context: it stays false until the wait begun by
    // MpvCore::retire has ended.
    return m_core->isQuiet();
}
