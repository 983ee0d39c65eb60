#include "test_folders.h"

#include <QDir>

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

QString sourceDir()
{
    return qEnvironmentVariable("RUDAVIZ_SOURCE_DIR");
}

} // namespace testsupport
