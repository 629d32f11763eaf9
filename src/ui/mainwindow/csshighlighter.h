#pragma once
#include "core/sheet/csscolouring.h"
#include <array>
#include <QColor>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

// How each part of CSS text looks on the program's light background: one
// hue per part, dark enough to read (at least 4.5:1 against white), selectors
// and at-rules bold, comments italic, the marker line on a pale band. The
// memo and the whole-sheet views share it.
QTextCharFormat cssRoleFormat(qm::core::CssRole role);
// The marker line's band.
QColor cssMarkerBackground();

// Colours a text document holding CSS line by line, each line from the state
// the line above left (kept as the block's state), so typing recolours only
// the lines whose start state changes.
class CssHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit CssHighlighter(QTextDocument *document);

    // Where the first line stands: a style's declarations (the memo of a
    // style), or among rules (the memo of a block style, a whole sheet).
    // Colours the document again when it changes.
    void setStartState(qm::core::CssLineState state);
    qm::core::CssLineState startState() const { return m_start; }

protected:
    void highlightBlock(const QString &text) override;

private:
    qm::core::CssLineState m_start = qm::core::CssLineState::declarations();
    std::array<QTextCharFormat, 8> m_formats;
    QList<qm::core::CssRun> m_runs;
};
