#include "ui/mainwindow/pagecontrol.h"

#include <QButtonGroup>
#include <QLayout>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Lays its items out left to right and starts a new row where the next one
// would not fit.
class WrapLayout : public QLayout
{
public:
    explicit WrapLayout(QWidget *parent) : QLayout(parent)
    {
        setContentsMargins(0, 0, 0, 0);
        setSpacing(0);
    }
    ~WrapLayout() override
    {
        while (QLayoutItem *item = takeAt(0))
            delete item;
    }

    void addItem(QLayoutItem *item) override { m_items.append(item); }
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override
    {
        return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    void setGeometry(const QRect &rect) override
    {
        QLayout::setGeometry(rect);
        arrange(rect, true);
    }
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSize() const override
    {
        QSize size;
        for (const QLayoutItem *item : m_items)
            size = size.expandedTo(item->minimumSize());
        return size;
    }

private:
    int arrange(const QRect &rect, bool place) const
    {
        int x = rect.x();
        int y = rect.y();
        int rowHeight = 0;
        for (QLayoutItem *item : m_items) {
            const QSize hint = item->sizeHint();
            if (x > rect.x() && x + hint.width() > rect.right() + 1) {
                x = rect.x();
                y += rowHeight;
                rowHeight = 0;
            }
            if (place)
                item->setGeometry(QRect(QPoint(x, y), hint));
            x += hint.width();
            rowHeight = qMax(rowHeight, hint.height());
        }
        return y + rowHeight - rect.y();
    }

    QList<QLayoutItem *> m_items;
};

} // namespace

PageControl::PageControl(QWidget *parent)
    : QWidget(parent), m_tabs(new QWidget(this)), m_stack(new QStackedWidget(this)),
      m_group(new QButtonGroup(this))
{
    new WrapLayout(m_tabs);
    m_tabs->setObjectName(QStringLiteral("PageTabs"));
    m_tabs->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    m_stack->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabs);
    layout->addWidget(m_stack, 1);
    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::idClicked, this, &PageControl::setCurrentIndex);
}

int PageControl::addPage(QWidget *page, const QString &caption)
{
    const int index = m_stack->addWidget(page);
    auto *tab = new QToolButton(m_tabs);
    tab->setText(caption);
    tab->setCheckable(true);
    tab->setAutoRaise(true);
    tab->setFocusPolicy(Qt::TabFocus);
    tab->setStyleSheet(QStringLiteral(
        "QToolButton { padding: 2px 5px; border: 1px solid transparent; }"
        "QToolButton:checked { background: palette(base); border: 1px solid palette(mid);"
        " border-bottom: 1px solid palette(base); }"));
    m_group->addButton(tab, index);
    m_tabs->layout()->addWidget(tab);
    if (index == 0)
        tab->setChecked(true);
    return index;
}

int PageControl::count() const
{
    return m_stack->count();
}

int PageControl::currentIndex() const
{
    return m_stack->currentIndex();
}

void PageControl::setCurrentIndex(int index)
{
    if (index < 0 || index >= count())
        return;
    m_group->button(index)->setChecked(true);
    if (index == m_stack->currentIndex())
        return;
    m_stack->setCurrentIndex(index);
    emit currentChanged(index);
}

QWidget *PageControl::widget(int index) const
{
    return m_stack->widget(index);
}

QString PageControl::tabText(int index) const
{
    const QAbstractButton *button = m_group->button(index);
    return button ? button->text() : QString();
}

QToolButton *PageControl::tab(int index) const
{
    return qobject_cast<QToolButton *>(m_group->button(index));
}
