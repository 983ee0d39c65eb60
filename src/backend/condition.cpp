/*
 * Builds filter conditions and writes them out in three forms: a query parameter, an item inside
 * an or/and tree, and a realtime filter. The factories fix the operator and turn the value into
 * operand text at once; quoting for the surroundings waits for the writer, because each place has
 * its own rules. Groups hold their children and write them through treeItem, which reaches itself
 * again for nested groups.
 */
#include "condition.h"

#include "filter_syntax.h"

#include <QStringList>

namespace backend {

Condition::Condition(Kind kind, QString column, QString op, QString operand)
    : m_kind(kind), m_column(std::move(column)), m_op(std::move(op)), m_operand(std::move(operand))
{
}

Condition Condition::eq(const QString &column, const QVariant &value)
{
    return Condition(Kind::Plain, column, QStringLiteral("eq"), syntax::literal(value));
}

Condition Condition::neq(const QString &column, const QVariant &value)
{
    return Condition(Kind::Plain, column, QStringLiteral("neq"), syntax::literal(value));
}

Condition Condition::gt(const QString &column, const QVariant &value)
{
    return Condition(Kind::Plain, column, QStringLiteral("gt"), syntax::literal(value));
}

Condition Condition::gte(const QString &column, const QVariant &value)
{
    return Condition(Kind::Plain, column, QStringLiteral("gte"), syntax::literal(value));
}

Condition Condition::lt(const QString &column, const QVariant &value)
{
    return Condition(Kind::Plain, column, QStringLiteral("lt"), syntax::literal(value));
}

Condition Condition::lte(const QString &column, const QVariant &value)
{
    return Condition(Kind::Plain, column, QStringLiteral("lte"), syntax::literal(value));
}

// The operand serves parameters and trees; the raw values are kept too because realtimeFilter has
// to write each element in its own way.
Condition Condition::in(const QString &column, const QVariantList &values)
{
    Condition condition(Kind::List, column, QStringLiteral("in"), syntax::list(values));
    condition.m_values = values;
    return condition;
}

Condition Condition::is(const QString &column, IsValue value)
{
    // Indexed by the enum's value, so the order must match IsValue: True is 1 and gives "true".
    static const char *const keywords[] = { "null", "true", "false", "unknown" };
    return Condition(Kind::Keyword, column, QStringLiteral("is"),
                     QLatin1String(keywords[static_cast<int>(value)]));
}

Condition Condition::ilike(const QString &column, const LikePattern &pattern)
{
    return Condition(Kind::Plain, column, QStringLiteral("ilike"), pattern.pattern());
}

Condition Condition::ilikeContains(const QString &column, const QString &text)
{
    // PostgREST reads every '*' of a LIKE pattern as a wildcard, so a text
    // holding one is matched as an escaped regular expression instead.
    if (text.contains(QLatin1Char('*')))
        return imatchLiteral(column, text);
    return ilike(column, LikePattern::contains(text));
}

Condition Condition::imatchLiteral(const QString &column, const QString &text)
{
    return Condition(Kind::Plain, column, QStringLiteral("imatch"), syntax::escapeRegex(text));
}

// Shares the cs operator with containsJson; the operand differs, an array literal here and JSON
// text there, and must suit the column's type.
Condition Condition::contains(const QString &column, const QVariantList &elements)
{
    return Condition(Kind::Plain, column, QStringLiteral("cs"), syntax::pgArray(elements));
}

Condition Condition::containsJson(const QString &column, const QVariant &json)
{
    return Condition(Kind::Plain, column, QStringLiteral("cs"), syntax::json(json));
}

Condition Condition::textSearch(const QString &column, const QString &query, TextSearch type,
                                const QString &config)
{
    // In the order of TextSearch. Plain with the config english gives the operator plfts(english);
    // without a config the parentheses are left out.
    static const char *const operators[] = { "plfts", "phfts", "wfts", "fts" };
    QString op = QLatin1String(operators[static_cast<int>(type)]);
    if (!config.isEmpty())
        op += QLatin1Char('(') + config + QLatin1Char(')');
    return Condition(Kind::Plain, column, op, query);
}

Condition Condition::anyOf(QList<Condition> conditions)
{
    Condition group(Kind::AnyOf, {}, QStringLiteral("or"), {});
    group.m_children = std::move(conditions);
    return group;
}

Condition Condition::allOf(QList<Condition> conditions)
{
    Condition group(Kind::AllOf, {}, QStringLiteral("and"), {});
    group.m_children = std::move(conditions);
    return group;
}

Condition Condition::negated() const
{
    Condition copy = *this;
    // Flips rather than sets, so negating twice gives the first condition back.
    copy.m_negated = !m_negated;
    return copy;
}

QString Condition::notPrefix() const
{
    return m_negated ? QStringLiteral("not.") : QString();
}

QString Condition::operandInTree() const
{
    // Inside a tree a bare value ends at ',' or ')': quote all free text.
    return m_kind == Kind::Plain ? syntax::quote(m_operand) : m_operand;
}

namespace {

QString joinedChildren(const QList<Condition> &children)
{
    QStringList items;
    items.reserve(children.size());
    for (const Condition &child : children)
        items.append(child.treeItem());
    // Two children give, say, (a.is.null,b.is.true); an empty list gives a bare pair of
    // parentheses.
    return QLatin1Char('(') + items.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString prefixed(const QString &referencedTable, const QString &name)
{
    return referencedTable.isEmpty() ? name : referencedTable + QLatin1Char('.') + name;
}

} // namespace

std::pair<QString, QString> Condition::parameter(const QString &referencedTable) const
{
    // The negation of a group goes into the key: with the table items, a negated anyOf has the key
    // items.not.or and the list as its value.
    if (isGroup())
        return { prefixed(referencedTable, notPrefix() + m_op), joinedChildren(m_children) };
    // The operand is not quoted here, as it runs to the end of the parameter. A negated eq on age
    // with operand 5 gives the pair age and not.eq.5.
    return { prefixed(referencedTable, m_column),
             notPrefix() + m_op + QLatin1Char('.') + m_operand };
}

QString Condition::treeItem() const
{
    if (isGroup())
        return notPrefix() + m_op + joinedChildren(m_children);
    // For a single condition the negation stands between column and operator, as in
    // age.not.is.null; for a group it leads.
    return m_column + QLatin1Char('.') + notPrefix() + m_op + QLatin1Char('.') + operandInTree();
}

QString Condition::realtimeFilter() const
{
    static const QStringList supported = { QStringLiteral("eq"), QStringLiteral("neq"),
                                           QStringLiteral("gt"), QStringLiteral("gte"),
                                           QStringLiteral("lt"), QStringLiteral("lte") };
    // An empty text means the condition cannot be written as a realtime filter, so a caller has to
    // test for it.
    if (m_negated || isGroup())
        return {};
    if (m_kind == Kind::List) {
        QStringList items;
        for (const QVariant &value : m_values)
            items.append(syntax::realtimeValue(syntax::literal(value)));
        return m_column + QStringLiteral("=in.(") + items.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    // The kind alone is not enough: ilike, cs and the text searches are Plain as well, and only
    // the listed comparisons pass.
    if (m_kind != Kind::Plain || !supported.contains(m_op))
        return {};
    return m_column + QLatin1Char('=') + m_op + QLatin1Char('.') + syntax::realtimeValue(m_operand);
}

} // namespace backend
