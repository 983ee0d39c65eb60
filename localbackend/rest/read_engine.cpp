#include "rest/read_engine.h"

#include "access/access_rules.h"
#include "db/value_codec.h"
#include "rest/matching.h"

#include <algorithm>

namespace localbackend {

namespace {

using Truth = std::optional<bool>;

Truth negate(Truth t, bool negated)
{
    if (!negated || !t)
        return t;
    return !*t;
}

bool isEmptyEmbed(const QJsonValue &value)
{
    return value.isNull() || value.isUndefined() || (value.isArray() && value.toArray().isEmpty());
}

Truth evaluateColumn(const Condition &c, const QJsonObject &row)
{
    const QJsonValue v = row.value(c.column->name);
    const ColumnType type = c.column->type;
    if (c.op == FilterOp::Is) {
        bool result = false;
        if (c.isValue == QStringLiteral("null") || c.isValue == QStringLiteral("unknown"))
            result = v.isNull();
        else if (c.isValue == QStringLiteral("not_null"))
            result = !v.isNull();
        else
            result = !v.isNull() && v.toBool() == (c.isValue == QStringLiteral("true"));
        return negate(result, c.negated);
    }
    if (c.op == FilterOp::IsDistinct)
        return negate(v.isNull() || !values::equal(v, c.operand, type), c.negated);
    if (v.isNull())
        return std::nullopt;
    bool result = false;
    switch (c.op) {
    case FilterOp::Eq:
        result = values::equal(v, c.operand, type);
        break;
    case FilterOp::Neq:
        result = !values::equal(v, c.operand, type);
        break;
    case FilterOp::Gt:
        result = values::compare(v, c.operand, type) > 0;
        break;
    case FilterOp::Gte:
        result = values::compare(v, c.operand, type) >= 0;
        break;
    case FilterOp::Lt:
        result = values::compare(v, c.operand, type) < 0;
        break;
    case FilterOp::Lte:
        result = values::compare(v, c.operand, type) <= 0;
        break;
    case FilterOp::Like:
    case FilterOp::Ilike:
        result = matching::like(values::asText(v, type), c.pattern, c.op == FilterOp::Ilike);
        break;
    case FilterOp::In:
        result = std::any_of(c.list.begin(), c.list.end(),
                             [&](const QJsonValue &e) { return values::equal(v, e, type); });
        break;
    case FilterOp::Cs:
    case FilterOp::Cd: {
        const QJsonValue container = c.op == FilterOp::Cs ? v : c.operand;
        const QJsonValue contained = c.op == FilterOp::Cs ? c.operand : v;
        result = type == ColumnType::TextArray
            ? matching::textArrayContains(container.toArray(), contained.toArray())
            : matching::jsonContains(container, contained);
        break;
    }
    case FilterOp::Fts:
    case FilterOp::Plfts:
    case FilterOp::Phfts:
    case FilterOp::Wfts:
        result = c.textQuery->matches(v.toString());
        break;
    case FilterOp::Is:
    case FilterOp::IsDistinct:
        break;
    }
    return negate(result, c.negated);
}

} // namespace

ReadEngine::ReadEngine(const TableStore &store, const Claims &claims)
    : m_store(store), m_claims(claims)
{
}

Truth ReadEngine::evaluate(const Condition &c, const QJsonObject &row,
                           const QHash<QString, QJsonValue> &embeds)
{
    switch (c.kind) {
    case Condition::Kind::Column:
        return evaluateColumn(c, row);
    case Condition::Kind::EmbedNull:
        return isEmptyEmbed(embeds.value(c.embedKey)) == c.expectNull;
    case Condition::Kind::Tree: {
        // Three-valued logic, as SQL evaluates AND, OR and NOT.
        bool unknown = false;
        for (const Condition &child : c.children) {
            const Truth t = evaluate(child, row, embeds);
            if (!t) {
                unknown = true;
            } else if (*t != c.conjunction) {
                return negate(!c.conjunction, c.negated);
            }
        }
        if (unknown)
            return std::nullopt;
        return negate(c.conjunction, c.negated);
    }
    }
    return std::nullopt;
}

const QList<QJsonObject> &ReadEngine::visibleRows(const TableDef &table)
{
    auto it = m_visible.find(table.name);
    if (it != m_visible.end())
        return *it;
    QList<QJsonObject> rows;
    for (const QJsonObject &row : m_store.readAll(table))
        if (access::canSee(m_claims, table, row))
            rows << row;
    return *m_visible.insert(table.name, rows);
}

QJsonValue ReadEngine::embedFor(const ReadNode &child, const QJsonObject &parentRow)
{
    auto groups = m_groups.find(&child);
    if (groups == m_groups.end()) {
        QHash<QString, QList<QJsonObject>> byKey;
        for (const QJsonObject &row : visibleRows(*child.table)) {
            const QJsonValue key = row.value(child.relation.childColumn);
            if (!key.isNull())
                byKey[values::jsonText(key)].append(row);
        }
        groups = m_groups.insert(&child, byKey);
    }
    const QJsonValue parentKey = parentRow.value(child.relation.parentColumn);
    const QList<QJsonObject> candidates =
        parentKey.isNull() ? QList<QJsonObject>{} : groups->value(values::jsonText(parentKey));

    QList<Evaluated> items = evaluateLevel(child, candidates, true);
    const qint64 offset = child.offset.value_or(0);
    items = items.mid(offset, child.limit ? *child.limit : -1);
    if (child.relation.toOne)
        return items.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(project(child, items.first()));
    QJsonArray array;
    for (const Evaluated &item : items)
        array.append(project(child, item));
    return array;
}

QList<ReadEngine::Evaluated> ReadEngine::evaluateLevel(const ReadNode &node,
                                                       const QList<QJsonObject> &candidates,
                                                       bool applyConditions)
{
    QList<Evaluated> items;
    for (const QJsonObject &row : candidates) {
        Evaluated item{row, {}};
        for (const ReadNode &child : node.embeds)
            item.embeds.insert(child.outputKey, embedFor(child, row));
        if (applyConditions) {
            bool keep = true;
            for (const Condition &c : node.conditions)
                if (evaluate(c, row, item.embeds) != std::optional<bool>(true)) {
                    keep = false;
                    break;
                }
            for (const ReadNode &child : node.embeds)
                if (keep && child.inner && isEmptyEmbed(item.embeds.value(child.outputKey)))
                    keep = false;
            if (!keep)
                continue;
        }
        items << item;
    }
    if (applyConditions && !node.orders.isEmpty()) {
        std::stable_sort(items.begin(), items.end(), [&](const Evaluated &a, const Evaluated &b) {
            for (const OrderKey &key : node.orders) {
                const QJsonValue x = a.row.value(key.column->name);
                const QJsonValue y = b.row.value(key.column->name);
                if (x.isNull() || y.isNull()) {
                    if (x.isNull() && y.isNull())
                        continue;
                    return x.isNull() == key.nullsFirst;
                }
                const int c = values::compare(x, y, key.column->type);
                if (c != 0)
                    return key.descending ? c > 0 : c < 0;
            }
            return false;
        });
    }
    return items;
}

QJsonObject ReadEngine::project(const ReadNode &node, const Evaluated &item) const
{
    QJsonObject out;
    for (const OutputItem &o : node.output) {
        switch (o.kind) {
        case OutputItem::Kind::AllColumns:
            for (const ColumnDef &c : node.table->columns)
                out.insert(c.name, item.row.value(c.name));
            break;
        case OutputItem::Kind::Column:
            out.insert(o.key, item.row.value(o.column->name));
            break;
        case OutputItem::Kind::Embed:
            out.insert(o.key, item.embeds.value(o.key));
            break;
        }
    }
    return out;
}

ReadEngine::Page ReadEngine::run(const ReadNode &root, qint64 offset, std::optional<qint64> limit)
{
    const QList<Evaluated> items = evaluateLevel(root, visibleRows(*root.table), true);
    Page page;
    page.total = items.size();
    for (const Evaluated &item : items.mid(offset, limit ? *limit : -1))
        page.rows.append(project(root, item));
    return page;
}

QJsonArray ReadEngine::shape(const ReadNode &root, const QList<QJsonObject> &rows)
{
    QJsonArray out;
    for (const Evaluated &item : evaluateLevel(root, rows, false))
        out.append(project(root, item));
    return out;
}

} // namespace localbackend
