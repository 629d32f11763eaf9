#pragma once
#include "core/preview/tagcolouring.h"
#include <QColor>
#include <QList>
#include <QStringView>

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
// split at "\n" as QTextDocument::setPlainText splits them. Nothing of it can
// be undone: the undo history is cleared, as a new text clears it. Other
// cursors in the document end up behind the new text.
void setColouredPlainText(QTextDocument *document, QStringView text);
