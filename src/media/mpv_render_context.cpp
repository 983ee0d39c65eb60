#include "media/mpv_render_context.h"

#include "media/media_engine.h"
#include "media/mpv_core.h"
#include "media/surface_link.h"

MpvRenderContext::MpvRenderContext(std::shared_ptr<MpvCore> core, std::shared_ptr<UpdateTarget> target,
                                   std::unique_ptr<engineapi::RenderOutput> output)
    : m_core(std::move(core)), m_target(std::move(target)), m_output(std::move(output))
{
    MediaEngine::countRenderOutputCreated();
}

MpvRenderContext::~MpvRenderContext() = default;

std::unique_ptr<MpvRenderContext> MpvRenderContext::make(std::shared_ptr<MpvCore> core,
                                                         std::shared_ptr<SurfaceLink> link, bool openGL,
                                                         engineapi::GetProcAddress getProcAddress,
                                                         QString *error)
{
    auto target = std::make_shared<UpdateTarget>();
    target->link = std::move(link);
    auto onUpdate = [target] {
        std::lock_guard lock(target->mutex);
        if (target->link)
            target->link->frameAvailable();
    };
    auto output = openGL ? core->engine().createOpenGLOutput(getProcAddress, onUpdate, error)
                         : core->engine().createSoftwareOutput(onUpdate, error);
    if (!output)
        return nullptr;
    return std::unique_ptr<MpvRenderContext>(new MpvRenderContext(std::move(core), std::move(target),
                                                                  std::move(output)));
}

std::unique_ptr<MpvRenderContext> MpvRenderContext::createOpenGL(std::shared_ptr<MpvCore> core,
                                                                 engineapi::GetProcAddress getProcAddress,
                                                                 std::shared_ptr<SurfaceLink> link,
                                                                 QString *error)
{
    return make(std::move(core), std::move(link), true, getProcAddress, error);
}

std::unique_ptr<MpvRenderContext> MpvRenderContext::createSoftware(std::shared_ptr<MpvCore> core,
                                                                   std::shared_ptr<SurfaceLink> link,
                                                                   QString *error)
{
    return make(std::move(core), std::move(link), false, nullptr, error);
}

void MpvRenderContext::relink(std::shared_ptr<SurfaceLink> link)
{
    std::lock_guard lock(m_target->mutex);
    m_target->link = std::move(link);
}
