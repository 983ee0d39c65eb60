#pragma once

#include <QtGlobal>

// The thin access point to an object the composition root owns, for what
// cannot be handed it by constructor: QML singletons' create() and the states
// QML creates. The root (or a test) makes the object and installs it; the
// object stays owned by whoever made it, and one destroyed while installed
// uninstalls itself. Asking with nothing installed ends the process with the
// type's name.
//
//   class Foo : public InstalledInstance<Foo> { ... };
//   Foo foo;
//   Foo::setInstance(&foo);
template <typename T> class InstalledInstance
{
public:
    static T &instance()
    {
        if (!s_installed)
            qFatal("%s: nothing installed; the composition root installs one with setInstance()",
                   Q_FUNC_INFO);
        return static_cast<T &>(*s_installed);
    }

    // nullptr uninstalls.
    static void setInstance(T *object) { s_installed = object; }

protected:
    InstalledInstance() = default;
    ~InstalledInstance()
    {
        if (s_installed == this)
            s_installed = nullptr;
    }

private:
    static inline InstalledInstance *s_installed = nullptr;
};
