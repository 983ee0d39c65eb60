#pragma once

#include <functional>

class ErrorHandler
{
public:
    // The confirmation shown before the recently-watched list is cleared.
    // "Cancel" runs onCancel and leaves the dialog open; "Clear All" closes it and
    // runs onConfirm; a tap outside closes it and runs neither.
    static void showRetryDialog(std::function<void()> onCancel, std::function<void()> onConfirm);
};
