/*
 * Gives one request its bounds: a time-out chosen by role, a measure of JSON nesting, and a
 * running count of the rows and bytes put into the answer. A budget starts its clock when it is
 * constructed and reports a spent limit by throwing a RestError, so callers have no result to
 * test.
 */
#include "rest/request_limits.h"

#include "rest/rest_error.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <vector>

namespace localbackend {

namespace limits {

int statementTimeoutMs(Claims::Role role)
{
    switch (role) {
    case Claims::Role::Anon:
        return 3000;
    case Claims::Role::Authenticated:
        return 8000;
    case Claims::Role::Service:
        // No time-out of its own: the connecting role's 8 s apply.
        return 8000;
    }
    // Reached only by a value outside the enumerators, which then gets the shortest time-out.
    return 3000;
}

int jsonDepth(const QJsonValue &value)
{
    // Iterative, so that measuring a deep document cannot itself overflow.
    int deepest = 0;
    // Each entry pairs a value with the number of containers around it. For {"a":[1]} the object
    // raises the result to 1 and the array to 2; the scalar inside leaves it there.
    std::vector<std::pair<QJsonValue, int>> pending{{value, 0}};
    while (!pending.empty()) {
        // Taken by value, because pop_back destroys the entry that a reference would point to.
        const auto [current, depth] = pending.back();
        pending.pop_back();
        if (current.isArray()) {
            deepest = std::max(deepest, depth + 1);
            for (const QJsonValue &child : current.toArray())
                pending.emplace_back(child, depth + 1);
        } else if (current.isObject()) {
            deepest = std::max(deepest, depth + 1);
            const QJsonObject object = current.toObject();
            for (auto it = object.begin(); it != object.end(); ++it)
                pending.emplace_back(it.value(), depth + 1);
        }
    }
    return deepest;
}

} // namespace limits

RequestBudget::RequestBudget(Claims::Role role) : RequestBudget(limits::statementTimeoutMs(role)) {}

RequestBudget::RequestBudget(int timeoutMs) : m_deadline(timeoutMs) {}

void RequestBudget::checkTime()
{
    // The clock is read on one call in 64 (calls 64, 128 and so on); the others cost an increment
    // and a mask.
    if ((++m_calls & 0x3f) != 0 || !m_deadline.hasExpired())
        return;
    RestError e;
    e.httpStatus = 500;
    e.code = QStringLiteral("57014");
    e.message = QStringLiteral("canceling statement due to statement timeout");
    throw e;
}

void RequestBudget::charge(qint64 rows, qint64 bytes)
{
    // The new amounts are tested alone before they are added, so a huge single value is refused
    // before it can overflow the totals.
    checkSize(rows, bytes);
    m_rows += rows;
    m_bytes += bytes;
    checkSize(m_rows, m_bytes);
}

void RequestBudget::checkSize(qint64 rows, qint64 bytes)
{
    if (rows <= limits::kMaxAnswerRows && bytes <= limits::kMaxAnswerBytes)
        return;
    RestError e;
    e.httpStatus = 500;
    e.code = QStringLiteral("54000");
    e.message = QStringLiteral("the answer is too large");
    // Exactly 200000 rows still pass. If both limits are exceeded, the row limit is the one
    // reported.
    e.details = rows > limits::kMaxAnswerRows
        ? QStringLiteral("An answer may hold at most %1 rows, embedded ones included.").arg(limits::kMaxAnswerRows)
        : QStringLiteral("An answer may hold at most %1 bytes.").arg(limits::kMaxAnswerBytes);
    e.hint = QStringLiteral("Select fewer or less deeply embedded rows, or use limit.");
    throw e;
}

} // namespace localbackend
