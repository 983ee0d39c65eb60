#include "system_browser.h"

#include <QDesktopServices>

SystemBrowser &SystemBrowser::instance()
{
    static SystemBrowser browser;
    return browser;
}

bool SystemBrowser::open(const QUrl &url)
{
    m_opened.append(url);
    return m_recording || QDesktopServices::openUrl(url);
}
