// The floor the client's playback start is measured against: libmpv alone,
// in this process, with no UI. Opens <address> with the given options and
// header into a render context (OpenGL in an offscreen surface, or software),
// and prints the milliseconds from loadfile to the first rendered frame.
//
// With --warm the handle first plays the address once and stops, and the
// second opening is measured: an engine that has started before, as a
// player's handle is from its second title on.
//
//   bench_playback_floor --path opengl|software [--warm] [--option name=value]...
//                        [--header "Name: value"] <address>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>

#include <mpv/client.h>
#include <mpv/render.h>
#include <mpv/render_gl.h>

#include <atomic>
#include <clocale>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

std::atomic_bool frameWaits {false};

void onUpdate(void *)
{
    frameWaits = true;
}

void *glProcAddress(void *, const char *name)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void *>(context->getProcAddress(name)) : nullptr;
}

int fail(const char *what)
{
    std::fprintf(stderr, "floor: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QCommandLineParser parser;
    const QCommandLineOption path(QStringLiteral("path"), QStringLiteral("opengl or software"), QStringLiteral("path"));
    const QCommandLineOption option(QStringLiteral("option"), QStringLiteral("An engine option"), QStringLiteral("name=value"));
    const QCommandLineOption header(QStringLiteral("header"), QStringLiteral("An HTTP header"), QStringLiteral("line"));
    const QCommandLineOption warm(QStringLiteral("warm"), QStringLiteral("Measure a second opening"));
    parser.addOptions({path, option, header, warm});
    parser.addPositionalArgument(QStringLiteral("address"), QStringLiteral("What to open"));
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        return fail("one address expected");
    const bool openGL = parser.value(path) == QLatin1String("opengl");

    mpv_handle *handle = mpv_create();
    if (!handle)
        return fail("no handle");
    for (const QString &pair : parser.values(option)) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        if (mpv_set_option_string(handle, pair.left(equals).toUtf8().constData(),
                                  pair.mid(equals + 1).toUtf8().constData()) < 0)
            return fail("option refused");
    }
    if (mpv_initialize(handle) < 0)
        return fail("initialise failed");

    QOffscreenSurface surface;
    QOpenGLContext gl;
    std::unique_ptr<QOpenGLFramebufferObject> target;
    mpv_render_context *context = nullptr;
    std::vector<unsigned char> pixels(640 * 360 * 4);
    int size[] = {640, 360};
    size_t stride = 640 * 4;
    char softwareFormat[] = "rgb0";
    if (openGL) {
        surface.create();
        if (!gl.create() || !gl.makeCurrent(&surface))
            return fail("no OpenGL context");
        target = std::make_unique<QOpenGLFramebufferObject>(640, 360);
        mpv_opengl_init_params glParams {&glProcAddress, nullptr};
        char apiType[] = MPV_RENDER_API_TYPE_OPENGL;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, apiType},
                                     {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glParams},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        if (mpv_render_context_create(&context, handle, params) < 0)
            return fail("no OpenGL render context");
    } else {
        char apiType[] = MPV_RENDER_API_TYPE_SW;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, apiType}, {MPV_RENDER_PARAM_INVALID, nullptr}};
        if (mpv_render_context_create(&context, handle, params) < 0)
            return fail("no software render context");
    }
    mpv_render_context_set_update_callback(context, &onUpdate, nullptr);
    const auto render = [&] {
        if (openGL) {
            mpv_opengl_fbo fbo {int(target->handle()), 640, 360, 0};
            mpv_render_param params[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &fbo}, {MPV_RENDER_PARAM_INVALID, nullptr}};
            mpv_render_context_render(context, params);
            gl.functions()->glFinish();
        } else {
            mpv_render_param params[] = {{MPV_RENDER_PARAM_SW_SIZE, size},
                                         {MPV_RENDER_PARAM_SW_FORMAT, softwareFormat},
                                         {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                         {MPV_RENDER_PARAM_SW_POINTER, pixels.data()},
                                         {MPV_RENDER_PARAM_INVALID, nullptr}};
            mpv_render_context_render(context, params);
        }
    };

    // The header goes in the way the client sets it: a list property before loadfile.
    std::vector<QByteArray> headerLines;
    for (const QString &line : parser.values(header))
        headerLines.push_back(line.toUtf8());
    std::vector<char *> headerPointers;
    for (QByteArray &line : headerLines)
        headerPointers.push_back(line.data());
    headerPointers.push_back(nullptr);
    mpv_node_list headerList {int(headerLines.size()), nullptr, nullptr};
    std::vector<mpv_node> headerNodes(headerLines.size());
    for (size_t i = 0; i < headerLines.size(); ++i) {
        headerNodes[i].format = MPV_FORMAT_STRING;
        headerNodes[i].u.string = headerPointers[i];
    }
    headerList.values = headerNodes.data();
    mpv_node headerNode;
    headerNode.format = MPV_FORMAT_NODE_ARRAY;
    headerNode.u.list = &headerList;

    const QByteArray address = parser.positionalArguments().constFirst().toUtf8();
    // Milliseconds from loadfile to the first rendered frame, or -1.
    const auto firstFrame = [&] {
        const char *command[] = {"loadfile", address.constData(), "replace", nullptr};
        QElapsedTimer clock;
        clock.start();
        mpv_set_property(handle, "http-header-fields", MPV_FORMAT_NODE, &headerNode);
        mpv_command_async(handle, 1, command);
        while (clock.elapsed() < 30000) {
            // The client hears of an ended load through events; here they only drain.
            while (mpv_wait_event(handle, 0)->event_id != MPV_EVENT_NONE) {
            }
            if (!frameWaits.exchange(false)) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                continue;
            }
            if (!(mpv_render_context_update(context) & MPV_RENDER_UPDATE_FRAME))
                continue;
            render();
            return double(clock.nsecsElapsed()) / 1e6;
        }
        return -1.0;
    };
    if (parser.isSet(warm)) {
        if (firstFrame() < 0)
            return fail("no frame in 30 s");
        const char *stop[] = {"stop", nullptr};
        mpv_command_async(handle, 2, stop);
        // Rendered on until the engine has closed its video output.
        for (bool idle = false; !idle;) {
            for (mpv_event *event = mpv_wait_event(handle, 0.005); event->event_id != MPV_EVENT_NONE;
                 event = mpv_wait_event(handle, 0))
                idle = idle || event->event_id == MPV_EVENT_IDLE;
            if (mpv_render_context_update(context) & MPV_RENDER_UPDATE_FRAME)
                render();
        }
        frameWaits = false;
    }
    const double ms = firstFrame();
    if (ms < 0)
        return fail("no frame in 30 s");
    std::printf("%.2f\n", ms);
    std::fflush(stdout);
    // The process ends here: what comes after the frame is not measured.
    std::_Exit(0);
}
