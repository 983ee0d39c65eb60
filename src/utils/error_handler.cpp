/*
 * Builds the confirmation for clearing the recently watched list and passes it to DialogService,
 * with both callbacks moved into its buttons.
 */
#include "error_handler.h"

#include "platform/dialog_service.h"

void ErrorHandler::showRetryDialog(std::function<void()> onCancel, std::function<void()> onConfirm)
{
    DialogRequest::Spec spec {
        QStringLiteral("Clear All Recently Watched"),
        QStringLiteral("Are you sure you want to clear all recently watched content? This action "
                       "cannot be undone."),
        {}, QStringLiteral("retry"), {}, true
    };
    spec.buttons.push_back({ QStringLiteral("Cancel"), DialogButton::TextGrey, std::move(onCancel),
                             false, {} });
    // The flag after the callback says whether a press closes the dialog: true here, false for
    // Cancel.
    spec.buttons.push_back({ QStringLiteral("Clear All"), DialogButton::FilledAccent,
                             std::move(onConfirm), true, {} });
    DialogService::instance().show(std::move(spec));
}
