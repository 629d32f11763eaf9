#include "core/sheet/csscolouring.h"
#include "core/sheet/csstokens.h"
#include "core/sheet/sheettext.h"

namespace qm::core {

namespace {

enum class Context : quint32
{
    Selector = 0, // a selector, or the start of a rule where one may stand
    AtRule = 1,
    Property = 2,
    Value = 3,
};

// The packed state: bit 0 an open comment, bits 1-2 an open string (1 double,
// 2 single quote), bits 3-4 the context, bit 5 whether the block the pending
// at-rule opens holds rules, bits 6-10 the depth of blocks, bits 11-30 for
// each level from 0 whether it holds rules (1) or declarations (0).
constexpr quint32 CommentBit = 1u << 0;
constexpr int QuoteShift = 1;
constexpr int ContextShift = 3;
constexpr quint32 PendingRulesBit = 1u << 5;
constexpr int DepthShift = 6;
constexpr int KindShift = 11;
constexpr int KindLevels = 20;
constexpr int MaxDepth = 31;

// At-rules whose block holds rules; the others (@font-face, @page, ...) hold
// declarations, as does any at-rule nested in a style's declarations.
bool blockHoldsRules(QStringView name)
{
    static const char *const names[] = {
        "media",     "supports",          "document",       "-moz-document",
        "layer",     "container",         "scope",          "starting-style",
        "keyframes", "-webkit-keyframes", "-moz-keyframes", "-o-keyframes",
    };
    for (const char *n : names) {
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

CssLineState CssLineState::rules()
{
    return CssLineState((1u << KindShift) | (quint32(Context::Selector) << ContextShift));
}

CssLineState CssLineState::declarations()
{
    return CssLineState(quint32(Context::Property) << ContextShift);
}

CssLineState CssLineState::fromInt(int bits)
{
    return CssLineState(quint32(bits));
}

class CssLineScanner
{
public:
    CssLineScanner(QStringView line, CssLineState start, QList<CssRun> *runs)
        : m_line(line), m_runs(runs)
    {
        const quint32 b = start.m_bits;
        m_comment = b & CommentBit;
        m_quote = (b >> QuoteShift) & 3;
        m_context = Context((b >> ContextShift) & 3);
        m_pendingRules = b & PendingRulesBit;
        m_depth = int((b >> DepthShift) & 31);
        m_kinds = (b >> KindShift) & ((1u << KindLevels) - 1);
    }

    CssLineState scan();

private:
    CssLineState pack() const
    {
        return CssLineState((m_comment ? CommentBit : 0) | (quint32(m_quote) << QuoteShift) |
                            (quint32(m_context) << ContextShift) |
                            (m_pendingRules ? PendingRulesBit : 0) |
                            (quint32(m_depth) << DepthShift) | (m_kinds << KindShift));
    }

    bool holdsRules(int level) const { return level < KindLevels && (m_kinds >> level) & 1; }
    Context levelStart() const
    {
        return holdsRules(m_depth) ? Context::Selector : Context::Property;
    }

    void mark(qsizetype from, qsizetype to, CssRole role);
    void openBlock();
    void closeBlock();
    void endStatement();
    qsizetype comment(qsizetype start, qsizetype from);
    qsizetype string(qsizetype start, qsizetype from);
    qsizetype atKeyword(qsizetype at);
    qsizetype escapeEnd(qsizetype backslash) const;
    qsizetype unquotedUrl(qsizetype at);
    bool nestedRuleAhead(qsizetype from) const;

    QStringView m_line;
    QList<CssRun> *m_runs;
    bool m_comment = false;
    quint32 m_quote = 0;
    Context m_context = Context::Selector;
    bool m_pendingRules = false;
    int m_depth = 0;
    quint32 m_kinds = 0;
    // Whether the declaration begun in this line was looked at for a nested
    // rule ("&:hover {") already.
    bool m_declarationChecked = false;
};

// Blanks are never marked: a run takes in the blanks between it and the
// previous run of its role, so "a > b" is one selector run.
void CssLineScanner::mark(qsizetype from, qsizetype to, CssRole role)
{
    if (!m_runs || from >= to)
        return;
    if (!m_runs->isEmpty()) {
        CssRun &last = m_runs->last();
        if (last.role == role) {
            qsizetype gap = last.start + last.length;
            while (gap < from && isCssBlank(m_line[gap]))
                ++gap;
            if (gap == from) {
                last.length = to - last.start;
                return;
            }
        }
    }
    m_runs->append(CssRun{from, to - from, role});
}

void CssLineScanner::openBlock()
{
    const bool rules = m_context == Context::AtRule && m_pendingRules;
    if (m_depth < MaxDepth)
        ++m_depth;
    if (m_depth < KindLevels) {
        if (rules)
            m_kinds |= 1u << m_depth;
        else
            m_kinds &= ~(1u << m_depth);
    }
    m_pendingRules = false;
    m_context = levelStart();
    m_declarationChecked = false;
}

void CssLineScanner::closeBlock()
{
    // The level left keeps no bit, so that equal nestings give equal states.
    if (m_depth > 0 && m_depth < KindLevels)
        m_kinds &= ~(1u << m_depth);
    if (m_depth > 0)
        --m_depth;
    m_pendingRules = false;
    m_context = levelStart();
    m_declarationChecked = false;
}

void CssLineScanner::endStatement()
{
    m_pendingRules = false;
    m_context = levelStart();
    m_declarationChecked = false;
}

// Inside a comment from `from`; the run starts at `start` (its "/*").
qsizetype CssLineScanner::comment(qsizetype start, qsizetype from)
{
    const qsizetype end = m_line.indexOf(u"*/", from);
    if (end < 0) {
        mark(start, m_line.size(), CssRole::Comment);
        return m_line.size();
    }
    m_comment = false;
    mark(start, end + 2, CssRole::Comment);
    return end + 2;
}

// Inside a string from `from`; the run starts at `start` (its quote). A
// string goes on in the next line only after a backslash at the line's end;
// otherwise it ends with its line, as CSS ends a bad string.
qsizetype CssLineScanner::string(qsizetype start, qsizetype from)
{
    const char16_t quote = m_quote == 1 ? u'"' : u'\'';
    const qsizetype n = m_line.size();
    for (qsizetype j = from; j < n; ++j) {
        const char16_t c = m_line[j].unicode();
        if (c == u'\\') {
            if (j + 1 == n) {
                mark(start, n, CssRole::String);
                return n;
            }
            ++j;
        } else if (c == quote) {
            m_quote = 0;
            mark(start, j + 1, CssRole::String);
            return j + 1;
        }
    }
    m_quote = 0;
    mark(start, n, CssRole::String);
    return n;
}

// The character after an escape: a backslash and one character, or up to
// six hex digits and one blank.
qsizetype CssLineScanner::escapeEnd(qsizetype backslash) const
{
    return cssEscapeEnd(m_line, backslash);
}

qsizetype CssLineScanner::atKeyword(qsizetype at)
{
    qsizetype j = at + 1;
    while (j < m_line.size() && isCssNameChar(m_line[j]))
        ++j;
    const bool rulesHere = holdsRules(m_depth);
    m_pendingRules = rulesHere && blockHoldsRules(m_line.mid(at + 1, j - at - 1));
    m_context = Context::AtRule;
    mark(at, j, CssRole::AtRule);
    return j;
}

// "url(" followed by an unquoted address, which may hold ";" and runs to
// ")": the address is a literal, like a string. Returns `at` when no
// unquoted url starts there.
qsizetype CssLineScanner::unquotedUrl(qsizetype at)
{
    const qsizetype n = m_line.size();
    if (at + 4 > n || m_line.mid(at, 4).compare(u"url(", Qt::CaseInsensitive) != 0)
        return at;
    if (at > 0 && isCssNameChar(m_line[at - 1]))
        return at;
    qsizetype j = at + 4;
    while (j < n && isCssBlank(m_line[j]))
        ++j;
    if (j < n && (m_line[j] == u'"' || m_line[j] == u'\''))
        return at;
    mark(at, at + 4, CssRole::Value);
    const qsizetype addressStart = j;
    while (j < n && m_line[j] != u')')
        j = m_line[j] == u'\\' ? escapeEnd(j) : j + 1;
    mark(addressStart, j, CssRole::String);
    if (j < n) {
        mark(j, j + 1, CssRole::Value);
        ++j;
    }
    return j;
}

// Whether the text from `from` is the selector of a nested rule: a "{"
// comes before any ";" or "}" in the rest of the line.
bool CssLineScanner::nestedRuleAhead(qsizetype from) const
{
    const qsizetype n = m_line.size();
    int parens = 0;
    for (qsizetype j = from; j < n; ++j) {
        const char16_t c = m_line[j].unicode();
        if (c == u'\\') {
            ++j;
        } else if (c == u'"' || c == u'\'') {
            ++j;
            while (j < n && m_line[j].unicode() != c) {
                if (m_line[j] == u'\\')
                    ++j;
                ++j;
            }
        } else if (c == u'/' && j + 1 < n && m_line[j + 1] == u'*') {
            const qsizetype end = m_line.indexOf(u"*/", j + 2);
            if (end < 0)
                return false;
            j = end + 1;
        } else if (c == u'(' || c == u'[') {
            ++parens;
        } else if ((c == u')' || c == u']') && parens > 0) {
            --parens;
        } else if (parens == 0 && (c == u';' || c == u'}')) {
            return false;
        } else if (parens == 0 && c == u'{') {
            return true;
        }
    }
    return false;
}

CssLineState CssLineScanner::scan()
{
    const qsizetype n = m_line.size();
    if (!m_comment && m_quote == 0 && n == UnsupportedMarker.size() &&
        isMarkerLine(m_line.toString())) {
        mark(0, n, CssRole::Marker);
        return pack();
    }
    qsizetype i = 0;
    while (i < n) {
        if (m_comment) {
            i = comment(i, i);
            continue;
        }
        if (m_quote != 0) {
            i = string(i, i);
            continue;
        }
        const QChar c = m_line[i];
        if (isCssBlank(c)) {
            ++i;
            continue;
        }
        switch (c.unicode()) {
        case u'/':
            if (i + 1 < n && m_line[i + 1] == u'*') {
                m_comment = true;
                i = comment(i, i + 2);
                continue;
            }
            break;
        case u'"':
        case u'\'':
            m_quote = c == u'"' ? 1 : 2;
            i = string(i, i + 1);
            continue;
        case u'{':
            openBlock();
            ++i;
            continue;
        case u'}':
            closeBlock();
            ++i;
            continue;
        case u';':
            endStatement();
            ++i;
            continue;
        default:
            break;
        }

        switch (m_context) {
        case Context::Selector:
            if (c == u'@') {
                i = atKeyword(i);
                continue;
            }
            break;
        case Context::AtRule:
            break;
        case Context::Property:
            if (c == u'@') {
                i = atKeyword(i);
                continue;
            }
            if (!m_declarationChecked) {
                m_declarationChecked = true;
                if (nestedRuleAhead(i)) {
                    m_context = Context::Selector;
                    continue;
                }
            }
            if (c == u':') {
                m_context = Context::Value;
                ++i;
                continue;
            }
            break;
        case Context::Value:
            if (c == u'u' || c == u'U') {
                const qsizetype after = unquotedUrl(i);
                if (after != i) {
                    i = after;
                    continue;
                }
            }
            break;
        }

        static constexpr CssRole roleOf[] = {CssRole::Selector, CssRole::AtRule, CssRole::Property,
                                             CssRole::Value};
        const qsizetype end = c == u'\\' ? escapeEnd(i) : i + 1;
        mark(i, end, roleOf[int(m_context)]);
        i = end;
    }
    return pack();
}

CssLineState colourCssLine(QStringView line, CssLineState state, QList<CssRun> *runs)
{
    return CssLineScanner(line, state, runs).scan();
}

QList<QList<CssRun>> colourCssLines(const QStringList &lines, CssLineState state)
{
    QList<QList<CssRun>> out;
    out.reserve(lines.size());
    for (const QString &line : lines) {
        QList<CssRun> runs;
        state = colourCssLine(line, state, &runs);
        out.append(runs);
    }
    return out;
}

} // namespace qm::core
