#pragma once

#include <QColor>

// The status and navigation bar style. A desktop window has neither bar, so
// this only keeps the last style asked for.
class SystemChrome
{
public:
    struct OverlayStyle
    {
        QColor statusBarColor;
        QColor navigationBarColor;
        bool lightStatusBarIcons = true;
        bool operator==(const OverlayStyle &) const = default;
    };

    static void setSystemUIOverlayStyle(const OverlayStyle &style);
    static OverlayStyle currentStyle();
};
