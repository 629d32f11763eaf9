// The history's comparison text against the rule written literally (each
// step deletes its first match until none is left), and the snapshots it
// keeps: undo and redo give back exactly the lines that were stored.
#include "fuzzcheck.h"

#include "core/sheet/edithistory.h"
#include "core/sheet/sheettext.h"
#include "literalnormalise.h"

using namespace qm::core;

namespace {

// Bytes below 0x80 stand for themselves; the others pick pieces of the
// marker, where a one-pass version would go wrong. A 0xFF byte separates the
// two sheets of the history check.
QString textOf(const uint8_t *data, size_t size, qsizetype *split)
{
    const QString m = UnsupportedMarker;
    const QString pieces[] = {m,
                              m.left(1),
                              m.left(2),
                              m.mid(1),
                              m.left(3),
                              m.mid(3),
                              m.left(30),
                              m.mid(30),
                              m.right(1),
                              m.right(2),
                              m.chopped(1),
                              m.mid(1, 55),
                              QStringLiteral("\r\n"),
                              QStringLiteral(";;"),
                              QStringLiteral("; "),
                              QStringLiteral(" ;")};
    QString s;
    *split = -1;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] < 0x80)
            s += QChar(data[i]);
        else if (data[i] == 0xFF && *split < 0)
            *split = s.size();
        else
            s += pieces[data[i] % std::size(pieces)];
    }
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The literal version is quadratic: short texts only.
    if (size > 512)
        return 0;
    qsizetype split;
    const QString text = textOf(data, size, &split);

    FUZZ_CHECK(NormaliseSheetText(text) == literalNormalise(text), fuzz::visible(text));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    FUZZ_CHECK(NormaliseSheetLines(lines) ==
                   literalNormalise(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")),
               fuzz::visible(lines));

    if (split < 0)
        return 0;
    const QStringList first = text.left(split).split(u'\n');
    const QStringList second = text.mid(split).split(u'\n');
    EditHistory h;
    h.PushHistory(first, 1);
    const bool changed = literalNormalise(joinCrLf(first)) != literalNormalise(joinCrLf(second));
    FUZZ_CHECK(h.SheetChanged(second) == changed,
               fuzz::visible(first) + "\nagainst\n" + fuzz::visible(second));
    if (!changed)
        return 0;
    h.PushHistory(second, 2);
    h.PushHistory(first, 3);
    FUZZ_CHECK(h.canUndo() && !h.canRedo(), fuzz::visible(first));
    EditHistory::Entry e = h.undo();
    FUZZ_CHECK(e.lines == second && e.selectedIndex == 2, fuzz::visible(e.lines));
    e = h.undo();
    FUZZ_CHECK(e.lines == first && e.selectedIndex == 1, fuzz::visible(e.lines));
    FUZZ_CHECK(!h.canUndo() && h.RedoCount() == 2, QByteArray());
    e = h.redo();
    FUZZ_CHECK(e.lines == second && e.selectedIndex == 2, fuzz::visible(e.lines));
    return 0;
}
