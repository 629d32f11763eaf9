// The HTML editor's colouring: runs lie within the text and the range asked
// for, sorted, without gaps or overlaps, each a different colour from the
// one before; a walk from the start colours a prefix as the whole walk does;
// the helpers around the caret stay within the text.
#include "fuzzcheck.h"

#include "core/preview/tagcolouring.h"

using namespace qm::core;

namespace {

void checkRuns(const QString &text, qsizetype from, qsizetype to)
{
    const QList<TagColourRun> runs = tagColourRuns(text, from, to);
    const qsizetype first = qMax<qsizetype>(from, 0);
    const qsizetype last = qMin(to, text.size() - 1);
    const QByteArray story = fuzz::visible(text) + "\nfrom " + QByteArray::number(from) + " to " +
                             QByteArray::number(to);
    if (last < first) {
        FUZZ_CHECK(runs.isEmpty(), story);
        return;
    }
    FUZZ_CHECK(!runs.isEmpty() && runs.first().start == first, story);
    qsizetype next = first;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const TagColourRun &r = runs.at(i);
        FUZZ_CHECK(r.start == next && r.length > 0, story);
        FUZZ_CHECK(i == 0 || runs.at(i - 1).colour != r.colour, story);
        next = r.start + r.length;
    }
    FUZZ_CHECK(next == last + 1, story);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4 || size > 8192)
        return 0;
    // Four bytes choose positions; the rest is the text.
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data + 4), qsizetype(size - 4));
    const qsizetype n = text.size();
    auto position = [n](uint8_t b) { return qsizetype(b) * (n + 3) / 255 - 1; }; // -1 .. n+2
    const qsizetype from = position(data[0]);
    const qsizetype to = position(data[1]);
    const qsizetype caret = qBound<qsizetype>(0, position(data[2]), n);

    checkRuns(text, from, to);
    checkRuns(text, 0, n);

    // Colouring starts outside any tag, so a walk from the start colours a
    // prefix exactly as the walk over the whole text does.
    const QList<TagColourRun> whole = tagColourRuns(text, 0, n);
    const QList<TagColourRun> prefix = tagColourRuns(text, 0, to);
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        const TagColourRun &p = prefix.at(i);
        FUZZ_CHECK(i < whole.size() && whole.at(i).start == p.start &&
                       whole.at(i).colour == p.colour &&
                       (whole.at(i).length == p.length ||
                        (i == prefix.size() - 1 && whole.at(i).length > p.length)),
                   fuzz::visible(text) + "\nprefix to " + QByteArray::number(to));
    }

    const TagRange range = tagRangeAroundCaret(text, caret);
    FUZZ_CHECK(0 <= range.from && range.from <= caret && caret <= range.to && range.to <= n,
               fuzz::visible(text) + "\ncaret " + QByteArray::number(caret));
    checkRuns(text, range.from, range.to);

    const qsizetype selection = qMin<qsizetype>(data[3] % 4, n - caret);
    deletionNeedsRecolouring(text, caret, selection, DeleteKey::Backspace);
    deletionNeedsRecolouring(text, caret, selection, DeleteKey::Delete);
    caretInsideTag(text, caret);
    for (TagColour c : {TagColour::Black, TagColour::Maroon, TagColour::Blue})
        typedCharacterColour(text, caret, c);
    const qsizetype after = caretAfterInsertion(caret, selection, int(data[3]) - 128, n);
    FUZZ_CHECK(0 <= after && after <= n, QByteArray::number(after));
    return 0;
}
