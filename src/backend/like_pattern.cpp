/*
 * Builds LIKE patterns by escaping the text first and adding * afterwards, so only the added stars
 * act as runs: contains("50%") gives *50\%*, while exactly() adds none.
 */
#include "like_pattern.h"

#include "filter_syntax.h"

namespace backend {

namespace {
const QString anyRun = QStringLiteral("*");
}

LikePattern LikePattern::contains(const QString &text)
{
    return LikePattern(anyRun + syntax::escapeLike(text) + anyRun);
}

LikePattern LikePattern::startsWith(const QString &text)
{
    return LikePattern(syntax::escapeLike(text) + anyRun);
}

LikePattern LikePattern::endsWith(const QString &text)
{
    return LikePattern(anyRun + syntax::escapeLike(text));
}

LikePattern LikePattern::exactly(const QString &text)
{
    return LikePattern(syntax::escapeLike(text));
}

} // namespace backend
