#include "media/mpv_render_context.h"

#include "media/mpv_core.h"
#include "media/surface_link.h"

#include <mpv/render_gl.h>

std::unique_ptr<MpvRenderContext> MpvRenderContext::create(std::shared_ptr<MpvCore> core,
                                                           std::shared_ptr<SurfaceLink> link,
                                                           mpv_render_param *params, QString *error)
{
    std::unique_ptr<MpvRenderContext> context(new MpvRenderContext(std::move(core), std::move(link)));
    const int status = mpv_render_context_create(&context->m_context, context->m_core->handle(), params);
    if (status < 0) {
        *error = QStringLiteral("The video output could not be created: %1")
                     .arg(QLatin1String(mpv_error_string(status)));
        context->m_context = nullptr;
        return nullptr;
    }
    mpv_render_context_set_update_callback(context->m_context, &MpvRenderContext::onUpdate,
                                           context->m_link.get());
    return context;
}

std::unique_ptr<MpvRenderContext> MpvRenderContext::createOpenGL(std::shared_ptr<MpvCore> core,
                                                                 GetProcAddress getProcAddress,
                                                                 std::shared_ptr<SurfaceLink> link,
                                                                 QString *error)
{
    mpv_opengl_init_params glParams {getProcAddress, nullptr};
    char apiType[] = MPV_RENDER_API_TYPE_OPENGL;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, apiType},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glParams},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    return create(std::move(core), std::move(link), params, error);
}

std::unique_ptr<MpvRenderContext> MpvRenderContext::createSoftware(std::shared_ptr<MpvCore> core,
                                                                   std::shared_ptr<SurfaceLink> link,
                                                                   QString *error)
{
    char apiType[] = MPV_RENDER_API_TYPE_SW;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, apiType},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    return create(std::move(core), std::move(link), params, error);
}

MpvRenderContext::~MpvRenderContext()
{
    if (!m_context)
        return;
    // Taken under the same lock mpv calls it with: no update runs after this.
    mpv_render_context_set_update_callback(m_context, nullptr, nullptr);
    mpv_render_context_free(m_context);
}

void MpvRenderContext::onUpdate(void *context)
{
    static_cast<SurfaceLink *>(context)->frameAvailable();
}

bool MpvRenderContext::takeNewFrame()
{
    return (mpv_render_context_update(m_context) & MPV_RENDER_UPDATE_FRAME) != 0;
}

void MpvRenderContext::renderOpenGL(int framebuffer, int width, int height)
{
    mpv_opengl_fbo target {framebuffer, width, height, 0};
    int flipY = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &target},
        {MPV_RENDER_PARAM_FLIP_Y, &flipY},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(m_context, params);
}

void MpvRenderContext::renderSoftware(void *pixels, int width, int height, size_t stride)
{
    int size[] = {width, height};
    char format[] = "rgb0";
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SW_SIZE, size},
        {MPV_RENDER_PARAM_SW_FORMAT, format},
        {MPV_RENDER_PARAM_SW_STRIDE, &stride},
        {MPV_RENDER_PARAM_SW_POINTER, pixels},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(m_context, params);
}
