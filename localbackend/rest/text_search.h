#pragma once

#include <QString>

#include <memory>

namespace localbackend {

namespace textsearch { struct QueryNode; }

// A full-text filter as Postgres evaluates "column @@ to_tsquery(config, text)"
// (or plainto_/phraseto_/websearch_to_tsquery): the query text is analysed
// with the named configuration, the column's text with the database's
// default one, "english".
class TextSearchQuery {
public:
    enum class Syntax { ToTsQuery, Plain, Phrase, WebSearch };

    // Throws RestError: 42601 for syntax errors, 22023 for a phrase distance
    // out of range, 42704 for an unknown configuration, 54001 for nesting
    // deeper than any real query.
    static std::shared_ptr<const TextSearchQuery> parse(Syntax syntax, const QString &text,
                                                        const QString &configuration);

    bool matches(const QString &document) const;

    ~TextSearchQuery();

private:
    TextSearchQuery() = default;
    std::unique_ptr<textsearch::QueryNode> m_root;   // null: no lexemes, matches nothing
};

} // namespace localbackend
