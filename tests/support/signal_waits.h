#pragma once

#include <initializer_list>

class QSignalSpy;

namespace testsupport {

// Waits until one of the spies has caught a signal, or limitMs pass; the
// first spy (in the order given) that holds one, or nullptr. Waiting on the
// answer and on the failure together ends the wait as soon as either comes:
//
//   QSignalSpy *first = firstToFire({ &loaded, &errors }, kLoadLimitMs);
//   QVERIFY2(first == &loaded, ...);
QSignalSpy *firstToFire(std::initializer_list<QSignalSpy *> spies, int limitMs);

} // namespace testsupport
