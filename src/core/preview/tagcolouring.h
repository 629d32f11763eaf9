#pragma once
#include <optional>
#include <QList>
#include <QString>
#include <QStringView>

namespace qm::core {

// Colours of the HTML editor's text: tags ("<...>" and "{...}") maroon, quoted
// values inside tags blue, everything else black.
enum class TagColour
{
    Black,
    Maroon,
    Blue
};

struct TagColourRun
{
    qsizetype start = 0;
    qsizetype length = 0;
    TagColour colour = TagColour::Black;

    bool operator==(const TagColourRun &) const = default;
};

// "<" "{" ">" "}" and the double quote: typing or deleting one of these asks
// for the tag around the caret to be coloured again.
bool isTagSpecialCharacter(QChar c);

// Colours the characters at positions from..to (both included; `to` is clamped
// to the text, a negative `from` to 0) in one walk, starting outside any tag
// and quote. Adjacent characters of one colour form one run; the runs cover
// the range without gaps.
//
// A quote state is not reset at a tag's end: after a tag with an odd number of
// quotes, the next tag is blue up to its next quote.
QList<TagColourRun> tagColourRuns(QStringView text, qsizetype from, qsizetype to);

// The range to colour again after a tag character was typed or deleted at
// `caret`: from the nearest "<" or "{" left of the caret (or the start) to the
// position after the nearest ">" or "}" right of it (or the end).
struct TagRange
{
    qsizetype from = 0;
    qsizetype to = 0;
};
TagRange tagRangeAroundCaret(QStringView text, qsizetype caret);

// Backspace and Delete ask for recolouring when they remove a tag character
// or a selection. A caret at the edge of the text counts as having a blank
// beyond it.
enum class DeleteKey
{
    Backspace,
    Delete
};
bool deletionNeedsRecolouring(QStringView text, qsizetype caret, qsizetype selectionLength,
                              DeleteKey key);

// Whether the caret stands inside a tag: the nearest "<" "{" ">" "}" left of
// it decides (inside for the opening ones); with none, the first character
// of the text decides the same way.
bool caretInsideTag(QStringView text, qsizetype caret);

// The colour a character typed at `caret` is inserted in, or nothing to keep
// typing in the colour of the text before the caret. `colourBeforeQuote` is
// the colour at the position just before the character left of the caret;
// it is consulted only when that character is a quote, to tell an opening
// quote (not blue before it) from a closing one.
std::optional<TagColour> typedCharacterColour(QStringView text, qsizetype caret,
                                              TagColour colourBeforeQuote);

// Where the caret goes after `inserted` replaced the selection starting at
// `selectionStart`: behind the inserted text, moved by `offset`, kept inside
// the text of length `textLength`.
qsizetype caretAfterInsertion(qsizetype selectionStart, qsizetype insertedLength, int offset,
                              qsizetype textLength);

// The link skeleton: three insertions in a row, leaving the caret between the
// quotes of the href value, with the link text going between the two blanks.
struct ColouredInsertion
{
    QString text;
    TagColour colour;
    int caretOffset;
};
QList<ColouredInsertion> hyperlinkSkeleton();

} // namespace qm::core
