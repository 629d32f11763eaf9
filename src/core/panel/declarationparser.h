#pragma once
#include "core/panel/lengths.h"
#include "core/panel/panelstate.h"

#include <array>
#include <functional>
#include <optional>
#include <QList>
#include <QStringList>

namespace qm::core {

// One piece of a style's declarations as the parser sees it.
struct DeclarationItem
{
    enum Kind
    {
        Declaration,
        Comment,
        Other
    };
    Kind kind = Other;
    // Views into the working text, white space collapsed.
    QStringView name;           // property as written (Declaration)
    QStringView value;          // value as written (Declaration)
    QStringView text;           // the comment, or the other piece without its ";"
    bool closedByBrace = false; // an other piece that ends a nested block
    // The piece ended at a ";" (not at a brace or the end of the text).
    bool terminated = false;
    int property = -1; // index among the properties the panel takes, or -1
    // False when the declaration holds a comment, "!" (an important flag) or
    // an escape: it cannot be written back from the panel as it stands.
    bool movable = false;
    // The value holds no comment, escape or line break and ends outside any
    // bracket or string: the panel may show it and replace it.
    bool plain = false;
    // The value ends in "!important".
    bool important = false;
    // A value the generator put in place of the written one (null: none).
    QString rewritten;
    // Bits of the panel properties this item sets as well (a shorthand, a
    // longhand, a logical side); all bits for a nested block or an escape,
    // which may set anything.
    quint64 overlaps = 0;
    // Bits of the panel properties whose name is the tail of this one's after
    // a "-" ("COLOR" for "BORDER-TOP-COLOR").
    quint64 tails = 0;
    bool taken = false;

    // The item as it goes back into the memo below the marker.
    QString memoText() const;
    // The value as it stands now, and without its "!important".
    QString currentValue() const;
    QString valueWithoutImportant() const;
};

// The working text of the parser: the memo's declarations, comments and any
// other text, in order. Comments and quoted strings are never split, so text
// inside them is never taken for a declaration. Taking a declaration removes
// it; what is left at the end is the remainder the panel does not show.
class WorkingText
{
public:
    QList<DeclarationItem> items;

    // Index of the one declaration of a panel property (upper case, such as
    // "MARGIN-TOP") that may be taken, or -1. It may not be taken when the
    // property stands more than once, when its first mention is the tail of a
    // longer name still in the text (the "COLOR:" of "BORDER-TOP-COLOR:"),
    // when it cannot be written back as it stands, or when moving it in front
    // of the remainder would cross a declaration that sets the same or an
    // overlapping property.
    int movableIndex(const QString &property) const;
    int movableIndex(int property) const;
    // Index of the declaration left in the text that decides a panel
    // property in a browser (the last one that sets it, an !important one
    // first), or -1 when none sets it.
    int winnerIndex(int property) const;
    // winnerIndex() of every panel property at once (64 at most), in one
    // pass over the text.
    std::array<int, 64> winnerIndexes() const;
    void take(int index) { items[index].taken = true; }

    bool isEmpty() const;
    // The items left, one memo line each (a comment spanning lines keeps them).
    QStringList remainderLines() const;

private:
    // Whether an item left in the text sets the property of `bit` for a
    // browser.
    static bool decides(const DeclarationItem &item, quint64 bit);
    friend WorkingText JoinDeclarations(const QStringList &);
    QString buffer_; // the joined, collapsed text the items look into
};

// Joins the memo lines (a line break counts as white space, as it does in a
// sheet) and splits the text into declarations, comments and other pieces.
// White space is collapsed outside quoted strings and comments; the marker
// comment of an earlier remainder is dropped. The items look into the
// returned object's own copy of the text.
WorkingText JoinDeclarations(const QStringList &memoLines);

// Takes the declaration a pattern of a panel property names and returns its
// index, or -1. "TEXT-ALIGN:LEFT;" names a whole declaration, "MARGIN-TOP:"
// one with any value, "CLIP:RECT(" one whose value starts so.
int TakePattern(WorkingText &work, const QString &pattern);

// Takes the value of the property a pattern names ("MARGIN-TOP:",
// "BACKGROUND-IMAGE:URL("). Value is the text after the pattern in its
// written letter case. When accept is given and refuses the value, nothing is
// taken and Found is false.
ValueEndRazmer TakeValue(WorkingText &work, const QString &pattern,
                         const std::function<bool(const ValueEndRazmer &)> &accept = {});

// Font family, weight and size. familyItems are the items of Font_Family
// (FontFamilyItems() of the installed fonts).
void TakeFont(WorkingText &work, PanelState &state, const QStringList &familyItems);

// True when a clip rectangle's value (after "rect(") can be shown in the four
// clip fields and written back as it stands.
bool ClipIsExact(const QString &value);
// Sets the four clip fields from a clip rectangle's value that ClipIsExact
// accepts; an "auto" side leaves its field as it was.
void TakeClip(const QString &value, PanelState &state);

// The panel with every property control not set; unit captions, tags, up-down positions and
// the picture path stay as they were.
PanelState ClearedPanel(const PanelState &previous);

struct PanelResult
{
    PanelState state;
    QStringList lines;
};

// Sets the panel from a style's declaration lines and rewrites the lines in
// the panel's form: the generated lines, then, when anything is left, the
// marker line, every piece the panel does not show (one a line, in its
// written order and letter case) and an empty line.
//
// A declaration is taken only when nothing left below the marker sets its
// property after it. Where something left decides the property of a
// control, the control shows the winning value (when it can) and the state
// lists the override (PanelState::overrides).
PanelResult DeclarationsToPanel(const PanelState &previous, const QStringList &memoLines,
                                const QStringList &familyItems);

// One change of an overridden control: the declaration that decides the
// item's property gets `value` (the value text the generator writes), or,
// with no value, the control was cleared.
struct WinnerEdit
{
    PanelItem item;
    std::optional<QString> value;
};
enum class WinnerEditResult
{
    Applied,
    NoWinner, // nothing below the marker sets the property (any more)
    Refused,  // a shorthand side cannot be cleared, another shorthand not edited
};
// Edits the lines below the generated block in place: the same property gets
// the new value (its "!important" kept), or goes, every declaration of it,
// when the control was cleared; a margin or padding shorthand gets the new
// side. The lines come back in the parser's form (the marker, the remainder,
// an empty line).
QStringList EditWinners(const QStringList &keptLines, const QList<WinnerEdit> &edits,
                        QList<WinnerEditResult> *results);

} // namespace qm::core
