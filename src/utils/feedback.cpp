/*
 * Turns short calls into snack bar entries and dialog requests. Snack bars go to one of two
 * queues, the messenger or the titled one, while a dialog is built as a spec, gets its buttons and
 * is then moved into DialogService. kPermissionDialog carries on after that: it waits for the
 * dialog to close and then requests the permissions in turn, stopping at the first one not
 * granted.
 */
#include "feedback.h"

#include "platform/dialog_service.h"
#include "platform/snack_bar_queue.h"
#include "theme/readable_text_color.h"

#include <QTextStream>

namespace {

const QColor kErrorRed(0xFFF44336);
const QColor kSuccessGreen(0xFF4CAF50);

} // namespace

void ShowSnackBar::showSnackBar(const QString &message, const QColor &backgroundColor)
{
    // The text colour is derived from the background, so callers choose only the latter.
    SnackBarQueue::messenger().show(
            { message, {}, backgroundColor, readableTextColorOn(backgroundColor), 1500, true, 6 });
}

void ShowSnackBar::showErrorSnackBar(const QString &message)
{
    showSnackBar(message, kErrorRed);
}

void ShowSnackBar::showSuccessSnackBar(const QString &message)
{
    showSnackBar(message, kSuccessGreen);
}

void ShowSnackBar::showPlainSnackBar(const QString &message)
{
    const QColor background(0xFF313033);
    SnackBarQueue::messenger().show({ message, {}, background, QColor(0xFFF4EFF4), 4000, false, 6 });
}

void ShowSnackBar::showTitledSnackBar(const QString &title, const QString &message,
                                      int durationMs, bool failure)
{
    const QColor background = failure ? kErrorRed : QColor(0xFF2B2B2B);
    // KeyboardNavigationHelper::back() dismisses from this queue before it pops a dialog or page;
    // it does not touch bars sent to the messenger.
    SnackBarQueue::titled().show({ message, title, background, Qt::white, durationMs, true, 6 });
}

DialogRequest *kDefaultDialog(const QString &title, const QString &message,
                              std::function<void()> onYesPressed)
{
    DialogRequest::Spec spec { title, message, {}, QStringLiteral("alert"), {}, false };
    // An empty std::function tests as false, so a call without an action gets the single "OK"
    // button.
    if (onYesPressed) {
        spec.buttons.push_back({ QStringLiteral("Later"), DialogButton::TextGrey, {}, true, {} });
        spec.buttons.push_back({ QStringLiteral("Yes"), DialogButton::TextAccent,
                                 std::move(onYesPressed), false, {} });
    } else {
        spec.buttons.push_back({ QStringLiteral("OK"), DialogButton::TextAccent, {}, true, {} });
    }
    return DialogService::instance().show(std::move(spec));
}

DialogRequest *kDefaultDialog2(const QString &title, const QString &message)
{
    DialogRequest::Spec spec { title, message, {}, QStringLiteral("dark"), {}, true };
    spec.buttons.push_back({ QStringLiteral("Okay"), DialogButton::TextAccent, {}, true, {} });
    return DialogService::instance().show(std::move(spec));
}

QCoro::Task<bool> kPermissionDialog(const QString &title, const QString &message,
                                    const QString &cancelLabel, const QString &confirmLabel,
                                    const QList<Permissions::Permission> &permissions)
{
    DialogRequest::Spec spec { title, message, {}, QStringLiteral("permission"), {}, false };
    // Neither button has a callback. The last value is the result the dialog closes with, and
    // untilClosed hands it back below.
    spec.buttons.push_back({ cancelLabel, DialogButton::TextGrey, {}, true, false });
    spec.buttons.push_back({ confirmLabel, DialogButton::TextAccentBold, {}, true, true });
    DialogRequest *request = DialogService::instance().show(std::move(spec));
    // An invalid QVariant also converts to false, so a dialog closed without a result counts as
    // declined.
    const bool confirmed = (co_await untilClosed(request)).toBool();
    if (!confirmed)
        co_return false;
    try {
        // With an empty list the loop does not run, and confirming the dialog is enough for true.
        for (Permissions::Permission permission : permissions) {
            const Permissions::Status status = co_await Permissions::instance().request(permission);
            const bool granted = status == Permissions::Status::Granted;
            QTextStream(stdout) << "Permission request result for " << Permissions::name(permission)
                                << ": " << Permissions::name(status)
                                << ", isGranted: " << (granted ? "true" : "false") << Qt::endl;
            if (!granted)
                co_return false;
        }
    } catch (...) {
        // An exception from a request counts as a refusal and does not reach the caller.
        co_return false;
    }
    co_return true;
}
