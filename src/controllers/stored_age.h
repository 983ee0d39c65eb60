#pragma once

#include "platform/key_value_store.h"
#include "utils/clock.h"

#include <QString>

#include <optional>

// How long ago, in milliseconds, the value whose write time is stored under
// `timeKey` was written; none when no time is stored. A stored value is used
// only while this age is strictly less than its lifetime.
inline std::optional<qint64> storedAge(const KeyValueStore &store, const Clock &clock, const QString &timeKey)
{
    bool isNumber = false;
    const qint64 written = store.read(timeKey).toLongLong(&isNumber);
    if (!isNumber)
        return std::nullopt;
    return clock.nowMSecs() - written;
}

inline bool isYoungerThan(const KeyValueStore &store, const Clock &clock, const QString &timeKey,
                          qint64 lifetimeMs)
{
    const std::optional<qint64> age = storedAge(store, clock, timeKey);
    return age && *age < lifetimeMs;
}
