/*
 * Logs each address, then opens it unless recording, which returns true.
 */
#include "system_browser.h"

#include <QDesktopServices>

bool SystemBrowser::open(const QUrl &url)
{
    m_opened.append(url);
    return m_recording || QDesktopServices::openUrl(url);
}
