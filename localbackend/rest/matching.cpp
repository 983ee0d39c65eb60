#include "rest/matching.h"

#include "db/value_codec.h"

#include <QJsonObject>
#include <QList>
#include <QSet>

#include <algorithm>
#include <vector>

namespace localbackend::matching {

namespace {

struct PatternToken {
    enum class Kind { AnyRun, AnyOne, Literal } kind;
    QChar literal;
};

QList<PatternToken> tokenizePattern(const QString &pattern)
{
    QList<PatternToken> tokens;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar p = pattern[i];
        if (p == u'%')
            tokens.append({PatternToken::Kind::AnyRun, {}});
        else if (p == u'_')
            tokens.append({PatternToken::Kind::AnyOne, {}});
        else if (p == u'\\' && i + 1 < pattern.size())
            tokens.append({PatternToken::Kind::Literal, pattern[++i]});
        else
            tokens.append({PatternToken::Kind::Literal, p});
    }
    return tokens;
}

// Dynamic programming keeps the cost at text length times pattern length,
// whatever wildcards a request sends.
bool likeMatch(const QString &text, const QString &pattern)
{
    const QList<PatternToken> tokens = tokenizePattern(pattern);
    std::vector<char> reachable(text.size() + 1, 0), next(text.size() + 1, 0);
    reachable[0] = 1;
    for (const PatternToken &token : tokens) {
        std::fill(next.begin(), next.end(), 0);
        for (qsizetype i = 0; i <= text.size(); ++i) {
            if (!reachable[i])
                continue;
            switch (token.kind) {
            case PatternToken::Kind::AnyRun:
                for (qsizetype k = i; k <= text.size(); ++k)
                    next[k] = 1;
                i = text.size();
                break;
            case PatternToken::Kind::AnyOne:
                if (i < text.size())
                    next[i + 1] = 1;
                break;
            case PatternToken::Kind::Literal:
                if (i < text.size() && text[i] == token.literal)
                    next[i + 1] = 1;
                break;
            }
        }
        reachable.swap(next);
    }
    return reachable[text.size()] != 0;
}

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
    if (caseInsensitive)
        return likeMatch(text.toCaseFolded(), pattern.toCaseFolded());
    return likeMatch(text, pattern);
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
    for (const QJsonValue &element : contained)
        if (element.isNull() || !names.contains(nameKey(element)))
            return false;
    return true;
}

bool parseTextArrayOperand(const QString &text, QJsonArray *out)
{
    const QString t = text.trimmed();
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
