/*
 * Turns the text of a select parameter into a tree of SelectItem by recursive descent.
 * parseSelect() builds a parser for one text; parseList() reads items separated by commas, and
 * parseItem() calls parseList() again for the contents of an embed. They share the cursor m_pos,
 * which error messages report as a column, so it must still stand at the offending character when
 * an error is thrown.
 */
#include "rest/select_syntax.h"

#include "rest/request_limits.h"
#include "rest/rest_error.h"

namespace localbackend {

namespace {

class SelectParser {
public:
    explicit SelectParser(const QString &text) : m_text(text) {}

    QList<SelectItem> parseAll()
    {
        QList<SelectItem> items = parseList(0);
        skipSpaces();
        // parseList() stops at the first character that is not a comma, so a stray bracket as in
        // "id)" is caught here, at column 3.
        if (m_pos < m_text.size())
            fail(QStringLiteral("\",\" or end of input"));
        return items;
    }

private:
    // `depth` counts the embeds already open around this list.
    QList<SelectItem> parseList(int depth)
    {
        // The outermost list has depth 0, so exactly kMaxSelectDepth nested embeds pass. The check
        // also bounds the recursion.
        if (depth > limits::kMaxSelectDepth)
            throw RestError::parse(QStringLiteral("embedded resources nested deeper than %1 levels")
                                       .arg(limits::kMaxSelectDepth),
                                   failedMessage());
        QList<SelectItem> items;
        while (true) {
            skipSpaces();
            // An item is required each time round, so an empty text and a trailing comma as in
            // "id," both fail in parseName().
            items << parseItem(depth);
            skipSpaces();
            if (!consume(u','))
                return items;
        }
    }

    SelectItem parseItem(int depth)
    {
        SelectItem item;
        if (consume(u'*')) {
            item.kind = SelectItem::Kind::Star;
            return item;
        }
        // Tested before parseName(), which would refuse the dot with a less helpful message.
        if (m_text.mid(m_pos, 3) == QStringLiteral("..."))
            throw RestError::parse(QStringLiteral("spread embeds are not supported by the local back end"),
                                   failedMessage());
        QString first = parseName();
        skipSpaces();
        // The first name is an alias only if a single colon follows: "title:name" gives alias
        // title and name name. A double colon is left in place for the cast check below.
        if (peek() == u':' && m_text.mid(m_pos, 2) != QStringLiteral("::")) {
            ++m_pos;
            skipSpaces();
            item.alias = first;
            first = parseName();
            skipSpaces();
        }
        item.name = first;
        if (m_text.mid(m_pos, 2) == QStringLiteral("::") || m_text.mid(m_pos, 2) == QStringLiteral("->"))
            throw RestError::parse(QStringLiteral("casts and JSON paths are not supported by the local back end"),
                                   failedMessage());
        // Hints may be chained: "actors!movie_id!inner(name)" sets hint to movie_id and inner to
        // true. When several key hints are given, the last one wins.
        while (consume(u'!')) {
            const QString hint = parseName();
            if (hint == QStringLiteral("inner"))
                item.inner = true;
            else if (hint == QStringLiteral("left"))
                item.inner = false;
            else
                item.hint = hint;
            skipSpaces();
        }
        if (consume(u'(')) {
            item.kind = SelectItem::Kind::Embed;
            skipSpaces();
            if (consume(u')')) {
                item.emptyEmbed = true;
                return item;
            }
            item.children = parseList(depth + 1);
            skipSpaces();
            if (!consume(u')'))
                fail(QStringLiteral("\",\" or \")\""));
            return item;
        }
        // A key hint or "!inner" has meaning just for an embed, so a bracket must follow it.
        if (!item.hint.isEmpty() || item.inner)
            fail(QStringLiteral("\"(\""));
        item.kind = SelectItem::Kind::Column;
        return item;
    }

    QString parseName()
    {
        // In a quoted name a backslash takes the next character as it is, and spaces are kept,
        // since the text is returned without trimming.
        if (peek() == u'"') {
            ++m_pos;
            QString name;
            while (m_pos < m_text.size()) {
                const QChar ch = m_text[m_pos++];
                if (ch == u'\\' && m_pos < m_text.size())
                    name += m_text[m_pos++];
                else if (ch == u'"')
                    return name;
                else
                    name += ch;
            }
            fail(QStringLiteral("closing quote"));
        }
        QString name;
        while (m_pos < m_text.size()) {
            const QChar ch = m_text[m_pos];
            // A dash belongs to a name such as "release-date", but not at its start and not before
            // ">", where it begins a JSON path arrow.
            const bool dash = ch == u'-' && m_text.mid(m_pos + 1, 1) != QStringLiteral(">");
            if (ch.isLetterOrNumber() || ch == u'_' || ch == u'$' || ch == u' ' || (dash && !name.isEmpty()))
                name += m_text[m_pos++];
            else
                break;
        }
        name = name.trimmed();
        if (name.isEmpty())
            fail(QStringLiteral("field name (* or [a..z0..9_$])"));
        return name;
    }

    // Past the end this yields a null character, so callers can test for a symbol without a bounds
    // check.
    QChar peek() const { return m_pos < m_text.size() ? m_text[m_pos] : QChar(); }
    bool consume(QChar ch)
    {
        if (peek() != ch)
            return false;
        ++m_pos;
        return true;
    }
    void skipSpaces()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }
    QString failedMessage() const
    {
        return QStringLiteral("\"failed to parse select parameter (%1)\" (line 1, column %2)")
            .arg(m_text)
            .arg(m_pos + 1);
    }
    [[noreturn]] void fail(const QString &expecting) const
    {
        const QString unexpected = m_pos >= m_text.size() ? QStringLiteral("end of input")
                                                          : QStringLiteral("\"%1\"").arg(m_text[m_pos]);
        throw RestError::parse(QStringLiteral("unexpected %1 expecting %2").arg(unexpected, expecting),
                               failedMessage());
    }

    QString m_text;
    int m_pos = 0;
};

} // namespace

QList<SelectItem> parseSelect(const QString &text)
{
    return SelectParser(text).parseAll();
}

} // namespace localbackend
