#pragma once
#include <QString>

namespace qm::core {

class SheetController;

// Direct text editing of a style: which property page belongs to the line
// under the caret, which style lies under a caret in the whole-sheet view,
// and the commands on the memo.
namespace TextEditing {

// The property pages, in the order of the page control.
enum PropertyPage
{
    ColorBox,      // "Цвет"
    MarginPadding, // "Отступы"
    BackGroundBox, // "Фон"
    DisplayVis,    // "Блок"
    PositionFloat, // "Привязка и размеры"
    PropertyPageCount
};

// The page to bring to the front for the caret line; `current` when no test
// matches. All tests run in order and the last match wins.
int PageForCaretLine(const QString &line, int current);

// HCSSMemoClick: the style under a caret offset of the whole-sheet text (a
// line break counts as one character): the style whose braces hold it, else
// the last style whose selector line starts at or before it, else the first.
// -1 for an empty sheet.
int StyleUnderCaret(const SheetController &sheet, int caretOffset);

// BtnStyleUpdateClick: the typed memo goes into the table through the panel.
void BtnStyleUpdateClick(SheetController &sheet);
// N25Click: empties the memo; the panel shows the empty style. The table
// takes the empty declarations at the next selection or rebuild.
void N25Click(SheetController &sheet);

} // namespace TextEditing

} // namespace qm::core
