/*
 * FlowLayout breaks its items into rows and owns them, deleting them on destruction. `arrange`
 * does both jobs: `heightForWidth` calls it only to measure, and `setGeometry` calls it to place.
 * A divider is held back until the next shown item and joins that item's row only when both fit.
 * Otherwise, like a trailing divider or the earlier of two in a row, it is dropped and given a
 * zero-sized rectangle.
 */
#include "ui/flowlayout.h"

#include <QWidget>

FlowLayout::FlowLayout(QWidget *parent, int spacing) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(spacing);
}

FlowLayout::~FlowLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::insertWidget(int index, QWidget *widget)
{
    addChildWidget(widget);
    // The index is clamped, so a negative index inserts at the front and one past the end appends:
    // with 3 items, index 7 becomes 3.
    m_items.insert(qBound(0, index, int(m_items.size())), new QWidgetItem(widget));
    invalidate();
}

void FlowLayout::setDivider(QWidget *widget, bool divider)
{
    if (divider)
        m_dividers.insert(widget);
    else
        m_dividers.remove(widget);
    invalidate();
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

int FlowLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    // QList::value gives nullptr past the end, which is how QLayout callers detect the end of the
    // items.
    return m_items.value(index);
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem *item = m_items.takeAt(index);
    // The divider mark leaves with the widget, so a later insert of the same widget starts as an
    // ordinary item.
    if (item->widget())
        m_dividers.remove(item->widget());
    invalidate();
    return item;
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    // Only the width matters here; nothing is placed.
    return arrange(QRect(0, 0, width, 0), false);
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

QSize FlowLayout::sizeHint() const
{
    const int gap = qMax(0, spacing());
    QSize size;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        // The gap comes only between shown items: widths 20 and 30 with gap 4 give 54.
        size.rwidth() += (size.width() > 0 ? gap : 0) + hint.width();
        size.rheight() = qMax(size.height(), hint.height());
    }
    const QMargins m = contentsMargins();
    return size.grownBy(m);
}

QSize FlowLayout::minimumSize() const
{
    QSize size(0, 0);
    for (const QLayoutItem *item : m_items)
        if (!item->isEmpty() && !isDivider(item))
            size = size.expandedTo(item->sizeHint());
    return size.grownBy(contentsMargins());
}

bool FlowLayout::isDivider(const QLayoutItem *item) const
{
    return item->widget() && m_dividers.contains(item->widget());
}

// Breaks the items into rows for the width of `rect` and, with `place`, puts
// them there. Returns the height the rows take, margins included.
int FlowLayout::arrange(const QRect &rect, bool place) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int gap = qMax(0, spacing());

    // The list starts with one empty row so that `rows.last()` is always valid.
    QList<QList<QLayoutItem *>> rows(1);
    QList<QLayoutItem *> dropped;
    QLayoutItem *pendingDivider = nullptr;
    int used = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        if (isDivider(item)) {
            if (pendingDivider)
                dropped.append(pendingDivider);
            pendingDivider = item;
            continue;
        }
        const int width = item->sizeHint().width();
        QList<QLayoutItem *> &row = rows.last();
        int needed = used + gap + width;
        if (pendingDivider)
            needed += pendingDivider->sizeHint().width() + gap;
        // The first item of a row goes there even when wider than the area. Area 100, gap 4, used
        // 60, width 30 gives needed 94 and fits; a pending divider of width 8 makes 106, so a new
        // row starts and the divider is dropped.
        if (!row.isEmpty() && needed <= area.width()) {
            if (pendingDivider)
                row.append(pendingDivider);
            row.append(item);
            used = needed;
        } else {
            if (pendingDivider)
                dropped.append(pendingDivider);
            if (!row.isEmpty())
                rows.append(QList<QLayoutItem *>());
            rows.last().append(item);
            used = width;
        }
        pendingDivider = nullptr;
    }
    if (pendingDivider)
        dropped.append(pendingDivider);

    int y = area.y();
    bool first = true;
    for (const QList<QLayoutItem *> &row : rows) {
        // The only row is empty when no item is shown.
        if (row.isEmpty())
            continue;
        if (!first)
            y += gap;
        first = false;
        int height = 0;
        for (const QLayoutItem *item : row)
            height = qMax(height, item->sizeHint().height());
        if (place) {
            int x = area.x();
            for (QLayoutItem *item : row) {
                // A divider runs the row's height; the others stand centred in it.
                QSize size = item->sizeHint();
                if (isDivider(item))
                    size.setHeight(height);
                // Row height 24 with an item 16 high puts it at y + 4.
                item->setGeometry(QRect(QPoint(x, y + (height - size.height()) / 2), size));
                x += size.width() + gap;
            }
        }
        y += height;
    }
    if (place)
        for (QLayoutItem *item : dropped)
            item->setGeometry(QRect(area.topLeft(), QSize(0, 0)));
    // `y` already includes the top margin through `area`; with nothing shown the result is the top
    // and bottom margins only.
    return y - rect.y() + contentsMargins().bottom();
}
