/*
 * Classifies and lower-cases single code points, with the C library's UTF-8 locale where one can
 * be opened and a fallback otherwise. ASCII is mostly answered by direct range tests, without a
 * locale. The string version of lower applies the code point version to each character in turn.
 */
#include "textsearch/locale_text.h"

#include <QChar>
#include <QList>

#include <clocale>
#include <cwctype>
#include <locale.h>
#include <wctype.h>

namespace localbackend::textsearch {

namespace {

// The C library's own UTF-8 locale; null where the system has none, and then
// Qt's Unicode tables stand in (they agree outside a few scripts' marks).
locale_t utf8Locale()
{
    // Opened once, on first use, and kept; the first name the system accepts wins.
    static const locale_t locale = [] {
        for (const char *name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
            if (locale_t l = newlocale(LC_CTYPE_MASK, name, locale_t(nullptr)))
                return l;
        return locale_t(nullptr);
    }();
    return locale;
}

} // namespace

bool isAlpha(char32_t c)
{
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    if (const locale_t l = utf8Locale())
        return iswalpha_l(wint_t(c), l);
    return QChar::isLetter(c) || QChar::isDigit(c);   // other scripts' digits count as letters
}

bool isDigit(char32_t c)
{
    if (c < 0x80)
        return c >= u'0' && c <= u'9';
    if (const locale_t l = utf8Locale())
        return iswdigit_l(wint_t(c), l);
    // Without a locale only 0 to 9 are digits; isAlpha takes the other scripts' digits instead.
    return false;
}

bool isSpace(char32_t c)
{
    if (c < 0x80)
        return c == u' ' || (c >= u'\t' && c <= u'\r');
    if (const locale_t l = utf8Locale())
        return iswspace_l(wint_t(c), l);
    return QChar::isSpace(c);
}

bool isWordMark(char32_t c)
{
    // No combining mark lies below U+0300; the soft hyphen, U+00AD, is turned away here too.
    if (c < 0x300)
        return false;
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    case QChar::Other_Format:
        return c != 0x00AD;
    default:
        return false;
    }
}

char32_t lower(char32_t c)
{
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? c + 32 : c;
    if (const locale_t l = utf8Locale())
        return char32_t(towlower_l(wint_t(c), l));
    return QChar::toLower(c);
}

QString lower(const QString &text)
{
    // UCS-4 keeps a surrogate pair together as one code point; each is replaced by exactly one, so
    // the count stays the same.
    QList<uint> codePoints = text.toUcs4();
    for (uint &c : codePoints)
        c = lower(char32_t(c));
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(codePoints.constData()), codePoints.size());
}

} // namespace localbackend::textsearch
