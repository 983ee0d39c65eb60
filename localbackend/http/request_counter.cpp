/*
 * Sums the counts of paths that start with a prefix; an empty prefix matches every path.
 */
#include "http/request_counter.h"

namespace localbackend {

int RequestCounter::countWithPrefix(const QString &prefix) const
{
    int total = 0;
    for (auto it = m_counts.begin(); it != m_counts.end(); ++it)
        if (it.key().startsWith(prefix))
            total += it.value();
    return total;
}

} // namespace localbackend
