// The sheet reader and writer: nothing of a file is lost, and the editor's
// own output is a fixed point after one round (what it writes, it reads back
// into the same table and writes again unchanged).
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

// The text split as the reader sees it: comments apart (a comment among the
// selectors moves in front of them), the rest in order. Quoted strings end
// at their line; a backslash escapes the next character.
struct Split
{
    QString rest;
    QStringList comments;
};

Split split(const QStringList &lines)
{
    Split out;
    bool inComment = false;
    QString comment;
    for (const QString &l : lines) {
        // Marker lines are the writer's to drop: the panel puts them back.
        qsizetype first = 0;
        while (first < l.size() && l.at(first).unicode() <= 0x20)
            ++first;
        if (!inComment && isMarkerLine(l.mid(first)))
            continue;
        QChar quote;
        for (qsizetype i = 0; i < l.size(); ++i) {
            const QChar c = l.at(i);
            const bool pairNext = i + 1 < l.size();
            if (inComment) {
                comment += c;
                if (c == u'*' && pairNext && l.at(i + 1) == u'/') {
                    comment += u'/';
                    ++i;
                    inComment = false;
                    out.comments.append(squeezed(comment));
                    comment.clear();
                }
                continue;
            }
            if (quote.isNull() && c == u'/' && pairNext && l.at(i + 1) == u'*') {
                inComment = true;
                comment = QStringLiteral("/*");
                ++i;
                continue;
            }
            if (c == u'\\' && pairNext) {
                out.rest += squeezed(l.mid(i, 2));
                ++i;
                continue;
            }
            if (!quote.isNull() && c == quote)
                quote = QChar();
            else if (quote.isNull() && (c == u'"' || c == u'\''))
                quote = c;
            if (!mayVanish(c))
                out.rest += c;
        }
        if (inComment)
            comment += u'\n';
    }
    if (inComment)
        out.comments.append(squeezed(comment));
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

void checkSpans(const QStringList &lines, const QList<StyleSpan> &spans, int count, bool exact)
{
    FUZZ_CHECK(spans.size() == count, fuzz::visible(lines));
    qsizetype prevLine = -1, prevCol = -1;
    for (const StyleSpan &s : spans) {
        FUZZ_CHECK(s.openLine >= 0 && s.openLine < lines.size(), fuzz::visible(lines));
        FUZZ_CHECK(lines.at(s.openLine).mid(s.openCol, 1) == u"{", fuzz::visible(lines));
        FUZZ_CHECK(s.openLine > prevLine || (s.openLine == prevLine && s.openCol > prevCol),
                   fuzz::visible(lines));
        FUZZ_CHECK(s.closeLine > s.openLine ||
                       (s.closeLine == s.openLine && s.closeCol > s.openCol),
                   fuzz::visible(lines));
        FUZZ_CHECK(s.closeLine < lines.size(), fuzz::visible(lines));
        const QString &closing = lines.at(s.closeLine);
        // A body left open ends after the last character of the text.
        const bool atBrace = closing.mid(s.closeCol, 1) == u"}";
        const bool atEnd = s.closeLine == lines.size() - 1 && s.closeCol == closing.size();
        FUZZ_CHECK(atBrace || (!exact && atEnd), fuzz::visible(lines));
        prevLine = s.closeLine;
        prevCol = s.closeCol;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lines = fuzz::linesOf(data, size);

    QList<StyleSpan> spans;
    const HMassiv read1 = LoadSheetIntoTable(lines, &spans);
    checkSpans(lines, spans, read1.Count(), false);

    const QStringList written1 = RebuildSheetLines(read1, &spans);
    checkSpans(written1, spans, read1.Count(), true);
    const Split in = split(lines);
    const QString out = squeezed(written1.join(u'\n'));
    const QByteArray story = fuzz::visible(lines) + "\nwritten as\n" + fuzz::visible(written1);
    FUZZ_CHECK(isSubsequence(in.rest, squeezed(split(written1).rest)), story);
    static const QString marker = squeezed(upperLatin(UnsupportedMarker));
    for (const QString &comment : in.comments)
        if (upperLatin(comment) != marker)
            FUZZ_CHECK(out.contains(comment), "comment " + fuzz::visible(comment) + "\n" + story);

    const HMassiv read2 = LoadSheetIntoTable(written1);
    const QStringList written2 = RebuildSheetLines(read2);
    const HMassiv read3 = LoadSheetIntoTable(written2);
    const QStringList written3 = RebuildSheetLines(read3);
    FUZZ_CHECK(read3 == read2, fuzz::visible(written1) + "\nthen\n" + fuzz::visible(written2));
    FUZZ_CHECK(written3 == written2,
               fuzz::visible(written2) + "\nwritten again as\n" + fuzz::visible(written3));
    return 0;
}
