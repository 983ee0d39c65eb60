#pragma once

#include <QString>

namespace testsupport {

// The fresh folder that run_isolated.sh gave this suite.
QString testDataDir();

// The build tree's top folder (where bin/ holds the executables).
QString buildDir();

// The source tree's top folder.
QString sourceDir();

} // namespace testsupport
