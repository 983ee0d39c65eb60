/*
 * Parses the text of row filters, and/or trees, order clauses and column lists into small structs.
 * The entry points that parse with a Cursor move it forward over their own copy of the text,
 * rewind it where a reading turns out wrong, and throw RestError with the current column when
 * nothing fits. Single filters and tree leaves share the operator grammar but read values
 * differently: a filter value runs to the end of the text, while a tree value stops at a comma or
 * closing parenthesis. splitPath stands apart with its own scan and reports no errors.
 */
#include "rest/filter_syntax.h"

#include "rest/request_limits.h"
#include "rest/rest_error.h"

namespace localbackend {

namespace {

struct OperatorName {
    const char *name;
    FilterOp op;
};

// Row order does not affect the result although some names begin with others, because
// parseOperator also demands a '.' or '(' after the name.
const OperatorName kOperators[] = {
    {"eq", FilterOp::Eq},       {"neq", FilterOp::Neq},     {"gte", FilterOp::Gte},
    {"gt", FilterOp::Gt},       {"lte", FilterOp::Lte},     {"lt", FilterOp::Lt},
    {"like", FilterOp::Like},   {"ilike", FilterOp::Ilike}, {"match", FilterOp::Match},
    {"imatch", FilterOp::Imatch}, {"in", FilterOp::In},
    {"isdistinct", FilterOp::IsDistinct}, {"is", FilterOp::Is}, {"cs", FilterOp::Cs},
    {"cd", FilterOp::Cd},       {"fts", FilterOp::Fts},     {"plfts", FilterOp::Plfts},
    {"phfts", FilterOp::Phfts}, {"wfts", FilterOp::Wfts},
};

bool isTextSearch(FilterOp op)
{
    return op == FilterOp::Fts || op == FilterOp::Plfts || op == FilterOp::Phfts
        || op == FilterOp::Wfts;
}

// A cursor over the text being parsed, with the error wording of the server.
class Cursor {
public:
    Cursor(const QString &text, const QString &what) : m_text(text), m_what(what) {}

    bool atEnd() const { return m_pos >= m_text.size(); }
    // Yields a null QChar at the end, so comparisons with a real character simply fail there and
    // need no separate check.
    QChar peek() const { return atEnd() ? QChar() : m_text[m_pos]; }
    // Has no bounds check; callers must know that a character is left.
    QChar take() { return m_text[m_pos++]; }
    int pos() const { return m_pos; }
    void setPos(int pos) { m_pos = pos; }
    QString rest() const { return m_text.mid(m_pos); }
    // All or nothing: on a mismatch the position does not move, so callers can try one token after
    // another.
    bool consume(const QString &token)
    {
        if (m_text.mid(m_pos, token.size()) != token)
            return false;
        m_pos += token.size();
        return true;
    }
    void skipSpaces()
    {
        while (!atEnd() && peek() == u' ')
            ++m_pos;
    }
    [[noreturn]] void tooDeep(int limit) const
    {
        throw RestError::parse(QStringLiteral("groups nested deeper than %1 levels").arg(limit), failedMessage());
    }
    // Reports the character under the cursor, so where a caller leaves the cursor decides both the
    // quoted character and the column.
    [[noreturn]] void fail(const QString &expecting) const
    {
        const QString unexpected = atEnd() ? QStringLiteral("end of input")
                                           : QStringLiteral("\"%1\"").arg(peek());
        throw RestError::parse(QStringLiteral("unexpected %1 expecting %2").arg(unexpected, expecting),
                               failedMessage());
    }
    QString failedMessage() const
    {
        // The position counts from 0 and the reported column from 1, so a failure on the first
        // character says column 1.
        return QStringLiteral("\"failed to parse %1 (%2)\" (line 1, column %3)")
            .arg(m_what, m_text)
            .arg(m_pos + 1);
    }

private:
    QString m_text;
    QString m_what;
    int m_pos = 0;
};

bool isIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u' ' || c == u'$';
}

// A double-quoted string in which a backslash escapes the next character.
bool parseQuoted(Cursor &c, QString *out)
{
    if (c.peek() != u'"')
        return false;
    const int start = c.pos();
    c.take();
    QString value;
    while (!c.atEnd()) {
        const QChar ch = c.take();
        if (ch == u'\\') {
            if (c.atEnd())
                break;
            value += c.take();
        } else if (ch == u'"') {
            *out = value;
            return true;
        } else {
            value += ch;
        }
    }
    c.setPos(start);
    return false;
}

// Identifiers joined by '-', or a quoted name; surrounding blanks dropped.
QString parseFieldName(Cursor &c)
{
    QString quoted;
    if (parseQuoted(c, &quoted))
        return quoted;
    QString name;
    while (!c.atEnd()) {
        const QChar ch = c.peek();
        if (isIdentifierChar(ch)) {
            name += c.take();
        } else if (ch == u'-' && c.rest().mid(1, 1) != QStringLiteral(">") && !name.isEmpty()) {
            name += c.take();
        } else {
            break;
        }
    }
    name = name.trimmed();
    if (name.isEmpty())
        c.fail(QStringLiteral("field name (* or [a..z0..9_$])"));
    if (c.rest().startsWith(QStringLiteral("->")))
        throw RestError::parse(QStringLiteral("JSON paths are not supported by the local back end"));
    return name;
}

// Returns with the cursor on the '.' or '(' after the name, which the caller still has to consume.
FilterOp parseOperator(Cursor &c)
{
    for (const OperatorName &candidate : kOperators) {
        const QString name = QString::fromLatin1(candidate.name);
        const int start = c.pos();
        // For "gte.5" a try with "gt" would match two letters but then see 'e', so it is undone
        // and the search goes on. The rewind also makes the final error point at the operator's
        // first character.
        if (c.consume(name) && (c.peek() == u'.' || c.peek() == u'('))
            return candidate.op;
        c.setPos(start);
    }
    c.fail(QStringLiteral("\"not\" or operator (eq, gt, ...)"));
}

// A list element or tree value: quoted, or a run of characters other than ',' and ')'.
QString parseDelimitedValue(Cursor &c, bool allowArrayLiteral)
{
    const int start = c.pos();
    QString quoted;
    if (parseQuoted(c, &quoted)) {
        // Quotes count only when they enclose the whole value. For "a"b the cursor goes back and
        // the text is read as a plain run with its quote marks kept.
        if (c.atEnd() || c.peek() == u',' || c.peek() == u')')
            return quoted;
        c.setPos(start);
    }
    // Keeps the commas of an array literal together, so {1,2} is one value. An inner or missing
    // brace rewinds to the plain rule, which ends at the first comma.
    if (allowArrayLiteral && c.peek() == u'{') {
        QString literal;
        literal += c.take();
        while (!c.atEnd() && c.peek() != u'{' && c.peek() != u'}')
            literal += c.take();
        if (!c.atEnd() && c.peek() == u'}') {
            literal += c.take();
            return literal;
        }
        c.setPos(start);
    }
    QString value;
    while (!c.atEnd() && c.peek() != u',' && c.peek() != u')')
        value += c.take();
    return value;
}

// "(1,2)" gives two items and "()" gives none, but "(1,)" gives "1" and an empty item. Blanks
// after a comma belong to the next item.
QStringList parseList(Cursor &c)
{
    c.skipSpaces();
    if (!c.consume(QStringLiteral("(")))
        c.fail(QStringLiteral("\"(\""));
    c.skipSpaces();
    QStringList items;
    if (c.consume(QStringLiteral(")")))
        return items;
    while (true) {
        items << parseDelimitedValue(c, false);
        if (c.consume(QStringLiteral(",")))
            continue;
        c.skipSpaces();
        if (c.consume(QStringLiteral(")")))
            return items;
        // An item ends only at a comma, a closing parenthesis or the end of the text, so this
        // reports a list that was never closed.
        c.fail(QStringLiteral("\",\" or \")\""));
    }
}

// The operator part shared by top-level filters and tree leaves; the value
// is read by the caller's rule.
OpExpr parseOperatorAndModifier(Cursor &c)
{
    OpExpr expr;
    if (c.consume(QStringLiteral("not.")))
        expr.negated = true;
    expr.op = parseOperator(c);
    // Only text search takes parentheses here, and they must hold a non-empty language; other
    // operators are refused with their own message.
    if (c.peek() == u'(') {
        if (!isTextSearch(expr.op))
            throw RestError::parse(QStringLiteral("the any/all modifiers are not supported by the local back end"));
        c.take();
        QString language;
        while (!c.atEnd() && c.peek() != u')')
            language += c.take();
        if (!c.consume(QStringLiteral(")")) || language.isEmpty())
            c.fail(QStringLiteral("\")\""));
        expr.language = language;
    }
    if (!c.consume(QStringLiteral(".")))
        c.fail(QStringLiteral("\".\""));
    return expr;
}

// Expects the value to be read already and stores it in lower case, so "NULL" becomes "null" and
// later code can compare exactly.
void checkIsOperand(Cursor &c, OpExpr &expr)
{
    static const QStringList allowed{QStringLiteral("null"), QStringLiteral("not_null"),
                                     QStringLiteral("true"), QStringLiteral("false"),
                                     QStringLiteral("unknown")};
    const QString lowered = expr.value.toLower();
    if (!allowed.contains(lowered))
        c.fail(QStringLiteral("null or trilean value (unknown, true, false)"));
    expr.value = lowered;
}

// Declared ahead because groups and items call each other.
LogicNode parseLogicItem(Cursor &c, int depth);

// `depth` counts the groups already open around this one.
std::vector<LogicNode> parseLogicChildren(Cursor &c, int depth)
{
    // Checked before anything is read, which bounds the recursion for deeply nested input. The
    // outermost group has depth 0, so at most kMaxLogicDepth groups can be open at once.
    if (depth >= limits::kMaxLogicDepth)
        c.tooDeep(limits::kMaxLogicDepth);
    c.skipSpaces();
    if (!c.consume(QStringLiteral("(")))
        c.fail(QStringLiteral("\"(\""));
    std::vector<LogicNode> children;
    while (true) {
        c.skipSpaces();
        // Runs at least once, so an empty group "()" fails in parseFieldName instead of giving a
        // node without children.
        children.push_back(parseLogicItem(c, depth + 1));
        c.skipSpaces();
        if (c.consume(QStringLiteral(",")))
            continue;
        if (c.consume(QStringLiteral(")")))
            return children;
        c.fail(QStringLiteral("\",\" or \")\""));
    }
}

LogicNode parseLogicItem(Cursor &c, int depth)
{
    const int start = c.pos();
    // This prefix negates groups only. A leaf carries its negation after the field, as in
    // "age.not.eq.5", and stores it in its expr.
    const bool negated = c.consume(QStringLiteral("not."));
    for (const auto &[name, conjunction] :
         {std::pair{QStringLiteral("and("), true}, std::pair{QStringLiteral("or("), false}}) {
        if (c.rest().startsWith(name)) {
            // Leaves the opening parenthesis in place, since parseLogicChildren consumes it
            // itself.
            c.consume(name.left(name.size() - 1));
            LogicNode tree;
            tree.isLeaf = false;
            tree.negated = negated;
            tree.conjunction = conjunction;
            tree.children = parseLogicChildren(c, depth);
            return tree;
        }
    }
    // No group followed, so a "not." taken above is given back. In "not.eq.5" the word is then
    // read as a field named "not".
    c.setPos(start);
    LogicNode leaf;
    leaf.field = parseFieldName(c);
    if (!c.consume(QStringLiteral(".")))
        c.fail(QStringLiteral("\".\""));
    leaf.expr = parseOperatorAndModifier(c);
    if (leaf.expr.op == FilterOp::In) {
        leaf.expr.list = parseList(c);
    } else {
        leaf.expr.value = parseDelimitedValue(c, true);
        if (leaf.expr.op == FilterOp::Is)
            checkIsOperand(c, leaf.expr);
    }
    return leaf;
}

} // namespace

// Apart from in lists, the rest of the text is the value as it stands: "eq.a,b" yields "a,b", and
// quotes are kept. Nothing may follow a list except blanks.
OpExpr parseFilterValue(const QString &value)
{
    Cursor c(value, QStringLiteral("filter"));
    OpExpr expr = parseOperatorAndModifier(c);
    if (expr.op == FilterOp::In) {
        expr.list = parseList(c);
        c.skipSpaces();
        if (!c.atEnd())
            c.fail(QStringLiteral("end of input"));
    } else {
        // Reading the rest does not move the cursor, so a bad is operand is reported at its first
        // character.
        expr.value = c.rest();
        if (expr.op == FilterOp::Is)
            checkIsOperand(c, expr);
    }
    return expr;
}

// The text starts at the opening parenthesis; the caller supplies the root's and/or kind and its
// negation, as in "(age.gt.5,or(a.is.null,b.eq.1))".
LogicNode parseLogicTree(bool conjunction, bool negated, const QString &value)
{
    Cursor c(value, QStringLiteral("logic tree"));
    LogicNode tree;
    tree.isLeaf = false;
    tree.conjunction = conjunction;
    tree.negated = negated;
    tree.children = parseLogicChildren(c, 0);
    c.skipSpaces();
    if (!c.atEnd())
        c.fail(QStringLiteral("end of input"));
    return tree;
}

// The suffix order is fixed, direction before null placement, so "age.desc.nullslast" passes and
// "age.nullslast.desc" throws. When no null placement is given, nullsFirst stays unset and the
// consumer can tell that from an explicit choice.
QList<OrderTerm> parseOrder(const QString &value)
{
    Cursor c(value, QStringLiteral("order"));
    QList<OrderTerm> terms;
    while (true) {
        c.skipSpaces();
        OrderTerm term;
        term.field = parseFieldName(c);
        if (c.peek() == u'(')
            throw RestError::parse(QStringLiteral("ordering by embedded resources is not supported by the local back end"));
        if (c.consume(QStringLiteral(".asc")))
            term.descending = false;
        else if (c.consume(QStringLiteral(".desc")))
            term.descending = true;
        if (c.consume(QStringLiteral(".nullsfirst")))
            term.nullsFirst = true;
        else if (c.consume(QStringLiteral(".nullslast")))
            term.nullsFirst = false;
        terms << term;
        c.skipSpaces();
        if (c.atEnd())
            return terms;
        if (!c.consume(QStringLiteral(",")))
            c.fail(QStringLiteral("\",\", \".asc\", \".desc\", \".nullsfirst\" or \".nullslast\""));
    }
}

// Empty text and a trailing comma both throw, because a name is required at the start and after
// each comma. Quoted names may contain commas.
QStringList parseColumnList(const QString &value)
{
    Cursor c(value, QStringLiteral("columns"));
    QStringList names;
    while (true) {
        c.skipSpaces();
        names << parseFieldName(c);
        c.skipSpaces();
        if (c.atEnd())
            return names;
        if (!c.consume(QStringLiteral(",")))
            c.fail(QStringLiteral("\",\""));
    }
}

// "a.b" in double quotes followed by .c gives the two parts "a.b" and "c". Empty parts are kept,
// so "a..b" has three and an empty key has one; the result is never an empty list. An unclosed
// quote takes in the rest of the key.
QStringList splitPath(const QString &key)
{
    QStringList parts;
    QString current;
    bool inQuotes = false;
    for (int i = 0; i < key.size(); ++i) {
        const QChar ch = key[i];
        if (inQuotes) {
            if (ch == u'\\' && i + 1 < key.size())
                current += key[++i];
            else if (ch == u'"')
                inQuotes = false;
            else
                current += ch;
        } else if (ch == u'"') {
            inQuotes = true;
        } else if (ch == u'.') {
            parts << current.trimmed();
            current.clear();
        } else {
            current += ch;
        }
    }
    parts << current.trimmed();
    return parts;
}

} // namespace localbackend
