/*
 * Copies the text and confirms it in a titled snack bar; without a QGuiApplication it does neither
 * and returns false.
 */
#include "share_sheet.h"

#include "utils/feedback.h"

#include <QClipboard>
#include <QGuiApplication>

bool ShareSheet::share(const QString &text, const QString &subject)
{
    QClipboard *clipboard = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
            ? QGuiApplication::clipboard()
            : nullptr;
    if (!clipboard)
        return false;
    clipboard->setText(text);
    ShowSnackBar::showTitledSnackBar(subject, kCopiedMessage);
    return true;
}
