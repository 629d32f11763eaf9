#pragma once
#include "core/sheet/csscolouring.h"

#include <functional>
#include <QList>
#include <QString>

namespace qm::core {

// Colours the lines of a long text one at a time, in any order, without
// colouring the text from its start for each: the state at the start of every
// Spacing-th line is kept once colouring has passed it, so a line costs at
// most Spacing lines read above it. The states reach only as far down as the
// lines asked for; the first line asked for far down costs one pass to there.
// The next line down after the one last coloured starts from its end, so the
// lines of a page painted in turn cost one line each.
class CssLineStates
{
public:
    static constexpr qsizetype Spacing = 128;
    // The text of a line above the one coloured.
    using LineAt = std::function<QString(qsizetype line)>;

    explicit CssLineStates(CssLineState start = CssLineState::rules());

    // The state at the start of `line`, reading the lines above it.
    CssLineState stateAt(qsizetype line, const LineAt &lineAt);
    // Colours `line`, whose text is `text`, appending its runs to `runs`.
    void colour(qsizetype line, QStringView text, const LineAt &lineAt, QList<CssRun> *runs);

    // The lines from `line` on changed (the ones above it are as they were):
    // the states below it are forgotten.
    void linesChangedFrom(qsizetype line);
    // Another text: every state is forgotten.
    void clear();

    // How many lines down the kept states reach.
    qsizetype linesKnown() const { return (m_checkpoints.size() - 1) * Spacing; }

private:
    // [k]: the state at the start of line k * Spacing; [0] is the start.
    QList<CssLineState> m_checkpoints;
    // The state at the start of the line after the one last coloured.
    qsizetype m_nextLine = -1;
    CssLineState m_nextState;
};

} // namespace qm::core
