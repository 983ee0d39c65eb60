/*
 * Hands QML a single function-local static host and marks it and the three objects it exposes as
 * C++-owned, so the JavaScript garbage collector leaves them alone.
 */
#include "feedback_host.h"

#include <QJSEngine>

FeedbackHost *FeedbackHost::create(QQmlEngine *, QJSEngine *)
{
    static FeedbackHost host;
    QJSEngine::setObjectOwnership(&host, QJSEngine::CppOwnership);
    QJSEngine::setObjectOwnership(host.messenger(), QJSEngine::CppOwnership);
    QJSEngine::setObjectOwnership(host.titled(), QJSEngine::CppOwnership);
    QJSEngine::setObjectOwnership(host.dialogs(), QJSEngine::CppOwnership);
    return &host;
}
