#pragma once

#include "platform/installed_instance.h"

#include <memory>

// Keeps the display from sleeping while at least one request is held (a
// player screen for its whole life, a video view while its video plays).
// UI thread only.
//
//   KeepAwake::Request request = KeepAwake::instance().acquire();
//   ...                        // the display stays on until request goes
class KeepAwake : public InstalledInstance<KeepAwake>
{
public:
    // The platform's call that keeps the display on or lets it sleep.
    class Backend
    {
    public:
        virtual ~Backend() = default;
        virtual void setDisplayKeptAwake(bool keptAwake) = 0;
    };

    class Request
    {
    public:
        Request(Request &&other) noexcept;
        Request &operator=(Request &&other) noexcept;
        Request(const Request &) = delete;
        Request &operator=(const Request &) = delete;
        ~Request();

    private:
        friend class KeepAwake;
        explicit Request(KeepAwake *owner) : m_owner(owner) {}
        KeepAwake *m_owner;
    };

    // Over the desktop's call (createDesktopKeepAwakeBackend).
    KeepAwake();
    explicit KeepAwake(std::unique_ptr<Backend> backend);

    [[nodiscard]] Request acquire();
    bool isActive() const { return m_holders > 0; }
    int holderCount() const { return m_holders; }

private:
    void releaseOne();

    std::unique_ptr<Backend> m_backend;
    int m_holders = 0;
};

// The desktop's own call where the platform has one (Windows); elsewhere a
// stand-in that only records and logs the state.
std::unique_ptr<KeepAwake::Backend> createDesktopKeepAwakeBackend();
