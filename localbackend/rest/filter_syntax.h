#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace localbackend {

enum class FilterOp {
    Eq, Neq, Gt, Gte, Lt, Lte, Like, Ilike, Match, Imatch, In, Is, IsDistinct, Cs, Cd, Fts, Plfts, Phfts, Wfts
};

// `[not.]op[(modifier)].value` after parsing.
struct OpExpr {
    bool negated = false;
    FilterOp op = FilterOp::Eq;
    QString value;          // the single value (also the `is` operand)
    QStringList list;       // `in` elements
    QString language;       // text-search configuration, when given
};

// One node of an `or=(…)` / `and=(…)` tree, or a plain filter leaf.
struct LogicNode {
    bool isLeaf = true;
    QString field;          // leaf: a column, or an embedded resource for null tests
    OpExpr expr;
    bool negated = false;   // tree: `not.or(…)`
    bool conjunction = true;
    std::vector<LogicNode> children;
};

struct OrderTerm {
    QString field;
    bool descending = false;
    std::optional<bool> nullsFirst;
};

// These throw RestError (PGRST100) with the parser's diagnostic.
OpExpr parseFilterValue(const QString &value);
LogicNode parseLogicTree(bool conjunction, bool negated, const QString &value);
QList<OrderTerm> parseOrder(const QString &value);
QStringList parseColumnList(const QString &value);

// Splits "a.b.c" at dots outside double quotes, unquoting quoted names.
QStringList splitPath(const QString &key);

} // namespace localbackend
