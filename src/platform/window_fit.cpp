/*
 * Cuts a requested window size to the primary screen's free area, for QML through one shared
 * object.
 */
#include "window_fit.h"

#include <QGuiApplication>
#include <QJSEngine>
#include <QScreen>

WindowFit *WindowFit::create(QQmlEngine *, QJSEngine *)
{
    static WindowFit fit;
    // The object is static, so the QML engine must not delete it as its own.
    QJSEngine::setObjectOwnership(&fit, QJSEngine::CppOwnership);
    return &fit;
}

QSize WindowFit::firstSize(const QSize &wanted)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? fitting(wanted, screen->availableGeometry()) : wanted;
}

QSize WindowFit::fitting(const QSize &wanted, const QRect &available)
{
    if (available.isEmpty())
        return wanted;
    return wanted.boundedTo(available.size());
}
