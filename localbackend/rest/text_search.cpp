#include "rest/text_search.h"

#include "rest/rest_error.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

#include <vector>

namespace localbackend {

namespace {

const QSet<QString> &stopWords()
{
    static const QSet<QString> words = [] {
        const char *list[] = {
            "a", "about", "above", "after", "again", "against", "all", "am", "an", "and", "any",
            "are", "as", "at", "be", "because", "been", "before", "being", "below", "between",
            "both", "but", "by", "can", "did", "do", "does", "doing", "down", "during", "each",
            "few", "for", "from", "further", "had", "has", "have", "having", "he", "her", "here",
            "hers", "him", "his", "how", "i", "if", "in", "into", "is", "it", "its", "just", "me",
            "more", "most", "my", "no", "nor", "not", "now", "of", "off", "on", "once", "only",
            "or", "other", "our", "out", "over", "own", "same", "she", "should", "so", "some",
            "such", "than", "that", "the", "their", "them", "then", "there", "these", "they",
            "this", "those", "through", "to", "too", "under", "until", "up", "very", "was", "we",
            "were", "what", "when", "where", "which", "while", "who", "whom", "why", "will",
            "with", "you", "your"};
        QSet<QString> set;
        for (const char *w : list)
            set.insert(QString::fromLatin1(w));
        return set;
    }();
    return words;
}

bool hasVowel(const QString &s)
{
    for (const QChar c : s)
        if (QStringLiteral("aeiouy").contains(c))
            return true;
    return false;
}

// Plural and -ed/-ing endings, enough for "loves", "loved" and "loving" to meet "love".
QString stem(QString w)
{
    if (w.size() <= 3)
        return w;
    if (w.endsWith(QStringLiteral("sses")))
        w.chop(2);
    else if (w.endsWith(QStringLiteral("ies")))
        w.chop(2);
    else if (w.endsWith(u's') && !w.endsWith(QStringLiteral("ss")) && !w.endsWith(QStringLiteral("us")))
        w.chop(1);
    for (const QString &suffix : {QStringLiteral("ing"), QStringLiteral("ed")}) {
        if (w.endsWith(suffix) && w.size() - suffix.size() >= 3 && hasVowel(w.left(w.size() - suffix.size()))) {
            w.chop(suffix.size());
            if (w.size() >= 2 && w[w.size() - 1] == w[w.size() - 2] && !QStringLiteral("lsz").contains(w.back()))
                w.chop(1);
            break;
        }
    }
    if (w.endsWith(u'e') && w.size() > 3)
        w.chop(1);
    if (w.endsWith(u'y') && w.size() > 2 && !hasVowel(w.left(w.size() - 1).right(1)))
        w[w.size() - 1] = u'i';
    return w;
}

struct Token {
    QString lexeme;   // empty for a stop word
    int position;
};

QList<Token> tokenize(const QString &text, bool stemming)
{
    QList<Token> tokens;
    QString word;
    int position = 0;
    auto flush = [&] {
        if (word.isEmpty())
            return;
        ++position;
        const QString lower = word.toLower();
        if (stemming && stopWords().contains(lower))
            tokens.append({QString(), position});
        else
            tokens.append({stemming ? stem(lower) : lower, position});
        word.clear();
    };
    for (const QChar c : text) {
        if (c.isLetterOrNumber())
            word += c;
        else
            flush();
    }
    flush();
    return tokens;
}

using Positions = QHash<QString, QList<int>>;

[[noreturn]] void syntaxError(const QString &text)
{
    RestError e;
    e.code = QStringLiteral("42601");
    e.message = QStringLiteral("syntax error in tsquery: \"%1\"").arg(text);
    throw e;
}

} // namespace

struct TextSearchQuery::Node {
    enum class Kind { Term, And, Or, Not, Phrase };
    Kind kind = Kind::Term;
    QString lexeme;
    bool prefix = false;
    int distance = 1;
    std::unique_ptr<Node> left, right;

    static std::unique_ptr<Node> term(const QString &lexeme, bool prefix)
    {
        auto n = std::make_unique<Node>();
        n->lexeme = lexeme;
        n->prefix = prefix;
        return n;
    }
    static std::unique_ptr<Node> join(Kind kind, std::unique_ptr<Node> a, std::unique_ptr<Node> b,
                                      int distance = 1)
    {
        if (!a)
            return b;
        if (!b)
            return a;
        auto n = std::make_unique<Node>();
        n->kind = kind;
        n->left = std::move(a);
        n->right = std::move(b);
        n->distance = distance;
        return n;
    }

    QList<int> termPositions(const Positions &doc) const
    {
        if (!prefix)
            return doc.value(lexeme);
        QList<int> all;
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key().startsWith(lexeme))
                all += it.value();
        return all;
    }

    // Positions where this node's match ends, for phrase operators.
    QList<int> phrasePositions(const Positions &doc) const
    {
        if (kind == Kind::Term)
            return termPositions(doc);
        if (kind == Kind::Phrase) {
            const QList<int> a = left->phrasePositions(doc);
            const QList<int> b = right->phrasePositions(doc);
            QList<int> out;
            for (int pb : b)
                for (int pa : a)
                    if (pb - pa == distance) {
                        out << pb;
                        break;
                    }
            return out;
        }
        return evaluate(doc) ? QList<int>{0} : QList<int>{};
    }

    bool evaluate(const Positions &doc) const
    {
        switch (kind) {
        case Kind::Term:
            return !termPositions(doc).isEmpty();
        case Kind::And:
            return left->evaluate(doc) && right->evaluate(doc);
        case Kind::Or:
            return left->evaluate(doc) || right->evaluate(doc);
        case Kind::Not:
            return !left->evaluate(doc);
        case Kind::Phrase:
            return !phrasePositions(doc).isEmpty();
        }
        return false;
    }
};

TextSearchQuery::~TextSearchQuery() = default;

namespace {

using Node = TextSearchQuery::Node;

// Words of one operand: several words become a phrase, stop words widen the gap.
std::unique_ptr<Node> phraseOf(const QList<Token> &tokens, bool prefix)
{
    std::unique_ptr<Node> result;
    int lastPosition = 0;
    for (int i = 0; i < tokens.size(); ++i) {
        if (tokens[i].lexeme.isEmpty())
            continue;
        auto term = Node::term(tokens[i].lexeme, prefix && i == tokens.size() - 1);
        result = result ? Node::join(Node::Kind::Phrase, std::move(result), std::move(term),
                                     tokens[i].position - lastPosition)
                        : std::move(term);
        lastPosition = tokens[i].position;
    }
    return result;
}

class ToTsQueryParser {
public:
    ToTsQueryParser(const QString &text, bool stemming) : m_text(text), m_stemming(stemming) {}

    std::unique_ptr<Node> parse()
    {
        skip();
        if (atEnd())
            return nullptr;
        auto node = parseOr();
        skip();
        if (!atEnd())
            syntaxError(m_text);
        return node;
    }

private:
    std::unique_ptr<Node> parseOr()
    {
        auto left = parseAnd();
        while (skip(), peek() == u'|') {
            ++m_pos;
            left = Node::join(Node::Kind::Or, std::move(left), parseAnd());
        }
        return left;
    }
    std::unique_ptr<Node> parseAnd()
    {
        auto left = parsePhrase();
        while (skip(), peek() == u'&') {
            ++m_pos;
            left = Node::join(Node::Kind::And, std::move(left), parsePhrase());
        }
        return left;
    }
    std::unique_ptr<Node> parsePhrase()
    {
        auto left = parseUnary();
        while (skip(), peek() == u'<') {
            const int close = m_text.indexOf(u'>', m_pos);
            if (close < 0)
                syntaxError(m_text);
            const QString inside = m_text.mid(m_pos + 1, close - m_pos - 1);
            bool ok = true;
            const int distance = inside == QStringLiteral("-") ? 1 : inside.toInt(&ok);
            if (!ok)
                syntaxError(m_text);
            m_pos = close + 1;
            left = Node::join(Node::Kind::Phrase, std::move(left), parseUnary(), distance);
        }
        return left;
    }
    std::unique_ptr<Node> parseUnary()
    {
        skip();
        if (peek() == u'!') {
            ++m_pos;
            auto operand = parseUnary();
            if (!operand)
                return nullptr;
            auto n = std::make_unique<Node>();
            n->kind = Node::Kind::Not;
            n->left = std::move(operand);
            return n;
        }
        if (peek() == u'(') {
            ++m_pos;
            auto inner = parseOr();
            skip();
            if (peek() != u')')
                syntaxError(m_text);
            ++m_pos;
            return inner;
        }
        return parseOperand();
    }
    std::unique_ptr<Node> parseOperand()
    {
        QString word;
        if (peek() == u'\'') {
            ++m_pos;
            while (!atEnd() && peek() != u'\'')
                word += m_text[m_pos++];
            if (atEnd())
                syntaxError(m_text);
            ++m_pos;
        } else {
            while (!atEnd() && !QStringLiteral(" &|!()<>:'").contains(peek()))
                word += m_text[m_pos++];
        }
        if (word.isEmpty())
            syntaxError(m_text);
        bool prefix = false;
        if (peek() == u':') {
            ++m_pos;
            while (!atEnd() && QStringLiteral("*ABCDabcd").contains(peek())) {
                if (peek() == u'*')
                    prefix = true;
                ++m_pos;
            }
        }
        skip();
        // Two operands side by side without an operator are an error.
        if (!atEnd() && !QStringLiteral("&|)<").contains(peek()))
            syntaxError(m_text);
        return phraseOf(tokenize(word, m_stemming), prefix);
    }

    void skip()
    {
        while (!atEnd() && m_text[m_pos].isSpace())
            ++m_pos;
    }
    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar peek() const { return atEnd() ? QChar() : m_text[m_pos]; }

    QString m_text;
    bool m_stemming;
    int m_pos = 0;
};

std::unique_ptr<Node> plainQuery(const QString &text, bool stemming)
{
    std::unique_ptr<Node> result;
    for (const Token &t : tokenize(text, stemming))
        if (!t.lexeme.isEmpty())
            result = Node::join(Node::Kind::And, std::move(result), Node::term(t.lexeme, false));
    return result;
}

std::unique_ptr<Node> webSearchQuery(const QString &text, bool stemming)
{
    // Alternatives joined by "or"; inside each, terms are ANDed.
    std::unique_ptr<Node> alternatives, current;
    bool pendingOr = false;
    int i = 0;
    auto addTerm = [&](std::unique_ptr<Node> term) {
        if (!term)
            return;
        if (pendingOr && current) {
            alternatives = Node::join(Node::Kind::Or, std::move(alternatives), std::move(current));
            current.reset();
        }
        pendingOr = false;
        current = Node::join(Node::Kind::And, std::move(current), std::move(term));
    };
    while (i < text.size()) {
        if (text[i].isSpace()) {
            ++i;
            continue;
        }
        if (text[i] == u'"') {
            const int close = text.indexOf(u'"', i + 1);
            const QString phrase = text.mid(i + 1, (close < 0 ? text.size() : close) - i - 1);
            i = close < 0 ? text.size() : close + 1;
            addTerm(phraseOf(tokenize(phrase, stemming), false));
            continue;
        }
        bool negate = false;
        if (text[i] == u'-') {
            negate = true;
            ++i;
        }
        QString word;
        while (i < text.size() && !text[i].isSpace() && text[i] != u'"')
            word += text[i++];
        if (!negate && word.compare(QStringLiteral("or"), Qt::CaseInsensitive) == 0) {
            pendingOr = true;
            continue;
        }
        auto term = phraseOf(tokenize(word, stemming), false);
        if (term && negate) {
            auto n = std::make_unique<Node>();
            n->kind = Node::Kind::Not;
            n->left = std::move(term);
            term = std::move(n);
        }
        addTerm(std::move(term));
    }
    return Node::join(Node::Kind::Or, std::move(alternatives), std::move(current));
}

} // namespace

std::shared_ptr<const TextSearchQuery> TextSearchQuery::parse(Syntax syntax, const QString &text,
                                                              const QString &configuration)
{
    const QString config = configuration.isEmpty() ? QStringLiteral("english") : configuration.toLower();
    if (config != QStringLiteral("english") && config != QStringLiteral("simple")) {
        RestError e;
        e.code = QStringLiteral("42704");
        e.message = QStringLiteral("text search configuration \"%1\" does not exist").arg(configuration);
        throw e;
    }
    std::shared_ptr<TextSearchQuery> query(new TextSearchQuery);
    query->m_stem = config == QStringLiteral("english");
    switch (syntax) {
    case Syntax::ToTsQuery:
        query->m_root = ToTsQueryParser(text, query->m_stem).parse();
        break;
    case Syntax::Plain:
        query->m_root = plainQuery(text, query->m_stem);
        break;
    case Syntax::Phrase:
        query->m_root = phraseOf(tokenize(text, query->m_stem), false);
        break;
    case Syntax::WebSearch:
        query->m_root = webSearchQuery(text, query->m_stem);
        break;
    }
    return query;
}

bool TextSearchQuery::matches(const QString &document) const
{
    if (!m_root)
        return false;
    Positions positions;
    for (const Token &t : tokenize(document, m_stem))
        if (!t.lexeme.isEmpty())
            positions[t.lexeme].append(t.position);
    return m_root->evaluate(positions);
}

} // namespace localbackend
