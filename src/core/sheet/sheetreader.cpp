#include "core/sheet/sheetreader.h"
#include "core/io/charscan.h"
#include <vector>

namespace qm::core {

namespace {

bool isTrimmable(QChar c)
{
    const char16_t u = c.unicode();
    return u <= 0x20 || u == 0x7F || (u >= 0x80 && u <= 0x9F) || u == 0xA0 || u == 0xFEFF;
}

// A body line with its leading characters of codes 0 to 32 removed; a line of
// such characters only keeps its last one.
QStringView trimBodyPiece(QStringView piece)
{
    qsizetype i = 0;
    while (i + 1 < piece.size() && piece.at(i).unicode() < 33)
        ++i;
    return piece.mid(i);
}

// Index of the first character at or after i that matters inside a body,
// or n.
qsizetype nextBodySpecial(const char16_t *d, qsizetype i, qsizetype n)
{
    return findFirstOf<u'/', u'"', u'\'', u'\\', u'{', u'}'>(d, i, n);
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

class Reader
{
public:
    Reader(const Lines &lines, QList<StyleSpan> *spans) : m_lines(lines), m_spans(spans) {}

    HMassiv run()
    {
        for (m_line = 0; m_line < m_lines.size(); ++m_line) {
            const QStringView text = m_lines.at(m_line);
            qsizetype i = 0;
            while (i < text.size()) {
                switch (m_mode) {
                case Mode::Prelude:
                    i = prelude(text, i);
                    break;
                case Mode::Body:
                    i = body(text, i);
                    break;
                }
            }
            endOfLine(text);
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

    // Comment and string scanning shared by prelude and body. Returns the
    // index after what was consumed, or -1 when c starts nothing special.
    qsizetype skipCommentOrString(QStringView text, qsizetype i)
    {
        if (m_inComment) {
            const qsizetype end = text.indexOf(u"*/", i);
            if (end < 0)
                return text.size();
            m_inComment = false;
            return end + 2;
        }
        if (!m_quote.isNull()) {
            for (qsizetype j = i; j < text.size(); ++j) {
                const QChar c = text.at(j);
                if (c == u'\\') {
                    ++j;
                } else if (c == m_quote) {
                    m_quote = QChar();
                    return j + 1;
                }
            }
            return text.size();
        }
        return -1;
    }

    qsizetype prelude(QStringView text, qsizetype i)
    {
        if (m_inComment) {
            const qsizetype end = text.indexOf(u"*/", i);
            const qsizetype stop = end < 0 ? text.size() : end + 2;
            m_leadingText += text.mid(i, stop - i);
            if (end >= 0)
                m_inComment = false;
            return stop;
        }
        if (!m_quote.isNull()) {
            const qsizetype stop = skipCommentOrString(text, i);
            appendSelector(text.mid(i, stop - i));
            return stop;
        }
        const QChar c = text.at(i);
        if (c == u'/' && i + 1 < text.size() && text.at(i + 1) == u'*') {
            if (!m_leadingText.isEmpty())
                m_leadingText += m_breakSinceComment ? u'\n' : u' ';
            m_leadingText += QLatin1String("/*");
            m_breakSinceComment = false;
            m_inComment = true;
            return i + 2;
        }
        if (c == u'{') {
            openStyle(i);
            return i + 1;
        }
        if (c == u'"' || c == u'\'') {
            m_quote = c;
            appendSelector(QStringView(&c, 1));
            return i + 1;
        }
        if (c == u'\\' && i + 1 < text.size()) {
            appendSelector(text.mid(i, 2));
            return i + 2;
        }
        // A control character leaves a blank, so that what stood around it
        // does not fuse ("/" and "*" into a comment mark).
        if (c == u'\t' || c.unicode() < 32 || c.unicode() == 0x7F) {
            appendSelector(u" ");
            return i + 1;
        }
        // A slash that opens no comment ("url(css/base.css)") and a backslash
        // at the end of a line are selector text like any other.
        if (c == u'/' || c == u'\\') {
            appendSelector(text.mid(i, 1));
            return i + 1;
        }
        // A run of ordinary characters goes in at once.
        qsizetype j = i;
        while (j < text.size()) {
            const char16_t u = text.at(j).unicode();
            if (u < 32 || u == 0x7F || u == u'/' || u == u'{' || u == u'"' || u == u'\'' ||
                u == u'\\')
                break;
            ++j;
        }
        if (j > i)
            appendSelector(text.mid(i, j - i));
        return j > i ? j : i + 1;
    }

    void appendSelector(QStringView s)
    {
        if (s.isEmpty())
            return;
        if (m_pendingBreak && !s.at(0).isSpace()) {
            if (!m_selector.isEmpty() && !m_selector.back().isSpace() &&
                !joinsWithoutBlank(m_selector.back(), s.at(0)))
                m_selector += u' ';
            m_pendingBreak = false;
        }
        m_selector += s;
    }

    void openStyle(qsizetype at)
    {
        StyleEntry style;
        style.name = TrimSelector(m_selector);
        if (!m_leadingText.isEmpty())
            style.leading = m_leadingText.split(u'\n');
        m_table.styles.append(std::move(style));
        if (m_spans)
            m_spans->append({int(m_line), int(at), 0, 0});
        // Emptied, not freed: the next style reuses the space.
        m_selector.resize(0);
        m_leadingText.resize(0);
        m_pendingBreak = false;
        m_breakSinceComment = false;

        m_mode = Mode::Body;
        m_depth = 1;
        m_bodyLine = m_line;
        m_bodyCol = at + 1;
        m_segmentStart = at + 1;
        m_decl.clear();
        m_decl.emplace_back();
    }

    qsizetype body(QStringView text, qsizetype i)
    {
        const char16_t *d = text.utf16();
        const qsizetype n = text.size();
        while (i < n) {
            if (m_inComment || !m_quote.isNull()) {
                i = skipCommentOrString(text, i);
                continue;
            }
            i = nextBodySpecial(d, i, n);
            if (i == n)
                break;
            switch (d[i]) {
            case u'/':
                if (i + 1 < n && d[i + 1] == u'*') {
                    m_inComment = true;
                    i += 2;
                    continue;
                }
                break;
            case u'"':
            case u'\'':
                m_quote = QChar(d[i]);
                break;
            case u'\\':
                ++i;
                break;
            case u'{':
                ++m_depth;
                m_table.styles.last().block = true;
                break;
            case u'}':
                if (--m_depth == 0) {
                    closeStyle(i);
                    return i + 1;
                }
                break;
            default:
                break;
            }
            ++i;
        }
        return n;
    }

    void takeSegment(QStringView segment, bool lineGoesOn)
    {
        if (segment.isEmpty())
            return;
        m_decl.back() = trimBodyPiece(segment);
        if (lineGoesOn)
            m_decl.emplace_back();
    }

    // at: index of the closing brace in the current line, or -1 at the end
    // of the text for a body that was never closed.
    void closeStyle(qsizetype at)
    {
        StyleEntry &style = m_table.styles.last();
        if (m_spans) {
            StyleSpan &span = m_spans->last();
            span.closeLine = int(m_line);
            span.closeCol = at >= 0 ? int(at) : int(m_lines.at(m_line).size());
        }
        if (style.block) {
            style.declarations = blockLines(at);
        } else {
            if (at >= 0)
                takeSegment(m_lines.at(m_line).mid(m_segmentStart, at - m_segmentStart), false);
            style.declarations.reserve(qsizetype(m_decl.size()));
            for (const QStringView piece : m_decl)
                style.declarations.emplaceBack(piece.data(), piece.size());
        }
        m_decl.clear();
        m_mode = Mode::Prelude;
        m_inComment = false;
        m_quote = QChar();
        m_tailLine = m_line;
        m_tailCol = at + 1;
    }

    // The inner text of a block style, verbatim, less a blank first line (the
    // rest of the opening brace's line) and a blank last line (what stands
    // before the closing brace on its line).
    QStringList blockLines(qsizetype at) const
    {
        QStringList out;
        const qsizetype endLine = at >= 0 ? m_line : m_lines.size() - 1;
        for (qsizetype l = m_bodyLine; l <= endLine && l < m_lines.size(); ++l) {
            const QStringView t = m_lines.at(l);
            qsizetype from = l == m_bodyLine ? m_bodyCol : 0;
            qsizetype to = (l == endLine && at >= 0) ? at : t.size();
            out.append(t.mid(from, to - from).toString());
        }
        auto blank = [](const QString &s) { return s.trimmed().isEmpty(); };
        if (!out.isEmpty() && blank(out.first()))
            out.removeFirst();
        if (!out.isEmpty() && blank(out.last()))
            out.removeLast();
        return out;
    }

    void endOfLine(QStringView text)
    {
        if (m_mode == Mode::Body) {
            if (!m_table.styles.last().block && m_line < m_lines.size())
                takeSegment(text.mid(m_segmentStart), true);
            m_segmentStart = 0;
            m_quote = QChar(); // an unclosed string ends at its line
            return;
        }
        m_quote = QChar();
        if (m_inComment)
            m_leadingText += u'\n';
        else
            m_breakSinceComment = true;
        if (!m_selector.isEmpty() && !m_selector.back().isSpace())
            m_pendingBreak = true;
    }

    void finish()
    {
        if (m_mode == Mode::Body) {
            m_line = m_lines.size() - 1;
            closeStyle(-1);
            return;
        }
        // Whatever follows the last rule, kept as written.
        for (qsizetype l = m_tailLine; l < m_lines.size(); ++l) {
            const QStringView t = l == m_tailLine ? m_lines.at(l).mid(m_tailCol) : m_lines.at(l);
            if (!t.trimmed().isEmpty())
                m_table.trailing.append(t.toString());
        }
    }

    const Lines &m_lines;
    QList<StyleSpan> *m_spans;
    HMassiv m_table;
    qsizetype m_line = 0;
    Mode m_mode = Mode::Prelude;
    bool m_inComment = false;
    QChar m_quote;

    QString m_selector;
    bool m_pendingBreak = false;
    QString m_leadingText;
    bool m_breakSinceComment = false;

    int m_depth = 0;
    qsizetype m_bodyLine = 0;
    qsizetype m_bodyCol = 0;
    qsizetype m_segmentStart = 0;
    // The declaration lines of the open style, as views into the lines read.
    std::vector<QStringView> m_decl;

    qsizetype m_tailLine = 0;
    qsizetype m_tailCol = 0;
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
