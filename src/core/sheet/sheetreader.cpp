#include "core/sheet/sheetreader.h"
#include "core/sheet/csstokens.h"

namespace qm::core {

namespace {

bool isTrimmable(QChar c)
{
    const char16_t u = c.unicode();
    return u <= 0x20 || u == 0x7F || (u >= 0x80 && u <= 0x9F) || u == 0xA0 || u == 0xFEFF;
}

// Characters that already separate the parts of a selector, so a line break
// next to them needs no blank.
bool joinsWithoutBlank(QChar prev, QChar next)
{
    switch (prev.unicode()) {
    case u',':
    case u';':
    case u'>':
    case u'+':
    case u'~':
    case u'(':
        return true;
    default:
        break;
    }
    switch (next.unicode()) {
    case u',':
    case u'>':
    case u'+':
    case u'~':
    case u')':
        return true;
    default:
        return false;
    }
}

// The lines read: views of their own, or ranges of one decoded text.
class Lines
{
public:
    explicit Lines(const QList<QStringView> &views) : m_views(&views) {}
    Lines(QStringView text, const QList<DecodedText::LineRange> &ranges)
        : m_text(text), m_ranges(&ranges)
    {
    }

    qsizetype size() const { return m_views ? m_views->size() : m_ranges->size(); }
    QStringView at(qsizetype i) const
    {
        if (m_views)
            return m_views->at(i);
        const DecodedText::LineRange &r = m_ranges->at(i);
        return m_text.sliced(r.start, r.length);
    }

private:
    const QList<QStringView> *m_views = nullptr;
    QStringView m_text;
    const QList<DecodedText::LineRange> *m_ranges = nullptr;
};

// A place in the lines read.
struct Pos
{
    qsizetype line = 0;
    qsizetype col = 0;
};

class Reader
{
public:
    Reader(const Lines &lines, QList<StyleSpan> *spans) : m_lines(lines), m_spans(spans) {}

    HMassiv run()
    {
        for (m_line = 0; m_line < m_lines.size(); ++m_line) {
            const QStringView text = m_lines.at(m_line);
            qsizetype i = 0;
            while (i < text.size())
                i = m_mode == Mode::Prelude ? prelude(text, i) : body(text, i);
            endOfLine();
        }
        finish();
        return std::move(m_table);
    }

private:
    enum class Mode
    {
        Prelude,
        Body
    };

    qsizetype prelude(QStringView text, qsizetype i)
    {
        if (!m_started) {
            // Blanks and comments before a selector lie between entries.
            if (m_scan.inComment) {
                const qsizetype end = text.indexOf(u"*/", i);
                if (end < 0)
                    return text.size();
                m_scan.inComment = false;
                return end + 2;
            }
            while (i < text.size() && (text.at(i).unicode() <= 32 || text.at(i).unicode() == 0x7F))
                ++i;
            if (i == text.size())
                return i;
            const char16_t c = text.at(i).unicode();
            if (c == u'/' && i + 1 < text.size() && text.at(i + 1) == u'*') {
                m_scan.inComment = true;
                return i + 2;
            }
            m_started = true;
            m_start = {m_line, i};
            m_atRule = c == u'@';
        }
        // An at-rule without a block ends at its ";"; for a selector a ";"
        // is just a character.
        const qsizetype j = m_scan.next(text, i, m_atRule);
        if (j == text.size())
            return j;
        if (text.at(j) == u'{')
            openStyle(j);
        else if (text.at(j) == u';')
            statement(j);
        // A "}" with no block open is part of the selector.
        return j + 1;
    }

    // A piece of a line as a string; the pieces most sheets repeat at every
    // rule are shared, not made anew.
    static QString pieceString(QStringView piece)
    {
        static const QString closing = QStringLiteral("}");
        if (piece.size() == 1 && piece.front() == u'}')
            return closing;
        return piece.toString();
    }

    // The text from one place to another, split at the line breaks.
    QStringList pieces(Pos from, Pos to) const
    {
        // What usually stands between two rules: the rest of a line, or that
        // and one empty line.
        static const QStringList none{QString()};
        static const QStringList oneBreak{QString(), QString()};
        static const QStringList twoBreaks{QString(), QString(), QString()};
        const qsizetype n = to.line - from.line + 1;
        if (n <= 3 && (from.line == to.line || from.col == m_lines.at(from.line).size()) &&
            to.col == 0 && (n < 3 || m_lines.at(from.line + 1).isEmpty()))
            return n == 2 ? oneBreak : n == 3 ? twoBreaks : none;
        QStringList out;
        out.reserve(n);
        for (qsizetype l = from.line; l <= to.line; ++l) {
            const QStringView t = m_lines.at(l);
            const qsizetype b = l == from.line ? from.col : 0;
            const qsizetype e = l == to.line ? to.col : t.size();
            out.append(pieceString(t.mid(b, e - b)));
        }
        return out;
    }

    // The name of the entry whose text runs from m_start to `end`: its lines
    // joined (a blank where the two parts would otherwise fuse), control
    // characters as blanks, trimmed.
    QString nameUpTo(Pos end) const
    {
        QString name;
        for (qsizetype l = m_start.line; l <= end.line; ++l) {
            const QStringView t = m_lines.at(l);
            const qsizetype b = l == m_start.line ? m_start.col : 0;
            const qsizetype e = l == end.line ? end.col : t.size();
            if (b >= e)
                continue;
            if (l != m_start.line && !name.isEmpty() && !name.back().isSpace() &&
                !t.at(b).isSpace() && !joinsWithoutBlank(name.back(), t.at(b)))
                name += u' ';
            const qsizetype from = name.size();
            name += t.mid(b, e - b);
            for (qsizetype k = from; k < name.size(); ++k) {
                const char16_t c = name.at(k).unicode();
                if (c < 32 || c == 0x7F)
                    name[k] = u' ';
            }
        }
        return TrimSelector(name);
    }

    StyleEntry &newEntry()
    {
        StyleEntry &entry = m_table.styles.emplaceBack();
        entry.leading = pieces(m_end, m_start);
        entry.readOrder = m_order++;
        return entry;
    }

    void statement(qsizetype at)
    {
        StyleEntry &entry = newEntry();
        const Pos end{m_line, at + 1};
        entry.statement = true;
        entry.name = nameUpTo(end);
        StyleSource source;
        source.lines = pieces(m_start, end);
        source.name = entry.name;
        entry.setSource(std::move(source));
        if (m_spans)
            m_spans->append({int(m_start.line), int(m_start.col), int(m_line), int(at)});
        m_end = end;
        m_started = false;
        m_atRule = false;
    }

    void openStyle(qsizetype at)
    {
        StyleEntry &entry = newEntry();
        entry.name = nameUpTo({m_line, at});
        m_openLine = int(m_line - m_start.line);
        m_openCol = int(m_line == m_start.line ? at - m_start.col : at);
        if (m_spans)
            m_spans->append({int(m_line), int(at), 0, 0});
        m_mode = Mode::Body;
    }

    qsizetype body(QStringView text, qsizetype i)
    {
        for (;;) {
            const qsizetype j = m_scan.next(text, i, false);
            if (j == text.size())
                return j;
            if (text.at(j) == u'}') {
                closeStyle(j);
                return j + 1;
            }
            // A "{" of the body's own: a nested block.
            m_scan.closers.append(u'}');
            m_table.styles.last().block = true;
            i = j + 1;
        }
    }

    // at: index of the closing brace in the current line, or -1 at the end
    // of the text for a body that was never closed.
    void closeStyle(qsizetype at)
    {
        StyleEntry &style = m_table.styles.last();
        const Pos end = at >= 0 ? Pos{m_line, at + 1} : Pos{m_line, m_lines.at(m_line).size()};
        if (m_spans) {
            StyleSpan &span = m_spans->last();
            span.closeLine = int(m_line);
            span.closeCol = at >= 0 ? int(at) : int(m_lines.at(m_line).size());
        }
        StyleSource source;
        source.lines = pieces(m_start, end);
        source.openLine = m_openLine;
        source.openCol = m_openCol;
        source.cutOff = at < 0;
        source.name = style.name;
        // The declarations are read from it when first asked for.
        style.setSource(std::move(source));
        m_mode = Mode::Prelude;
        m_scan = TokenScan();
        m_started = false;
        m_atRule = false;
        m_end = end;
    }

    void endOfLine() { m_scan.endLine(); }

    void finish()
    {
        if (m_mode == Mode::Body) {
            m_line = m_lines.size() - 1;
            closeStyle(-1);
        }
        // Whatever follows the last entry, kept as written.
        const qsizetype last = m_lines.size() - 1;
        if (last >= 0 && (m_order == 0 || m_end.line < last || m_end.col < m_lines.at(last).size()))
            m_table.trailing = pieces(m_end, {last, m_lines.at(last).size()});
        m_table.trailingAfter = m_order - 1;
    }

    const Lines &m_lines;
    QList<StyleSpan> *m_spans;
    HMassiv m_table;
    qsizetype m_line = 0;
    Mode m_mode = Mode::Prelude;
    TokenScan m_scan;
    int m_order = 0;

    Pos m_end;   // just after the entry read last
    Pos m_start; // the first character of the entry being read
    bool m_started = false;
    bool m_atRule = false;

    // Where the "{" of the open style stands in its text.
    int m_openLine = 0;
    int m_openCol = 0;
};

} // namespace

QString TrimSelector(const QString &text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && isTrimmable(text.at(b)))
        ++b;
    while (e > b && isTrimmable(text.at(e - 1)))
        --e;
    return text.mid(b, e - b);
}

HMassiv LoadSheetIntoTable(const QList<QStringView> &lines, QList<StyleSpan> *spans)
{
    if (spans)
        spans->clear();
    return Reader(Lines(lines), spans).run();
}

HMassiv LoadSheetIntoTable(const DecodedText &text)
{
    return Reader(Lines(text.text, text.lineRanges), nullptr).run();
}

HMassiv LoadSheetIntoTable(const QStringList &lines, QList<StyleSpan> *spans)
{
    QList<QStringView> views;
    views.reserve(lines.size());
    for (const QString &line : lines)
        views.append(line);
    return LoadSheetIntoTable(views, spans);
}

} // namespace qm::core
