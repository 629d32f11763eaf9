// The sheet reader and writer: a sheet read and written back is the text
// read; laid out as after a change nothing of it is lost, and the editor's
// own layout is a fixed point after one round.
#include "fuzzcheck.h"

#include "core/sheet/sheetreader.h"
#include "core/sheet/sheettext.h"

using namespace qm::core;

namespace {

// What reading and writing may drop: white space and control characters,
// no-break spaces, byte-order marks, and the semicolons of "; " prefixes.
bool mayVanish(QChar c)
{
    const char16_t u = c.unicode();
    return u <= 0x20 || (u >= 0x7F && u <= 0xA0) || u == 0xFEFF || u == u';' || c.isSpace();
}

QString squeezed(QStringView s)
{
    QString out;
    for (QChar c : s)
        if (!mayVanish(c))
            out += c;
    return out;
}

// The text without marker lines, which are the writer's to drop (the panel
// puts them back).
QString withoutMarkerLines(const QStringList &lines)
{
    QString out;
    for (const QString &l : lines) {
        qsizetype first = 0;
        while (first < l.size() && l.at(first).unicode() <= 0x20)
            ++first;
        if (!isMarkerLine(l.mid(first)))
            out += l + u'\n';
    }
    return out;
}

bool isSubsequence(const QString &part, const QString &whole)
{
    qsizetype j = 0;
    for (QChar c : part) {
        while (j < whole.size() && whole.at(j) != c)
            ++j;
        if (j == whole.size())
            return false;
        ++j;
    }
    return true;
}

// Each entry's span points at its "{" and "}" (a statement's first
// character and ";"), in order; an entry cut off by the end of the text ends
// after its last character.
void checkSpans(const QStringList &lines, const HMassiv &table, const QList<StyleSpan> &spans)
{
    FUZZ_CHECK(spans.size() == table.Count(), fuzz::visible(lines));
    qsizetype prevLine = -1, prevCol = -1;
    for (qsizetype i = 0; i < spans.size(); ++i) {
        const StyleSpan &s = spans.at(i);
        const bool statement = table.styles.at(i).statement;
        FUZZ_CHECK(s.openLine >= 0 && s.openLine < lines.size(), fuzz::visible(lines));
        FUZZ_CHECK(lines.at(s.openLine).mid(s.openCol, 1) == (statement ? u"@" : u"{"),
                   fuzz::visible(lines));
        FUZZ_CHECK(s.openLine > prevLine || (s.openLine == prevLine && s.openCol > prevCol),
                   fuzz::visible(lines));
        FUZZ_CHECK(s.closeLine > s.openLine ||
                       (s.closeLine == s.openLine && s.closeCol > s.openCol),
                   fuzz::visible(lines));
        FUZZ_CHECK(s.closeLine < lines.size(), fuzz::visible(lines));
        const QString &closing = lines.at(s.closeLine);
        const bool atClose = closing.mid(s.closeCol, 1) == (statement ? u";" : u"}");
        const bool atEnd = s.closeLine == lines.size() - 1 && s.closeCol == closing.size();
        FUZZ_CHECK(atClose || atEnd, fuzz::visible(lines));
        prevLine = s.closeLine;
        prevCol = s.closeCol;
    }
}

HMassiv allChanged(HMassiv table)
{
    for (StyleEntry &entry : table.styles)
        entry.markChanged();
    return table;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lines = fuzz::linesOf(data, size);

    // Read and written back, the text is what was read, to the character.
    QList<StyleSpan> spans;
    const HMassiv read = LoadSheetIntoTable(lines, &spans);
    checkSpans(lines, read, spans);
    const QStringList asRead = RebuildSheetLines(read, &spans);
    FUZZ_CHECK(asRead == lines, fuzz::visible(lines) + "\nwritten as\n" + fuzz::visible(asRead));
    checkSpans(asRead, read, spans);

    // With every entry laid out as after a change, nothing but blanks, "; "
    // prefixes and marker lines is lost, nothing moves, and the writer's own
    // layout is a fixed point after one round.
    const QStringList written1 = RebuildSheetLines(allChanged(read), &spans);
    checkSpans(written1, read, spans);
    const QByteArray story = fuzz::visible(lines) + "\nwritten as\n" + fuzz::visible(written1);
    // Comments keep their place too: the whole text is still there, in order.
    FUZZ_CHECK(isSubsequence(squeezed(withoutMarkerLines(lines)), squeezed(written1.join(u'\n'))),
               story);

    const HMassiv read2 = LoadSheetIntoTable(written1);
    FUZZ_CHECK(RebuildSheetLines(read2) == written1, story);
    const QStringList written2 = RebuildSheetLines(allChanged(read2));
    const HMassiv read3 = LoadSheetIntoTable(written2);
    const QStringList written3 = RebuildSheetLines(allChanged(read3));
    FUZZ_CHECK(written3 == written2,
               fuzz::visible(written2) + "\nwritten again as\n" + fuzz::visible(written3));
    return 0;
}
