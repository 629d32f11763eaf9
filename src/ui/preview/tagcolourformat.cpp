/*
 * Shows HTML source in a text document coloured by tag, and turns that document back into source
 * text. displayBreaks picks where over-long lines are cut for display. setColouredPlainText
 * rebuilds the whole document from the colour runs of the text, starting a block marked with the
 * DisplayBreak property at each cut. applyTagColourRuns later recolours only runs whose colour
 * changed. sourceTextOf reverses the layout: marked blocks join their line with no newline.
 */
#include "ui/preview/tagcolourformat.h"
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <vector>

using namespace qm::core;

namespace {

// One stretch [start, end) of document positions whose characters share a colour code.
struct ColouredSpan
{
    int start;
    int end;
    int colour; // a TagColour, or -1 for any other colour
};

// A fragment with no foreground of its own counts as Black. A foreground other than the three tag
// colours gives -1, which never matches a run, so such text always gets recoloured.
int colourOf(const QTextCharFormat &format)
{
    if (!format.hasProperty(QTextFormat::ForegroundBrush))
        return int(TagColour::Black);
    const QColor colour = format.foreground().color();
    for (TagColour candidate : {TagColour::Black, TagColour::Maroon, TagColour::Blue}) {
        if (colour == tagColourValue(candidate))
            return int(candidate);
    }
    return -1;
}

// The text of the blocks holding [from, to) as spans of one colour, in
// order. Block separators lie between the spans; their colour is never seen,
// so they are never changed.
std::vector<ColouredSpan> colouredSpans(const QTextDocument *document, qsizetype from, qsizetype to)
{
    std::vector<ColouredSpan> spans;
    // Whole blocks are taken, so spans may reach past both ends of the range.
    for (QTextBlock block = document->findBlock(int(from));
         block.isValid() && block.position() <= to; block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int colour = colourOf(fragment.charFormat());
            const int start = fragment.position();
            const int end = start + fragment.length();
            // Fragments that touch and share a colour merge even when their other formatting
            // differs: [0,3) Blue and [3,5) Blue give one span [0,5).
            if (!spans.empty() && spans.back().end == start && spans.back().colour == colour)
                spans.back().end = end;
            else
                spans.push_back({start, end, colour});
        }
    }
    return spans;
}

// The first line break in [from, to), or `to`: the characters that start a
// new block when a text document takes text in.
qsizetype lineBreakAt(QStringView text, qsizetype from, qsizetype to)
{
    for (qsizetype i = from; i < to; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator)
            return i;
    }
    return to;
}

} // namespace

// Black, and any value not listed, is plain black.
QColor tagColourValue(TagColour colour)
{
    switch (colour) {
    case TagColour::Maroon:
        return QColor(128, 0, 0);
    case TagColour::Blue:
        return QColor(0, 0, 255);
    case TagColour::Black:
        break;
    }
    return QColor(0, 0, 0);
}

void applyTagColourRuns(QTextDocument *document, const QList<TagColourRun> &runs,
                        bool joinPreviousEdit)
{
    if (runs.isEmpty())
        return;

    // `first` below only moves forward, so the runs are expected in ascending order of start.
    const std::vector<ColouredSpan> spans =
        colouredSpans(document, runs.first().start, runs.last().start + runs.last().length);
    QList<const TagColourRun *> changed;
    std::size_t first = 0;
    for (const TagColourRun &run : runs) {
        const qsizetype end = run.start + run.length;
        while (first < spans.size() && spans[first].end <= run.start)
            ++first;
        // A run counts as changed if any span it overlaps has another colour. Run [10,20) Blue
        // over spans [5,12) Blue and [12,25) Black is changed.
        for (std::size_t i = first; i < spans.size() && spans[i].start < end; ++i) {
            if (spans[i].colour != int(run.colour)) {
                changed.append(&run);
                break;
            }
        }
    }
    // Returning here opens no edit block, so the document and its undo history stay untouched.
    if (changed.isEmpty())
        return;

    // The formats set only the foreground, and merging keeps every other character property.
    QTextCharFormat formats[3];
    for (TagColour colour : {TagColour::Black, TagColour::Maroon, TagColour::Blue})
        formats[int(colour)].setForeground(tagColourValue(colour));

    QTextCursor cursor(document);
    // Joining makes this recolouring part of the previous undo step, so one undo reverts an edit
    // together with its colouring.
    if (joinPreviousEdit)
        cursor.joinPreviousEditBlock();
    else
        cursor.beginEditBlock();
    for (const TagColourRun *run : std::as_const(changed)) {
        cursor.setPosition(int(run->start));
        cursor.setPosition(int(run->start + run->length), QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(formats[int(run->colour)]);
    }
    cursor.endEditBlock();
}

void setColouredPlainText(QTextDocument *document, QStringView text,
                          const QList<qsizetype> &displayBreaks)
{
    // The Black entry stays an empty format, and text inserted with it has no foreground, which
    // colourOf reads as Black.
    QTextCharFormat formats[3];
    for (TagColour colour : {TagColour::Maroon, TagColour::Blue})
        formats[int(colour)].setForeground(tagColourValue(colour));
    QTextBlockFormat continued;
    continued.setProperty(DisplayBreak, true);

    // The rebuild is not recorded as an undoable edit; the caller's setting is restored
    // afterwards.
    const bool undoRedo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    document->clear();
    qsizetype nextBreak = 0; // index into displayBreaks
    for (const TagColourRun &run : tagColourRuns(text, 0, text.size())) {
        const QTextCharFormat &format = formats[int(run.colour)];
        qsizetype at = run.start;
        const qsizetype end = run.start + run.length;
        while (at < end) {
            // Up to the next cut for display, which starts a block marked
            // as continuing the line.
            while (nextBreak < displayBreaks.size() && displayBreaks.at(nextBreak) < at)
                ++nextBreak;
            // A cut at position 0 never starts a block, because the document's first block already
            // exists.
            if (nextBreak < displayBreaks.size() && displayBreaks.at(nextBreak) == at && at > 0) {
                cursor.insertBlock(continued, format);
                ++nextBreak;
            }
            // Run [0,100) with a cut at 60 inserts [0,60), starts a continuing block, then inserts
            // [60,100).
            qsizetype stop = end;
            if (nextBreak < displayBreaks.size())
                stop = qMin(stop, displayBreaks.at(nextBreak));
            insertLines(cursor, text.mid(at, stop - at), format);
            at = stop;
        }
    }
    cursor.endEditBlock();
    document->setUndoRedoEnabled(undoRedo);
}

// Each piece of a line ends between half of `longest` and `longest` characters after its start.
// With longest 80 the window is characters 40 to 79 of the piece, and a cut at k starts the next
// piece at start + 40 + k. Cuts prefer a "><" boundary, then the last '<', then the last space,
// then the window's last character.
QList<qsizetype> displayBreaks(QStringView text, qsizetype longest)
{
    QList<qsizetype> out;
    const qsizetype least = longest / 2;
    qsizetype lineStart = 0;
    while (lineStart < text.size()) {
        const qsizetype lineEnd = lineBreakAt(text, lineStart, text.size());
        qsizetype start = lineStart;
        while (lineEnd - start > longest) {
            const QStringView window = text.mid(start + least, longest - least);
            qsizetype cut = -1;
            for (qsizetype k = window.size() - 1; k > 0 && cut < 0; --k)
                if (window.at(k) == u'<' && window.at(k - 1) == u'>')
                    cut = k;
            if (cut < 0)
                cut = window.lastIndexOf(u'<');
            // A result of 0 is not a usable cut either: it would leave the piece only `least` long
            // at the window's start.
            if (cut <= 0)
                cut = window.lastIndexOf(u' ');
            if (cut <= 0) {
                cut = window.size() - 1;
                // Cutting at a low surrogate would split a pair, so the cut moves back and the
                // pair stays together in the next piece.
                if (window.at(cut).isLowSurrogate())
                    --cut;
            }
            start += least + cut;
            out.append(start);
        }
        // Only the break character itself is skipped. After "\r\n" the '\n' starts an empty line
        // that needs no cut.
        lineStart = lineEnd + 1;
    }
    return out;
}

// Each line break, with "\r\n" counted as one, becomes a new block. The break characters are never
// inserted as text.
void insertLines(QTextCursor &cursor, QStringView text, const QTextCharFormat &format)
{
    qsizetype at = 0;
    while (true) {
        const qsizetype stop = lineBreakAt(text, at, text.size());
        // The document copies the characters, so a piece needs no string of
        // its own.
        if (stop > at)
            cursor.insertText(QString::fromRawData(text.data() + at, stop - at), format);
        // Text ending in a break leaves a new, empty last block.
        if (stop >= text.size())
            return;
        at = stop + 1;
        if (text.at(stop) == u'\r' && at < text.size() && text.at(at) == u'\n')
            ++at;
        cursor.insertBlock(QTextBlockFormat(), format);
    }
}

bool continuesLine(const QTextBlock &block)
{
    return block.blockFormat().boolProperty(DisplayBreak);
}

// Continuing blocks are appended with no separator, undoing the display cuts. Every other block
// boundary becomes '\n', so "\r\n" and '\r' in the loaded text come back as '\n'.
QString sourceTextOf(const QTextDocument *document)
{
    QString out;
    out.reserve(document->characterCount());
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block != document->begin() && !continuesLine(block))
            out += u'\n';
        out += block.text();
    }
    return out;
}
