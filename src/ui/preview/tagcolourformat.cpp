#include "ui/preview/tagcolourformat.h"
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <vector>

using namespace qm::core;

namespace {

struct ColouredSpan
{
    int start;
    int end;
    int colour; // a TagColour, or -1 for any other colour
};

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

// The document's text as spans of one colour, in order. Block separators lie
// between the spans; their colour is never seen, so they are never changed.
std::vector<ColouredSpan> colouredSpans(const QTextDocument *document)
{
    std::vector<ColouredSpan> spans;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int colour = colourOf(fragment.charFormat());
            const int start = fragment.position();
            const int end = start + fragment.length();
            if (!spans.empty() && spans.back().end == start && spans.back().colour == colour)
                spans.back().end = end;
            else
                spans.push_back({start, end, colour});
        }
    }
    return spans;
}

} // namespace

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

    const std::vector<ColouredSpan> spans = colouredSpans(document);
    QList<const TagColourRun *> changed;
    std::size_t first = 0;
    for (const TagColourRun &run : runs) {
        const qsizetype end = run.start + run.length;
        while (first < spans.size() && spans[first].end <= run.start)
            ++first;
        for (std::size_t i = first; i < spans.size() && spans[i].start < end; ++i) {
            if (spans[i].colour != int(run.colour)) {
                changed.append(&run);
                break;
            }
        }
    }
    if (changed.isEmpty())
        return;

    QTextCharFormat formats[3];
    for (TagColour colour : {TagColour::Black, TagColour::Maroon, TagColour::Blue})
        formats[int(colour)].setForeground(tagColourValue(colour));

    QTextCursor cursor(document);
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

void setColouredPlainText(QTextDocument *document, QStringView text)
{
    QTextCharFormat formats[3];
    for (TagColour colour : {TagColour::Maroon, TagColour::Blue})
        formats[int(colour)].setForeground(tagColourValue(colour));

    const bool undoRedo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    document->clear();
    for (const TagColourRun &run : tagColourRuns(text, 0, text.size())) {
        // The document copies the characters, so a run needs no string of its own.
        cursor.insertText(QString::fromRawData(text.data() + run.start, run.length),
                          formats[int(run.colour)]);
    }
    cursor.endEditBlock();
    document->setUndoRedoEnabled(undoRedo);
}
