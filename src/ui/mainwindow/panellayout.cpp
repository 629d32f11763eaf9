/*
 * Lays out the main window's panels by hand, in the docked or floating form PanelLayout describes,
 * and turns splitter drags into the style list's width. Events on the client, the tool panel and
 * PanelALL reach this object through its event filter. A resize, or a change in how many rows the
 * tool bars take, calls relayout, which recomputes every geometry from m_floating, m_listPlace,
 * m_toolShown and m_listWidth. While floating, a mouse move over a hot strip shows both panels and
 * starts TimerFloat, and each tick hides them again unless the cursor is over one of them.
 */
#include "ui/mainwindow/panellayout.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>

SplitterHandle::SplitterHandle(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::SplitHCursor);
}

void SplitterHandle::mousePressEvent(QMouseEvent *event)
{
    // Global coordinates, because the handle itself moves under the mouse with the relayout that
    // each drag causes, and local positions would shift with it.
    m_lastX = qRound(event->globalPosition().x());
}

void SplitterHandle::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const int x = qRound(event->globalPosition().x());
    // Reports only real moves, each relative to the last report: pressed at 500, then moved to 497
    // and 495, it emits -3 and then -2.
    if (x != m_lastX) {
        const int dx = x - m_lastX;
        m_lastX = x;
        emit dragged(dx);
    }
}

void SplitterHandle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QStyleOption option;
    option.initFrom(this);
    // State_Horizontal makes the style draw the handle of side-by-side panes.
    option.state |= QStyle::State_Horizontal;
    style()->drawControl(QStyle::CE_Splitter, &option, &p, this);
}

PanelLayout::PanelLayout(const Parts &parts, QObject *parent)
    : QObject(parent), TimerFloat(new QTimer(this)), m(parts),
      m_cursorPos([] { return QCursor::pos(); })
{
    TimerFloat->setObjectName(QStringLiteral("TimerFloat"));
    TimerFloat->setInterval(600);
    connect(TimerFloat, &QTimer::timeout, this, &PanelLayout::TimerFloatTimer);
    // The list lies right of the handle, so dragging left (dx < 0) widens it. The cap leaves
    // MinAllWidth for the page side, and setPanelListWidth then floors the result at MinListWidth.
    // For example, a client 1000 wide, a list 300 wide and dx -50 give 350, under the cap of 696.
    connect(m.SplitterList, &SplitterHandle::dragged, this, [this](int dx) {
        const int available = m.client->width() - SplitterWidth - MinAllWidth;
        setPanelListWidth(qMin(m.PanelList->width() - dx, available));
    });
    m.client->installEventFilter(this);
    m.PanelALL->installEventFilter(this);
    m.PanelToolStyle->installEventFilter(this);
    // Without tracking, PanelALL would get moves only with a button held, and the hot strips would
    // never be noticed.
    m.PanelALL->setMouseTracking(true);
    // 480 by 100 leaves room for both minimal widths and the splitter.
    m.client->setMinimumSize(MinAllWidth + SplitterWidth + MinListWidth, MinAllHeight);
    relayout();
}

bool PanelLayout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m.client && event->type() == QEvent::Resize) {
        relayout();
        FormResize();
    } else if (watched == m.PanelToolStyle && event->type() == QEvent::LayoutRequest) {
        // A tool bar gained or lost a row.
        if (m.PanelToolStyle->height() != toolStyleHeight(m.PanelToolStyle->width()))
            relayout();
    } else if (watched == m.PanelALL && event->type() == QEvent::MouseMove) {
        PanelALLMouseMove(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
    }
    return QObject::eventFilter(watched, event);
}

void PanelLayout::relayout()
{
    const int w = m.client->width();
    const int h = m.client->height();
    const int listWidth = qMax(MinListWidth, m_listWidth);
    int allWidth = w;
    if (!m_floating) {
        // Holds the list between MinListWidth and what leaves MinAllWidth to the page: w 1000 with
        // 800 asked gives 696 and allWidth 300. In a window too narrow even for that, the list
        // keeps MinListWidth and allWidth shrinks, down to 0.
        const int docked =
            qBound(MinListWidth, listWidth, qMax(MinListWidth, w - SplitterWidth - MinAllWidth));
        allWidth = qMax(0, w - docked - SplitterWidth);
        m.PanelALL->setGeometry(0, 0, allWidth, h);
        m.SplitterList->setGeometry(allWidth, 0, SplitterWidth, h);
        m.SplitterList->show();
        m.PanelList->setGeometry(allWidth + SplitterWidth, 0, docked, h);
        const int toolHeight = toolStyleHeight(allWidth);
        m.PanelToolStyle->setGeometry(0, 0, allWidth, toolHeight);
        m.Viewer->setGeometry(0, toolHeight, allWidth, qMax(0, h - toolHeight));
    } else {
        m.PanelALL->setGeometry(0, 0, w, h);
        // The inset leaves the top and right hot strips as PanelALL's own pixels, so the mouse
        // moves over them reach the filter.
        m.Viewer->setGeometry(HotStrip, HotStrip, qMax(0, w - 2 * HotStrip), qMax(0, h - HotStrip));
        m.SplitterList->hide();
        // OutRight puts the list just past the right edge, Shown flush with it, and OutLeft past
        // the left edge. Floating, the list takes m_listWidth unclamped.
        int left = w;
        if (m_listPlace == ListPlace::Shown)
            left = w - listWidth;
        else if (m_listPlace == ListPlace::OutLeft)
            left = -listWidth;
        m.PanelList->setGeometry(left, HotStrip, listWidth, qMax(0, h - HotStrip));
        const int toolHeight = toolStyleHeight(w);
        m.PanelToolStyle->setGeometry(0, m_toolShown ? 0 : -toolHeight, w, toolHeight);
    }
    // The focus sink lies under the page control, where it is never seen.
    m.ZF->setGeometry(m.Viewer->x() + 2, m.Viewer->y() + 2, 2, 2);
    // ZF goes to the bottom, and the tool panel and the list are raised above Viewer, so that
    // while floating they cover the page.
    m.ZF->lower();
    m.PanelToolStyle->raise();
    m.PanelList->raise();
}

// The rows each bar takes at that width, asked of the bars themselves.
int PanelLayout::toolStyleHeight(int width) const
{
    int height = 0;
    const QLayout *bars = m.PanelToolStyle->layout();
    for (int i = 0; bars && i < bars->count(); ++i) {
        const QWidget *bar = bars->itemAt(i)->widget();
        if (!bar || bar->isHidden())
            continue;
        const int rows = bar->heightForWidth(width);
        // heightForWidth gives -1 for a bar without height-for-width, and sizeHint stands in for
        // it. Hidden bars add nothing, and a missing layout leaves ToolStyleHeight.
        height += rows >= 0 ? rows : bar->sizeHint().height();
    }
    return qMax(ToolStyleHeight, height);
}

void PanelLayout::FloatPanelExecute()
{
    TimerFloat->stop();
    m_floating = !m_floating;
    // Going floating, both panels start out of view; docked, they are in place.
    m_listPlace = ListPlace::OutRight;
    m_toolShown = !m_floating;
    relayout();
    // Keeps the action's check mark in step with the mode also when this is called other than from
    // the action.
    m.FloatPanel->setChecked(m_floating);
}

bool PanelLayout::containsWithEdges(const QRect &rect, const QPoint &point)
{
    // Unlike QRect::contains, this counts the pixel just past the right and bottom edges: for a
    // rect at x 0 and width 6, x = 6 is inside.
    return point.x() >= rect.left() && point.x() <= rect.left() + rect.width() &&
           point.y() >= rect.top() && point.y() <= rect.top() + rect.height();
}

QRect PanelLayout::screenRect(const QWidget *widget) const
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

QRect PanelLayout::topStrip() const
{
    // The top comes from PanelALL rather than the tool panel, because a hidden tool panel sits
    // above PanelALL's top.
    return QRect(m.PanelToolStyle->mapToGlobal(QPoint(0, 0)).x(),
                 m.PanelALL->mapToGlobal(QPoint(0, 0)).y(), m.PanelToolStyle->width(), HotStrip);
}

QRect PanelLayout::rightStrip() const
{
    return QRect(m.PanelALL->mapToGlobal(QPoint(0, 0)).x() + m.PanelALL->width() - HotStrip,
                 m.PanelList->mapToGlobal(QPoint(0, 0)).y(), HotStrip, m.PanelList->height());
}

void PanelLayout::PanelALLMouseMove(const QPoint &globalPos)
{
    if (!m_floating)
        return;
    if (!containsWithEdges(topStrip(), globalPos) && !containsWithEdges(rightStrip(), globalPos))
        return;
    // Restarting the timer gives the full 600 ms again at each move over a strip. Either strip
    // shows both panels.
    TimerFloat->start();
    m_listPlace = ListPlace::Shown;
    m_toolShown = true;
    relayout();
}

void PanelLayout::TimerFloatTimer()
{
    const QPoint cursor = m_cursorPos();
    // While the cursor is over a panel it stays shown, and the timer, still running, checks again
    // on the next tick.
    if (containsWithEdges(screenRect(m.PanelToolStyle), cursor))
        return;
    if (containsWithEdges(screenRect(m.PanelList), cursor))
        return;
    if (!m_floating)
        return;
    TimerFloat->stop();
    m_listPlace = ListPlace::OutLeft;
    m_toolShown = false;
    relayout();
}

void PanelLayout::FormResize()
{
    // A resize while floating hides the panels at once unless the cursor is over one of them.
    if (m_floating)
        TimerFloatTimer();
}

bool PanelLayout::panelsShown() const
{
    return !m_floating || (m_toolShown && m_listPlace == ListPlace::Shown);
}

int PanelLayout::panelListWidth() const
{
    // The width laid out, which in docked mode can be less than the one given to
    // setPanelListWidth.
    return m.PanelList->width();
}

void PanelLayout::setPanelListWidth(int width)
{
    // Kept as asked: a window still too small for it shows less until it grows.
    m_listWidth = qMax(MinListWidth, width);
    relayout();
}
