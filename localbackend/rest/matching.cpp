/*
 * Decides whether a stored value matches a filter operand, for LIKE patterns, JSON containment and
 * text-array containment. A LIKE pattern is split into tokens and run over the text as a set of
 * reachable positions; a pattern that ends in a lone escape takes a separate path that either
 * throws or reports no match. The containment checks work on parsed JSON values, and text arrays
 * are compared through one key per element, so that differently stored forms meet. Nothing is kept
 * between calls.
 */
#include "rest/matching.h"

#include "db/value_codec.h"
#include "rest/rest_error.h"
#include "textsearch/locale_text.h"

#include <QJsonObject>
#include <QList>
#include <QSet>

#include <algorithm>
#include <string>
#include <vector>

namespace localbackend::matching {

namespace {

struct PatternToken {
    enum class Kind { AnyRun, AnyOne, Literal } kind;
    char32_t literal;
};

// A pattern ending in a lone '\' has no last token and sets *danglingEscape.
QList<PatternToken> tokenizePattern(const std::u32string &pattern, bool *danglingEscape)
{
    QList<PatternToken> tokens;
    *danglingEscape = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char32_t p = pattern[i];
        if (p == U'%')
            tokens.append({PatternToken::Kind::AnyRun, 0});
        else if (p == U'_')
            tokens.append({PatternToken::Kind::AnyOne, 0});
        else if (p == U'\\' && i + 1 < pattern.size())
            tokens.append({PatternToken::Kind::Literal, pattern[++i]});
        else if (p == U'\\')
            *danglingEscape = true;
        else
            tokens.append({PatternToken::Kind::Literal, p});
    }
    return tokens;
}

// The text positions the first `count` tokens can end at. Dynamic
// programming keeps the cost at text length times pattern length, whatever
// wildcards a request sends.
std::vector<char> reachableAfter(const std::u32string &text, const QList<PatternToken> &tokens, qsizetype count)
{
    const size_t n = text.size();
    std::vector<char> reachable(n + 1, 0), next(n + 1, 0);
    // Position i means that the tokens so far consumed exactly the first i characters. With the
    // text abc and the pattern a%, the set goes from {0} to {1} after the a and to {1, 2, 3} after
    // the %; 3 is the text's length, so the pattern matches.
    reachable[0] = 1;
    for (qsizetype t = 0; t < count; ++t) {
        const PatternToken &token = tokens[t];
        std::fill(next.begin(), next.end(), 0);
        for (size_t i = 0; i <= n; ++i) {
            if (!reachable[i])
                continue;
            switch (token.kind) {
            case PatternToken::Kind::AnyRun:
                // From the lowest reachable position a run can end anywhere up to the text's end,
                // so later positions add nothing. Setting i to n ends the loop, because break only
                // leaves the switch.
                std::fill(next.begin() + qsizetype(i), next.end(), 1);
                i = n;
                break;
            case PatternToken::Kind::AnyOne:
                if (i < n)
                    next[i + 1] = 1;
                break;
            case PatternToken::Kind::Literal:
                if (i < n && text[i] == token.literal)
                    next[i + 1] = 1;
                break;
            }
        }
        reachable.swap(next);
    }
    return reachable;
}

// A pattern that ends in a lone escape never matches; Postgres reports it
// when its matcher gets there with text left to match, or when a '%' hands
// over to it.
bool reachesDanglingEscape(const std::u32string &text, const QList<PatternToken> &tokens)
{
    qsizetype runStart = tokens.size();
    while (runStart > 0 && tokens[runStart - 1].kind != PatternToken::Kind::Literal)
        --runStart;
    int before = 0, after = 0;
    bool percent = false;
    for (qsizetype t = runStart; t < tokens.size(); ++t) {
        if (tokens[t].kind == PatternToken::Kind::AnyRun)
            percent = true;
        else
            ++(percent ? after : before);
    }
    const std::vector<char> reachable = reachableAfter(text, tokens, runStart);
    const size_t n = text.size();
    for (size_t i = 0; i <= n; ++i) {
        if (!reachable[i])
            continue;
        if (!percent && i + before < n)
            return true;
        if (percent && i + before < n && i + before + after <= n)
            return true;
    }
    return false;
}

bool likeMatch(const std::u32string &text, const std::u32string &pattern)
{
    bool danglingEscape = false;
    const QList<PatternToken> tokens = tokenizePattern(pattern, &danglingEscape);
    if (danglingEscape) {
        if (reachesDanglingEscape(text, tokens)) {
            RestError e;
            e.code = QStringLiteral("22025");
            e.message = QStringLiteral("LIKE pattern must not end with escape character");
            throw e;
        }
        return false;
    }
    return reachableAfter(text, tokens, tokens.size())[text.size()] != 0;
}

// Gives equal keys to the forms one name can take: the object {"name":"Drama"}, a string holding
// that JSON, and the plain string Drama all yield Drama. An object without a string name falls
// back to its JSON text, and a string that is not such an object stays its own trimmed text.
QString nameKey(const QJsonValue &element)
{
    if (element.isObject()) {
        const QJsonValue name = element.toObject().value(QStringLiteral("name"));
        return name.isString() ? name.toString().trimmed() : values::jsonText(element);
    }
    if (!element.isString())
        return values::jsonText(element);
    const QString text = element.toString().trimmed();
    if (text.startsWith(u'{')) {
        QJsonValue parsed;
        if (values::parseJsonText(text, &parsed) && parsed.isObject()) {
            const QJsonValue name = parsed.toObject().value(QStringLiteral("name"));
            if (name.isString())
                return name.toString().trimmed();
        }
    }
    return text;
}

} // namespace

bool like(const QString &text, const QString &pattern, bool caseInsensitive)
{
    // Conversion to UTF-32 makes '_' and each text position stand for a whole code point, not half
    // of a surrogate pair.
    if (caseInsensitive)
        return likeMatch(textsearch::lower(text).toStdU32String(), textsearch::lower(pattern).toStdU32String());
    return likeMatch(text.toStdU32String(), pattern.toStdU32String());
}

bool jsonContains(const QJsonValue &container, const QJsonValue &contained)
{
    if (container.isObject() && contained.isObject()) {
        const QJsonObject a = container.toObject();
        const QJsonObject b = contained.toObject();
        for (auto it = b.begin(); it != b.end(); ++it)
            if (!a.contains(it.key()) || !jsonContains(a.value(it.key()), it.value()))
                return false;
        return true;
    }
    if (container.isArray() && contained.isArray()) {
        const QJsonArray a = container.toArray();
        for (const QJsonValue &needle : contained.toArray()) {
            bool found = false;
            // The array test on both sides is needed because the recursive call accepts a bare
            // scalar inside an array: without it [[1]] would contain [1]. Each needle searches
            // from the start, so [1] contains [1, 1].
            for (const QJsonValue &candidate : a)
                if (jsonContains(candidate, needle) && (candidate.isArray() == needle.isArray())) {
                    found = true;
                    break;
                }
            if (!found)
                return false;
        }
        return true;
    }
    // A top-level array contains a bare scalar when it holds it as an element.
    if (container.isArray() && !contained.isArray() && !contained.isObject()) {
        for (const QJsonValue &candidate : container.toArray())
            if (candidate == contained)
                return true;
        return false;
    }
    return container == contained;
}

bool textArrayContains(const QJsonArray &container, const QJsonArray &contained)
{
    QSet<QString> names;
    for (const QJsonValue &element : container)
        if (!element.isNull())
            names.insert(nameKey(element));
    // A null never matches, not even a null in the container, and an empty operand is contained in
    // every array.
    for (const QJsonValue &element : contained)
        if (element.isNull() || !names.contains(nameKey(element)))
            return false;
    return true;
}

bool parseTextArrayOperand(const QString &text, QJsonArray *out)
{
    const QString t = text.trimmed();
    // A leading '[' settles the form: if the JSON then fails to parse, the text is not tried as an
    // array literal.
    if (t.startsWith(u'[')) {
        QJsonValue parsed;
        if (!values::parseJsonText(t, &parsed) || !parsed.isArray())
            return false;
        *out = parsed.toArray();
        return true;
    }
    return values::parseArrayLiteral(t, out);
}

} // namespace localbackend::matching
