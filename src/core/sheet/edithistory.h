#pragma once
#include "core/sheet/sheettext.h"

#include <optional>
#include <QList>
#include <QString>
#include <QStringList>

namespace qm::core {

// The text a sheet is compared by: without the exact marker line text,
// blanks, doubled semicolons and line breaks. Tabs and letter case stay.
QString NormaliseSheetText(const QString &text);
// The same for sheet lines (each line followed by CR LF), without joining
// them first.
QString NormaliseSheetLines(const QStringList &lines);

// A sheet's lines as the history keeps them: cut into pieces of a few styles
// each, the lines shared with the sheet, and a piece that another copy holds
// unchanged shared with it.
class SheetPieces
{
public:
    bool isNull() const { return empty; }
    QStringList lines() const;
    // Exactly these lines, character for character.
    bool sameLines(const QStringList &lines) const;

private:
    friend class EditHistory;
    // Styles per piece, pieces per page: a push copies the list of pages,
    // one page and the pieces it changes.
    static constexpr int StylesPerPiece = 16;
    static constexpr int PiecesPerPage = 64;
    using Piece = QStringList;
    using Page = QList<Piece>;

    qsizetype pieceCount() const;
    const Piece &piece(qsizetype k) const;

    QList<Page> pages;
    qsizetype styleCount = 0;
    bool empty = true;
};

// Whole-sheet undo and redo: up to 1000 snapshots, each with the style that
// was selected when it was stored.
//
// A snapshot keeps the sheet's lines (shared with the sheet, not copied) cut
// into pieces of a few styles each; a piece the snapshot before holds
// unchanged is shared with it, so a thousand small edits of a large sheet
// cost little more than one sheet.
class EditHistory
{
public:
    static constexpr int Capacity = 1000;

    struct Entry
    {
        QStringList lines;
        int selectedIndex = -1;
    };

    // A sheet as the sheet controller holds it: its lines and where each
    // style's braces stand in them. A style's lines run from the line after
    // the "}" of the style before it to its own "}"; the lines after the last
    // style go with it. When `changedStyles` is given (in increasing order),
    // the sheet has as many styles as the snapshot at Top and every other
    // style's lines are the ones stored there: only those styles are compared
    // and stored.
    struct Sheet
    {
        const QStringList &lines;
        const QList<StyleSpan> &spans;
        const QList<int> *changedStyles = nullptr;
    };

    EditHistory();

    // An emptied history: no snapshot, nothing to undo or redo.
    void reset();

    // True when the sheet differs in substance from the snapshot at Top and,
    // while redo is possible, from the next one.
    bool SheetChanged(const Sheet &sheet) const;
    void PushHistory(const Sheet &sheet, int selectedIndex);
    // The same for bare lines: a style ends at each line "}".
    bool SheetChanged(const QStringList &sheetLines) const;
    void PushHistory(const QStringList &sheetLines, int selectedIndex);

    // The sheet's lines as pieces, sharing what the snapshot at Top holds
    // unchanged (a saved state kept beside the history costs little more).
    SheetPieces piecesOf(const Sheet &sheet) const;

    // The styles whose lines differ from the snapshot at Top, when it holds
    // as many styles; nothing when it does not (or holds no sheet).
    std::optional<QList<int>> stylesDifferingFromTop(const Sheet &sheet) const;

    bool canUndo() const { return m_top > 1; }
    bool canRedo() const { return m_redoCount > 0; }
    // Precondition: canUndo() / canRedo().
    Entry undo();
    Entry redo();

    int Top() const { return m_top; }
    int RedoCount() const { return m_redoCount; }
    Entry snapshot(int slot) const;

    // Bytes held by the stored snapshots: their lists, and the text of each
    // line counted once however many snapshots share it.
    qint64 storedBytes() const;

private:
    static constexpr int StylesPerPiece = SheetPieces::StylesPerPiece;
    static constexpr int PiecesPerPage = SheetPieces::PiecesPerPage;
    using Piece = SheetPieces::Piece;
    using Page = SheetPieces::Page;

    struct Snapshot : SheetPieces
    {
        int selectedIndex = -1;
    };

    bool equalsSlot(const Sheet &sheet, int slot) const;
    Snapshot makeSnapshot(const Sheet &sheet, int selectedIndex) const;
    Entry moveTo(int slot);

    QList<Snapshot> m_slots; // Capacity + 2 slots
    int m_top = 0;
    int m_redoCount = 0;
};

} // namespace qm::core
