#include "core/sheet/edithistory.h"
#include "core/sheet/sheettext.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace qm::core {

namespace {

// Removes every occurrence of the marker from one line, including those that
// a removal brings together, as repeated deletion of the first occurrence
// does. The output works as a stack: after each character the marker is
// looked for at its end.
void appendWithoutMarker(QString &out, QStringView line)
{
    const qsizetype n = UnsupportedMarker.size();
    const QChar last = UnsupportedMarker.back();
    const qsizetype base = out.size();
    for (QChar c : line) {
        out += c;
        if (c == last && out.size() - base >= n &&
            QStringView(out).right(n) == QStringView(UnsupportedMarker))
            out.chop(n);
    }
}

// Drops blanks, line breaks and a semicolon that follows a semicolon once
// blanks are gone (line breaks still separate two semicolons). Writes into a
// buffer sized by the caller for the whole input.
class Squeezer
{
public:
    explicit Squeezer(char16_t *out) : m_begin(out), m_out(out) {}
    void add(QStringView s)
    {
        const char16_t *p = s.utf16();
        const char16_t *end = p + s.size();
        char16_t *o = m_out;
        char16_t prev = m_prev;
        for (; p != end; ++p) {
            const char16_t c = *p;
            if (c == u' ')
                continue;
            if (c == u';' && prev == u';')
                continue;
            prev = c;
            if (c == u'\r' || c == u'\n')
                continue;
            *o++ = c;
        }
        m_out = o;
        m_prev = prev;
    }
    void lineBreak() { m_prev = u'\n'; }
    qsizetype size() const { return m_out - m_begin; }

private:
    char16_t *m_begin;
    char16_t *m_out;
    char16_t m_prev = 0;
};

char16_t *bufferOf(QString &s)
{
    return reinterpret_cast<char16_t *>(s.data());
}

// One line's share of the comparison text: lines are cleaned on their own,
// since nothing of the cleaning reaches over a line break.
void normaliseLine(const QString &line, QString &out, QString &scratch)
{
    QStringView text = line;
    if (line.contains(UnsupportedMarker.back())) {
        scratch.clear();
        appendWithoutMarker(scratch, line);
        text = scratch;
    }
    out.resize(text.size());
    Squeezer squeezer(bufferOf(out));
    squeezer.add(text);
    out.truncate(squeezer.size());
}

// Lines, one after the other, from a range of a list or from a range of
// snapshot pieces.
class LineWalk
{
public:
    LineWalk(const QStringList &lines, qsizetype from, qsizetype to)
        : m_pieces(nullptr), m_lines(&lines), m_line(from), m_end(to)
    {
    }
    LineWalk(const QList<const QStringList *> &pieces) : m_pieces(&pieces) { nextPiece(); }

    const QString *next()
    {
        while (m_lines && m_line == m_end)
            nextPiece();
        return m_lines ? &m_lines->at(m_line++) : nullptr;
    }

private:
    void nextPiece()
    {
        if (!m_pieces || m_piece == m_pieces->size()) {
            m_lines = nullptr;
            return;
        }
        m_lines = m_pieces->at(m_piece++);
        m_line = 0;
        m_end = m_lines->size();
    }

    const QList<const QStringList *> *m_pieces;
    qsizetype m_piece = 0;
    const QStringList *m_lines = nullptr;
    qsizetype m_line = 0;
    qsizetype m_end = 0;
};

// Whether two runs of lines have the same comparison text, without building
// either text whole.
bool normalisedEqual(LineWalk a, LineWalk b)
{
    QString bufA, bufB, scratch;
    qsizetype posA = 0, posB = 0;
    // Brings the next text that is not empty into the buffer; false at the end.
    auto refill = [&scratch](LineWalk &walk, QString &buf, qsizetype &pos) {
        while (pos == buf.size()) {
            const QString *line = walk.next();
            if (!line)
                return false;
            normaliseLine(*line, buf, scratch);
            pos = 0;
        }
        return true;
    };
    for (;;) {
        if (posA == bufA.size() && posB == bufB.size()) {
            // Both at a line's start: lines that share their text clean up
            // alike and need no look.
            const QString *la = a.next();
            const QString *lb = b.next();
            while (la && lb && la->constData() == lb->constData() && la->size() == lb->size()) {
                la = a.next();
                lb = b.next();
            }
            if (la) {
                normaliseLine(*la, bufA, scratch);
                posA = 0;
            }
            if (lb) {
                normaliseLine(*lb, bufB, scratch);
                posB = 0;
            }
        }
        const bool moreA = refill(a, bufA, posA);
        const bool moreB = refill(b, bufB, posB);
        if (!moreA || !moreB)
            return moreA == moreB;
        const qsizetype n = std::min(bufA.size() - posA, bufB.size() - posB);
        if (QStringView(bufA).mid(posA, n) != QStringView(bufB).mid(posB, n))
            return false;
        posA += n;
        posB += n;
    }
}

// The comparison text of a run of lines.
QString normalisedText(LineWalk walk)
{
    QString out, line, scratch;
    while (const QString *l = walk.next()) {
        normaliseLine(*l, line, scratch);
        out += line;
    }
    return out;
}

// Where the pieces of a sheet with these brace positions begin and end.
class PieceCut
{
public:
    PieceCut(const QStringList &lines, const QList<StyleSpan> &spans, int stylesPerPiece)
        : m_lines(lines), m_spans(spans), m_per(stylesPerPiece)
    {
    }
    qsizetype count() const { return m_spans.isEmpty() ? 1 : (m_spans.size() + m_per - 1) / m_per; }
    qsizetype start(qsizetype k) const
    {
        return k == 0 ? 0 : m_spans.at(k * m_per - 1).closeLine + 1;
    }
    qsizetype end(qsizetype k) const
    {
        if (k + 1 >= count())
            return m_lines.size();
        return m_spans.at((k + 1) * m_per - 1).closeLine + 1;
    }
    QStringList piece(qsizetype k) const { return m_lines.mid(start(k), end(k) - start(k)); }

private:
    const QStringList &m_lines;
    const QList<StyleSpan> &m_spans;
    int m_per;
};

// A style ends at each line "}": how bare lines are cut.
QList<StyleSpan> closingLines(const QStringList &lines)
{
    QList<StyleSpan> spans;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).size() == 1 && lines.at(i).at(0) == u'}') {
            StyleSpan s;
            s.closeLine = int(i);
            s.openLine = int(i);
            spans.append(s);
        }
    }
    return spans;
}

size_t pieceHash(const QStringList &piece)
{
    size_t h = piece.size();
    for (const QString &l : piece)
        h = h * 31 + qHash(l);
    return h;
}

} // namespace

QString NormaliseSheetText(const QString &text)
{
    // A marker never spans a line break, and removing one never removes a
    // line break, so each line can be cleaned on its own.
    QString withoutMarkers;
    withoutMarkers.reserve(text.size());
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = start;
        while (end < text.size() && text.at(end) != u'\r' && text.at(end) != u'\n')
            ++end;
        appendWithoutMarker(withoutMarkers, QStringView(text).mid(start, end - start));
        if (end < text.size())
            withoutMarkers += text.at(end);
        start = end + 1;
    }
    QString out(withoutMarkers.size(), Qt::Uninitialized);
    Squeezer squeezer(bufferOf(out));
    squeezer.add(withoutMarkers);
    out.truncate(squeezer.size());
    return out;
}

QString NormaliseSheetLines(const QStringList &lines)
{
    qsizetype size = 0;
    for (const QString &l : lines)
        size += l.size();
    QString out(size, Qt::Uninitialized);
    Squeezer squeezer(bufferOf(out));
    QString line;
    for (const QString &l : lines) {
        if (l.contains(UnsupportedMarker.back())) {
            line.clear();
            appendWithoutMarker(line, l);
            squeezer.add(line);
        } else {
            squeezer.add(l);
        }
        squeezer.lineBreak();
    }
    out.truncate(squeezer.size());
    return out;
}

qsizetype SheetPieces::pieceCount() const
{
    return styleCount == 0 ? 1 : (styleCount + StylesPerPiece - 1) / StylesPerPiece;
}

const SheetPieces::Piece &SheetPieces::piece(qsizetype k) const
{
    return pages.at(k / PiecesPerPage).at(k % PiecesPerPage);
}

EditHistory::EditHistory()
{
    reset();
}

void EditHistory::reset()
{
    m_slots = QList<Snapshot>(Capacity + 2);
    m_top = 0;
    m_redoCount = 0;
}

bool EditHistory::equalsSlot(const Sheet &sheet, int slot) const
{
    if (slot < 0 || slot >= m_slots.size())
        return false;
    const Snapshot &s = m_slots.at(slot);
    const PieceCut cut(sheet.lines, sheet.spans, StylesPerPiece);
    if (s.empty)
        return normalisedEqual(LineWalk(sheet.lines, 0, sheet.lines.size()), LineWalk({}));
    auto storedRun = [&s](qsizetype first, qsizetype last) {
        QList<const QStringList *> pieces;
        for (qsizetype k = first; k <= last && k < s.pieceCount(); ++k)
            pieces.append(&s.piece(k));
        return pieces;
    };
    auto sheetRun = [&](qsizetype first, qsizetype last) {
        const qsizetype from = first < cut.count() ? cut.start(first) : sheet.lines.size();
        const qsizetype to = last < cut.count() ? cut.end(last) : sheet.lines.size();
        return LineWalk(sheet.lines, from, to);
    };

    const bool sameCut = sheet.changedStyles && s.styleCount == sheet.spans.size();
    const Snapshot &top = m_slots.at(m_top);
    if (!sameCut || (slot != m_top && (top.empty || top.styleCount != s.styleCount))) {
        const qsizetype last = qMax(cut.count(), s.pieceCount()) - 1;
        const QList<const QStringList *> stored = storedRun(0, last);
        return normalisedEqual(sheetRun(0, last), LineWalk(stored));
    }

    // The pieces that can differ: the ones the sheet changed since Top, and
    // those in which Top and this snapshot do not share their lines.
    QList<qsizetype> pieces;
    for (int style : *sheet.changedStyles)
        pieces.append(qMin<qsizetype>(style / StylesPerPiece, cut.count() - 1));
    if (slot != m_top) {
        for (qsizetype p = 0; p < s.pages.size(); ++p) {
            if (s.pages.at(p).constData() == top.pages.at(p).constData())
                continue;
            for (qsizetype i = 0; i < s.pages.at(p).size(); ++i) {
                const qsizetype k = p * PiecesPerPage + i;
                if (s.piece(k).constData() != top.piece(k).constData())
                    pieces.append(k);
            }
        }
    }
    std::sort(pieces.begin(), pieces.end());
    pieces.erase(std::unique(pieces.begin(), pieces.end()), pieces.end());

    // Everything between the pieces is the same on both sides. While the
    // pieces before one clean up to texts of equal lengths both texts are
    // aligned there, so the piece decides on its own; once they are not, the
    // whole stretch from there is compared.
    qsizetype misaligned = -1;
    qsizetype lengthDifference = 0;
    for (const qsizetype k : std::as_const(pieces)) {
        const QList<const QStringList *> stored = storedRun(k, k);
        const QString mine = normalisedText(sheetRun(k, k));
        const QString theirs = normalisedText(LineWalk(stored));
        if (mine.size() != theirs.size()) {
            if (misaligned < 0)
                misaligned = k;
            lengthDifference += mine.size() - theirs.size();
        } else if (misaligned < 0 && mine != theirs) {
            return false;
        }
    }
    if (misaligned < 0)
        return true;
    if (lengthDifference != 0)
        return false;
    const QList<const QStringList *> stored = storedRun(misaligned, pieces.last());
    return normalisedEqual(sheetRun(misaligned, pieces.last()), LineWalk(stored));
}

bool EditHistory::SheetChanged(const Sheet &sheet) const
{
    if (equalsSlot(sheet, m_top))
        return false;
    // The next snapshot counts only while it can still be reached by redo:
    // a stale one would swallow a real change.
    if (m_redoCount > 0 && equalsSlot(sheet, m_top + 1))
        return false;
    return true;
}

bool EditHistory::SheetChanged(const QStringList &sheetLines) const
{
    const QList<StyleSpan> spans = closingLines(sheetLines);
    return SheetChanged(Sheet{sheetLines, spans});
}

std::optional<QList<int>> EditHistory::stylesDifferingFromTop(const Sheet &sheet) const
{
    const Snapshot &top = m_slots.at(m_top);
    const qsizetype n = sheet.spans.size();
    if (top.empty || top.styleCount != n || n == 0)
        return std::nullopt;
    const PieceCut cut(sheet.lines, sheet.spans, StylesPerPiece);
    QList<int> styles;
    for (qsizetype k = 0; k < cut.count(); ++k) {
        const Piece &stored = top.piece(k);
        const qsizetype from = cut.start(k);
        bool same = stored.size() == cut.end(k) - from;
        for (qsizetype i = 0; same && i < stored.size(); ++i)
            same = stored.at(i) == sheet.lines.at(from + i);
        if (!same) {
            for (qsizetype st = k * StylesPerPiece; st < qMin(n, (k + 1) * StylesPerPiece); ++st)
                styles.append(int(st));
        }
    }
    return styles;
}

EditHistory::Snapshot EditHistory::makeSnapshot(const Sheet &sheet, int selectedIndex) const
{
    Snapshot s;
    static_cast<SheetPieces &>(s) = piecesOf(sheet);
    s.selectedIndex = selectedIndex;
    return s;
}

SheetPieces EditHistory::piecesOf(const Sheet &sheet) const
{
    const PieceCut cut(sheet.lines, sheet.spans, StylesPerPiece);
    const SheetPieces &top = m_slots.at(m_top);
    SheetPieces s;
    s.empty = false;
    s.styleCount = sheet.spans.size();

    if (sheet.changedStyles && !top.empty && top.styleCount == s.styleCount) {
        // Top's pages, with the changed pieces taken from the sheet.
        s.pages = top.pages;
        qsizetype done = -1;
        for (int style : *sheet.changedStyles) {
            const qsizetype k = qMin<qsizetype>(style / StylesPerPiece, cut.count() - 1);
            if (k == done)
                continue;
            s.pages[k / PiecesPerPage][k % PiecesPerPage] = cut.piece(k);
            done = k;
        }
        return s;
    }

    // Pieces the neighbouring snapshots hold already are shared, not stored
    // again.
    QHash<size_t, const Piece *> known;
    for (int slot : {m_top, m_top + 1}) {
        if (slot < 0 || slot >= m_slots.size() || m_slots.at(slot).empty)
            continue;
        const Snapshot &n = m_slots.at(slot);
        for (qsizetype k = 0; k < n.pieceCount(); ++k)
            known.insert(pieceHash(n.piece(k)), &n.piece(k));
    }
    const qsizetype count = cut.count();
    s.pages.reserve((count + PiecesPerPage - 1) / PiecesPerPage);
    for (qsizetype k = 0; k < count; ++k) {
        if (k % PiecesPerPage == 0) {
            s.pages.append(Page());
            s.pages.last().reserve(qMin<qsizetype>(PiecesPerPage, count - k));
        }
        Piece piece = cut.piece(k);
        if (!known.isEmpty()) {
            const auto it = known.constFind(pieceHash(piece));
            if (it != known.cend() && **it == piece)
                piece = **it;
        }
        s.pages.last().append(piece);
    }
    // A page all of whose pieces Top shares is Top's page.
    if (!top.empty) {
        for (qsizetype p = 0; p < s.pages.size() && p < top.pages.size(); ++p) {
            const Page &mine = s.pages.at(p);
            const Page &theirs = top.pages.at(p);
            bool same = mine.size() == theirs.size();
            for (qsizetype i = 0; same && i < mine.size(); ++i)
                same = mine.at(i).constData() == theirs.at(i).constData() &&
                       mine.at(i).size() == theirs.at(i).size();
            if (same)
                s.pages[p] = theirs;
        }
    }
    return s;
}

void EditHistory::PushHistory(const Sheet &sheet, int selectedIndex)
{
    Snapshot s = makeSnapshot(sheet, selectedIndex);
    if (m_top >= Capacity) {
        m_slots.removeFirst();
        m_slots.insert(Capacity, Snapshot());
        m_top = Capacity;
    } else {
        ++m_top;
    }
    m_slots[m_top] = std::move(s);
    m_redoCount = 0;
}

void EditHistory::PushHistory(const QStringList &sheetLines, int selectedIndex)
{
    const QList<StyleSpan> spans = closingLines(sheetLines);
    PushHistory(Sheet{sheetLines, spans}, selectedIndex);
}

QStringList SheetPieces::lines() const
{
    qsizetype total = 0;
    for (const Page &page : pages)
        for (const Piece &piece : page)
            total += piece.size();
    QStringList out;
    out.reserve(total);
    for (const Page &page : pages)
        for (const Piece &piece : page)
            out.append(piece);
    return out;
}

bool SheetPieces::sameLines(const QStringList &lines) const
{
    qsizetype at = 0;
    for (const Page &page : pages) {
        for (const Piece &piece : page) {
            if (lines.size() - at < piece.size())
                return false;
            for (const QString &line : piece)
                if (line != lines.at(at++))
                    return false;
        }
    }
    return at == lines.size();
}

EditHistory::Entry EditHistory::snapshot(int slot) const
{
    const Snapshot &s = m_slots.at(slot);
    return {s.lines(), s.selectedIndex};
}

EditHistory::Entry EditHistory::moveTo(int slot)
{
    m_top = slot;
    return snapshot(m_top);
}

EditHistory::Entry EditHistory::undo()
{
    Q_ASSERT(canUndo());
    ++m_redoCount;
    return moveTo(m_top - 1);
}

EditHistory::Entry EditHistory::redo()
{
    Q_ASSERT(canRedo());
    --m_redoCount;
    return moveTo(m_top + 1);
}

qint64 EditHistory::storedBytes() const
{
    QSet<const void *> seen;
    qint64 bytes = 0;
    for (const Snapshot &s : m_slots) {
        bytes += s.pages.size() * qint64(sizeof(Page));
        for (const Page &page : s.pages) {
            if (!page.isEmpty() && !seen.contains(page.constData())) {
                seen.insert(page.constData());
                bytes += page.size() * qint64(sizeof(Piece));
                for (const Piece &piece : page) {
                    if (piece.isEmpty() || seen.contains(piece.constData()))
                        continue;
                    seen.insert(piece.constData());
                    bytes += piece.size() * qint64(sizeof(QString));
                    for (const QString &line : piece) {
                        if (!line.isEmpty() && !seen.contains(line.constData())) {
                            seen.insert(line.constData());
                            bytes += line.size() * 2;
                        }
                    }
                }
            }
        }
    }
    return bytes;
}

} // namespace qm::core
