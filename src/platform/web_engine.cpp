/*
 * Adjusts the process environment before the engine is initialised, since the engine reads it; a
 * variable already set is kept.
 */
#include "web_engine.h"

#include <QByteArray>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

void initializeWebEngine()
{
#ifdef Q_OS_UNIX
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", QByteArrayLiteral("1"));
#endif
    QtWebEngineQuick::initialize();
}
