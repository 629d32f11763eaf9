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
    view->setLineFormats(
        [this](qsizetype line, const QString &text) { return formats(line, text); });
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
        if (run.role != CssRole::Plain)
            out.append({int(run.start), int(run.length), m_formats[std::size_t(run.role)]});
    }
    return out;
}
