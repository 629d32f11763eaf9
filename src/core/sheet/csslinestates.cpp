/*
 * Gives the colouring state at the start of any line by resuming from the nearest kept checkpoint,
 * or from the line after the one last coloured, and reading the lines in between through the
 * caller's lineAt. stateAt and colour add a checkpoint only when a pass reaches the next
 * Spacing-th line not yet kept, so the list never has gaps.
 */
#include "core/sheet/csslinestates.h"

namespace qm::core {

CssLineStates::CssLineStates(CssLineState start) : m_checkpoints{start}, m_nextState(start) {}

CssLineState CssLineStates::stateAt(qsizetype line, const LineAt &lineAt)
{
    if (line == m_nextLine)
        return m_nextState;
    const qsizetype known = qMin(line / Spacing, m_checkpoints.size() - 1);
    qsizetype from = known * Spacing;
    CssLineState state = m_checkpoints.at(known);
    // The line after the last one coloured may stand nearer.
    if (m_nextLine > from && m_nextLine < line) {
        from = m_nextLine;
        state = m_nextState;
    }
    for (qsizetype l = from; l < line; ++l) {
        if (l % Spacing == 0 && l / Spacing == m_checkpoints.size())
            m_checkpoints.append(state);
        state = colourCssLine(lineAt(l), state);
    }
    if (line % Spacing == 0 && line / Spacing == m_checkpoints.size())
        m_checkpoints.append(state);
    return state;
}

void CssLineStates::colour(qsizetype line, QStringView text, const LineAt &lineAt,
                           QList<CssRun> *runs)
{
    const CssLineState start = stateAt(line, lineAt);
    m_nextState = colourCssLine(text, start, runs);
    m_nextLine = line + 1;
    if (m_nextLine % Spacing == 0 && m_nextLine / Spacing == m_checkpoints.size())
        m_checkpoints.append(m_nextState);
}

void CssLineStates::linesChangedFrom(qsizetype line)
{
    // The state at a line's start depends on the lines above it only: the
    // one at `line` itself still holds.
    line = qMax<qsizetype>(0, line);
    const qsizetype keep = qMin(m_checkpoints.size(), line / Spacing + 1);
    m_checkpoints.remove(keep, m_checkpoints.size() - keep);
    // That state was read through the changed lines, so the shortcut is dropped.
    if (m_nextLine > line)
        m_nextLine = -1;
}

void CssLineStates::clear()
{
    linesChangedFrom(0);
}

} // namespace qm::core
