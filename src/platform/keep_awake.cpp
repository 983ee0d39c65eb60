#include "platform/keep_awake.h"

#include <QLoggingCategory>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

Q_LOGGING_CATEGORY(lcKeepAwake, "rudaviz.platform.keepawake")

namespace {

#ifdef Q_OS_WIN
class WindowsKeepAwake : public KeepAwake::Backend
{
public:
    void setDisplayKeptAwake(bool keptAwake) override
    {
        // Applies to the calling thread, which is always the UI thread here.
        SetThreadExecutionState(keptAwake ? ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED
                                          : ES_CONTINUOUS);
    }
};
#else
// No display-sleep service is reachable in this build (no session bus
// client); the state is recorded in the log so that it can be followed.
class LoggingKeepAwake : public KeepAwake::Backend
{
public:
    void setDisplayKeptAwake(bool keptAwake) override
    {
        qCInfo(lcKeepAwake, keptAwake ? "display kept awake" : "display may sleep again");
    }
};
#endif

} // namespace

std::unique_ptr<KeepAwake::Backend> createDesktopKeepAwakeBackend()
{
#ifdef Q_OS_WIN
    return std::make_unique<WindowsKeepAwake>();
#else
    return std::make_unique<LoggingKeepAwake>();
#endif
}

KeepAwake::KeepAwake()
    : KeepAwake(createDesktopKeepAwakeBackend())
{
}

KeepAwake::KeepAwake(std::unique_ptr<Backend> backend)
    : m_backend(std::move(backend))
{
}

KeepAwake::Request KeepAwake::acquire()
{
    if (m_holders++ == 0)
        m_backend->setDisplayKeptAwake(true);
    return Request(this);
}

void KeepAwake::releaseOne()
{
    if (--m_holders == 0)
        m_backend->setDisplayKeptAwake(false);
}

KeepAwake::Request::Request(Request &&other) noexcept
    : m_owner(std::exchange(other.m_owner, nullptr))
{
}

KeepAwake::Request &KeepAwake::Request::operator=(Request &&other) noexcept
{
    if (this != &other) {
        if (m_owner)
            m_owner->releaseOne();
        m_owner = std::exchange(other.m_owner, nullptr);
    }
    return *this;
}

KeepAwake::Request::~Request()
{
    if (m_owner)
        m_owner->releaseOne();
}
