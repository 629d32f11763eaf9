/*
 * Builds a hidden, fixed-size silver frame with one tool button per entry of Units(), laid out by
 * each entry's row and column, plus a wide cancel button in the fifth row. Z_selector enables the
 * buttons the caller allows, moves the frame by placementFor, shows it and starts a one-second
 * timer. Each tick shows the remaining count on the cancel button, and the tick after the count
 * reaches zero hides the frame. A unit click or cancel hides the frame, and a unit click then
 * emits the unit.
 */
#include "ui/panel/unitchooser.h"

#include "core/panel/panelvocabulary.h"
#include "ui/dialogs/hint.h"

#include <QTimer>
#include <QToolButton>

using namespace qm::core;

namespace {
constexpr int Cell = 25;
constexpr int Gap = 1;
constexpr int Left = 3;
constexpr int Top = 2;
} // namespace

UnitChooser::UnitChooser(QWidget *window) : QFrame(window)
{
    setObjectName(PanelPlace::UnitChooser);
    setFixedSize(ChooserWidth, ChooserHeight);
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setAutoFillBackground(true);
    QPalette silver = palette();
    silver.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    silver.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    setPalette(silver);
    hide();

    auto makeButton = [this](const ControlInfo &info, int row, int column, int width) {
        auto *b = new QToolButton(this);
        b->setObjectName(info.objectName);
        b->setText(info.caption);
        setHint(b, info.hint);
        b->setFocusPolicy(Qt::NoFocus);
        // Cells are stepped by their row and column counted from one, e.g. column 2 starts at x =
        // 3 + 26 = 29 and row 5 at y = 2 + 4 * 25 = 102.
        b->setGeometry(Left + (column - 1) * (Cell + Gap), Top + (row - 1) * Cell, width, Cell);
        return b;
    };
    for (const UnitInfo &u : Units()) {
        QToolButton *b = makeButton(*FindPanelControl(u.button), u.row, u.column, Cell);
        const QString unit = u.caption;
        m_units.insert(b, unit);
        // Dismissing before the emit lets receivers find the chooser already hidden.
        connect(b, &QToolButton::clicked, this, [this, unit] {
            dismiss();
            emit unitChosen(unit);
        });
    }
    m_cancel = makeButton(*FindPanelControl(QStringLiteral("Z_cancel")), 5, 1, 2 * Cell - 1);
    connect(m_cancel, &QToolButton::clicked, this, &UnitChooser::Z_cancelClick);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Z_Timer"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &UnitChooser::Z_TimerTimer);
}

QPoint UnitChooser::placementFor(const QRect &button, const QSize &client)
{
    // Integer division truncates toward zero, like the window's own layout
    // arithmetic; the chooser is centred on the button and lowered by ten.
    int left = button.x() + button.width() / 2 - ChooserWidth / 2;
    // Worked numbers: a button at (100, 50) sized 26x22 gives left = 100 + 13 - 40 = 73 and top =
    // 50 + 11 + 10 - 64 = 7.
    int top = button.y() + button.height() / 2 + 10 - ChooserHeight / 2;
    // A position at or past an edge is pulled to one pixel inside it, e.g. left becomes client
    // width - 82 on the right.
    if (left <= 0)
        left = 1;
    if (left >= client.width() - ChooserWidth)
        left = client.width() - ChooserWidth - 1;
    if (top <= 0)
        top = 1;
    if (top >= client.height() - ChooserHeight)
        top = client.height() - ChooserHeight - 1;
    return {left, top};
}

void UnitChooser::Z_selector(QWidget *unitButton,
                             const std::function<bool(const QString &unit)> &offered)
{
    m_current = unitButton;
    // With an empty `offered`, every unit button is enabled.
    for (auto it = m_units.cbegin(); it != m_units.cend(); ++it)
        it.key()->setEnabled(!offered || offered(it.value()));
    QWidget *window = parentWidget();
    const QRect at(unitButton->mapTo(window, QPoint(0, 0)), unitButton->size());
    move(placementFor(at, window->size()));
    raise();
    show();
    m_timer->start();
    // The count starts only after show(), so ticks show "(5)" down to "(1)" and the sixth tick,
    // about six seconds in, dismisses.
    m_tag = CountdownStart;
    m_cancel->setText(UnitCancelCaption);
}

void UnitChooser::Z_TimerTimer()
{
    if (m_tag != 0) {
        m_cancel->setText(QStringLiteral("(%1)").arg(m_tag));
        --m_tag;
    } else {
        dismiss();
    }
}

void UnitChooser::dismiss()
{
    hide();
    m_timer->stop();
}
