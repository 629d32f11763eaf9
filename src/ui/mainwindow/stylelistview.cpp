#include "ui/mainwindow/stylelistview.h"
#include "core/session/stylefilter.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScopedValueRollback>

namespace {
const QString StyleRowMime = QStringLiteral("application/x-quillmere-style-row");
}

StyleListView::StyleListView(QWidget *parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("ListTag"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_syncing && row >= 0)
            emit rowClicked(row);
    });
}

void StyleListView::setNames(const QStringList &names)
{
    const QScopedValueRollback<bool> quiet(m_syncing, true);
    bool changed = count() != names.size();
    const int shared = qMin(count(), int(names.size()));
    for (int i = 0; i < shared; ++i) {
        QListWidgetItem *it = item(i);
        if (it->text() != names.at(i)) {
            it->setText(names.at(i));
            changed = true;
        }
    }
    while (count() > names.size())
        delete takeItem(count() - 1);
    if (count() < names.size())
        addItems(names.mid(count()));
    if (changed) {
        m_names = names;
        // A mark stands for the style that was in its row.
        clearMarks();
        applyFilter();
    }
}

QStringList StyleListView::names() const
{
    QStringList out;
    out.reserve(count());
    for (int i = 0; i < count(); ++i)
        out.append(item(i)->text());
    return out;
}

void StyleListView::selectRow(int row)
{
    const QScopedValueRollback<bool> quiet(m_syncing, true);
    if (row >= 0 && row < m_shown.size() && !m_shown.at(row)) {
        setFilterText(QString());
        emit filterCleared();
    }
    if (row < 0 || row >= count()) {
        setCurrentRow(-1);
        clearSelection();
        return;
    }
    setCurrentRow(row);
    scrollToItem(item(row));
}

void StyleListView::setFilterText(const QString &text)
{
    if (text == m_filter)
        return;
    m_filter = text;
    setDragEnabled(m_filter.isEmpty());
    applyFilter();
}

// Only rows whose state changes are touched: typing one more letter hides a
// few rows of those shown, and every hidden row costs the view a lookup.
void StyleListView::applyFilter()
{
    const QList<bool> shown = qm::core::styleFilterMatches(m_names, m_filter);
    const bool wasShowingAll = !m_shown.contains(false);
    m_shown.resize(shown.size(), true);
    if (!shown.contains(false) && !wasShowingAll) {
        // Showing every row again: the view forgets its hidden rows at once
        // (a reset keeps the items, loses the current row).
        const int current = currentRow();
        {
            const QScopedValueRollback<bool> quiet(m_syncing, true);
            reset();
            if (current >= 0)
                setCurrentRow(current);
        }
        m_shown = shown;
        if (QListWidgetItem *it = currentItem())
            scrollToItem(it);
        return;
    }
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown.at(i) != m_shown.at(i))
            setRowHidden(int(i), !shown.at(i));
    }
    m_shown = shown;
}

int StyleListView::firstShownRow() const
{
    const qsizetype row = m_shown.indexOf(true);
    return row < count() ? int(row) : -1;
}

void StyleListView::setBoldRows(const QList<int> &rows)
{
    const QList<int> old = std::exchange(m_boldRows, {});
    for (int row : old) {
        if (QListWidgetItem *it = item(row))
            it->setData(Qt::FontRole, QVariant());
    }
    QFont bold = font();
    bold.setBold(true);
    for (int row : rows) {
        if (QListWidgetItem *it = item(row)) {
            it->setFont(bold);
            m_boldRows.append(row);
        }
    }
}

void StyleListView::setGreyRows(const QList<int> &rows, const QString &toolTip)
{
    const QList<int> old = std::exchange(m_greyRows, {});
    for (int row : old) {
        if (QListWidgetItem *it = item(row)) {
            it->setData(Qt::ForegroundRole, QVariant());
            it->setData(Qt::ToolTipRole, QVariant());
        }
    }
    const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
    for (int row : rows) {
        if (QListWidgetItem *it = item(row)) {
            it->setForeground(grey);
            it->setToolTip(toolTip);
            m_greyRows.append(row);
        }
    }
}

void StyleListView::clearMarks()
{
    setBoldRows({});
    setGreyRows({}, QString());
}

QStringList StyleListView::mimeTypes() const
{
    return {StyleRowMime};
}

QMimeData *StyleListView::dragMimeData(int row) const
{
    auto *data = new QMimeData;
    // The list's address tells a drag out of this list from any other.
    data->setData(StyleRowMime, QByteArray::number(quintptr(this)) + ' ' + QByteArray::number(row));
    return data;
}

QMimeData *StyleListView::mimeData(const QList<QListWidgetItem *> &items) const
{
    return dragMimeData(items.isEmpty() ? -1 : row(items.first()));
}

bool StyleListView::isOwnDrag(const QMimeData *data) const
{
    // Moving a style among the rows shown would hide where it lands.
    if (isFiltered())
        return false;
    if (!data || !data->hasFormat(StyleRowMime))
        return false;
    return data->data(StyleRowMime).split(' ').value(0) == QByteArray::number(quintptr(this));
}

int StyleListView::rowAt(const QPoint &pos) const
{
    const QModelIndex index = indexAt(pos);
    return index.isValid() ? index.row() : count();
}

void StyleListView::dragEnterEvent(QDragEnterEvent *event)
{
    if (isOwnDrag(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void StyleListView::dragMoveEvent(QDragMoveEvent *event)
{
    if (!isOwnDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    // The row under the mouse is shown selected while the item is dragged;
    // near the top or bottom edge a long list scrolls.
    const QPoint pos = event->position().toPoint();
    const int row = rowAt(pos);
    if (row < count())
        selectRow(row);
    const int margin = autoScrollMargin();
    if (pos.y() < margin || pos.y() > viewport()->height() - margin)
        startAutoScroll();
    event->acceptProposedAction();
}

void StyleListView::dropEvent(QDropEvent *event)
{
    if (!isOwnDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    // The list's items are the sheet's: the sheet moves the style and the
    // list follows it, so the view itself moves nothing.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    stopAutoScroll();
    setState(NoState);
    emit rowDropped(rowAt(event->position().toPoint()));
}
