#pragma once
#include "core/sheet/csslinestates.h"
#include "ui/mainwindow/sheetview.h"

#include <array>
#include <QObject>
#include <QTextCharFormat>
#include <QTimer>

// Shows the lines of a whole-sheet view in the memo's colours. Only the lines
// painted are coloured, each from the state kept for a line not far above
// it; when the lines change, the states below the first changed line are
// forgotten, and all of them when the view shows other lines. Belongs to the
// view.
//
// A line painted far below the states kept so far (the view opened or
// scrolled deep into a large sheet) is painted plain at first: the states
// down to it are found in steps while the window is idle, and the view is
// painted again in colour when they are there. So no paint waits for a pass
// over the lines above.
class SheetColours : public QObject
{
    Q_OBJECT

public:
    explicit SheetColours(SheetView *view);

    // The format ranges of a line of the view, whose text is `text`.
    QList<QTextLayout::FormatRange> formats(qsizetype line, const QString &text);

    // Lines further below the states kept than this are painted plain until
    // the idle steps reach them; each step reads this many lines.
    static constexpr qsizetype PaintReach = 8192;
    static constexpr qsizetype StepLines = 32768;

private:
    void catchUp();
    QList<QTextLayout::FormatRange> paintFormats(qsizetype line, const QString &text);
    void step();

    SheetView *m_view;
    qm::core::CssLineStates m_states;
    quint64 m_version = 0;
    std::array<QTextCharFormat, 8> m_formats;
    QList<qm::core::CssRun> m_runs;
    // The deepest line painted plain, waiting for its colours (-1: none).
    qsizetype m_wanted = -1;
    QTimer m_steps;
};
