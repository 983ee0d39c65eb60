/*
 * Compiles a full-text query into a tree and tests documents against it. TextSearchQuery::parse()
 * picks a configuration and runs QueryParser, whose makePolish() pulls tokens from a scanner
 * chosen by syntax, holds operators back by priority and builds subtrees on the operand stack. The
 * scanner passes the details of a token through members, and m_state tells it whether an operand
 * or an operator is due next. matches() analyses the document and compares its word positions with
 * the finished tree.
 */
#include "rest/text_search.h"

#include "rest/rest_error.h"
#include "textsearch/configuration.h"
#include "textsearch/locale_text.h"
#include "textsearch/query_tree.h"

#include <string>
#include <vector>

namespace localbackend {

using textsearch::Configuration;
using textsearch::QueryNode;
using Kind = QueryNode::Kind;

namespace {

// Parentheses and operators nest at most this deep; the walks over a query
// recurse that far and no further.
constexpr int kMaxNesting = 1000;
// Operators waiting for their right operand, as in Postgres.
constexpr size_t kOperatorStackSize = 32;
// The limit itself is allowed: "<16384>" passes and "<16385>" is refused.
constexpr int kMaxPhraseDistance = 16384;

[[noreturn]] void fail(const QString &code, const QString &message, int status = 400)
{
    RestError e;
    e.httpStatus = status;
    e.code = code;
    e.message = message;
    throw e;
}

[[noreturn]] void tooDeep()
{
    RestError e;
    e.code = QStringLiteral("54001");
    e.message = QStringLiteral("stack depth limit exceeded");
    e.hint = QStringLiteral("Increase the configuration parameter \"max_stack_depth\" (currently 2048kB), "
                            "after ensuring the platform's stack depth limit is adequate.");
    throw e;
}

// A higher number binds tighter. In "a | b & c" the AND outranks the waiting OR, so b and c are
// joined first.
int priority(Kind op)
{
    switch (op) {
    case Kind::Not: return 4;
    case Kind::Phrase: return 3;
    case Kind::And: return 2;
    default: return 1;
    }
}

// These characters also end an unquoted word. The colon is missing because its meaning depends on
// the syntax, and readOperand() handles it.
bool isOperatorChar(char32_t c)
{
    return c == u'!' || c == u'&' || c == u'|' || c == u'(' || c == u')' || c == u'<';
}

class QueryParser {
public:
    using Syntax = TextSearchQuery::Syntax;

    QueryParser(Syntax syntax, const QString &text, const Configuration &configuration)
        : m_syntax(syntax), m_text(text), m_s(text.toStdU32String()), m_configuration(configuration)
    {
    }

    // Returns null when no operand was read, as for an empty text. More than one tree left over
    // means that no operator joined them.
    std::unique_ptr<QueryNode> parse()
    {
        makePolish(0);
        if (m_operands.empty())
            return nullptr;
        if (m_operands.size() != 1)
            syntaxError();
        return textsearch::withoutStopWords(std::move(m_operands.back()));
    }

private:
    enum class Token { Value, Operator, Open, Close, End, Error };
    // The two operand states differ at the end of the text: with FirstOperand the query is merely
    // empty, while with Operand an operator or bracket is still waiting for its operand.
    enum class State { FirstOperand, Operand, Operator };
    // The distance counts for Phrase; the other operators carry 0.
    struct PendingOperator {
        Kind kind;
        int distance;
    };

    [[noreturn]] void syntaxError() const
    {
        fail(QStringLiteral("42601"), QStringLiteral("syntax error in tsquery: \"%1\"").arg(m_text));
    }

    // Lookahead past the end reads as a zero character, so the scanners need no bounds check;
    // atEnd() tells the real end from a zero in the text.
    char32_t at(size_t i) const { return i < m_s.size() ? m_s[i] : U'\0'; }
    bool atEnd() const { return m_pos >= m_s.size(); }

    // ---- building the tree from operands and operators in postfix order ----

    void pushOperand(std::unique_ptr<QueryNode> node) { m_operands.push_back(std::move(node)); }

    void pushOperator(Kind kind, int distance)
    {
        if (m_operands.empty() || (kind != Kind::Not && m_operands.size() < 2))
            syntaxError();
        // The right operand was pushed last, so it comes off first. Swapping the two would reverse
        // the word order of a phrase.
        std::unique_ptr<QueryNode> right = std::move(m_operands.back());
        m_operands.pop_back();
        std::unique_ptr<QueryNode> node;
        if (kind == Kind::Not) {
            node = QueryNode::negation(std::move(right));
        } else {
            std::unique_ptr<QueryNode> left = std::move(m_operands.back());
            m_operands.pop_back();
            node = QueryNode::binary(kind, std::move(left), std::move(right), distance);
        }
        // Flat chains count too: in "a & b & c" each new operator node sits on top of the previous
        // one, so the tree deepens without any brackets.
        if (node->depth > kMaxNesting)
            tooDeep();
        m_operands.push_back(std::move(node));
    }

    // One operand's text becomes its lexemes, joined as a phrase (an AND for
    // plainto_tsquery); stop words leave placeholders that widen the gaps.
    void pushWords(const QString &text, int weights, bool prefix)
    {
        const QList<textsearch::Lexeme> words = m_configuration.analyze(text);
        // Text that yields no words still has to supply an operand, or the operator next to it
        // would find the stack short. withoutStopWords() deals with the placeholder once the tree
        // is complete.
        if (words.isEmpty()) {
            pushOperand(QueryNode::stop());
            return;
        }
        const Kind joiner = m_syntax == Syntax::Plain ? Kind::And : Kind::Phrase;
        int position = 0, pushed = 0;
        for (const textsearch::Lexeme &word : words) {
            // Fills each gap between kept words. With words at positions 1 and 4, two placeholders
            // go in, for 2 and 3. Before the first word position is 0, so leading stop words add
            // none.
            while (position > 0 && position + 1 < word.position) {
                pushOperand(QueryNode::stop());
                // The old value of pushed is tested: the first operand has nothing on its left to
                // join with.
                if (pushed++)
                    pushOperator(joiner, 1);
                ++position;
            }
            position = word.position;
            pushOperand(QueryNode::term(word.text, prefix, weights));
            if (pushed++)
                pushOperator(joiner, 1);
        }
    }

    // Applies the waiting operators that must group before the incoming one. For "a & b | c" the
    // AND is applied before the OR is stacked. An incoming NOT applies nothing, because its own
    // operand has not been read yet.
    void unwind(std::vector<PendingOperator> &stack, Kind incoming)
    {
        const int p = priority(incoming);
        while (!stack.empty()) {
            const int top = priority(stack.back().kind);
            // Negation binds to the right; the others to the left.
            if ((incoming != Kind::Not && p > top) || (incoming == Kind::Not && p >= top))
                break;
            const PendingOperator op = stack.back();
            stack.pop_back();
            pushOperator(op.kind, op.distance);
        }
    }

    void makePolish(int depth)
    {
        if (depth > kMaxNesting)
            tooDeep();
        // Each bracket level has its own operator stack but shares m_operands. In "a & (b | c)"
        // the inner call leaves one finished operand, and the outer AND, which it cannot see,
        // joins that later.
        std::vector<PendingOperator> stack;
        for (;;) {
            switch (nextToken()) {
            case Token::Value:
                pushWords(m_value, m_weights, m_prefix);
                break;
            case Token::Operator:
                unwind(stack, m_operator);
                // Checked after unwinding, so just the operators still waiting at this bracket
                // level count towards the limit.
                if (stack.size() == kOperatorStackSize)
                    fail(QStringLiteral("XX000"), QStringLiteral("tsquery stack too small"), 500);
                stack.push_back({m_operator, m_distance});
                break;
            case Token::Open:
                makePolish(depth + 1);
                break;
            case Token::Close:
            case Token::End:
                // OR has the lowest priority, so passing it as the incoming operator empties the
                // stack. Close and End can share this because standardToken() has already checked
                // that brackets balance.
                unwind(stack, Kind::Or);
                return;
            case Token::Error:
                syntaxError();
            }
        }
    }

    // ---- tokens ----

    Token nextToken()
    {
        // readModifiers() only adds to these two, so without the reset a word would inherit the
        // weights and prefix flag of the one before.
        m_weights = 0;
        m_prefix = false;
        switch (m_syntax) {
        case Syntax::ToTsQuery: return standardToken();
        case Syntax::WebSearch: return webToken();
        case Syntax::Plain:
        case Syntax::Phrase: break;
        }
        // The whole text is a single value, operator characters included, and the second call
        // reports the end. An empty text reports the end at once.
        if (atEnd())
            return Token::End;
        m_value = m_text.mid(0);
        m_pos = m_s.size();
        return Token::Value;
    }

    // Does not move the cursor. Callers step over a written operator themselves, and an implied
    // AND leaves the cursor on the next operand.
    Token operatorToken(Kind kind, State next, int distance = 0)
    {
        m_operator = kind;
        m_distance = distance;
        m_state = next;
        return Token::Operator;
    }

    Token standardToken()
    {
        // Only white space reaches the increment; every other character returns or throws inside
        // the loop.
        for (;; ++m_pos) {
            const char32_t c = at(m_pos);
            if (m_state != State::Operator) {
                if (c == u'!') {
                    ++m_pos;
                    return operatorToken(Kind::Not, State::Operand);
                }
                if (c == u'(') {
                    ++m_pos;
                    m_state = State::Operand;
                    ++m_parentheses;
                    return Token::Open;
                }
                // A colon is valid only right after a word, where readModifiers() consumes it.
                if (c == u':')
                    return Token::Error;
                if (!textsearch::isSpace(c)) {
                    if (readOperand(false)) {
                        readModifiers();
                        m_state = State::Operator;
                        return Token::Value;
                    }
                    // readOperand() returns false just at the end of the text. An empty query is
                    // accepted, but "a &" has an operator without its right side and throws.
                    if (m_state == State::FirstOperand)
                        return Token::End;
                    fail(QStringLiteral("42601"), QStringLiteral("no operand in tsquery: \"%1\"").arg(m_text));
                }
            } else {
                if (c == u'&') {
                    ++m_pos;
                    return operatorToken(Kind::And, State::Operand);
                }
                if (c == u'|') {
                    ++m_pos;
                    return operatorToken(Kind::Or, State::Operand);
                }
                if (c == u'<') {
                    // If the text is no phrase operator, nothing was consumed and the "<" falls
                    // through to the error at the bottom, so "a < b" is refused.
                    if (const int distance = phraseOperator(); distance >= 0)
                        return operatorToken(Kind::Phrase, State::Operand, distance);
                }
                if (c == u')') {
                    ++m_pos;
                    // The count drops below zero when a bracket closes that was never opened.
                    return --m_parentheses < 0 ? Token::Error : Token::Close;
                }
                if (atEnd())
                    return m_parentheses ? Token::Error : Token::End;
                // Two words need an operator between them here: "cat dog" is an error, while
                // webToken() reads it as an AND.
                if (!textsearch::isSpace(c))
                    return Token::Error;
            }
        }
    }

    // The forgiving scanner: it has no brackets and no Error token, and it supplies an AND where
    // two operands meet. "cat -dog" becomes AND, then NOT, then dog.
    Token webToken()
    {
        for (;; ++m_pos) {
            const char32_t c = at(m_pos);
            if (m_state != State::Operator) {
                // A minus negates only where an operand is due. Inside a word, as in "well-known",
                // readOperand() takes it as text.
                if (c == u'-') {
                    ++m_pos;
                    return operatorToken(Kind::Not, State::Operand);
                }
                if (c == u'"') {
                    // Everything up to the closing quote is one phrase.
                    const size_t start = ++m_pos;
                    while (!atEnd() && m_s[m_pos] != u'"')
                        ++m_pos;
                    m_value = QString::fromStdU32String(m_s.substr(start, m_pos - start));
                    // An unclosed quote runs to the end of the text, where there is no closing
                    // mark to step over.
                    if (!atEnd())
                        ++m_pos;
                    m_state = State::Operator;
                    return Token::Value;
                }
                if (isOperatorChar(c)) {
                    m_state = State::Operand;   // operator characters mean nothing here
                    continue;
                }
                if (!textsearch::isSpace(c)) {
                    if (readOperand(true)) {
                        m_state = State::Operator;
                        return Token::Value;
                    }
                    // In "cat -" the AND and the NOT are already waiting, so a placeholder gives
                    // them an operand instead of a syntax error.
                    if (m_state == State::Operand)
                        pushOperand(QueryNode::stop());
                    return Token::End;
                }
            } else {
                if (c == u'"')
                    return operatorToken(Kind::And, State::Operand);
                // Tested before the implied AND below, which would otherwise take "or" for the
                // start of an ordinary word.
                if (orOperator())
                    return operatorToken(Kind::Or, State::Operand);
                if (atEnd())
                    return Token::End;
                if (!textsearch::isSpace(c))
                    return operatorToken(Kind::And, State::Operand);
            }
        }
    }

    // "or" between two operands, in any case, not part of a word.
    bool orOperator()
    {
        // Setting bit 0x20 folds the ASCII capitals O and R to lower case. The length test comes
        // first, as the next two reads index the text directly.
        if (m_pos + 2 > m_s.size() || (m_s[m_pos] | 0x20) != u'o' || (m_s[m_pos + 1] | 0x20) != u'r')
            return false;
        size_t p = m_pos + 2;
        if (p >= m_s.size())
            return false;
        const char32_t next = m_s[p];
        // Keeps words such as "order" and "or-else" whole.
        if (next == u'-' || next == u'_' || textsearch::isAlpha(next) || textsearch::isDigit(next))
            return false;
        // Something other than white space must follow, so the "or" at the end of "cat or" is
        // searched for as a word.
        for (;;) {
            if (++p >= m_s.size())
                return false;
            if (!textsearch::isSpace(m_s[p]))
                break;
        }
        m_pos += 2;
        return true;
    }

    // "<->" or "<N>"; -1 (nothing consumed) when the text there is no phrase operator.
    int phraseOperator()
    {
        size_t p = m_pos + 1;
        int distance = 1;
        if (at(p) == u'-') {
            ++p;
        } else {
            // Digits outside ASCII are refused, since the loop below computes values from '0' to
            // '9' alone.
            if (!textsearch::isDigit(at(p)) || at(p) > 0x7f)
                return -1;
            qint64 value = 0;
            while (at(p) >= u'0' && at(p) <= u'9') {
                value = value * 10 + (at(p) - u'0');
                // Testing inside the loop stops a long run of digits before the value can
                // overflow.
                if (value > kMaxPhraseDistance)
                    fail(QStringLiteral("22023"),
                         QStringLiteral("distance in phrase operator must be an integer value between zero and %1 inclusive")
                             .arg(kMaxPhraseDistance));
                ++p;
            }
            distance = int(value);
        }
        // The operator needs its closing '>' and something after it.
        if (at(p) != u'>' || p + 1 >= m_s.size())
            return -1;
        m_pos = p + 1;
        return distance;
    }

    // One operand: a word up to white space or an operator, or a quoted
    // text ('' inside it is a quote); a backslash takes the next character
    // as it is (not in web search). False at the end of the text.
    bool readOperand(bool web)
    {
        if (atEnd())
            return false;
        QString word;
        auto take = [&](char32_t c) { word.append(QString::fromStdU32String(std::u32string(1, c))); };
        // Steps over the backslash and takes the character after it, even a quote or an operator.
        // A backslash at the end of the text is an error.
        auto escaped = [&] {
            if (++m_pos >= m_s.size())
                fail(QStringLiteral("42601"), QStringLiteral("there is no escaped character: \"%1\"").arg(m_text));
            take(m_s[m_pos++]);
        };
        const char32_t first = m_s[m_pos];
        if (!web && first == u'\'') {
            ++m_pos;
            for (;;) {
                if (atEnd())
                    syntaxError();
                const char32_t c = m_s[m_pos];
                if (c == u'\\') {
                    escaped();
                } else if (c == u'\'') {
                    // A lone quote closes the text and a doubled one stands for itself: 'it''s'
                    // yields it's.
                    if (at(m_pos + 1) != u'\'')
                        break;
                    take(c);
                    m_pos += 2;
                } else {
                    take(c);
                    ++m_pos;
                }
            }
            ++m_pos;
            if (word.isEmpty())
                syntaxError();
            m_value = word;
            return true;
        }
        // webToken() handles these characters before calling, so this serves to_tsquery input such
        // as "a & | b".
        if (isOperatorChar(first) || (web && first == u'"'))
            syntaxError();
        for (;;) {
            const char32_t c = at(m_pos);
            if (!web && c == u'\\') {
                escaped();
                continue;
            }
            // The colon ends a word in to_tsquery so that readModifiers() can see it. In web
            // search it is part of the word.
            if (atEnd() || textsearch::isSpace(c) || isOperatorChar(c) || (web ? c == u'"' : c == u':'))
                break;
            take(c);
            ++m_pos;
        }
        if (word.isEmpty())
            syntaxError();
        m_value = word;
        return true;
    }

    // ":*" (prefix) and ":ABCD" (weights) after an operand.
    void readModifiers()
    {
        if (at(m_pos) != u':')
            return;
        for (++m_pos; !atEnd(); ++m_pos) {
            switch (m_s[m_pos]) {
            // Each letter sets one bit, so ":AB" gives 8 + 4 = 12 and repeats change nothing. Zero
            // means that no weight was named.
            case u'a': case u'A': m_weights |= 8; break;
            case u'b': case u'B': m_weights |= 4; break;
            case u'c': case u'C': m_weights |= 2; break;
            case u'd': case u'D': m_weights |= 1; break;
            case u'*': m_prefix = true; break;
            // The cursor stays on the first other character, which the next token must accept:
            // "cat:x" fails there.
            default: return;
            }
        }
    }

    Syntax m_syntax;
    QString m_text;
    // Holds whole code points, so m_pos counts characters rather than UTF-16 units and must not be
    // used to index m_text.
    std::u32string m_s;
    const Configuration &m_configuration;
    size_t m_pos = 0;
    State m_state = State::FirstOperand;
    int m_parentheses = 0;
    // Finished subtrees, shared by all bracket levels; the last one is the right operand of the
    // next operator.
    std::vector<std::unique_ptr<QueryNode>> m_operands;

    // Details of the latest token, valid until nextToken() runs again.
    QString m_value;
    int m_weights = 0;
    bool m_prefix = false;
    Kind m_operator = Kind::And;
    int m_distance = 0;
};

// Names are compared in lower case and may carry the schema prefix of 11 characters:
// "pg_catalog.English" finds "english". An empty name also selects English.
const Configuration &configurationNamed(const QString &name)
{
    if (name.isEmpty())
        return Configuration::english();
    QString key = textsearch::lower(name);
    if (key.startsWith(QLatin1String("pg_catalog.")))
        key = key.mid(11);
    if (const Configuration *c = Configuration::find(key))
        return *c;
    fail(QStringLiteral("42704"), QStringLiteral("text search configuration \"%1\" does not exist").arg(textsearch::lower(name)));
}

} // namespace

// Defined here because the header only forward-declares QueryNode, and destroying m_root needs the
// complete type.
TextSearchQuery::~TextSearchQuery() = default;

std::shared_ptr<const TextSearchQuery> TextSearchQuery::parse(Syntax syntax, const QString &text,
                                                              const QString &configuration)
{
    const Configuration &config = configurationNamed(configuration);
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<TextSearchQuery> query(new TextSearchQuery);
    query->m_root = QueryParser(syntax, text, config).parse();
    return query;
}

bool TextSearchQuery::matches(const QString &document) const
{
    if (!m_root)
        return false;
    // A word may occur many times, so each lexeme keeps a list of positions, which phrase matching
    // needs to measure distances.
    textsearch::DocumentPositions positions;
    for (const textsearch::Lexeme &lexeme : Configuration::english().analyze(document))
        positions[lexeme.text].append(lexeme.position);
    return textsearch::matches(*m_root, positions);
}

} // namespace localbackend
