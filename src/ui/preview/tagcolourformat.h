#pragma once
#include "core/preview/tagcolouring.h"
#include <QColor>
#include <QList>
#include <QStringView>
#include <QTextFormat>

class QTextBlock;
class QTextCharFormat;
class QTextCursor;
class QTextDocument;

QColor tagColourValue(qm::core::TagColour colour);

// Gives the characters of each run its colour, as one edit of the document.
// Runs whose characters already have their colour are left alone, so that
// colouring a page again, or a freshly loaded page whose text is all black,
// costs little. Text without a colour of its own counts as black.
// With `joinPreviousEdit`, undoing the user's last edit also undoes this
// colouring, so the colours never become an undo step of their own.
void applyTagColourRuns(QTextDocument *document, const QList<qm::core::TagColourRun> &runs,
                        bool joinPreviousEdit = false);

// Replaces the document's text by `text` with every character already in its
// tag colour, the way tagColourRuns colours the whole text: black text keeps
// the default character format, as a plain text load leaves it. Lines are
// split at "\n" as QTextDocument::setPlainText splits them, and also before
// each of `displayBreaks` (increasing offsets into `text`): there a block
// starts that is marked as continuing the line before it. Nothing of it can
// be undone: the undo history is cleared, as a new text clears it. Other
// cursors in the document end up behind the new text.
void setColouredPlainText(QTextDocument *document, QStringView text,
                          const QList<qsizetype> &displayBreaks = {});

// Long lines shown as several blocks. A text document lays out a whole block
// again for every change in it, so a page that is one long line (as minified
// pages are) would cost the whole page's layout per key. Such lines are cut
// for display only, into blocks of at most about `longest` characters:
// between tags where possible ("><"), else before a "<", else before a
// blank, else anywhere but inside a surrogate pair. The block after a cut
// carries DisplayBreak in its block format; the text it stands for has no
// line break there.
constexpr int DisplayBreak = QTextFormat::UserProperty + 1;
QList<qsizetype> displayBreaks(QStringView text, qsizetype longest);
// Inserts text at the cursor in `format`, each line break (as
// QTextCursor::insertText reads them: LF, CR, CR LF, U+2029) starting a real
// new line: the new blocks never take the mark of a block cut for display.
void insertLines(QTextCursor &cursor, QStringView text, const QTextCharFormat &format);
// True for a block that continues the line of the block before it.
bool continuesLine(const QTextBlock &block);
// The text a document stands for: its blocks joined by "\n", except where
// a block continues the line before it.
QString sourceTextOf(const QTextDocument *document);
