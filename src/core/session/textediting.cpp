#include "core/session/textediting.h"
#include "core/session/sheetcontroller.h"

#include <initializer_list>

namespace qm::core {

namespace TextEditing {

int PageForCaretLine(const QString &line, int current)
{
    const QString upper = upperLatin(line);
    const auto any = [&](std::initializer_list<const char *> texts) {
        for (const char *text : texts) {
            if (upper.contains(QLatin1String(text)))
                return true;
        }
        return false;
    };
    int page = current;
    if (any({"COLOR", "BORDER"}))
        page = ColorBox;
    if (any({"BACKGROUND-IMAGE", "BACKGROUND-POSITION", "BACKGROUND-REPEAT"}))
        page = BackGroundBox;
    if (any({"MARGIN", "PADDING"}))
        page = MarginPadding;
    // These begin with a blank: a property behind a hyphen (margin-top) or at
    // the very start of the line is not meant.
    if (any({" POSITION:", " FLOAT:", " TOP:", " LEFT:", " RIGHT:", " BOTTOM:", " WIDTH:",
             " HEIGHT:"}))
        page = PositionFloat;
    if (any({" DISPLAY:", " VISIBILITY:", " OVERFLOW:", " CLIP"}))
        page = DisplayVis;
    return page;
}

int StyleUnderCaret(const SheetController &sheet, int caretOffset)
{
    const QList<StyleSpan> &spans = sheet.styleSpans();
    if (spans.isEmpty())
        return -1;
    const int inside = sheet.styleAtOffset(caretOffset);
    if (inside >= 0)
        return inside;
    // Outside every body: the selector lines and the comments before a rule
    // belong to the style above them, as the sheet reads from top to bottom.
    const QStringList &lines = sheet.SheetLines();
    int found = 0;
    int line = 0;
    int offset = 0;
    for (qsizetype i = 0; i < spans.size(); ++i) {
        const int open = spans.at(i).openLine;
        while (line < open && line < lines.size())
            offset += int(lines.at(line++).size()) + 1;
        if (offset > caretOffset)
            break;
        found = int(i);
    }
    return found;
}

void BtnStyleUpdateClick(SheetController &sheet)
{
    sheet.applyTypedMemo();
}

void N25Click(SheetController &sheet)
{
    sheet.setMemoLines({});
    sheet.ListTagClick();
}

} // namespace TextEditing

} // namespace qm::core
