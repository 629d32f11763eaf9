/*
 * Builds a tab control from a flow-layout row of checkable tool buttons above a stacked widget. A
 * button group keeps exactly one tab checked and uses each page's stack index as its button id.
 * addPage appends page and tab under the same index, and tab clicks go through setCurrentIndex,
 * which emits currentChanged only when the shown page really changes.
 */
#include "ui/mainwindow/pagecontrol.h"
#include "ui/flowlayout.h"

#include <QButtonGroup>
#include <QLayout>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A tab as wide as its caption and its frame: the five captions of the
// property pages then take two rows of the narrow column, not three.
class PageTab : public QToolButton
{
public:
    // Padding and Border feed both the style sheet and the width in sizeHint, so the two must stay
    // in step.
    static constexpr int Padding = 2;
    static constexpr int Border = 1;

    explicit PageTab(QWidget *parent) : QToolButton(parent)
    {
        // The unchecked tab keeps a transparent border, so checking a tab does not change its
        // width.
        setStyleSheet(
            QStringLiteral(
                "QToolButton { padding: %1px %1px; border: %2px solid transparent; }"
                "QToolButton:checked { background: palette(base); border: %2px solid palette(mid);"
                " border-bottom: %2px solid palette(base); }")
                .arg(Padding)
                .arg(Border));
    }

    QSize sizeHint() const override
    {
        // Example: a caption 40 pixels wide gives 40 + 2×(2+1) = 46 pixels.
        const int frame = 2 * (Padding + Border);
        // The height is QToolButton's own, so only the width follows the caption.
        return QSize(fontMetrics().horizontalAdvance(text()) + frame,
                     QToolButton::sizeHint().height());
    }
    // Making the minimum equal the hint keeps the flow layout from squeezing a tab below its
    // caption.
    QSize minimumSizeHint() const override { return sizeHint(); }
};

} // namespace

PageControl::PageControl(QWidget *parent)
    : QWidget(parent), m_tabs(new QWidget(this)), m_stack(new QStackedWidget(this)),
      m_group(new QButtonGroup(this))
{
    // The layout is installed by taking m_tabs as parent; addPage reaches it again through
    // m_tabs->layout().
    new FlowLayout(m_tabs);
    m_tabs->setObjectName(QStringLiteral("PageTabs"));
    // Minimum vertical policy: the tab rows get their full height, and the stack (stretch 1) takes
    // the rest.
    m_tabs->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    m_stack->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabs);
    layout->addWidget(m_stack, 1);
    m_group->setExclusive(true);
    // idClicked carries the button id, which addPage set to the page's stack index.
    connect(m_group, &QButtonGroup::idClicked, this, &PageControl::setCurrentIndex);
}

int PageControl::addPage(QWidget *page, const QString &caption)
{
    // The stack index doubles as the button id, keeping each tab and its page aligned.
    const int index = m_stack->addWidget(page);
    auto *tab = new PageTab(m_tabs);
    tab->setText(caption);
    tab->setCheckable(true);
    tab->setAutoRaise(true);
    tab->setFocusPolicy(Qt::TabFocus);
    m_group->addButton(tab, index);
    m_tabs->layout()->addWidget(tab);
    // The first page is the stack's current one, so its tab is checked at once; no currentChanged
    // is emitted for it.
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
    // Any out-of-range index, -1 included, is ignored.
    if (index < 0 || index >= count())
        return;
    // The tab is checked even when the page is already current, so tab and page agree after any
    // call.
    m_group->button(index)->setChecked(true);
    if (index == m_stack->currentIndex())
        return;
    m_stack->setCurrentIndex(index);
    // Only a real change emits; clicking the current tab emits nothing.
    emit currentChanged(index);
}

QWidget *PageControl::widget(int index) const
{
    return m_stack->widget(index);
}

QString PageControl::tabText(int index) const
{
    const QAbstractButton *button = m_group->button(index);
    // An unknown index gives an empty string.
    return button ? button->text() : QString();
}

QToolButton *PageControl::tab(int index) const
{
    // An unknown index gives null, because button returns null for it.
    return qobject_cast<QToolButton *>(m_group->button(index));
}
