#pragma once

// Waits on the test's event loop that end as soon as the outcome is known.

#include "task_wait.h"

#include <QTest>

#include <functional>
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

// Runs the event loop until the condition holds or limitMs pass (counted as
// QTRY_* counts them); whether it holds.
bool waitUntil(const std::function<bool()> &condition, int limitMs = kAnswerLimitMs);

} // namespace testsupport

// QTRY_COMPARE_WITH_TIMEOUT and QTRY_VERIFY_WITH_TIMEOUT without QtTest's
// second wait: when the check still fails at the limit, QtTest waits twice
// the limit again only to say whether a longer one would have done, so a
// failing 10 s check takes 30 s. These fail at the limit.
#define TRY_COMPARE_WITHIN(actual, expected, limitMs)                                                      \
    do {                                                                                                   \
        testsupport::waitUntil([&] { return (actual) == (expected); }, (limitMs));                       \
        QCOMPARE(actual, expected);                                                                        \
    } while (false)

#define TRY_VERIFY_WITHIN(expression, limitMs)                                                             \
    do {                                                                                                   \
        testsupport::waitUntil([&]() -> bool { return (expression); }, (limitMs));                       \
        QVERIFY(expression);                                                                               \
    } while (false)
