/*
 * Turns a string into a flat list of typed tokens in one left-to-right pass. parseText() builds a
 * Scanner, whose run() picks a rule by the character under the index and moves the index to where
 * that rule stopped. The matchers only measure: they take a start index and give the index just
 * past the match, and those that can fail give -1. The token makers append to the shared list and
 * return the index to resume from. Rules are tried in a fixed order, so an earlier one takes text
 * that a later one could also match.
 */
#include "textsearch/text_parser.h"

#include "textsearch/locale_text.h"

#include <string>

namespace localbackend::textsearch {

namespace {

bool asciiLetter(char32_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool asciiDigit(char32_t c) { return c >= u'0' && c <= u'9'; }
bool asciiAlnum(char32_t c) { return asciiLetter(c) || asciiDigit(c); }
bool wordChar(char32_t c) { return isAlpha(c) || isDigit(c) || isWordMark(c); }
bool fileChar(char32_t c) { return asciiAlnum(c) || c == u'_'; }

// Indices are offsets into m_s. Each turn of run() moves the index forward by at least one, which
// is what ends the loop.
class Scanner {
public:
    explicit Scanner(const QString &text) : m_s(text.toStdU32String()) {}

    // At the start of the text "./b" is one File token. In "a ./b" the space has moved i past
    // tokenEnd, so the dot is skipped and the token is "/b".
    QList<TextToken> run()
    {
        const int n = int(m_s.size());
        int i = 0;
        int tokenEnd = 0;   // a run of separators swallows a '.' that would start a path
        while (i < n) {
            const char32_t c = m_s[i];
            const int before = int(m_tokens.size());
            if (isAlpha(c) || isDigit(c))
                i = wordLike(i);
            else if ((c == u'-' || c == u'+') && asciiDigit(at(i + 1)))
                i = signedNumber(i);
            else if (c == u'/' && startsPath(i + 1))
                i = token(TokenKind::File, i, fileRest(i + 1));
            else if (c == u'.' && i == tokenEnd && at(i + 1) == u'/' && startsPath(i + 2))
                i = token(TokenKind::File, i, fileRest(i + 2));
            else if (c == u'.' && i == tokenEnd && at(i + 1) == u'.' && at(i + 2) == u'/' && startsPath(i + 3))
                i = token(TokenKind::File, i, fileRest(i + 3));
            else if (c == u'<')
                i = std::max(tagEnd(i), i + 1);
            else if (c == u'&')
                i = std::max(entityEnd(i), i + 1);
            else
                ++i;
            // Skipped separators, tags and entities add no token and so leave tokenEnd behind i.
            if (m_tokens.size() > before)
                tokenEnd = i;
        }
        return m_tokens;
    }

private:
    // Gives NUL past the end, so the rules can look several characters ahead without a bounds
    // check. The index must not be negative.
    char32_t at(int i) const { return i < int(m_s.size()) ? m_s[i] : U'\0'; }
    QString text(int from, int to) const { return QString::fromStdU32String(m_s.substr(from, to - from)); }

    // Returns the end it was given, so a rule can append its token and hand back the resume index
    // in one statement.
    int token(TokenKind kind, int from, int to)
    {
        m_tokens.append({kind, text(from, to)});
        return to;
    }

    // Labels of ASCII letters and digits (with inner hyphens) joined by dots,
    // ending in a label of two or more letters; -1 when there is none.
    int hostNameEnd(int i) const
    {
        int j = i, best = -1, labels = 0;
        while (asciiAlnum(at(j))) {
            // A label of letters alone can end the host, even where a
            // hyphen carries the label on.
            const int start = j;
            bool letters = true;
            while (asciiAlnum(at(j))) {
                letters = letters && asciiLetter(at(j));
                ++j;
            }
            if (++labels >= 2 && letters && j - start >= 2)
                best = j;
            while (at(j) == u'-' && asciiAlnum(at(j + 1))) {
                ++j;
                while (asciiAlnum(at(j)))
                    ++j;
            }
            if (at(j) != u'.' || !asciiAlnum(at(j + 1)))
                break;
            ++j;
        }
        return best;
    }

    // Takes letters, digits, inner hyphens and single inner dots up to an '@', then needs a valid
    // host name after it; without one the whole match fails.
    int emailEnd(int i) const
    {
        int j = i;
        for (;;) {
            while (asciiAlnum(at(j)) || (at(j) == u'-' && asciiAlnum(at(j + 1))))
                ++j;
            if (at(j) == u'.' && asciiAlnum(at(j + 1))) {
                ++j;
                continue;
            }
            break;
        }
        return j > i && at(j) == u'@' ? hostNameEnd(j + 1) : -1;
    }

    bool startsPath(int i) const { return fileChar(at(i)) || at(i) == u'.'; }

    // A dot or slash is taken only when the path goes on after it, so the full stop in
    // "/etc/hosts." stays outside the token.
    int fileRest(int j) const
    {
        for (;;) {
            const char32_t c = at(j);
            if (fileChar(c) || c == u'-')
                ++j;
            else if (c == u'.' && fileChar(at(j + 1)))
                ++j;
            else if (c == u'/' && startsPath(j + 1))
                ++j;
            else
                return j;
        }
    }

    // Checks the length itself: nearly every character is accepted here, so the NUL that at()
    // gives past the end would not stop the loop.
    int urlPathEnd(int j) const
    {
        while (j < int(m_s.size()) && !isSpace(m_s[j]) && m_s[j] != u'"' && m_s[j] != u'\'')
            ++j;
        return j;
    }

    // Returns j unchanged when no digit is there; hyphenPartEnd() relies on that for parts that
    // start with a letter.
    int digitsEnd(int j) const
    {
        while (asciiDigit(at(j)))
            ++j;
        return j;
    }

    // The end of "e5", "E-3" after a number, or -1.
    int exponentEnd(int j) const
    {
        if (at(j) != u'e' && at(j) != u'E')
            return -1;
        ++j;
        if (at(j) == u'+' || at(j) == u'-')
            ++j;
        return asciiDigit(at(j)) ? digitsEnd(j) : -1;
    }

    // A part after a hyphen: digits may lead, but it holds a letter.
    int hyphenPartEnd(int j) const
    {
        // "3d" passes as a part, while the "19" of "covid-19" has no letter and gives -1. That
        // text becomes the word "covid" and then the Int "-19".
        int k = digitsEnd(j);
        if (!isAlpha(at(k)))
            return -1;
        while (wordChar(at(k)))
            ++k;
        return k;
    }

    // Emits overlapping tokens, the widest first: "example.com:80/a" gives the Url, then the Host
    // "example.com:80", then the UrlPath "/a". Scanning resumes after the path.
    int hostLike(int i, int hostEnd)
    {
        int end = hostEnd;
        if (at(end) == u':' && asciiDigit(at(end + 1)))
            end = digitsEnd(end + 1);
        // A slash with nothing usable behind it makes no URL, so "example.com/" is just a Host.
        // The length test is needed because NUL is neither a space nor a quote.
        if (at(end) == u'/' && end + 1 < int(m_s.size()) && !isSpace(at(end + 1)) && at(end + 1) != u'"'
            && at(end + 1) != u'\'') {
            const int pathEnd = urlPathEnd(end + 1);
            token(TokenKind::Url, i, pathEnd);
            token(TokenKind::Host, i, end);
            return token(TokenKind::UrlPath, end, pathEnd);
        }
        return token(TokenKind::Host, i, end);
    }

    // Measures the whole run of word characters first, since the flags gathered over it decide
    // which of the later rules may apply.
    int wordLike(int i)
    {
        int runEnd = i;
        bool ascii = true, digits = false, letters = false;
        while (wordChar(at(runEnd))) {
            const char32_t c = at(runEnd);
            ascii = ascii && asciiAlnum(c);
            digits = digits || isDigit(c);
            letters = letters || !isDigit(c);
            ++runEnd;
        }
        const bool asciiLettersOnly = ascii && !digits;

        if (asciiLettersOnly && at(runEnd) == u':' && at(runEnd + 1) == u'/' && at(runEnd + 2) == u'/')
            return token(TokenKind::Protocol, i, runEnd + 3);
        if (ascii) {
            if (const int end = emailEnd(i); end > 0)
                return token(TokenKind::Email, i, end);
            if (const int end = hostNameEnd(i); end > 0)
                return hostLike(i, end);
        }

        // Numbers: digits, a fraction, more dotted parts, an exponent.
        if (asciiDigit(at(i))) {
            // "1e5" is an SFloat, "1.5" a Float and "1.2.3" a Version. "12abc" matches none of
            // these and falls through to the word rules because its run holds letters.
            const int whole = digitsEnd(i);
            if (const int e = exponentEnd(whole); e > 0)
                return token(TokenKind::SFloat, i, e);
            if (at(whole) == u'.' && asciiDigit(at(whole + 1))) {
                int end = digitsEnd(whole + 1);
                if (at(end) == u'.' && asciiDigit(at(end + 1))) {
                    while (at(end) == u'.' && asciiDigit(at(end + 1)))
                        end = digitsEnd(end + 1);
                    return token(TokenKind::Version, i, end);
                }
                if (const int e = exponentEnd(end); e > 0)
                    return token(TokenKind::SFloat, i, e);
                return token(TokenKind::Float, i, end);
            }
            if (!letters) {
                // A number can be the first directory of a path, so "1/2" comes out as a File and
                // not as two numbers.
                if (at(whole) == u'/' && startsPath(whole + 1))
                    return token(TokenKind::File, i, fileRest(whole + 1));
                return token(TokenKind::UInt, i, whole);
            }
        }

        // Reached only when the host rule has failed: "main.c" is a File because its last label
        // has one letter, whereas "readme.md" has already been taken as a Host.
        if (ascii && ((at(runEnd) == u'.' && fileChar(at(runEnd + 1))) || (at(runEnd) == u'/' && startsPath(runEnd + 1))))
            return token(TokenKind::File, i, fileRest(runEnd + 1));

        // Hyphenated words: the whole word first, then its parts.
        QList<std::pair<int, int>> parts{{i, runEnd}};
        int end = runEnd;
        while (at(end) == u'-') {
            const int partEnd = hyphenPartEnd(end + 1);
            if (partEnd < 0)
                break;
            parts.append({end + 1, partEnd});
            end = partEnd;
        }
        // In "well-known-19" the last hyphen is consumed with the word, so the next turn reads
        // "19" as a UInt and not as "-19".
        if (parts.size() > 1) {
            bool anyDigit = false, anyWide = false;
            for (int k = i; k < end; ++k) {
                anyDigit = anyDigit || isDigit(m_s[k]);
                anyWide = anyWide || (m_s[k] != u'-' && !asciiLetter(m_s[k]) && !isDigit(m_s[k]));
            }
            // One digit anywhere makes the whole word numeric, ahead of the test for other
            // letters: "mp3-player" is a NumHWord with the parts "mp3" (HWordNumPart) and "player"
            // (HWordAsciiPart).
            token(anyDigit ? TokenKind::NumHWord : anyWide ? TokenKind::HWord : TokenKind::AsciiHWord, i, end);
            for (const auto &[from, to] : parts)
                token(partKind(from, to), from, to);
            // A hyphen that starts no further part goes with the word.
            return at(end) == u'-' ? end + 1 : end;
        }
        return token(digits ? TokenKind::NumWord : asciiLettersOnly ? TokenKind::AsciiWord : TokenKind::Word, i, runEnd);
    }

    // Judges each part by its own characters, so a part's kind can differ from that of the whole
    // word.
    TokenKind partKind(int from, int to) const
    {
        bool ascii = true;
        for (int k = from; k < to; ++k) {
            if (isDigit(m_s[k]))
                return TokenKind::HWordNumPart;
            ascii = ascii && asciiLetter(m_s[k]);
        }
        return ascii ? TokenKind::HWordAsciiPart : TokenKind::HWordPart;
    }

    // The caller has checked that a digit follows the sign. There is no version rule here:
    // "-1.2.3" gives the Float "-1.2" and then the UInt "3".
    int signedNumber(int i)
    {
        const int whole = digitsEnd(i + 1);
        if (const int e = exponentEnd(whole); e > 0)
            return token(TokenKind::SFloat, i, e);
        if (at(whole) == u'.' && asciiDigit(at(whole + 1))) {
            const int end = digitsEnd(whole + 1);
            if (const int e = exponentEnd(end); e > 0)
                return token(TokenKind::SFloat, i, e);
            return token(TokenKind::Float, i, end);
        }
        return token(TokenKind::Int, i, whole);
    }

    // <name ...>, </name>, <!-- ... -->: skipped whole; -1 when it is no tag.
    int tagEnd(int i) const
    {
        // On -1 run() steps over the '<' alone, and the text behind it is scanned as usual; an
        // unclosed comment ends up there too.
        int j = i + 1;
        if (at(j) == u'!' && at(j + 1) == u'-' && at(j + 2) == u'-') {
            const size_t close = m_s.find(U"-->", j + 3);
            return close == std::u32string::npos ? -1 : int(close) + 3;
        }
        if (at(j) == u'/')
            ++j;
        if (!asciiLetter(at(j)) && at(j) != u'_' && at(j) != u':')
            return -1;
        while (asciiAlnum(at(j)) || at(j) == u'_' || at(j) == u':' || at(j) == u'.' || at(j) == u'-')
            ++j;
        // Attributes are not checked, so "a<b and c>d" yields just "a" and "d". A '>' inside
        // quotes does not close the tag.
        for (char32_t quote = 0; j < int(m_s.size()); ++j) {
            const char32_t c = m_s[j];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'>') {
                return j + 1;
            } else if (c == u'<') {
                return -1;
            }
        }
        return -1;
    }

    // &name; &#123; &#x1F; -1 when it is no entity.
    int entityEnd(int i) const
    {
        // Names are not looked up; the semicolon decides. "&amp;" is skipped whole, but in "AT&T"
        // only the '&' is, leaving two words.
        int j = i + 1;
        if (at(j) == u'#') {
            ++j;
            const bool hex = at(j) == u'x' || at(j) == u'X';
            if (hex)
                ++j;
            const int start = j;
            while (hex ? (asciiDigit(at(j)) || (at(j) >= u'a' && at(j) <= u'f') || (at(j) >= u'A' && at(j) <= u'F'))
                       : asciiDigit(at(j)))
                ++j;
            // At least one digit is required, so "&#;" is no entity.
            return j > start && at(j) == u';' ? j + 1 : -1;
        }
        if (!asciiLetter(at(j)) && at(j) != u'_' && at(j) != u':')
            return -1;
        while (asciiAlnum(at(j)) || at(j) == u'_' || at(j) == u':' || at(j) == u'.' || at(j) == u'-')
            ++j;
        return at(j) == u';' ? j + 1 : -1;
    }

    // UTF-32, so a letter outside the basic plane is one element and a token's bounds cannot split
    // it.
    std::u32string m_s;
    // run() appends without clearing first, so a Scanner is good for one run; parseText() makes a
    // new one per call.
    QList<TextToken> m_tokens;
};

} // namespace

QList<TextToken> parseText(const QString &text)
{
    return Scanner(text).run();
}

} // namespace localbackend::textsearch
