#pragma once

#include "installed_instance.h"

#include <QList>
#include <QUrl>

// Opens addresses in the system's browser. In recording mode (tests) it only
// keeps what it was asked to open.
class SystemBrowser : public InstalledInstance<SystemBrowser>
{
public:
    // Whether the browser accepted the address.
    bool open(const QUrl &url);

    void setRecording(bool recording) { m_recording = recording; }
    QList<QUrl> opened() const { return m_opened; }
    void clear() { m_opened.clear(); }

private:
    bool m_recording = false;
    QList<QUrl> m_opened;
};
