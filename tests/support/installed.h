#pragma once

#include <utility>

namespace testsupport {

// One of the composition root's shared objects, made and installed for a
// suite that runs without a root (T has setInstance(), as the root's objects
// do); it uninstalls itself when it goes.
//
//   testsupport::Installed<DialogService> dialogs;
template <typename T> class Installed : public T
{
public:
    template <typename... Args>
    explicit Installed(Args &&...args)
        : T(std::forward<Args>(args)...)
    {
        T::setInstance(this);
    }
};

} // namespace testsupport
