#pragma once

// What the application and the engine module (the only code that links
// libmpv) say to each other. Header only, Qt and standard types only: both
// sides compile it, and the module is loaded on the first playback
// (MediaEngine::loadModule), so nothing of libmpv is mapped before then.
// Bump kEngineApiVersion whenever anything here changes.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <cstddef>
#include <functional>
#include <memory>

namespace engineapi {

inline constexpr int kEngineApiVersion = 1;

// The module's entry point, resolved by name.
inline constexpr char kEntryPoint[] = "rudavizMediaEngineModule";

enum class ValueFormat { Flag, Double };

// mpv's end-of-file reasons, in mpv's numbering.
enum class EndReason { Eof = 0, Stop = 2, Quit = 3, Error = 4, Redirect = 5 };

// One event of a core's queue, translated from mpv's.
struct Event
{
    enum class Type {
        None,
        PropertyChange,
        LogMessage,
        StartFile,
        FileLoaded,
        PlaybackRestart,
        EndFile,
        Idle,
        RequestReply,
        Other,
    };
    Type type = Type::None;
    // Property changes: the observation id; replies: the request id.
    quint64 id = 0;
    // Replies and errored ends of file: mpv's error code (negative), else 0.
    int error = 0;
    // Property changes: flag as bool, double as double; invalid when unset.
    QVariant value;
    EndReason endReason = EndReason::Eof;
    // Log messages.
    bool isProblem = false; // warning or worse
    bool isError = false;   // error or worse
    QByteArray prefix;
    QString text;
};

// One render context of one core. Every call, the destructor included, runs
// on one thread at a time; on the OpenGL path with the OpenGL context it was
// created with current.
class RenderOutput
{
public:
    virtual ~RenderOutput() = default;
    // True when a new frame waits (a redraw of the last one is not one).
    virtual bool takeNewFrame() = 0;
    virtual void renderOpenGL(int framebuffer, int width, int height) = 0;
    // Into 4-byte "rgb0" pixels, top line first.
    virtual void renderSoftware(void *pixels, int width, int height, size_t stride) = 0;
};

using GetProcAddress = void *(*)(void *context, const char *name);

// One initialised mpv handle. Thread-safe except waitEvent, which one thread
// at a time calls. Destroying it ends the handle (and waits for its threads):
// every render output must be gone first.
class Core
{
public:
    virtual ~Core() = default;
    // Called from mpv's threads when events wait; null stops it. Once this
    // returns, the previous callback neither runs nor will start.
    virtual void setWakeup(std::function<void()> wakeup) = 0;
    // Returns at once (timeoutSeconds 0) or after waiting up to that long.
    virtual Event waitEvent(double timeoutSeconds) = 0;
    virtual void observe(quint64 id, const char *name, ValueFormat format) = 0;
    // Return mpv's status (negative on a refused request); the reply follows
    // as a RequestReply event with the id.
    virtual int setPropertyAsync(quint64 id, const char *name, const QVariant &value) = 0;
    virtual int commandAsync(quint64 id, const QVariantList &arguments) = 0;
    virtual bool flag(const char *name) = 0;
    virtual QString errorText(int error) const = 0;

    // onUpdate is called from mpv's threads when a frame waits; it must not
    // call into the engine. Null with *error set on failure.
    virtual std::unique_ptr<RenderOutput> createOpenGLOutput(GetProcAddress getProcAddress,
                                                             std::function<void()> onUpdate,
                                                             QString *error) = 0;
    virtual std::unique_ptr<RenderOutput> createSoftwareOutput(std::function<void()> onUpdate,
                                                               QString *error) = 0;
};

struct Option
{
    QByteArray name;
    QByteArray value;
};

class Module
{
public:
    virtual ~Module() = default;
    virtual int apiVersion() const = 0;
    // A created and initialised handle with the options set, log messages at
    // logLevel; null with *error set on failure.
    virtual std::unique_ptr<Core> createCore(const QList<Option> &options, const char *logLevel,
                                             QString *error) = 0;
};

// The module's one instance, alive while the module stays loaded (until the
// process ends).
using EntryPoint = Module *(*)();

} // namespace engineapi
