#pragma once

#include "like_pattern.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <utility>

namespace backend {

// One typed filter condition, or an and/or group of them. Columns and
// operators come from code; values are kept apart and quoted only when the
// condition is written out, so a value can never add or change a condition.
class Condition
{
public:
    enum class IsValue { Null, True, False, Unknown };
    enum class TextSearch {
        Plain,     // plainto_tsquery: free text, the safe choice for user input
        Phrase,    // phraseto_tsquery
        WebSearch, // websearch_to_tsquery
        Query,     // to_tsquery: the text is a query expression (& | ! ...)
    };

    static Condition eq(const QString &column, const QVariant &value);
    static Condition neq(const QString &column, const QVariant &value);
    static Condition gt(const QString &column, const QVariant &value);
    static Condition gte(const QString &column, const QVariant &value);
    static Condition lt(const QString &column, const QVariant &value);
    static Condition lte(const QString &column, const QVariant &value);
    static Condition in(const QString &column, const QVariantList &values);
    static Condition is(const QString &column, IsValue value);
    // Case-insensitive LIKE; the pattern's text matches literally.
    static Condition ilike(const QString &column, const LikePattern &pattern);
    // The column holds the text, case-insensitively, every character of it
    // literally ('*' included).
    static Condition ilikeContains(const QString &column, const QString &text);
    // Case-insensitive regular-expression match of the text, escaped so that
    // it matches literally anywhere in the column.
    static Condition imatchLiteral(const QString &column, const QString &text);
    // An array column holds all the elements.
    static Condition contains(const QString &column, const QVariantList &elements);
    // A jsonb column contains this JSON value (array, object or scalar).
    static Condition containsJson(const QString &column, const QVariant &json);
    static Condition textSearch(const QString &column, const QString &query,
                                TextSearch type = TextSearch::Plain,
                                const QString &config = {});
    static Condition anyOf(QList<Condition> conditions);
    static Condition allOf(QList<Condition> conditions);

    Condition negated() const;

    bool isGroup() const { return m_kind == Kind::AnyOf || m_kind == Kind::AllOf; }
    QString column() const { return m_column; }

    // As a query parameter: key and value (the key of a group is "or"/"and",
    // prefixed by the embedded resource's path when one is given).
    std::pair<QString, QString> parameter(const QString &referencedTable = {}) const;
    // As a leaf or nested group inside an or=(...) / and=(...) tree.
    QString treeItem() const;
    // As a realtime binding filter ("column=op.value"); only the comparison
    // operators and in are understood there. Empty for anything else.
    QString realtimeFilter() const;

private:
    enum class Kind {
        Plain,   // op.value; quoted inside trees
        List,    // op.(a,b)
        Keyword, // op.keyword, never quoted
        AnyOf,
        AllOf,
    };

    Condition(Kind kind, QString column, QString op, QString operand);

    QString notPrefix() const;
    QString operandInTree() const;

    Kind m_kind = Kind::Plain;
    QString m_column;
    QString m_op;
    QString m_operand;
    QVariantList m_values; // the elements of a list
    QList<Condition> m_children;
    bool m_negated = false;
};

} // namespace backend
