#include "core/sheet/sheettext.h"

#include <algorithm>

namespace qm::core {

QString upperLatin(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z')
            c = QChar(u - 32);
    }
    return out;
}

bool isMarkerLine(const QString &line)
{
    const qsizetype n = UnsupportedMarker.size();
    if (line.size() != n)
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        char16_t a = line.at(i).unicode();
        char16_t b = UnsupportedMarker.at(i).unicode();
        if (a >= u'a' && a <= u'z')
            a -= 32;
        if (b >= u'a' && b <= u'z')
            b -= 32;
        if (a != b)
            return false;
    }
    return true;
}

QStringList HMassiv::allNames() const
{
    QStringList out;
    out.reserve(styles.size());
    for (const StyleEntry &s : styles)
        out.append(s.name);
    return out;
}

void BodyScan::scan(QStringView line)
{
    QChar quote = escapedBreak && stringsGoOn ? openQuote : QChar();
    escapedBreak = false;
    // Most lines hold none of the characters that change the state: one
    // look at each character settles them (the writer scans every body line
    // at every rebuild).
    if (quote.isNull() && !inComment && std::none_of(line.begin(), line.end(), [](QChar c) {
            return c == u'/' || c == u'{' || c == u'}' || c == u'\\';
        }))
        return;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        const bool pairNext = i + 1 < line.size();
        if (inComment) {
            if (c == u'*' && pairNext && line[i + 1] == u'/') {
                inComment = false;
                ++i;
            }
        } else if (c == u'\\') {
            escapedBreak = i + 1 == line.size() && !quote.isNull();
            openQuote = quote;
            ++i;
        } else if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'/' && pairNext && line[i + 1] == u'*') {
            inComment = true;
            ++i;
        } else if (c == u'{') {
            ++depth;
        } else if (c == u'}' && depth > 0) {
            --depth;
        }
    }
}

namespace {

// Whether a quoted string is still open at the end of a selector (the
// reader ends it at the line).
bool quoteOpenAfter(QStringView text)
{
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\')
            ++i;
        else if (!quote.isNull() && c == quote)
            quote = QChar();
        else if (quote.isNull() && (c == u'"' || c == u'\''))
            quote = c;
    }
    return !quote.isNull();
}

// Strips every leading "; " pair: the text form's repeated deletion of
// CR LF ; blank amounts to this on each line after the first.
QString stripSemicolonBlank(const QString &line)
{
    qsizetype i = 0;
    while (i + 1 < line.size() && line.at(i) == u';' && line.at(i + 1) == u' ')
        i += 2;
    return i ? line.mid(i) : line;
}

} // namespace

namespace {

// Appends a line unless it is a marker line; every line but the sheet's
// first loses its leading "; " prefixes.
bool addLine(QStringList &out, const QString &line, bool sheetStart)
{
    if (isMarkerLine(line))
        return false;
    out.append(sheetStart ? line : stripSemicolonBlank(line));
    return true;
}

} // namespace

StyleSpan AppendStyleLines(QStringList &out, const StyleEntry &s, bool sheetStart)
{
    const qsizetype start = out.size();
    // Only the sheet's very first line keeps its "; ".
    auto add = [&](const QString &line) {
        return addLine(out, line, sheetStart && out.size() == start);
    };
    for (const QString &l : s.leading)
        add(l);
    StyleSpan span;
    // A quote the selector leaves open would hide the brace after it.
    if (quoteOpenAfter(s.name)) {
        add(s.name);
        out.append(QStringLiteral("{"));
    } else {
        add(s.name + QStringLiteral(" {"));
    }
    span.openLine = int(out.size()) - 1;
    span.openCol = int(out.last().size()) - 1;
    BodyScan open;
    for (const QString &l : s.declarations)
        if (add(l))
            open.scan(out.last());
    if (open.inComment)
        out.append(QStringLiteral("*/"));
    for (int k = 0; k < open.depth; ++k)
        out.append(QStringLiteral("}"));
    span.closeLine = int(out.size());
    span.closeCol = 0;
    out.append(QStringLiteral("}"));
    return span;
}

QStringList RebuildSheetLines(const HMassiv &table, QList<StyleSpan> *spans)
{
    QStringList out;
    qsizetype total = table.trailing.size();
    for (const StyleEntry &s : table.styles)
        total += s.leading.size() + s.declarations.size() + 2;
    out.reserve(total);
    if (spans) {
        spans->clear();
        spans->reserve(table.styles.size());
    }
    for (const StyleEntry &s : table.styles) {
        const StyleSpan span = AppendStyleLines(out, s, out.isEmpty());
        if (spans)
            spans->append(span);
    }
    for (const QString &l : table.trailing)
        addLine(out, l, out.isEmpty());
    return out;
}

std::optional<LinesChange> RewriteStyleLines(QStringList &lines, QList<StyleSpan> &spans,
                                             const HMassiv &table, int index)
{
    // A style's lines run from the line after the "}" of the style before it
    // to its own "}": what the writer gives for them depends on the style
    // alone, and on whether it is the first.
    QStringList written;
    StyleSpan span = AppendStyleLines(written, table.styles.at(index), index == 0);
    LinesChange change;
    change.first = index == 0 ? 0 : spans.at(index - 1).closeLine + 1;
    change.removed = spans.at(index).closeLine + 1 - change.first;
    change.added = written.size();
    if (change.added == change.removed &&
        std::equal(written.cbegin(), written.cend(), lines.cbegin() + change.first))
        return std::nullopt;

    for (qsizetype i = change.first; i < change.first + change.removed; ++i)
        change.removedChars += lines.at(i).size() + 1;
    for (const QString &l : std::as_const(written))
        change.addedChars += l.size() + 1;
    const qsizetype grow = change.added - change.removed;
    if (grow > 0)
        lines.insert(change.first + change.removed, grow, QString());
    else if (grow < 0)
        lines.remove(change.first + change.added, -grow);
    for (qsizetype k = 0; k < written.size(); ++k)
        lines[change.first + k] = std::move(written[k]);

    span.openLine += int(change.first);
    span.closeLine += int(change.first);
    spans[index] = span;
    if (grow != 0) {
        for (qsizetype j = index + 1; j < spans.size(); ++j) {
            spans[j].openLine += int(grow);
            spans[j].closeLine += int(grow);
        }
    }
    return change;
}

QString joinCrLf(const QStringList &lines)
{
    qsizetype size = 0;
    for (const QString &l : lines)
        size += l.size() + 2;
    QString out;
    out.reserve(size);
    for (const QString &l : lines) {
        out += l;
        out += QLatin1String("\r\n");
    }
    return out;
}

} // namespace qm::core
