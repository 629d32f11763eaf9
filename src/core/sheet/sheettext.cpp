#include "core/sheet/sheettext.h"
#include "core/sheet/csstokens.h"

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

namespace {

// A body line with its leading characters of codes 0 to 32 removed; a line of
// such characters only keeps its last one.
QStringView trimBodyPiece(QStringView piece)
{
    qsizetype i = 0;
    while (i + 1 < piece.size() && piece.at(i).unicode() < 33)
        ++i;
    return piece.mid(i);
}

// The declaration lines of an entry's text as read. A style's body gives one
// line per body line with characters, leading blanks stripped, and ends with
// an empty line when nothing stands before the "}" on its line; a block gives
// its inner text verbatim, less a blank first and last line; a statement its
// lines.
QStringList declarationsOf(const StyleSource &source, bool block, bool statement)
{
    if (statement)
        return source.lines;
    const qsizetype last = source.lines.size() - 1;
    // The body part of a line: after the "{", before the closing "}".
    auto body = [&](qsizetype l) {
        const QStringView t = source.lines.at(l);
        const qsizetype b = l == source.openLine ? source.openCol + 1 : 0;
        const qsizetype e = l == last && !source.cutOff ? t.size() - 1 : t.size();
        return t.mid(b, std::max<qsizetype>(0, e - b));
    };
    QStringList out;
    out.reserve(last - source.openLine + 2);
    if (block) {
        for (qsizetype l = source.openLine; l <= last; ++l)
            out.append(body(l).toString());
        auto blank = [](const QString &s) { return s.trimmed().isEmpty(); };
        if (!out.isEmpty() && blank(out.first()))
            out.removeFirst();
        if (!out.isEmpty() && blank(out.last()))
            out.removeLast();
        return out;
    }
    out.append(QString());
    for (qsizetype l = source.openLine; l <= last; ++l) {
        const QStringView piece = body(l);
        if (piece.isEmpty())
            continue;
        out.last() = trimBodyPiece(piece).toString();
        // A line the closing brace ends adds no empty line after it.
        if (l < last || source.cutOff)
            out.append(QString());
    }
    return out;
}

} // namespace

StyleEntry::StyleEntry(QString name, QStringList declarations, QStringList leading, bool block)
    : name(std::move(name)), leading(std::move(leading)), block(block),
      m_declarations(std::move(declarations))
{
}

const QStringList &StyleEntry::declarations() const
{
    if (m_declarationsPending) {
        m_declarations = declarationsOf(m_source, block, statement);
        m_declarationsPending = false;
    }
    return m_declarations;
}

void StyleEntry::setDeclarations(const QStringList &lines)
{
    if (isAsRead() && !statement) {
        m_selectorAsRead = m_source.lines.mid(0, m_source.openLine + 1);
        m_selectorAsRead.last().truncate(m_source.openCol);
        m_nameAsRead = m_source.name;
    }
    m_declarations = lines;
    m_declarationsPending = false;
    m_source = StyleSource();
}

QStringList StyleEntry::selectorAsRead() const
{
    return name == m_nameAsRead ? m_selectorAsRead : QStringList();
}

void StyleEntry::setSource(StyleSource source)
{
    m_source = std::move(source);
    m_declarations.clear();
    m_declarationsPending = !m_source.lines.isEmpty();
}

bool StyleEntry::operator==(const StyleEntry &other) const
{
    return name == other.name && leading == other.leading && block == other.block &&
           statement == other.statement && readOrder == other.readOrder &&
           m_source == other.m_source && declarations() == other.declarations() &&
           selectorAsRead() == other.selectorAsRead();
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

// Strips every leading "; " pair: the text form's repeated deletion of
// CR LF ; blank amounts to this on each line after the first.
QString stripSemicolonBlank(const QString &line)
{
    qsizetype i = 0;
    while (i + 1 < line.size() && line.at(i) == u';' && line.at(i + 1) == u' ')
        i += 2;
    return i ? line.mid(i) : line;
}

bool isBlank(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 32; });
}

// Scans text as the reader does, past any brace it would stop at.
void scanThrough(TokenScan &scan, QStringView text, bool blocksNest)
{
    qsizetype i = 0;
    while ((i = scan.next(text, i, false)) < text.size()) {
        if (blocksNest && text.at(i) == u'{')
            scan.closers.append(u'}');
        ++i;
    }
}

// What closes everything a text left open, innermost first.
QStringList closingMarks(const TokenScan &scan)
{
    QStringList out;
    if (scan.inComment)
        out.append(QStringLiteral("*/"));
    if (scan.quote)
        out.append(QString(QChar(scan.quote)));
    if (scan.inUrl || scan.urlStart)
        out.append(QStringLiteral(")"));
    for (qsizetype k = scan.closers.size() - 1; k >= 0; --k)
        out.append(QString(QChar(scan.closers.at(k))));
    return out;
}

// A selector as written before its "{" when it leaves something open:
// comments, brackets and urls are closed, so that the "{" opens its body; two
// pieces when a string left open needs the rest of its line. Empty when the
// selector can stand as it is.
QStringList selectorPieces(const QString &name)
{
    // Most selectors hold nothing that could stay open.
    const auto *d = reinterpret_cast<const char16_t *>(name.utf16());
    if (findFirstOf<u'/', u'"', u'\'', u'\\', u'(', u'['>(d, 0, name.size()) == name.size())
        return {};
    TokenScan scan;
    scanThrough(scan, name, false);
    if (scan.isClear())
        return {};
    QString first = name;
    if (scan.inComment) {
        first += QStringLiteral(" */");
        scan.inComment = false;
    }
    const bool stringOpen = scan.quote != 0;
    scan.quote = 0;
    const QString rest = closingMarks(scan).join(QString());
    if (stringOpen)
        return {first, rest};
    return {first + rest};
}

class Writer
{
public:
    QStringList out;
    // The sheet line out's first line stands on: spans count from the
    // sheet's first line when writing starts further down.
    qsizetype base = 0;

    // Text that goes on the current line.
    void glue(const QString &piece)
    {
        if (out.isEmpty())
            out.append(piece);
        else if (!piece.isEmpty())
            out.last() += piece;
    }
    // Makes the current line an empty one.
    void freshLine()
    {
        if (out.isEmpty() || !out.last().isEmpty())
            out.append(QString());
    }
    // The text before an entry, or after the last one.
    void between(const QStringList &pieces, bool follows)
    {
        if (pieces.isEmpty()) {
            freshLine();
            return;
        }
        qsizetype k = 0;
        if (follows) {
            glue(pieces.at(k++));
        } else {
            // Away from the entry it followed: its first piece (the end of
            // that entry's line) starts a line of its own, or is dropped
            // when blank.
            freshLine();
            if (isBlank(pieces.first()))
                ++k;
            if (k < pieces.size())
                glue(pieces.at(k++));
        }
        for (; k < pieces.size(); ++k)
            out.append(pieces.at(k));
    }
    // A line of the entry's own.
    bool add(const QString &line)
    {
        if (isMarkerLine(line))
            return false;
        out.append(out.isEmpty() ? line : stripSemicolonBlank(line));
        return true;
    }
    int line() const { return int(base + out.size()) - 1; }
    int col() const { return int(out.last().size()); }

    StyleSpan asRead(const StyleSource &source)
    {
        StyleSpan span;
        const int startLine = line();
        const int startCol = col();
        glue(source.lines.first());
        for (qsizetype k = 1; k < source.lines.size(); ++k)
            out.append(source.lines.at(k));
        span.openLine = startLine + source.openLine;
        span.openCol = source.openLine == 0 ? startCol + source.openCol : source.openCol;
        span.closeLine = line();
        span.closeCol = col() - (source.cutOff ? 0 : 1);
        return span;
    }

    // An entry as read under another selector: the new one stands before
    // the "{" as read, the body stays as it was read.
    StyleSpan renamed(const StyleSource &source, const QString &selector)
    {
        StyleSource text = source;
        text.lines = source.lines.mid(source.openLine);
        text.lines.first() = selector + u' ' + text.lines.first().mid(source.openCol);
        text.openLine = 0;
        text.openCol = int(selector.size()) + 1;
        return asRead(text);
    }

    StyleSpan laidOut(const StyleEntry &s)
    {
        StyleSpan span;
        // The selector starts its line unless something stood before it
        // there.
        const bool lineStart = out.last().isEmpty();
        const bool firstLine = base + out.size() == 1;
        auto selectorText = [&](const QString &text) {
            return lineStart && !firstLine ? stripSemicolonBlank(text) : text;
        };
        if (s.statement) {
            // Its lines as written, or its text.
            const QStringList text =
                s.declarations().isEmpty() ? QStringList{s.name} : s.declarations();
            span.openLine = line();
            span.openCol = col();
            glue(selectorText(text.first()));
            for (qsizetype k = 1; k < text.size(); ++k)
                out.append(text.at(k));
            span.closeLine = line();
            span.closeCol = std::max(0, col() - 1);
            return span;
        }
        const QStringList asRead = s.selectorAsRead();
        const QStringList selector = asRead.isEmpty() ? selectorPieces(s.name) : QStringList();
        if (!asRead.isEmpty()) {
            glue(asRead.first());
            for (qsizetype k = 1; k < asRead.size(); ++k)
                out.append(asRead.at(k));
            glue(QStringLiteral("{"));
        } else if (selector.isEmpty()) {
            // An empty selector gets no blank: the blanks before it belong
            // to the text between entries.
            glue(selectorText(s.name.isEmpty() ? QStringLiteral("{")
                                               : s.name + QStringLiteral(" {")));
        } else if (selector.size() == 1) {
            glue(selectorText(selector.first() + QStringLiteral(" {")));
        } else {
            glue(selectorText(selector.first()));
            out.append(selector.last() + u'{');
        }
        span.openLine = line();
        span.openCol = col() - 1;
        TokenScan open;
        for (const QString &l : s.declarations()) {
            if (add(l)) {
                scanThrough(open, out.last(), true);
                open.endLine();
            }
        }
        for (const QString &mark : closingMarks(open))
            out.append(mark);
        span.closeLine = int(base + out.size());
        span.closeCol = 0;
        out.append(QStringLiteral("}"));
        return span;
    }
};

int readOrderAfter(const StyleEntry &s)
{
    return s.readOrder >= 0 ? s.readOrder : -2;
}

// Writes one entry, with the text before it, after the entry `lastOrder`
// names (see RebuildSheetLines).
StyleSpan writeEntry(Writer &w, const StyleEntry &s, int lastOrder)
{
    w.between(s.leading, s.readOrder >= 0 && s.readOrder == lastOrder + 1);
    StyleSpan span;
    if (!s.isAsRead()) {
        span = w.laidOut(s);
    } else if (s.name == s.source().name || s.statement) {
        span = w.asRead(s.source());
    } else if (const QStringList selector = selectorPieces(s.name); selector.size() < 2) {
        span = w.renamed(s.source(), selector.isEmpty() ? s.name : selector.first());
    } else {
        span = w.laidOut(s);
    }
    span.endCol = w.col();
    return span;
}

void writeTrailing(Writer &w, const HMassiv &table, int lastOrder)
{
    if (table.trailing.isEmpty())
        return;
    const bool follows = table.trailingAfter == lastOrder;
    if (follows || !std::all_of(table.trailing.begin(), table.trailing.end(), isBlank))
        w.between(table.trailing, follows);
}

} // namespace

QStringList RebuildSheetLines(const HMassiv &table, QList<StyleSpan> *spans)
{
    Writer w;
    qsizetype total = table.trailing.size();
    for (const StyleEntry &s : table.styles)
        total += s.leading.size() +
                 (s.isAsRead() ? s.source().lines.size() : s.declarations().size() + 2);
    w.out.reserve(total);
    if (spans) {
        spans->clear();
        spans->reserve(table.styles.size());
    }

    // The entry written last, as read (-1 before the first; -2 after one made
    // in the editor, which nothing read follows).
    int lastOrder = -1;
    for (const StyleEntry &s : table.styles) {
        const StyleSpan span = writeEntry(w, s, lastOrder);
        if (spans)
            spans->append(span);
        lastOrder = readOrderAfter(s);
    }
    writeTrailing(w, table, lastOrder);
    return std::move(w.out);
}

std::optional<LinesChange> RewriteStyleLines(QStringList &lines, QList<StyleSpan> &spans,
                                             const HMassiv &table, int index)
{
    // The writer picks up where the entry before left off: on the line of
    // its end, with the text up to there. It writes the changed entry and
    // goes on until it stands where the old lines had the same entry end,
    // with the same text before it on that line; from there on, the old
    // lines are what a whole rebuild would write (the entry after the
    // changed one is always written again, as the text between the two
    // depends on both).
    const int count = int(table.styles.size());
    Writer w;
    const qsizetype first = index == 0 ? 0 : spans.at(index - 1).closeLine;
    w.base = first;
    if (index > 0)
        w.out.append(lines.at(first).left(spans.at(index - 1).endCol));
    int lastOrder = index == 0 ? -1 : readOrderAfter(table.styles.at(index - 1));
    QList<StyleSpan> written;
    qsizetype lastOld = lines.size() - 1; // the last old line replaced
    QString tail;                         // what stays of it after the new text
    bool synced = false;
    for (int k = index; k < count; ++k) {
        written.append(writeEntry(w, table.styles.at(k), lastOrder));
        lastOrder = readOrderAfter(table.styles.at(k));
        const StyleSpan &old = spans.at(k);
        if (k > index && w.out.last().size() == old.endCol &&
            QStringView(lines.at(old.closeLine)).left(old.endCol) == w.out.last()) {
            lastOld = old.closeLine;
            tail = lines.at(old.closeLine).mid(old.endCol);
            synced = true;
            break;
        }
    }
    if (!synced)
        writeTrailing(w, table, lastOrder);
    if (w.out.isEmpty())
        w.out.append(QString()); // nothing written: the sheet's one empty line
    w.out.last() += tail;

    LinesChange change;
    change.first = first;
    change.removed = lastOld + 1 - first;
    change.added = w.out.size();
    if (lines.isEmpty())
        change.removed = 0;
    if (change.added == change.removed &&
        std::equal(w.out.cbegin(), w.out.cend(), lines.cbegin() + first))
        return std::nullopt;

    for (qsizetype i = first; i < first + change.removed; ++i)
        change.removedChars += lines.at(i).size() + 1;
    for (const QString &l : std::as_const(w.out))
        change.addedChars += l.size() + 1;
    const qsizetype grow = change.added - change.removed;
    if (grow > 0)
        lines.insert(first + change.removed, grow, QString());
    else if (grow < 0)
        lines.remove(first + change.added, -grow);
    for (qsizetype k = 0; k < w.out.size(); ++k)
        lines[first + k] = std::move(w.out[k]);

    for (qsizetype k = 0; k < written.size(); ++k)
        spans[index + k] = written.at(k);
    if (grow != 0) {
        for (qsizetype j = index + written.size(); j < spans.size(); ++j) {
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
