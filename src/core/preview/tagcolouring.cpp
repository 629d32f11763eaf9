/*
 * Colours the HTML editor's text by brackets alone: "<" or "{" opens a tag, ">" or "}" closes one,
 * and double quotes inside a tag toggle a quoted value. tagColourRuns colours a range, and
 * tagRangeAroundCaret picks the range to recolour after an edit. The other functions decide, while
 * the user types or deletes, whether a recolour is needed and which colour a new character takes.
 */
#include "core/preview/tagcolouring.h"

namespace qm::core {

namespace {

bool opensTag(QChar c)
{
    return c == QLatin1Char('<') || c == QLatin1Char('{');
}

bool closesTag(QChar c)
{
    return c == QLatin1Char('>') || c == QLatin1Char('}');
}

} // namespace

bool isTagSpecialCharacter(QChar c)
{
    return opensTag(c) || closesTag(c) || c == QLatin1Char('"');
}

QList<TagColourRun> tagColourRuns(QStringView text, qsizetype from, qsizetype to)
{
    QList<TagColourRun> runs;
    from = qMax<qsizetype>(from, 0);
    // The position at the end of the text has no character to colour.
    const qsizetype last = qMin(to, text.size() - 1);
    if (last < from)
        return runs;

    bool inTag = false;
    bool inQuote = false;
    TagColour colour = TagColour::Black;
    // For `<a href="x">` from 0 this gives maroon 0–8, blue 9, and maroon 10–11: the closing quote
    // has already turned inQuote off, and ">" is coloured before inTag is cleared.
    for (qsizetype p = from; p <= last; ++p) {
        const QChar c = text[p];
        if (opensTag(c))
            inTag = true;
        bool openingQuote = false;
        if (inTag && c == QLatin1Char('"')) {
            openingQuote = !inQuote;
            inQuote = !inQuote;
        }
        // An opening quote keeps the colour of the character before it, so it
        // shows as part of the tag, not of the value.
        if (!openingQuote)
            colour = !inTag ? TagColour::Black : inQuote ? TagColour::Blue : TagColour::Maroon;

        if (!runs.isEmpty() && runs.last().colour == colour)
            ++runs.last().length;
        else
            runs.append({p, 1, colour});

        if (closesTag(c))
            inTag = false;
    }
    return runs;
}

TagRange tagRangeAroundCaret(QStringView text, qsizetype caret)
{
    caret = qBound<qsizetype>(0, caret, text.size());
    TagRange range{0, text.size()};
    // The right search starts at the caret itself and the left one at the character before it: in
    // "a<b>c" with caret 2 the range is 1 to 4.
    for (qsizetype i = caret; i < text.size(); ++i) {
        if (closesTag(text[i])) {
            range.to = i + 1;
            break;
        }
    }
    for (qsizetype i = caret - 1; i >= 0; --i) {
        if (opensTag(text[i])) {
            range.from = i;
            break;
        }
    }
    return range;
}

bool deletionNeedsRecolouring(QStringView text, qsizetype caret, qsizetype selectionLength,
                              DeleteKey key)
{
    if (selectionLength != 0)
        return true;
    // Backspace removes the character before the caret, Delete the one at it; a position outside
    // the text finds nothing.
    const qsizetype at = key == DeleteKey::Backspace ? caret - 1 : caret;
    return at >= 0 && at < text.size() && isTagSpecialCharacter(text[at]);
}

bool caretInsideTag(QStringView text, qsizetype caret)
{
    for (qsizetype i = qMin(caret, text.size()) - 1; i >= 0; --i) {
        if (opensTag(text[i]))
            return true;
        if (closesTag(text[i]))
            return false;
    }
    // Reached with a nonzero result only when the caret is at 0 or below; otherwise the loop has
    // already looked at text[0].
    return !text.isEmpty() && opensTag(text[0]);
}

std::optional<TagColour> typedCharacterColour(QStringView text, qsizetype caret,
                                              TagColour colourBeforeQuote)
{
    if (caret <= 0 || caret > text.size())
        return std::nullopt;
    const QChar left = text[caret - 1];
    if (closesTag(left))
        return TagColour::Black;
    if (opensTag(left))
        return TagColour::Maroon;
    if (left == QLatin1Char('"') && colourBeforeQuote != TagColour::Blue &&
        caretInsideTag(text, caret))
        return TagColour::Blue;
    return std::nullopt;
}

qsizetype caretAfterInsertion(qsizetype selectionStart, qsizetype insertedLength, int offset,
                              qsizetype textLength)
{
    return qBound<qsizetype>(0, selectionStart + insertedLength + offset, textLength);
}

QList<ColouredInsertion> hyperlinkSkeleton()
{
    // The offsets assume each piece is inserted at the caret the one before left: after 11 + 2 + 4
    // characters, -8 puts the caret 9 characters in, between the quotes.
    return {{QStringLiteral("<a href=\"\">"), TagColour::Maroon, 0},
            {QStringLiteral("  "), TagColour::Black, 0},
            {QStringLiteral("</a>"), TagColour::Maroon, -8}};
}

} // namespace qm::core
