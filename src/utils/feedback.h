#pragma once

#include "platform/dialog_request.h"
#include "platform/permissions.h"

#include <QColor>
#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

// The short feedback forms every screen uses. Snack bars queue behind the one
// shown; dialogs stack over the root navigator and need no view.
class ShowSnackBar
{
public:
    // Floating, elevation 6, 1.5 s.
    static void showSnackBar(const QString &message, const QColor &backgroundColor = Qt::white);
    static void showErrorSnackBar(const QString &message);
    static void showSuccessSnackBar(const QString &message);

    // The toolkit's plain snack bar, 4 s ("Added to Watchlist").
    static void showPlainSnackBar(const QString &message);

    // A titled snack bar at the bottom of the window; red marks a failure.
    static void showTitledSnackBar(const QString &title, const QString &message,
                                   int durationMs = 3000, bool failure = false);
};

// An alert that a tap outside does not close: "OK" alone, or "Later" and "Yes"
// when an action is given ("Yes" runs the action and leaves closing to it).
DialogRequest *kDefaultDialog(const QString &title, const QString &message,
                              std::function<void()> onYesPressed = {});

// A dark dialog with one "Okay" button that a tap outside also closes.
DialogRequest *kDefaultDialog2(const QString &title, const QString &message);

// Asks for the permissions one after the other once the user confirms; true
// only when every one is granted.
QCoro::Task<bool> kPermissionDialog(const QString &title, const QString &message,
                                    const QString &cancelLabel, const QString &confirmLabel,
                                    const QList<Permissions::Permission> &permissions);
