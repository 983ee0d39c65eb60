#pragma once

#include <QHash>
#include <QString>

namespace localbackend {

// Counts requests by path so tests can check how often the client asked.
class RequestCounter {
public:
    void count(const QString &path) { ++m_counts[path]; }
    int countWithPrefix(const QString &prefix) const;
    void reset() { m_counts.clear(); }

private:
    QHash<QString, int> m_counts;
};

} // namespace localbackend
