/*
 * Compiles the query parameters of a request into a ReadNode tree that can be run without reading
 * the parameters again. planRead() first builds the nodes from select, resolving each embed to a
 * foreign-key relationship, and only then attaches orders, windows and conditions to them, since
 * those may name embeds. Names and operators are checked against the schema here, so an unknown
 * one ends in a RestError before rows are read. The plan keeps pointers to table and column
 * definitions, which must outlive it.
 */
#include "rest/read_plan.h"

#include "db/value_codec.h"
#include "rest/matching.h"
#include "rest/rest_error.h"

#include <QHash>
#include <QRegularExpression>

namespace localbackend {

namespace {

RestError relationshipNotFound(const TableDef &parent, const QString &name)
{
    RestError e;
    e.code = QStringLiteral("PGRST200");
    e.message = QStringLiteral("Could not find a relationship between '%1' and '%2' in the schema cache")
                    .arg(parent.name, name);
    e.details = QStringLiteral("Searched for a foreign key relationship between '%1' and '%2' in the "
                               "schema 'public', but no matches were found.")
                    .arg(parent.name, name);
    return e;
}

RestError notEmbedded(const QString &name)
{
    RestError e;
    e.code = QStringLiteral("PGRST108");
    e.message = QStringLiteral("'%1' is not an embedded resource in this request").arg(name);
    e.hint = QStringLiteral("Verify that '%1' is included in the 'select' query parameter.").arg(name);
    return e;
}

RestError operatorMissing(const ColumnDef &column, const QString &op)
{
    RestError e;
    e.httpStatus = 404;
    e.code = QStringLiteral("42883");
    e.message = QStringLiteral("operator does not exist: %1 %2 unknown")
                    .arg(postgresDisplayTypeName(column.type), op);
    e.hint = QStringLiteral("No operator matches the given name and argument types. You might need "
                            "to add explicit type casts.");
    return e;
}

Relationship resolveRelationship(const TableDef &parent, const SelectItem &item)
{
    struct Candidate {
        Relationship relation;
        const ForeignKeyDef *fk;
    };
    QList<Candidate> candidates;
    const TableDef *target = Schema::instance().table(item.name);
    if (target) {
        // A key held by the parent leads to one row, while a key held by the target leads to many
        // unless its column is unique. A table that refers to itself lands in both loops, so its
        // own name is ambiguous; the foreign-key column's name offers only the to-one direction.
        for (const ForeignKeyDef &fk : parent.foreignKeys)
            if (fk.refTable == target->name)
                candidates.append({Relationship{target, fk.column, fk.refColumn, true}, &fk});
        for (const ForeignKeyDef &fk : target->foreignKeys)
            if (fk.refTable == parent.name)
                candidates.append(
                    {Relationship{target, fk.refColumn, fk.column, target->isUnique(fk.column)}, &fk});
    } else {
        // Embedding through the foreign-key column's own name.
        for (const ForeignKeyDef &fk : parent.foreignKeys)
            if (fk.column == item.name)
                candidates.append({Relationship{Schema::instance().table(fk.refTable), fk.column,
                                                fk.refColumn, true},
                                   &fk});
    }
    // The hint may be the constraint's name or its column. It only narrows the candidates, so a
    // wrong hint ends as not found, not as ambiguous.
    if (!item.hint.isEmpty()) {
        QList<Candidate> hinted;
        for (const Candidate &c : candidates)
            if (c.fk->name == item.hint || c.fk->column == item.hint)
                hinted << c;
        candidates = hinted;
    }
    if (candidates.isEmpty())
        throw relationshipNotFound(parent, item.name);
    // Answers 300 instead of picking one, as a silent choice would depend on the order of the
    // schema's keys.
    if (candidates.size() > 1) {
        RestError e;
        e.httpStatus = 300;
        e.code = QStringLiteral("PGRST201");
        e.message = QStringLiteral("Could not embed because more than one relationship was found for "
                                   "'%1' and '%2'")
                        .arg(parent.name, item.name);
        throw e;
    }
    return candidates.first().relation;
}

void buildNode(ReadNode &node, const QList<SelectItem> &items)
{
    for (const SelectItem &item : items) {
        OutputItem out;
        switch (item.kind) {
        case SelectItem::Kind::Star:
            out.kind = OutputItem::Kind::AllColumns;
            break;
        case SelectItem::Kind::Column:
            out.kind = OutputItem::Kind::Column;
            out.column = node.table->column(item.name);
            if (!out.column)
                throw RestError::undefinedColumn(node.table->name, item.name);
            out.key = item.outputKey();
            break;
        case SelectItem::Kind::Embed: {
            ReadNode child;
            child.relation = resolveRelationship(*node.table, item);
            child.table = child.relation.child;
            child.outputKey = item.outputKey();
            child.inner = item.inner;
            child.hidden = item.emptyEmbed;
            // An embed without a select list of its own gets all columns, unless it is marked
            // emptyEmbed, which keeps the list empty.
            buildNode(child, item.children.isEmpty() && !item.emptyEmbed
                                 ? QList<SelectItem>{SelectItem{SelectItem::Kind::Star, {}, {}, {}, false, false, {}}}
                                 : item.children);
            out.kind = OutputItem::Kind::Embed;
            out.key = child.outputKey;
            out.embedIndex = static_cast<int>(node.embeds.size());
            node.embeds.push_back(std::move(child));
            // The child stays in node.embeds, so filters can still name it, but it gets no output
            // item.
            if (item.emptyEmbed)
                continue;
            break;
        }
        }
        node.output << out;
    }
}

ReadNode *findNode(ReadNode &root, const QStringList &path)
{
    ReadNode *node = &root;
    // An empty path means the root. The pointer returned reaches into the embeds lists, so it
    // holds only while those are not changed; planRead() calls this after the tree is built.
    for (const QString &step : path) {
        ReadNode *next = nullptr;
        for (ReadNode &child : node->embeds)
            if (child.outputKey == step)
                next = &child;
        if (!next)
            throw notEmbedded(step);
        node = next;
    }
    return node;
}

const ReadNode *embedNamed(const ReadNode &node, const QString &key)
{
    for (const ReadNode &child : node.embeds)
        if (child.outputKey == key)
            return &child;
    return nullptr;
}

TextSearchQuery::Syntax textSyntax(FilterOp op)
{
    switch (op) {
    case FilterOp::Plfts: return TextSearchQuery::Syntax::Plain;
    case FilterOp::Phfts: return TextSearchQuery::Syntax::Phrase;
    case FilterOp::Wfts: return TextSearchQuery::Syntax::WebSearch;
    default: return TextSearchQuery::Syntax::ToTsQuery;
    }
}

bool isTextual(ColumnType type)
{
    // Dates, timestamps and UUIDs count too, because the engine matches their text form.
    return type == ColumnType::Text || type == ColumnType::Uuid || type == ColumnType::Date
        || type == ColumnType::Timestamptz;
}

Condition compileColumn(const ColumnDef &column, const OpExpr &expr)
{
    Condition c;
    c.kind = Condition::Kind::Column;
    // The engine reads only the field that belongs to the operator, such as operand, pattern or
    // list, so each case must fill its own. Literals are converted here once, not again for every
    // row.
    c.column = &column;
    c.op = expr.op;
    c.negated = expr.negated;
    switch (expr.op) {
    case FilterOp::Eq:
    case FilterOp::Neq:
    case FilterOp::Gt:
    case FilterOp::Gte:
    case FilterOp::Lt:
    case FilterOp::Lte:
    case FilterOp::IsDistinct:
        c.operand = values::fromLiteral(expr.value, column);
        break;
    case FilterOp::Like:
    case FilterOp::Ilike:
        if (!isTextual(column.type))
            throw operatorMissing(column, expr.op == FilterOp::Like ? QStringLiteral("~~") : QStringLiteral("~~*"));
        // '*' is an alias for '%' that needs no escaping in a URL: Dra* becomes Dra%.
        c.pattern = QString(expr.value).replace(u'*', u'%');
        break;
    case FilterOp::Match:
    case FilterOp::Imatch: {
        if (!isTextual(column.type))
            throw operatorMissing(column, expr.op == FilterOp::Match ? QStringLiteral("~") : QStringLiteral("~*"));
        QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
        if (expr.op == FilterOp::Imatch)
            options |= QRegularExpression::CaseInsensitiveOption;
        // Compiled once and shared, so copying the condition does not compile it again.
        auto regex = std::make_shared<QRegularExpression>(expr.value, options);
        if (!regex->isValid()) {
            RestError e;
            e.code = QStringLiteral("2201B");
            e.message = QStringLiteral("invalid regular expression: %1").arg(regex->errorString());
            throw e;
        }
        c.regex = std::move(regex);
        break;
    }
    case FilterOp::In:
        for (const QString &element : expr.list)
            c.list << values::fromLiteral(element, column);
        break;
    case FilterOp::Is:
        c.isValue = expr.value;
        // Null tests fit every type, while the other IS values need a boolean column: is.true on a
        // text column gives 42804.
        if (c.isValue != QStringLiteral("null") && c.isValue != QStringLiteral("not_null")
            && column.type != ColumnType::Bool) {
            RestError e;
            e.code = QStringLiteral("42804");
            e.message = QStringLiteral("argument of IS %1 must be type boolean, not type %2")
                            .arg(c.isValue.toUpper(), postgresDisplayTypeName(column.type));
            throw e;
        }
        break;
    case FilterOp::Cs:
    case FilterOp::Cd:
        if (column.type == ColumnType::TextArray) {
            QJsonArray array;
            if (!matching::parseTextArrayOperand(expr.value, &array)) {
                // The second throw covers a text that fromLiteral() accepts although it is no
                // array operand, so that no condition is built from an unfilled array.
                values::fromLiteral(expr.value, column); // throws the malformed-literal error
                throw RestError::invalidInput(QStringLiteral("text[]"), expr.value);
            }
            c.operand = array;
        } else if (column.type == ColumnType::Jsonb) {
            c.operand = values::fromLiteral(expr.value, column);
        } else {
            throw operatorMissing(column, expr.op == FilterOp::Cs ? QStringLiteral("@>") : QStringLiteral("<@"));
        }
        break;
    case FilterOp::Fts:
    case FilterOp::Plfts:
    case FilterOp::Phfts:
    case FilterOp::Wfts:
        if (column.type != ColumnType::Text)
            throw operatorMissing(column, QStringLiteral("@@"));
        c.textQuery = TextSearchQuery::parse(textSyntax(expr.op), expr.value, expr.language);
        break;
    }
    return c;
}

Condition compileEmbedNull(const QString &key, const OpExpr &expr)
{
    if (expr.op != FilterOp::Is
        || (expr.value != QStringLiteral("null") && expr.value != QStringLiteral("not_null")))
        throw RestError::parse(QStringLiteral("only null tests are allowed on the embedded resource '%1'")
                                   .arg(key));
    Condition c;
    c.kind = Condition::Kind::EmbedNull;
    c.embedKey = key;
    // Folds the negation in, as the engine does not look at negated for embed tests: not.is.null
    // gives true != true, hence false, and not.is.not_null gives false != true, hence true.
    c.expectNull = (expr.value == QStringLiteral("null")) != expr.negated;
    return c;
}

Condition compileLeaf(const ReadNode &node, const QString &field, const OpExpr &expr)
{
    // A column wins over an embed of the same name. Embeds are found only because planRead() has
    // built them already.
    if (const ColumnDef *column = node.table->column(field))
        return compileColumn(*column, expr);
    if (embedNamed(node, field))
        return compileEmbedNull(field, expr);
    throw RestError::undefinedColumn(node.table->name, field);
}

Condition compileTree(const ReadNode &node, const LogicNode &tree)
{
    // A leaf carries its negation in its expression, a group in the tree. Every leaf is looked up
    // in this one node, so a group cannot mix fields of two nodes.
    if (tree.isLeaf)
        return compileLeaf(node, tree.field, tree.expr);
    Condition c;
    c.kind = Condition::Kind::Tree;
    c.negated = tree.negated;
    c.conjunction = tree.conjunction;
    for (const LogicNode &child : tree.children)
        c.children.push_back(compileTree(node, child));
    return c;
}

qint64 parseCount(const QString &value, const QString &what)
{
    // The sign is let through so that negative numbers get their own errors below: -5 gives
    // PGRST103 as a limit and a parse error as an offset, while -0 passes as 0.
    static const QRegularExpression integer(QStringLiteral(R"(^\s*(-?)\d+\s*$)"));
    const QRegularExpressionMatch m = integer.match(value);
    if (!m.hasMatch())
        throw RestError::parse(QStringLiteral("unexpected \"%1\" expecting digit").arg(value),
                               QStringLiteral("\"failed to parse %1 (%2)\" (line 1, column 1)").arg(what, value));
    // Tested before the sign because a failed conversion returns 0, which would pass as a valid
    // count; 99999999999999999999 ends here with 22003.
    bool ok = false;
    const qint64 n = value.trimmed().toLongLong(&ok);
    if (!ok) {
        RestError e;
        e.code = QStringLiteral("22003");
        e.message = QStringLiteral("bigint out of range");
        throw e;
    }
    if (n < 0 && what == QStringLiteral("limit")) {
        RestError e;
        e.code = QStringLiteral("PGRST103");
        e.message = QStringLiteral("Requested range not satisfiable");
        e.details = QStringLiteral("Limit should be greater than or equal to zero.");
        throw e;
    }
    if (n < 0)
        throw RestError::parse(QStringLiteral("unexpected \"-\" expecting digit"),
                               QStringLiteral("\"failed to parse %1 (%2)\" (line 1, column 1)").arg(what, value));
    return n;
}

} // namespace

ReadNode planRead(const TableDef &table, const QueryPairs &params, WriteParams *writeParams)
{
    ReadNode root;
    root.table = &table;
    root.outputKey = table.name;

    QString select = QStringLiteral("*");
    // A separate pass, so that select may stand anywhere in the query; when it is repeated, the
    // last one counts.
    for (const auto &[key, value] : params)
        if (key == QStringLiteral("select"))
            select = value;
    buildNode(root, parseSelect(select));

    for (const auto &[key, value] : params) {
        // apikey is no filter; without this skip it would be looked up as a column.
        if (key == QStringLiteral("select") || key == QStringLiteral("apikey"))
            continue;
        if (key == QStringLiteral("columns")) {
            // A caller that passes no writeParams has the parameter accepted and ignored.
            if (writeParams)
                writeParams->columns = parseColumnList(value);
            continue;
        }
        if (key == QStringLiteral("on_conflict")) {
            if (writeParams)
                writeParams->onConflict = parseColumnList(value);
            continue;
        }
        QStringList path = splitPath(key);
        // The last step names the column or keyword, and the steps before it the embed:
        // actors.order sorts the embed actors.
        const QString last = path.takeLast();
        // The keywords are taken before columns are looked up. A repeated limit or offset replaces
        // the earlier one, while order terms add up.
        if (last == QStringLiteral("order") || last == QStringLiteral("limit")
            || last == QStringLiteral("offset")) {
            ReadNode *node = findNode(root, path);
            if (last == QStringLiteral("limit")) {
                node->limit = parseCount(value, QStringLiteral("limit"));
            } else if (last == QStringLiteral("offset")) {
                node->offset = parseCount(value, QStringLiteral("offset"));
            } else {
                for (const OrderTerm &term : parseOrder(value)) {
                    const ColumnDef *column = node->table->column(term.field);
                    if (!column)
                        throw RestError::undefinedColumn(node->table->name, term.field);
                    // Unless the term says otherwise, nulls sort as larger than every value, as in
                    // Postgres: last ascending, first descending.
                    node->orders << OrderKey{column, term.descending,
                                             term.nullsFirst.value_or(term.descending)};
                }
            }
            continue;
        }
        if (last == QStringLiteral("or") || last == QStringLiteral("and")) {
            // In actors.not.or the steps are actors, not and or; not is dropped from the path, or
            // findNode() would take it for an embed.
            const bool negated = !path.isEmpty() && path.last() == QStringLiteral("not");
            if (negated)
                path.removeLast();
            ReadNode *node = findNode(root, path);
            node->conditions.push_back(
                compileTree(*node, parseLogicTree(last == QStringLiteral("and"), negated, value)));
            continue;
        }
        ReadNode *node = findNode(root, path);
        // Several conditions on a node must all hold, so repeated parameters narrow the result.
        node->conditions.push_back(compileLeaf(*node, last, parseFilterValue(value)));
    }
    return root;
}

// Compiles a filter that reads nothing but the row's own columns, so it can be evaluated without
// embeds.
Condition planSingleFilter(const TableDef &table, const QString &column, const QString &opExpr)
{
    const ColumnDef *def = table.column(column);
    if (!def)
        throw RestError::undefinedColumn(table.name, column);
    return compileColumn(*def, parseFilterValue(opExpr));
}

} // namespace localbackend
