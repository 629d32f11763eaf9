#include "core/sheet/edithistory.h"
#include "core/sheet/sheettext.h"

#include <QHash>
#include <QSet>

#include <cstring>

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

EditHistory::Snapshot EditHistory::makeSnapshot(const QStringList &lines, int selectedIndex) const
{
    // Chunks the neighbouring snapshots hold already are shared, not copied.
    QHash<size_t, QString> known;
    for (int slot : {m_top, m_top + 1}) {
        if (slot < 0 || slot >= m_slots.size())
            continue;
        const Snapshot &n = m_slots.at(slot);
        for (qsizetype i = 0; i < n.chunks.size(); ++i)
            known.insert(n.chunkHashes.at(i), n.chunks.at(i));
    }

    Snapshot s;
    s.selectedIndex = selectedIndex;
    s.empty = false;
    qsizetype first = 0;
    qsizetype chars = 0;
    auto flush = [&](qsizetype end) {
        if (end == first)
            return;
        QString chunk(chars, Qt::Uninitialized);
        char16_t *d = reinterpret_cast<char16_t *>(chunk.data());
        for (qsizetype i = first; i < end; ++i) {
            const QString &l = lines.at(i);
            memcpy(d, l.utf16(), size_t(l.size()) * 2);
            d += l.size();
            *d++ = u'\n';
        }
        const size_t h = qHash(chunk);
        auto it = known.constFind(h);
        s.chunks.append(it != known.cend() && *it == chunk ? *it : chunk);
        s.chunkHashes.append(h);
        first = end;
        chars = 0;
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &l = lines.at(i);
        chars += l.size() + 1;
        // Cut after the closing line of a style when the line before it says
        // so: the places depend on the content only, so an edit moves none
        // but its own.
        const bool closing = l.size() == 1 && l.at(0) == u'}';
        if ((closing && chars >= 512 && i > 0 && qHash(lines.at(i - 1)) % 4 == 0) || chars >= 16384)
            flush(i + 1);
    }
    flush(lines.size());
    if (m_lastCompared.constData() == lines.constData() && m_lastCompared.size() == lines.size()) {
        s.normalised = m_lastNormalised;
    } else {
        s.normalised = NormaliseSheetLines(lines);
    }
    s.normalisedHash = qHash(s.normalised);
    return s;
}

QStringList EditHistory::linesOf(const Snapshot &s)
{
    QStringList out;
    for (const QString &c : s.chunks) {
        qsizetype start = 0;
        while (start < c.size()) {
            const qsizetype end = c.indexOf(u'\n', start);
            out.append(c.mid(start, end - start));
            start = end + 1;
        }
    }
    return out;
}

bool EditHistory::equalsSlot(const QString &normalised, size_t hash, int slot) const
{
    if (slot < 0 || slot >= m_slots.size())
        return false;
    const Snapshot &s = m_slots.at(slot);
    if (s.empty)
        return normalised.isEmpty();
    if (s.normalisedHash != hash)
        return false;
    if (!s.normalised.isNull())
        return s.normalised == normalised;
    return NormaliseSheetLines(linesOf(s)) == normalised;
}

bool EditHistory::SheetChanged(const QStringList &sheetLines) const
{
    const QString n = NormaliseSheetLines(sheetLines);
    const size_t h = qHash(n);
    // PushHistory usually follows with the same lines: keep the work.
    m_lastCompared = sheetLines;
    m_lastNormalised = n;
    if (equalsSlot(n, h, m_top))
        return false;
    // The next snapshot counts only while it can still be reached by redo:
    // a stale one would swallow a real change.
    if (m_redoCount > 0 && equalsSlot(n, h, m_top + 1))
        return false;
    return true;
}

void EditHistory::PushHistory(const QStringList &sheetLines, int selectedIndex)
{
    Snapshot s = makeSnapshot(sheetLines, selectedIndex);
    // Only the snapshot at Top keeps its normalised text.
    m_slots[m_top].normalised = QString();
    if (m_top >= Capacity) {
        m_slots.removeFirst();
        m_slots.insert(Capacity, Snapshot());
        m_top = Capacity;
    } else {
        ++m_top;
    }
    m_slots[m_top] = std::move(s);
    m_redoCount = 0;
    m_lastCompared.clear();
    m_lastNormalised.clear();
}

EditHistory::Entry EditHistory::snapshot(int slot) const
{
    const Snapshot &s = m_slots.at(slot);
    return {linesOf(s), s.selectedIndex};
}

EditHistory::Entry EditHistory::moveTo(int slot)
{
    m_slots[m_top].normalised = QString();
    m_top = slot;
    Entry e = snapshot(m_top);
    m_slots[m_top].normalised = NormaliseSheetLines(e.lines);
    return e;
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
    QSet<const QChar *> seen;
    qint64 bytes = 0;
    for (const Snapshot &s : m_slots) {
        bytes += s.chunks.size() * qint64(sizeof(QString)) + s.normalised.size() * 2;
        for (const QString &c : s.chunks) {
            if (!seen.contains(c.constData())) {
                seen.insert(c.constData());
                bytes += c.size() * 2;
            }
        }
    }
    return bytes;
}

} // namespace qm::core
