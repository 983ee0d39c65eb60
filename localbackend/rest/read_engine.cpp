/*
 * Evaluates a read plan against stored rows and builds the JSON answer under the caller's access
 * rules. Rows flow from candidates() through select(), which filters, sorts and cuts the window,
 * to project(), which writes the output object; embeds recurse through embedFor(), which calls
 * select() and project() for the child node. Three caches live as long as the engine: visible rows
 * by table name, child rows grouped by key, and finished embeds. The last two are keyed by the
 * address of the plan node, so a plan must stay in place and unchanged while an engine works with
 * it.
 */
#include "rest/read_engine.h"

#include "access/access_rules.h"
#include "db/value_codec.h"
#include "rest/matching.h"

#include <QSet>

#include <algorithm>
#include <limits>

namespace localbackend {

namespace {

using Truth = std::optional<bool>;

// Unknown stays unknown under NOT, so a negated comparison does not let rows through whose value
// is null.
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
    // IS and IS DISTINCT FROM come before the null check below because they give true or false
    // even for a null column; not.is.true therefore passes a null.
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
    case FilterOp::Match:
    case FilterOp::Imatch:
        result = c.regex->match(values::asText(v, type)).hasMatch();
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


bool needsEmbeds(const Condition &c)
{
    if (c.kind == Condition::Kind::EmbedNull)
        return true;
    return std::any_of(c.children.begin(), c.children.end(), needsEmbeds);
}

void embedsNamedIn(const Condition &c, QSet<QString> *keys)
{
    if (c.kind == Condition::Kind::EmbedNull)
        keys->insert(c.embedKey);
    for (const Condition &child : c.children)
        embedsNamedIn(child, keys);
}

qint64 saturatingAdd(qint64 a, qint64 b)
{
    // Compares before adding, so the sum cannot overflow; this needs b to be zero or more, as row
    // and byte counts are.
    return a > std::numeric_limits<qint64>::max() - b ? std::numeric_limits<qint64>::max() : a + b;
}

// The length of a value's JSON text, near enough to bound an answer.
qint64 estimatedBytes(const QJsonValue &value)
{
    // The + 4 per key stands for two quotes, a colon and a comma: {"a":"abc"} counts 2 + 1 + 4 + 5
    // = 12. Numbers count a flat 12, whatever their digits.
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString().size() + 2;
    case QJsonValue::Double:
        return 12;
    case QJsonValue::Array: {
        qint64 total = 2;
        for (const QJsonValue &v : value.toArray())
            total += estimatedBytes(v) + 1;
        return total;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        qint64 total = 2;
        for (auto it = object.begin(); it != object.end(); ++it)
            total += it.key().size() + 4 + estimatedBytes(it.value());
        return total;
    }
    default:
        return 5;
    }
}

bool passes(const std::vector<Condition> &conditions, const QJsonObject &row,
            const QHash<QString, QJsonValue> &embeds, bool withEmbeds)
{
    for (const Condition &c : conditions) {
        // Each condition runs in exactly one of two passes. A tree with even one embed test waits
        // as a whole for the second pass, since part of its input is not there in the first.
        if (needsEmbeds(c) != withEmbeds)
            continue;
        if (ReadEngine::evaluate(c, row, embeds) != std::optional<bool>(true))
            return false;
    }
    return true;
}

} // namespace

ReadEngine::ReadEngine(const TableStore &store, const Claims &claims, RequestBudget &budget)
    : m_store(store), m_claims(claims), m_budget(budget)
{
}

Truth ReadEngine::evaluate(const Condition &c, const QJsonObject &row,
                           const QHash<QString, QJsonValue> &embeds)
{
    switch (c.kind) {
    case Condition::Kind::Column:
        return evaluateColumn(c, row);
    case Condition::Kind::EmbedNull:
        // A key missing from embeds yields a null value, so a call without embeds treats the embed
        // as empty.
        return isEmptyEmbed(embeds.value(c.embedKey)) == c.expectNull;
    case Condition::Kind::Tree: {
        // Three-valued logic, as SQL evaluates AND, OR and NOT.
        bool unknown = false;
        // One child can settle the result: a false one for AND, a true one for OR. An unknown
        // child only counts when no child settles it, so unknown OR true is true while unknown AND
        // true is unknown.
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
        // Without children the tree gives its neutral value, true for AND and false for OR, before
        // negation.
        return negate(c.conjunction, c.negated);
    }
    }
    return std::nullopt;
}

const QList<QJsonObject> &ReadEngine::visibleRows(const TableDef &table)
{
    // Policies run once per table and engine. The returned reference points into m_visible, so it
    // must not be held across a call that may add another table.
    auto it = m_visible.find(table.name);
    if (it != m_visible.end())
        return *it;
    QList<QJsonObject> rows;
    for (const QJsonObject &row : m_store.readAll(table)) {
        m_budget.checkTime();
        if (access::canSee(m_claims, table, row))
            rows << row;
    }
    return *m_visible.insert(table.name, rows);
}

QList<QJsonObject> ReadEngine::candidates(const ReadNode &root)
{
    // A lookup by key reads one row instead of the table.
    for (const Condition &c : root.conditions) {
        // Only a plain, top-level equality on the primary key qualifies, since a negated or nested
        // one can match other rows. The remaining conditions are not lost: select() tests them all
        // on the row found.
        if (c.kind != Condition::Kind::Column || c.op != FilterOp::Eq || c.negated
            || c.column->name != root.table->primaryKey)
            continue;
        const std::optional<QJsonObject> row = m_store.readByKey(*root.table, c.operand);
        if (row && access::canSee(m_claims, *root.table, *row))
            return {*row};
        // A row the caller may not see gives the same empty list as a key that does not exist.
        return {};
    }
    return visibleRows(*root.table);
}

void ReadEngine::addEmbeds(const ReadNode &node, Evaluated &item, bool forFiltersOnly)
{
    QSet<QString> wanted;
    if (forFiltersOnly)
        for (const Condition &c : node.conditions)
            embedsNamedIn(c, &wanted);
    for (const ReadNode &child : node.embeds) {
        // select() may call this twice for one item, first for filters and then for output, so
        // embeds already present are kept.
        if (item.embeds.contains(child.outputKey))
            continue;
        if (forFiltersOnly && !child.inner && !wanted.contains(child.outputKey))
            continue;
        item.embeds.insert(child.outputKey, embedFor(child, item.row));
    }
}

QList<ReadEngine::Evaluated> ReadEngine::select(const ReadNode &node, const QList<QJsonObject> &rows,
                                                qint64 offset, std::optional<qint64> limit, qint64 *total)
{
    // When no embed decides about a row, embeds wait until the window is cut, so that rows outside
    // it cost none.
    const bool embedsFilter = std::any_of(node.embeds.begin(), node.embeds.end(),
                                          [](const ReadNode &child) { return child.inner; })
        || std::any_of(node.conditions.begin(), node.conditions.end(), needsEmbeds);
    QList<Evaluated> items;
    for (const QJsonObject &row : rows) {
        m_budget.checkTime();
        if (!passes(node.conditions, row, {}, false))
            continue;
        Evaluated item{row, {}};
        if (embedsFilter) {
            addEmbeds(node, item, true);
            QHash<QString, QJsonValue> values;
            for (auto it = item.embeds.begin(); it != item.embeds.end(); ++it)
                values.insert(it.key(), it->value);
            if (!passes(node.conditions, row, values, true))
                continue;
            const bool missingInner = std::any_of(node.embeds.begin(), node.embeds.end(), [&](const ReadNode &child) {
                return child.inner && isEmptyEmbed(values.value(child.outputKey));
            });
            if (missingInner)
                continue;
        }
        items << item;
    }
    if (!node.orders.isEmpty()) {
        std::stable_sort(items.begin(), items.end(), [&](const Evaluated &a, const Evaluated &b) {
            for (const OrderKey &key : node.orders) {
                const QJsonValue x = a.row.value(key.column->name);
                const QJsonValue y = b.row.value(key.column->name);
                // Null placement ignores the direction of the key. With nullsFirst false, a value
                // against a null gives false == false, so the value sorts first. Two nulls tie and
                // the next key decides; full ties keep their incoming order.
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
    // Must be taken before the window is cut, as it reports all matching rows. Below, -1 means up
    // to the end: five items with offset 3 and limit 10 leave two.
    if (total)
        *total = items.size();
    items = items.mid(offset, limit ? *limit : -1);
    for (Evaluated &item : items)
        addEmbeds(node, item, false);
    return items;
}

const ReadEngine::Embedded &ReadEngine::embedFor(const ReadNode &child, const QJsonObject &parentRow)
{
    const QJsonValue parentKey = parentRow.value(child.relation.parentColumn);
    // A null parent key gets its own memo entry under a null string and, as in an SQL join, meets
    // no child row.
    const QString keyText = parentKey.isNull() ? QString() : values::jsonText(parentKey);
    {
        const QHash<QString, Embedded> &memo = m_embedded[&child];
        if (const auto found = memo.constFind(keyText); found != memo.constEnd())
            return *found;
    }

    auto groups = m_groups.find(&child);
    if (groups == m_groups.end()) {
        QHash<QString, QList<QJsonObject>> byKey;
        // Grouping scans the child table once per plan node instead of once per parent row. Both
        // sides use jsonText() for the key so that equal values meet.
        for (const QJsonObject &row : visibleRows(*child.table)) {
            const QJsonValue key = row.value(child.relation.childColumn);
            if (!key.isNull())
                byKey[values::jsonText(key)].append(row);
        }
        groups = m_groups.insert(&child, byKey);
    }
    // The rows are copied out before select(), since nested embeds may insert into m_groups and
    // invalidate the iterator.
    const QList<QJsonObject> rows = parentKey.isNull() ? QList<QJsonObject>{} : groups->value(keyText);
    // The child's offset and limit apply to each parent's rows separately: limit 2 over three
    // parents can embed six rows.
    const QList<Evaluated> items = select(child, rows, child.offset.value_or(0), child.limit, nullptr);

    Embedded embedded;
    if (child.relation.toOne) {
        if (items.isEmpty()) {
            embedded.value = QJsonValue::Null;
            embedded.bytes = 4;
        } else {
            embedded = project(child, items.first());
        }
    } else {
        QJsonArray array;
        embedded.bytes = 2;
        for (const Evaluated &item : items) {
            const Embedded row = project(child, item);
            array.append(row.value);
            embedded.rows = saturatingAdd(embedded.rows, row.rows);
            embedded.bytes = saturatingAdd(embedded.bytes, row.bytes + 1);
        }
        embedded.value = array;
    }
    // Checks this one embed before it is stored; the request's running sum is charged in run() and
    // shape().
    RequestBudget::checkSize(embedded.rows, embedded.bytes);
    // Looked up again: the embeds below may have grown the outer table.
    return *m_embedded[&child].insert(keyText, embedded);
}

ReadEngine::Embedded ReadEngine::project(const ReadNode &node, const Evaluated &item) const
{
    QJsonObject out;
    // The row counts itself, so one holding an embed of three plain rows counts 4. Embedded sizes
    // are reused from embedFor(), not estimated again.
    qint64 rows = 1;
    qint64 bytes = 2;
    const auto put = [&](const QString &key, const QJsonValue &value) {
        out.insert(key, value);
        bytes = saturatingAdd(bytes, key.size() + 4 + estimatedBytes(value));
    };
    for (const OutputItem &o : node.output) {
        switch (o.kind) {
        case OutputItem::Kind::AllColumns:
            for (const ColumnDef &c : node.table->columns)
                put(c.name, item.row.value(c.name));
            break;
        case OutputItem::Kind::Column:
            put(o.key, item.row.value(o.column->name));
            break;
        case OutputItem::Kind::Embed: {
            // Needs addEmbeds() with forFiltersOnly false to have run on the item; an absent embed
            // would go out as null and add no rows.
            const Embedded &embedded = item.embeds.value(o.key);
            out.insert(o.key, embedded.value);
            rows = saturatingAdd(rows, embedded.rows);
            bytes = saturatingAdd(bytes, saturatingAdd(o.key.size() + 4, embedded.bytes));
            break;
        }
        }
    }
    return Embedded{out, rows, bytes};
}

ReadEngine::Page ReadEngine::run(const ReadNode &root, qint64 offset, std::optional<qint64> limit)
{
    Page page;
    for (const Evaluated &item : select(root, candidates(root), offset, limit, &page.total)) {
        const Embedded row = project(root, item);
        // Charged row by row, so the budget sees the answer grow instead of only its final size.
        m_budget.charge(row.rows, row.bytes);
        page.rows.append(row.value);
    }
    return page;
}

QJsonArray ReadEngine::shape(const ReadNode &root, const QList<QJsonObject> &rows)
{
    QJsonArray out;
    for (const QJsonObject &row : rows) {
        // No access check is made on these rows, so the caller must pass only rows the claims may
        // see. Their embedded rows still come from visibleRows().
        Evaluated item{row, {}};
        addEmbeds(root, item, false);
        const Embedded shaped = project(root, item);
        m_budget.charge(shaped.rows, shaped.bytes);
        out.append(shaped.value);
    }
    return out;
}

} // namespace localbackend
