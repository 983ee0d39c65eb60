#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

// A parsed text-search query and its evaluation against a document's
// lexeme positions, with Postgres' phrase semantics: "a <N> b" holds where b
// sits N positions after a, and negations inside phrases exclude positions.
namespace localbackend::textsearch {

struct QueryNode {
    enum class Kind { Term, Stop, Not, And, Or, Phrase };
    Kind kind = Kind::Term;
    QString lexeme;
    bool prefix = false;
    int weights = 0;        // A=8, B=4, C=2, D=1; 0 accepts every weight
    int distance = 0;       // phrases only
    std::unique_ptr<QueryNode> left, right;   // Not keeps its operand in left
    int depth = 1;          // nesting, not counting steps down left operands

    static std::unique_ptr<QueryNode> term(const QString &lexeme, bool prefix, int weights);
    static std::unique_ptr<QueryNode> stop();
    static std::unique_ptr<QueryNode> negation(std::unique_ptr<QueryNode> operand);
    static std::unique_ptr<QueryNode> binary(Kind kind, std::unique_ptr<QueryNode> left,
                                             std::unique_ptr<QueryNode> right, int distance = 0);
};

// Drops the stop-word placeholders, widening the phrase distances around
// them; null when nothing but stop words is left.
std::unique_ptr<QueryNode> withoutStopWords(std::unique_ptr<QueryNode> root);

// Lexeme -> its positions, ascending.
using DocumentPositions = QHash<QString, QList<int>>;

bool matches(const QueryNode &root, const DocumentPositions &document);

} // namespace localbackend::textsearch
