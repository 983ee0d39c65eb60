/*
 * Looks up the suite's folders in environment variables at each call, so a changed variable counts
 * from the next call on.
 */
#include "test_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace testsupport {

QString testDataDir()
{
    const QString dir = qEnvironmentVariable("RUDAVIZ_TEST_DATA_DIR");
    return dir.isEmpty() ? QDir::tempPath() : dir;
}

QString buildDir()
{
    return qEnvironmentVariable("RUDAVIZ_BUILD_DIR");
}

void useBuildTreeOfThisProgram()
{
    // Needs the application object; a program in /b/bin gives /b.
    if (qEnvironmentVariableIsEmpty("RUDAVIZ_BUILD_DIR"))
        qputenv("RUDAVIZ_BUILD_DIR", QFileInfo(QCoreApplication::applicationDirPath()).path().toUtf8());
}

QString sourceDir()
{
    return qEnvironmentVariable("RUDAVIZ_SOURCE_DIR");
}

} // namespace testsupport
