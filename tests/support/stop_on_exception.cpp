// Linked into every suite. QtTest reports an exception that escapes a test
// function only as "Caught unhandled exception" and throws it on, which ends
// in std::terminate, an abort and a debugger's stack dump. This handler says
// which exception it was and ends the suite at once with a failing status;
// child processes the suite started end with it (see child_process.h).

#include "task_wait.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

std::terminate_handler g_previous = nullptr;

[[noreturn]] void stopOnException()
{
    const std::exception_ptr error = std::current_exception();
    if (!error) {
        // Not an exception (a noexcept breach, a joinable thread destroyed):
        // the usual abort, with its stack dump.
        if (g_previous)
            g_previous();
        std::abort();
    }
    std::fprintf(stderr, "FAIL!  : the suite stopped on an exception that escaped a test: %s\n",
                 qPrintable(testsupport::describeException(error)));
    std::fflush(stderr);
    std::fflush(stdout);
    std::_Exit(EXIT_FAILURE);
}

const bool g_installed = [] {
    g_previous = std::set_terminate(stopOnException);
    return true;
}();

} // namespace
