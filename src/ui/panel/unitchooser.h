#pragma once
#include <functional>
#include <QFrame>
#include <QHash>
#include <QPointer>

class QTimer;
class QToolButton;

// Z_Select: the small silver panel of units that opens over a unit button.
// It lives on the top-level window so that it can stand above any part of
// the panel, and hides itself after a short countdown shown on Z_cancel.
class UnitChooser : public QFrame
{
    Q_OBJECT
public:
    static constexpr int ChooserWidth = 81;
    // Five rows: three of the classic units, rem, vw and vh, then the cancel
    // button and no unit.
    static constexpr int ChooserHeight = 128;
    static constexpr int CountdownStart = 5;

    explicit UnitChooser(QWidget *window);

    // Opens the chooser for a unit button, centred on it and lowered by ten
    // pixels, kept one pixel inside the window. Only the units `offered`
    // says yes to (the empty unit for Z_off) can be chosen; the others stay
    // in their places, greyed out.
    void Z_selector(QWidget *unitButton,
                    const std::function<bool(const QString &unit)> &offered = {});
    // Where the chooser goes for a button at `buttonRect` (window
    // coordinates) in a window of `clientSize`.
    static QPoint placementFor(const QRect &buttonRect, const QSize &clientSize);

    QWidget *CurrentUnitButton() const { return m_current; }
    QTimer *Z_Timer() const { return m_timer; }
    // Hides the chooser and stops the countdown.
    void dismiss();

signals:
    // A unit button of the chooser was clicked; empty for Z_off. The chooser
    // is already hidden.
    void unitChosen(const QString &unit);

private:
    void Z_TimerTimer();
    void Z_cancelClick() { dismiss(); }

    QTimer *m_timer;
    int m_tag = 0; // the countdown, as the timer's tag
    QToolButton *m_cancel;
    QHash<QToolButton *, QString> m_units; // the unit buttons and their units
    QPointer<QWidget> m_current;
};
