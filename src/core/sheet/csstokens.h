#pragma once
#include "core/io/charscan.h"

#include <QStringView>
#include <QVarLengthArray>

namespace qm::core {

// CSS's character classes: white space, hex digits, and the characters of a
// name (an ident), non-ASCII included.
inline bool isCssBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

inline bool isCssHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

inline bool isCssNameChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
           u == u'-' || u == u'_' || u >= 0x80;
}

// The end of an escape starting at the backslash `at`: one character, or up
// to six hex digits and one blank.
inline qsizetype cssEscapeEnd(QStringView s, qsizetype at)
{
    qsizetype j = at + 1;
    if (j >= s.size())
        return s.size();
    if (!isCssHexDigit(s[j]))
        return j + 1;
    const qsizetype limit = qMin(s.size(), j + 6);
    while (j < limit && isCssHexDigit(s[j]))
        ++j;
    if (j < s.size() && isCssBlank(s[j]))
        ++j;
    return j;
}

// Follows CSS's tokens through the lines of a sheet as far as needed to tell
// where rules, blocks and statements end: comments, strings (ended by their
// line unless it ends in an escape), unquoted url( tokens (which may hold
// "/*" or quotes), backslash escapes, and the nesting of ( ), [ ] and { }: a
// brace inside brackets or parentheses belongs to them.
class TokenScan
{
public:
    bool inComment = false;
    char16_t quote = 0;      // inside a string opened by this quote
    bool inUrl = false;      // inside an unquoted url(, up to its ")"
    bool urlStart = false;   // just after "url(": blanks, then a quote or the url
    bool lineGoesOn = false; // the line ended in a string's escape
    // The closing marks of the open brackets, the innermost last.
    QVarLengthArray<char16_t, 16> closers;

    bool isClear() const
    {
        return !inComment && !quote && !inUrl && !urlStart && closers.isEmpty();
    }

    // Scans text from i. Returns the index of the first "{" or "}" (and ";"
    // when asked) that stands outside every comment, string, url and bracket,
    // or text.size(). A "{" inside brackets opens a nested bracket of its own.
    qsizetype next(QStringView text, qsizetype i, bool stopAtSemicolon)
    {
        const char16_t *d = text.utf16();
        const qsizetype n = text.size();
        while (i < n) {
            if (inComment) {
                const qsizetype end = text.indexOf(u"*/", i);
                if (end < 0)
                    return n;
                inComment = false;
                i = end + 2;
                continue;
            }
            if (quote) {
                i = skipString(d, i, n);
                continue;
            }
            if (inUrl) {
                i = skipUrl(d, i, n);
                continue;
            }
            if (urlStart) {
                const char16_t c = d[i];
                if (c == u' ' || c == u'\t' || c == u'\f') {
                    ++i;
                    continue;
                }
                urlStart = false;
                if (c == u')') {
                    ++i;
                } else if (c == u'"' || c == u'\'') {
                    // url("...") is a function holding a string.
                    closers.append(u')');
                } else {
                    inUrl = true;
                }
                continue;
            }
            i = stopAtSemicolon
                    ? findFirstOf<u'/', u'"', u'\'', u'\\', u'(', u')', u'[', u']', u'{', u'}',
                                  u';'>(d, i, n)
                    : findFirstOf<u'/', u'"', u'\'', u'\\', u'(', u')', u'[', u']', u'{', u'}'>(
                          d, i, n);
            if (i == n)
                return n;
            const char16_t c = d[i];
            switch (c) {
            case u'/':
                if (i + 1 < n && d[i + 1] == u'*') {
                    inComment = true;
                    ++i;
                }
                break;
            case u'"':
            case u'\'':
                quote = c;
                break;
            case u'\\':
                // Escapes the next character; at the end of a line it is a
                // character of its own.
                if (i + 1 < n)
                    ++i;
                break;
            case u'(':
                if (urlBefore(d, i))
                    urlStart = true;
                else
                    closers.append(u')');
                break;
            case u'[':
                closers.append(u']');
                break;
            case u')':
            case u']':
                if (!closers.isEmpty() && closers.back() == c)
                    closers.removeLast();
                break;
            case u'{':
                if (closers.isEmpty())
                    return i;
                closers.append(u'}');
                break;
            case u'}':
                if (closers.isEmpty())
                    return i;
                // Inside ( ) or [ ] a "}" is just a character.
                if (closers.back() == u'}')
                    closers.removeLast();
                break;
            default: // ";"
                if (closers.isEmpty())
                    return i;
                break;
            }
            ++i;
        }
        return n;
    }

    // The end of a line: a string ends there unless the line ended in its
    // escape.
    void endLine()
    {
        if (!lineGoesOn)
            quote = 0;
        lineGoesOn = false;
    }

private:
    qsizetype skipString(const char16_t *d, qsizetype i, qsizetype n)
    {
        for (; i < n; ++i) {
            const char16_t c = d[i];
            if (c == u'\\') {
                if (i + 1 == n) {
                    lineGoesOn = true;
                    return n;
                }
                ++i;
            } else if (c == quote) {
                quote = 0;
                return i + 1;
            }
        }
        return n;
    }

    qsizetype skipUrl(const char16_t *d, qsizetype i, qsizetype n)
    {
        for (; i < n; ++i) {
            const char16_t c = d[i];
            if (c == u'\\') {
                ++i;
            } else if (c == u')') {
                inUrl = false;
                return i + 1;
            }
        }
        return n;
    }

    static bool identChar(char16_t c)
    {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
               c == u'-' || c == u'_' || c >= 0x80;
    }

    // "url" as a whole name just before the "(" at i, in any letter case.
    static bool urlBefore(const char16_t *d, qsizetype i)
    {
        if (i < 3 || (d[i - 1] | 0x20) != u'l' || (d[i - 2] | 0x20) != u'r' ||
            (d[i - 3] | 0x20) != u'u')
            return false;
        return i == 3 || !identChar(d[i - 4]);
    }
};

} // namespace qm::core
