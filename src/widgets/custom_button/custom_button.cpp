/*
 * Gives QML one static object for label colours, kept under C++ ownership because the engine must
 * not delete static storage.
 */
#include "custom_button.h"

#include "theme/readable_text_color.h"

#include <QJSEngine>

CustomButtonColors *CustomButtonColors::create(QQmlEngine *, QJSEngine *)
{
    static CustomButtonColors colors;
    QJSEngine::setObjectOwnership(&colors, QJSEngine::CppOwnership);
    return &colors;
}

QColor CustomButtonColors::getTextColorForBackground(const QColor &background)
{
    return readableTextColorOn(background);
}
