#pragma once

#include "core/claims.h"

#include <QDeadlineTimer>

namespace localbackend {

// Bounds on what one request may ask of the table interface. The nesting
// limits lie far above any query a client writes by hand or builds; they
// exist so that no parser or evaluator recurses without end.
namespace limits {

constexpr int kMaxLogicDepth = 32;     // nested or(…)/and(…) groups
constexpr int kMaxSelectDepth = 16;    // nested embeds in select=
constexpr int kMaxJsonDepth = 64;      // nesting of a JSON body or JSON operand
constexpr qint64 kMaxAnswerRows = 200000;          // rows one answer may hold, embeds included
constexpr qint64 kMaxAnswerBytes = 64 * 1024 * 1024;

// The statement time-out of the role, as the hosted service sets them.
int statementTimeoutMs(Claims::Role role);

// The nesting depth of a JSON value (a scalar is 0, [] or {} is 1).
int jsonDepth(const class QJsonValue &value);

} // namespace limits

// The time and size one request may spend. Evaluators check it as they go
// and throw the hosted error when it is spent.
class RequestBudget {
public:
    explicit RequestBudget(Claims::Role role);
    explicit RequestBudget(int timeoutMs);

    // Throws 57014 "canceling statement due to statement timeout" once the
    // time is up; cheap enough to call per row.
    void checkTime();
    // Counts rows and bytes (estimated as their JSON text) put into the answer.
    void charge(qint64 rows, qint64 bytes);
    // Refuses at once a single value that could never fit in an answer.
    static void checkSize(qint64 rows, qint64 bytes);

private:
    QDeadlineTimer m_deadline;
    qint64 m_rows = 0;
    qint64 m_bytes = 0;
    unsigned m_calls = 0;
};

} // namespace localbackend
