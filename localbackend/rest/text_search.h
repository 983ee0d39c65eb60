#pragma once

#include <QString>

#include <memory>

namespace localbackend {

// A small emulation of Postgres full-text search: words are lower-cased,
// English stop words dropped (their positions still count) and a light
// English stemmer applied to document and query alike. The "simple"
// configuration only lower-cases.
class TextSearchQuery {
public:
    enum class Syntax { ToTsQuery, Plain, Phrase, WebSearch };

    // Throws RestError: 42601 for to_tsquery syntax errors, 42704 for an
    // unknown configuration.
    static std::shared_ptr<const TextSearchQuery> parse(Syntax syntax, const QString &text,
                                                        const QString &configuration);

    bool matches(const QString &document) const;

    struct Node;
    ~TextSearchQuery();

private:
    TextSearchQuery() = default;
    std::unique_ptr<Node> m_root;   // null: the query has no lexemes, matches nothing
    bool m_stem = true;
};

} // namespace localbackend
