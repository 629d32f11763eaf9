/*
 * Turns a style table into questions for the page's engine and reads the answers back.
 * selectorProbes splits each style's selector list with splitSelectorList and strips passing
 * states and pseudo-elements with matchableSelector. probesJson lists the probe selectors in probe
 * order, so the k-th answer belongs to the k-th probe, and styleMatches folds the answers into one
 * verdict per style. All the scanning helpers step over escapes, strings, comments and bracketed
 * groups whole, so a comma or colon inside them is never taken for a separator.
 */
#include "core/preview/selectorprobes.h"
#include "core/sheet/csstokens.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace qm::core {

namespace {

// The end of a string starting at the quote `at` (after its closing quote).
qsizetype stringEnd(QStringView s, qsizetype at)
{
    const QChar quote = s[at];
    qsizetype j = at + 1;
    // An escape is skipped whole, so an escaped quote does not end the string; an unclosed string
    // runs to the end of s, and qMin keeps the result inside s.
    while (j < s.size() && s[j] != quote)
        j = s[j] == u'\\' ? cssEscapeEnd(s, j) : j + 1;
    return qMin(s.size(), j + 1);
}

// The end of a comment starting at "/*" at `at`.
qsizetype commentEnd(QStringView s, qsizetype at)
{
    // An unclosed comment runs to the end of s.
    const qsizetype end = s.indexOf(u"*/", at + 2);
    return end < 0 ? s.size() : end + 2;
}

bool startsComment(QStringView s, qsizetype at)
{
    return s[at] == u'/' && at + 1 < s.size() && s[at + 1] == u'*';
}

// The end of a bracketed group starting at "(" or "[" at `at`, past its
// closing bracket; strings, escapes and comments inside are skipped.
qsizetype groupEnd(QStringView s, qsizetype at)
{
    // One counter serves "(" and "[" alike: the first character is the opening bracket, so depth
    // reaches 1 there and the group ends when it falls back to 0; an unbalanced group runs to the
    // end of s.
    int depth = 0;
    qsizetype j = at;
    while (j < s.size()) {
        const QChar c = s[j];
        if (c == u'\\') {
            j = cssEscapeEnd(s, j);
            continue;
        }
        if (c == u'"' || c == u'\'') {
            j = stringEnd(s, j);
            continue;
        }
        if (startsComment(s, j)) {
            j = commentEnd(s, j);
            continue;
        }
        if (c == u'(' || c == u'[') {
            ++depth;
        } else if (c == u')' || c == u']') {
            if (--depth == 0)
                return j + 1;
        }
        ++j;
    }
    return s.size();
}

// The end of a name (letters, digits, "-", "_", escapes) starting at `at`.
qsizetype nameEnd(QStringView s, qsizetype at)
{
    // Returns `at` itself when no name follows, so a lone ":" gives an empty name.
    qsizetype j = at;
    while (j < s.size()) {
        if (s[j] == u'\\')
            j = cssEscapeEnd(s, j);
        else if (isCssNameChar(s[j]))
            ++j;
        else
            break;
    }
    return j;
}

bool isOneOf(QStringView name, std::initializer_list<const char *> names)
{
    for (const char *n : names) {
        // Case-insensitive, so ":HOVER" is treated like ":hover".
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool isStatePseudoClass(QStringView name)
{
    return isOneOf(
        name, {"hover", "focus", "focus-within", "focus-visible", "active", "visited", "link"});
}

// Pseudo-elements that may still be written with one colon.
bool isOldPseudoElement(QStringView name)
{
    return isOneOf(name, {"before", "after", "first-line", "first-letter"});
}

bool isCombinator(QChar c)
{
    // The comma counts too, so each part of a list ends its compound.
    return c == u'>' || c == u'+' || c == u'~' || c == u',';
}

} // namespace

// For example, "a, b[title=',']" gives "a" and "b[title=',']": the quoted comma lies inside a
// skipped group.
QStringList splitSelectorList(QStringView selectors)
{
    QStringList parts;
    qsizetype start = 0;
    qsizetype j = 0;
    const auto cut = [&](qsizetype end) {
        const QString part = selectors.mid(start, end - start).trimmed().toString();
        if (!part.isEmpty())
            parts.append(part);
    };
    while (j < selectors.size()) {
        const QChar c = selectors[j];
        if (c == u'\\') {
            j = cssEscapeEnd(selectors, j);
        } else if (c == u'"' || c == u'\'') {
            j = stringEnd(selectors, j);
        } else if (startsComment(selectors, j)) {
            j = commentEnd(selectors, j);
        } else if (c == u'(' || c == u'[') {
            j = groupEnd(selectors, j);
        } else if (c == u',') {
            cut(j);
            start = ++j;
        } else {
            ++j;
        }
    }
    // The last cut takes the text after the final comma; trimmed parts that are empty are dropped,
    // so "a,,b" gives two parts.
    cut(selectors.size());
    return parts;
}

QString matchableSelector(QStringView s)
{
    QString out;
    out.reserve(s.size() + 1);
    // The compound being read: whether something of it was kept, whether
    // something was taken out, and whether a pseudo-element was.
    bool kept = false;
    bool removed = false;
    bool afterPseudoElement = false;
    // Each blank or combinator closes the compound: ":hover > b" gives "* > b", while "a:hover"
    // gives "a" because something of the compound was kept.
    const auto endCompound = [&] {
        if (!kept && removed)
            out += u'*';
        kept = removed = afterPseudoElement = false;
    };

    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        if (isCssBlank(c) || isCombinator(c)) {
            endCompound();
            out += c;
            ++i;
        } else if (startsComment(s, i)) {
            const qsizetype end = commentEnd(s, i);
            // Comments are copied through unchanged and do not end a compound.
            out += s.mid(i, end - i);
            i = end;
        } else if (c == u':') {
            const bool element = i + 1 < s.size() && s[i + 1] == u':';
            const qsizetype nameStart = i + (element ? 2 : 1);
            const qsizetype nameStop = nameEnd(s, nameStart);
            const QStringView name = s.mid(nameStart, nameStop - nameStart);
            qsizetype end = nameStop;
            if (end < s.size() && s[end] == u'(')
                end = groupEnd(s, end);
            // Once a pseudo-element is seen, every later colon item in the same compound is
            // removed too: "p::before:hover" gives "p".
            if (element || afterPseudoElement || isOldPseudoElement(name)) {
                afterPseudoElement = true;
                removed = true;
            } else if (isStatePseudoClass(name)) {
                removed = true;
            } else {
                // A functional pseudo-class is kept with its argument untouched, so ":not(:hover)"
                // stays as written.
                out += s.mid(i, end - i);
                kept = true;
            }
            i = end;
        } else {
            // Escapes, strings and attribute or other bracketed groups are copied whole and count
            // as kept.
            qsizetype end = i + 1;
            if (c == u'\\')
                end = cssEscapeEnd(s, i);
            else if (c == u'"' || c == u'\'')
                end = stringEnd(s, i);
            else if (c == u'[' || c == u'(')
                end = groupEnd(s, i);
            out += s.mid(i, end - i);
            kept = true;
            i = end;
        }
    }
    endCompound();
    // Trimming drops the blanks left where a leading or trailing piece was removed.
    return out.trimmed();
}

QList<SelectorProbe> selectorProbes(const HMassiv &table)
{
    QList<SelectorProbe> probes;
    probes.reserve(table.Count());
    for (int i = 0; i < table.Count(); ++i) {
        const StyleEntry &style = table.styles.at(i);
        const QString name = style.name.trimmed();
        if (style.block || name.isEmpty() || name.startsWith(u'@') ||
            upperLatin(name) == QLatin1String("LINK_HTML"))
            continue;
        const QStringList parts = splitSelectorList(name);
        for (const QString &part : parts)
            probes.append(SelectorProbe{i, matchableSelector(part)});
    }
    return probes;
}

QByteArray probesJson(const QList<SelectorProbe> &probes)
{
    QJsonArray array;
    for (const SelectorProbe &p : probes)
        array.append(p.selector);
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QList<StyleMatch> styleMatches(int styleCount, const QList<SelectorProbe> &probes,
                               const QList<ProbeAnswer> &answers)
{
    // Per style: 0 no probe yet, 1 all answered "no match" so far, 2 a probe
    // rejected, 3 matched.
    QList<quint8> seen(styleCount, 0);
    for (qsizetype k = 0; k < probes.size(); ++k) {
        const int style = probes.at(k).style;
        if (style < 0 || style >= styleCount)
            continue;
        // An answer list shorter than the probes counts the missing answers as rejected.
        const ProbeAnswer answer = k < answers.size() ? answers.at(k) : ProbeAnswer::Rejected;
        quint8 &s = seen[style];
        // A match wins over everything, a rejection overrides only "no match so far", and "no
        // match" marks only a style not yet asked: NoMatch then Rejected gives 2, so the style
        // stays Unchecked, while NoMatch then Match gives 3.
        if (answer == ProbeAnswer::Match)
            s = 3;
        else if (answer == ProbeAnswer::Rejected && s < 3)
            s = 2;
        else if (answer == ProbeAnswer::NoMatch && s == 0)
            s = 1;
    }
    // Styles left at 0 or 2 stay Unchecked.
    QList<StyleMatch> out(styleCount, StyleMatch::Unchecked);
    for (int i = 0; i < styleCount; ++i) {
        if (seen.at(i) == 3)
            out[i] = StyleMatch::Match;
        else if (seen.at(i) == 1)
            out[i] = StyleMatch::NoMatch;
    }
    return out;
}

} // namespace qm::core
