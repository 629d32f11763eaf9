#include "ui/mainwindow/stylelistview.h"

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
    const int shared = qMin(count(), int(names.size()));
    for (int i = 0; i < shared; ++i) {
        QListWidgetItem *it = item(i);
        if (it->text() != names.at(i))
            it->setText(names.at(i));
    }
    while (count() > names.size())
        delete takeItem(count() - 1);
    if (count() < names.size())
        addItems(names.mid(count()));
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
    if (row < 0 || row >= count()) {
        setCurrentRow(-1);
        clearSelection();
        return;
    }
    setCurrentRow(row);
    scrollToItem(item(row));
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
