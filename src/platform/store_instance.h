#pragma once

#include <QtGlobal>

// The process-wide store that controllers reach without being handed one.
// Start-up creates the store, opens it and installs it; a test installs its
// own. The store stays owned by whoever created it, and a store that is
// destroyed while installed uninstalls itself.
template <typename Store> class StoreInstance
{
public:
    static Store &instance()
    {
        if (!s_installed)
            qFatal("%s: no store installed; start-up installs one with setInstance()", Q_FUNC_INFO);
        return static_cast<Store &>(*s_installed);
    }

    // nullptr uninstalls.
    static void setInstance(Store *store) { s_installed = store; }

protected:
    StoreInstance() = default;
    ~StoreInstance()
    {
        if (s_installed == this)
            s_installed = nullptr;
    }

private:
    static inline StoreInstance *s_installed = nullptr;
};
