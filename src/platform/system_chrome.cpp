/*
 * Keeps the last overlay style in one variable shared by the process.
 */
#include "system_chrome.h"

namespace {
SystemChrome::OverlayStyle g_style;
}

void SystemChrome::setSystemUIOverlayStyle(const OverlayStyle &style)
{
    g_style = style;
}

SystemChrome::OverlayStyle SystemChrome::currentStyle()
{
    return g_style;
}
