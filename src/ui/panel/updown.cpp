/*
 * Draws two stacked arrow buttons and reports clicks on them. A left press picks the upper or
 * lower half, emits arrowClicked at once and starts a repeat timer. The timer keeps emitting while
 * the press lasts, and a release stops it and emits released.
 */
#include "ui/panel/updown.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

UpDown::UpDown(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_repeat.setInterval(80);
    // start(400) on press sets the first pause, and this reset makes every later repeat come 80 ms
    // apart.
    connect(&m_repeat, &QTimer::timeout, this, [this] {
        m_repeat.setInterval(80);
        if (m_pressed != None)
            emit arrowClicked(m_pressed == Up);
    });
}

void UpDown::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int half = height() / 2;
    const QRect halves[2] = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
    for (int i = 0; i < 2; ++i) {
        QStyleOptionToolButton button;
        button.initFrom(this);
        button.rect = halves[i];
        const bool down = m_pressed == (i == 0 ? Up : Down);
        button.state |= QStyle::State_Raised;
        if (down)
            button.state = (button.state & ~QStyle::State_Raised) | QStyle::State_Sunken;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &button, &p, this);
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = halves[i].adjusted(2, 1, -2, -1);
        style()->drawPrimitive(i == 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown,
                               &arrow, &p, this);
    }
}

void UpDown::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // With a height of 22 the split is at 11: y = 10 is Up, y = 11 is Down, matching the painted
    // halves.
    m_pressed = event->position().y() < height() / 2 ? Up : Down;
    update();
    emit arrowClicked(m_pressed == Up);
    // A held arrow starts repeating after a pause, as spin boxes do.
    m_repeat.start(400);
}

void UpDown::mouseReleaseEvent(QMouseEvent *event)
{
    // A release with no recorded press emits nothing.
    if (event->button() != Qt::LeftButton || m_pressed == None)
        return;
    m_repeat.stop();
    m_pressed = None;
    update();
    emit released();
}
