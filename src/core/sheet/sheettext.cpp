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

    auto add = [&out](const QString &line) {
        if (isMarkerLine(line))
            return false;
        out.append(out.isEmpty() ? line : stripSemicolonBlank(line));
        return true;
    };

    for (const StyleEntry &s : table.styles) {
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
        if (spans)
            spans->append(span);
    }
    for (const QString &l : table.trailing)
        add(l);
    return out;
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
