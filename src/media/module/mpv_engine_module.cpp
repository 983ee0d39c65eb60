// The engine module: the one piece of the client that links libmpv. The
// application loads it on the first playback and speaks to it through
// engine_api.h only.
#include "media/engine_api.h"
#include "mpv_node.h"

#include <mpv/client.h>
#include <mpv/render.h>
#include <mpv/render_gl.h>

#include <mutex>

namespace {

using namespace engineapi;

// Owns one mpv render context. It has to be destroyed before the core it was made from, because
// mpv wants its render contexts freed before the handle is terminated.
class MpvRenderOutput : public RenderOutput
{
public:
    MpvRenderOutput(mpv_render_context *context, std::function<void()> onUpdate)
        : m_context(context), m_onUpdate(std::move(onUpdate))
    {
        // mpv keeps the raw pointer to this object and may call from any of its threads. By now
        // m_onUpdate is set, and the callback must not call into mpv itself.
        mpv_render_context_set_update_callback(m_context, &MpvRenderOutput::onUpdate, this);
    }
    ~MpvRenderOutput() override
    {
        // Taken under the same lock mpv calls it with: no update runs after this.
        mpv_render_context_set_update_callback(m_context, nullptr, nullptr);
        mpv_render_context_free(m_context);
    }

    bool takeNewFrame() override
    {
        // The result is a set of flags; only the frame bit says that there is a new picture to
        // draw.
        return (mpv_render_context_update(m_context) & MPV_RENDER_UPDATE_FRAME) != 0;
    }

    void renderOpenGL(int framebuffer, int width, int height) override
    {
        mpv_opengl_fbo target {framebuffer, width, height, 0};
        int flipY = 0;
        // The entries point at the locals above, which must live until the render call returns.
        // The invalid entry ends the list.
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_OPENGL_FBO, &target},
            {MPV_RENDER_PARAM_FLIP_Y, &flipY},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        mpv_render_context_render(m_context, params);
    }

    void renderSoftware(void *pixels, int width, int height, size_t stride) override
    {
        int size[] = {width, height};
        // Four bytes per pixel, red, green, blue and one unused. A width of 640 needs a stride of
        // at least 2560 bytes, and the buffer must hold stride times height.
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

private:
    static void onUpdate(void *self) { static_cast<MpvRenderOutput *>(self)->m_onUpdate(); }

    mpv_render_context *m_context;
    std::function<void()> m_onUpdate;
};

// Copies what the application needs out of an mpv event, whose data is valid only until the next
// wait.
Event translate(const mpv_event &event)
{
    Event out;
    // The id given to observe() or to an asynchronous request comes back here, which ties the
    // event to its origin.
    out.id = event.reply_userdata;
    switch (event.event_id) {
    case MPV_EVENT_NONE:
        out.type = Event::Type::None;
        break;
    case MPV_EVENT_PROPERTY_CHANGE: {
        out.type = Event::Type::PropertyChange;
        const auto &property = *static_cast<mpv_event_property *>(event.data);
        // An unavailable property arrives without a value in either format; out.value then stays
        // invalid, which MediaPlayer takes as "keep the last one".
        if (property.format == MPV_FORMAT_FLAG)
            out.value = *static_cast<int *>(property.data) != 0;
        else if (property.format == MPV_FORMAT_DOUBLE)
            out.value = *static_cast<double *>(property.data);
        break;
    }
    case MPV_EVENT_LOG_MESSAGE: {
        out.type = Event::Type::LogMessage;
        const auto &message = *static_cast<mpv_event_log_message *>(event.data);
        // Lower levels are more severe in mpv: an error (20) sets both flags, a warning (30) only
        // isProblem.
        out.isProblem = message.log_level <= MPV_LOG_LEVEL_WARN;
        out.isError = message.log_level <= MPV_LOG_LEVEL_ERROR;
        out.prefix = message.prefix;
        out.text = QString::fromUtf8(message.text).trimmed();
        break;
    }
    case MPV_EVENT_START_FILE:
        out.type = Event::Type::StartFile;
        break;
    case MPV_EVENT_FILE_LOADED:
        out.type = Event::Type::FileLoaded;
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        out.type = Event::Type::PlaybackRestart;
        break;
    case MPV_EVENT_END_FILE: {
        out.type = Event::Type::EndFile;
        const auto &end = *static_cast<mpv_event_end_file *>(event.data);
        // The number is carried over unchanged, so EndReason has to number its reasons as mpv
        // does.
        out.endReason = EndReason(end.reason);
        if (end.reason == MPV_END_FILE_REASON_ERROR)
            out.error = end.error;
        break;
    }
    case MPV_EVENT_IDLE:
        out.type = Event::Type::Idle;
        break;
    case MPV_EVENT_SET_PROPERTY_REPLY:
    case MPV_EVENT_COMMAND_REPLY:
        out.type = Event::Type::RequestReply;
        // Negative numbers are mpv's errors; anything else is reported as success, 0.
        out.error = event.error < 0 ? event.error : 0;
        break;
    default:
        out.type = Event::Type::Other;
        break;
    }
    return out;
}

class MpvEngineCore : public Core
{
public:
    explicit MpvEngineCore(mpv_handle *handle) : m_handle(handle) {}
    ~MpvEngineCore() override { mpv_terminate_destroy(m_handle); }

    // The old callback is unhooked first, so mpv cannot call in while the function is exchanged.
    // An empty function leaves the handle without a callback.
    void setWakeup(std::function<void()> wakeup) override
    {
        // mpv calls the callback under a lock that this call takes too.
        mpv_set_wakeup_callback(m_handle, nullptr, nullptr);
        {
            std::lock_guard lock(m_wakeupMutex);
            m_wakeup = std::move(wakeup);
        }
        if (m_wakeup)
            mpv_set_wakeup_callback(m_handle, &MpvEngineCore::onWakeup, this);
    }

    Event waitEvent(double timeoutSeconds) override
    {
        // The event belongs to mpv and is translated before anything can overwrite it. A timeout
        // gives the None type rather than an error, and only one thread at a time may wait on a
        // handle.
        return translate(*mpv_wait_event(m_handle, timeoutSeconds));
    }

    void observe(quint64 id, const char *name, ValueFormat format) override
    {
        mpv_observe_property(m_handle, id, name,
                             format == ValueFormat::Flag ? MPV_FORMAT_FLAG : MPV_FORMAT_DOUBLE);
    }

    int setPropertyAsync(quint64 id, const char *name, const QVariant &value) override
    {
        // mpv copies the node before the call returns, so the local may go. A negative result
        // means that the request was not queued and no reply will follow.
        MpvNode node(value);
        return mpv_set_property_async(m_handle, id, name, MPV_FORMAT_NODE, node.get());
    }

    int commandAsync(quint64 id, const QVariantList &arguments) override
    {
        MpvNode node(arguments);
        return mpv_command_node_async(m_handle, id, node.get());
    }

    bool flag(const char *name) override
    {
        int value = 0;
        // A property that cannot be read counts as false. This call waits for the engine's answer,
        // unlike the asynchronous requests.
        return mpv_get_property(m_handle, name, MPV_FORMAT_FLAG, &value) >= 0 && value;
    }

    QString errorText(int error) const override { return QString::fromUtf8(mpv_error_string(error)); }

    std::unique_ptr<RenderOutput> createOpenGLOutput(GetProcAddress getProcAddress,
                                                     std::function<void()> onUpdate,
                                                     QString *error) override
    {
        // The loader is called while the context is being created, so the OpenGL context must be
        // current on the calling thread. Its first argument will be null.
        mpv_opengl_init_params glParams {getProcAddress, nullptr};
        char apiType[] = MPV_RENDER_API_TYPE_OPENGL;
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_API_TYPE, apiType},
            {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glParams},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        return createOutput(params, std::move(onUpdate), error);
    }

    std::unique_ptr<RenderOutput> createSoftwareOutput(std::function<void()> onUpdate,
                                                       QString *error) override
    {
        // A local array, because mpv's parameters take a pointer to non-const data.
        char apiType[] = MPV_RENDER_API_TYPE_SW;
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_API_TYPE, apiType},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        return createOutput(params, std::move(onUpdate), error);
    }

private:
    static void onWakeup(void *self)
    {
        auto *core = static_cast<MpvEngineCore *>(self);
        // Runs on a thread of mpv's choosing. The function called here must not call mpv; it can
        // only arrange for waitEvent() to be called elsewhere.
        std::lock_guard lock(core->m_wakeupMutex);
        if (core->m_wakeup)
            core->m_wakeup();
    }

    std::unique_ptr<RenderOutput> createOutput(mpv_render_param *params, std::function<void()> onUpdate,
                                               QString *error)
    {
        mpv_render_context *context = nullptr;
        // mpv allows one render context per handle at a time, so this fails while an earlier one
        // still exists.
        const int status = mpv_render_context_create(&context, m_handle, params);
        if (status < 0) {
            *error = QStringLiteral("The video output could not be created: %1")
                         .arg(QLatin1String(mpv_error_string(status)));
            return nullptr;
        }
        return std::make_unique<MpvRenderOutput>(context, std::move(onUpdate));
    }

    mpv_handle *m_handle;
    std::mutex m_wakeupMutex;
    std::function<void()> m_wakeup;
};

class MpvModule : public Module
{
public:
    // The number compiled into this library, which openModule() compares with the application's
    // own to refuse a module built for another interface.
    int apiVersion() const override { return kEngineApiVersion; }

    std::unique_ptr<Core> createCore(const QList<Option> &options, const char *logLevel,
                                     QString *error) override
    {
        // mpv also returns null when the numeric locale is not "C", so
        // MediaEngine::ensureInitialized() has to come first.
        mpv_handle *handle = mpv_create();
        if (!handle) {
            *error = QStringLiteral("The media engine could not be created");
            return nullptr;
        }
        // Options go in before mpv_initialize(), as some are only read at start-up. One refused
        // option gives up the whole core, and the handle is destroyed on each failing path since
        // no MpvEngineCore owns it yet.
        for (const Option &option : options) {
            const int status = mpv_set_option_string(handle, option.name.constData(), option.value.constData());
            if (status < 0) {
                *error = QStringLiteral("The media engine refused option %1: %2")
                             .arg(QLatin1String(option.name), QLatin1String(mpv_error_string(status)));
                mpv_terminate_destroy(handle);
                return nullptr;
            }
        }
        // Requested before initialising, so that messages from the start-up are delivered too.
        mpv_request_log_messages(handle, logLevel);
        const int status = mpv_initialize(handle);
        if (status < 0) {
            *error = QStringLiteral("The media engine could not start: %1")
                         .arg(QLatin1String(mpv_error_string(status)));
            mpv_terminate_destroy(handle);
            return nullptr;
        }
        return std::make_unique<MpvEngineCore>(handle);
    }
};

} // namespace

// C linkage keeps the name unmangled, so it can be resolved by its plain text. The returned module
// is a static object: callers share it and must not delete it.
extern "C" Q_DECL_EXPORT engineapi::Module *rudavizMediaEngineModule()
{
    static MpvModule module;
    return &module;
}
