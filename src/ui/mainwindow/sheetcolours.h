#pragma once
#include "core/sheet/csslinestates.h"
#include "ui/mainwindow/sheetview.h"

#include <array>
#include <QObject>
#include <QTextCharFormat>

// Shows the lines of a whole-sheet view in the memo's colours. Only the lines
// painted are coloured, each from the state kept for a line not far above
// it; when the lines change, the states below the first changed line are
// forgotten, and all of them when the view shows other lines. Belongs to the
// view.
class SheetColours : public QObject
{
    Q_OBJECT

public:
    explicit SheetColours(SheetView *view);

    // The format ranges of a line of the view, whose text is `text`.
    QList<QTextLayout::FormatRange> formats(qsizetype line, const QString &text);

private:
    void catchUp();

    SheetView *m_view;
    qm::core::CssLineStates m_states;
    quint64 m_version = 0;
    std::array<QTextCharFormat, 8> m_formats;
    QList<qm::core::CssRun> m_runs;
};
