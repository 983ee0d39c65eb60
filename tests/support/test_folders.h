#pragma once

#include <QString>

namespace testsupport {

// The fresh folder that run_isolated.sh gave this suite.
QString testDataDir();

// The build tree's top folder (where bin/ holds the executables).
QString buildDir();
// For programs run outside CTest (the benchmarks): the build tree is the
// folder above the program's own, unless RUDAVIZ_BUILD_DIR names one.
void useBuildTreeOfThisProgram();

// The source tree's top folder.
QString sourceDir();

} // namespace testsupport
