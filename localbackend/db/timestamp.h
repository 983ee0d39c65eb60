#pragma once

#include <QString>

#include <optional>

namespace localbackend {

// Timestamps with time zone, kept as microseconds since the epoch in UTC.
namespace timestamp {

// Accepts the ISO-8601 and Postgres forms clients send; no zone means UTC.
std::optional<qint64> parse(const QString &text);
// "2026-08-01T22:00:00.123456+00:00", fraction trimmed as Postgres prints it.
QString format(qint64 microseconds);
QString nowText();
qint64 nowMicros();
// The commit time form realtime uses: "2026-08-21T12:00:01.123Z".
QString commitTimestamp(qint64 microseconds);

// A calendar date "YYYY-MM-DD", taken from a date or the date part of a timestamp.
std::optional<QString> parseDate(const QString &text);

} // namespace timestamp
} // namespace localbackend
