#pragma once

class QProcess;

namespace testsupport {

// Makes the child that `process` starts next end when this test process
// ends, however it ends (a failed check, an abort, a crash). Otherwise a left
// child keeps the suite's output open and CTest waits for it until the
// suite's limit.
void endWithThisProcess(QProcess &process);

} // namespace testsupport
