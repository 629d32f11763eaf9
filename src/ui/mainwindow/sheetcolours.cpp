/*
 * Colours a SheetView's lines lazily through the line-format callback it installs on the view.
 * paintFormats colours a line at once when it lies within PaintReach of the known states. A line
 * further down is recorded in m_wanted, and a zero-interval timer then runs step, which advances
 * the states StepLines at a time and repaints once they are near. Before each use, catchUp
 * compares the version of the lines and tells the states the first line changed since.
 */
#include "ui/mainwindow/sheetcolours.h"
#include "ui/mainwindow/csshighlighter.h"

using namespace qm::core;

SheetColours::SheetColours(SheetView *view) : QObject(view), m_view(view)
{
    for (std::size_t i = 0; i < m_formats.size(); ++i)
        m_formats[i] = cssRoleFormat(CssRole(i));
    m_version = view->lines().version();
    connect(view, &SheetView::linesReplaced, this, [this] {
        m_states.clear();
        m_version = m_view->lines().version();
    });
    m_steps.setSingleShot(true);
    m_steps.setInterval(0);
    connect(&m_steps, &QTimer::timeout, this, &SheetColours::step);
    view->setLineFormats(
        [this](qsizetype line, const QString &text) { return paintFormats(line, text); });
}

QList<QTextLayout::FormatRange> SheetColours::paintFormats(qsizetype line, const QString &text)
{
    catchUp();
    if (line <= m_states.linesKnown() + PaintReach)
        return formats(line, text);
    m_wanted = qMax(m_wanted, line);
    if (!m_steps.isActive())
        m_steps.start();
    return {};
}

void SheetColours::step()
{
    catchUp();
    const SheetView::Lines &lines = m_view->lines();
    // The lines may have shrunk since the paint. A result of -1 here means nothing is wanted or
    // there are no lines.
    m_wanted = qMin(m_wanted, lines.count() - 1);
    if (m_wanted < 0)
        return;
    const qsizetype target = qMin(m_states.linesKnown() + StepLines, m_wanted);
    m_states.stateAt(target, [&lines](qsizetype l) { return lines.at(l); });
    if (m_states.linesKnown() + PaintReach >= m_wanted) {
        m_wanted = -1;
        m_view->viewport()->update();
        return;
    }
    // One step per pass of the event loop, so input and paints are served between steps.
    m_steps.start();
}

void SheetColours::catchUp()
{
    const SheetView::Lines &lines = m_view->lines();
    const quint64 version = lines.version();
    if (version == m_version)
        return;
    m_states.linesChangedFrom(lines.firstChangedSince(m_version));
    m_version = version;
}

QList<QTextLayout::FormatRange> SheetColours::formats(qsizetype line, const QString &text)
{
    // The view may paint lines changed before it was told of the change.
    catchUp();
    const SheetView::Lines &lines = m_view->lines();
    m_runs.clear();
    m_states.colour(
        line, text, [&lines](qsizetype l) { return lines.at(l); }, &m_runs);
    QList<QTextLayout::FormatRange> out;
    out.reserve(m_runs.size());
    for (const CssRun &run : std::as_const(m_runs)) {
        // Plain runs are left to the view's own format.
        if (run.role != CssRole::Plain)
            out.append({int(run.start), int(run.length), m_formats[std::size_t(run.role)]});
    }
    return out;
}
