#include "ui/flowtoolbar.h"
#include "ui/flowlayout.h"

#include <QActionEvent>
#include <QLayout>
#include <QStyle>
#include <QStyleOptionToolBar>

FlowToolBar::FlowToolBar(QWidget *parent)
    : QToolBar(parent), m_rows(new QWidget(this)), m_flow(new FlowLayout(m_rows))
{
    setMovable(false);
    setFloatable(false);
    // QToolBar's own layout still makes a button or takes the widget for each
    // action; switched off, it neither places them nor folds them away.
    layout()->setEnabled(false);
    m_rows->setObjectName(QStringLiteral("FlowRows"));
    m_rows->installEventFilter(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    updateMargins();
}

QSize FlowToolBar::sizeHint() const
{
    return m_flow->sizeHint();
}

QSize FlowToolBar::minimumSizeHint() const
{
    return m_flow->minimumSize();
}

int FlowToolBar::heightForWidth(int width) const
{
    return m_flow->heightForWidth(width);
}

void FlowToolBar::actionEvent(QActionEvent *event)
{
    QAction *action = event->action();
    switch (event->type()) {
    case QEvent::ActionAdded: {
        QToolBar::actionEvent(event);
        QWidget *widget = widgetForAction(action);
        if (!widget)
            break;
        int index = 0;
        for (QAction *before : actions()) {
            if (before == action)
                break;
            if (QWidget *shown = widgetForAction(before); shown && m_flow->indexOf(shown) >= 0)
                ++index;
        }
        widget->setParent(m_rows);
        m_flow->insertWidget(index, widget);
        m_flow->setDivider(widget, action->isSeparator());
        widget->setVisible(action->isVisible());
        break;
    }
    case QEvent::ActionChanged:
        QToolBar::actionEvent(event);
        if (QWidget *widget = widgetForAction(action)) {
            m_flow->setDivider(widget, action->isSeparator());
            if (widget->isHidden() == action->isVisible())
                widget->setVisible(action->isVisible());
        }
        break;
    case QEvent::ActionRemoved:
        // The widget leaves the rows before QToolBar lets go of it.
        if (QWidget *widget = widgetForAction(action))
            m_flow->removeWidget(widget);
        QToolBar::actionEvent(event);
        break;
    default:
        QToolBar::actionEvent(event);
        break;
    }
}

void FlowToolBar::changeEvent(QEvent *event)
{
    QToolBar::changeEvent(event);
    if (event->type() == QEvent::StyleChange)
        updateMargins();
}

void FlowToolBar::resizeEvent(QResizeEvent *event)
{
    QToolBar::resizeEvent(event);
    fitHeight();
    m_rows->setGeometry(rect());
}

// A layout asks the tool bar's own (switched-off) layout for its height at a
// width, never the bar; so the bar keeps its height fixed at what its rows
// take at its present width, and a new width gives a new height.
void FlowToolBar::fitHeight()
{
    const int needed = heightForWidth(width());
    if (needed != minimumHeight() || needed != maximumHeight())
        setFixedHeight(needed);
}

bool FlowToolBar::eventFilter(QObject *watched, QEvent *event)
{
    // The rows changed (an item grew, came or went): whoever places this bar
    // is told that its height for a width may have changed.
    if (watched == m_rows && event->type() == QEvent::LayoutRequest) {
        fitHeight();
        updateGeometry();
    }
    return QToolBar::eventFilter(watched, event);
}

// Tight rows: the bars stand one above another in the tool panel, whose
// three rows have always been 84 pixels high.
void FlowToolBar::updateMargins()
{
    QStyleOptionToolBar option;
    initStyleOption(&option);
    const int margin = style()->pixelMetric(QStyle::PM_ToolBarFrameWidth, &option, this);
    m_flow->setContentsMargins(margin, margin, margin, margin);
    m_flow->setSpacing(style()->pixelMetric(QStyle::PM_ToolBarItemSpacing, &option, this));
}
