#pragma once

#include <QString>

namespace backend {

// A LIKE pattern whose wildcards are placed by code; the text inside is
// always matched literally (see syntax::escapeLike for the one limit: a '*'
// in the text matches any single character).
class LikePattern
{
public:
    static LikePattern contains(const QString &text);
    static LikePattern startsWith(const QString &text);
    static LikePattern endsWith(const QString &text);
    static LikePattern exactly(const QString &text);

    // In PostgREST's form, '*' standing for any run of characters.
    QString pattern() const { return m_pattern; }

private:
    explicit LikePattern(QString pattern) : m_pattern(std::move(pattern)) { }

    QString m_pattern;
};

} // namespace backend
