#pragma once
#include "core/dialogs/palettegeometry.h"
#include <optional>
#include <QDialog>

class QColorDialog;
class QFrame;
class QLabel;
class QToolButton;

// The colour picker: a web-safe palette to take a colour from with one
// click, the exact colour through the system colour dialog, or "X" for no
// change. Colours are 0x00BBGGRR values. Created once and reused.
class TColorForm : public QDialog
{
    Q_OBJECT

public:
    static constexpr quint32 NoColorPicked = qm::core::PaletteGeometry::NoColorPicked;

    explicit TColorForm(QWidget *parent = nullptr);

    // Set by the caller before showing: the colour the sample starts with.
    quint32 InitialColor = 0;
    // Read by the caller after the form has closed.
    quint32 PickedColor = NoColorPicked;

    // Shows the picker modally, placed for a pointer at `pointer` (screen
    // pixels; the mouse position when not given), and returns `PickedColor`.
    quint32 pickNear(quint32 initialColor, std::optional<QPoint> pointer = std::nullopt);
    // The same with a form of its own; false when nothing was picked.
    static bool pick(QWidget *parent, QPoint near, quint32 initialColor, quint32 *picked);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void Image1MouseMove(QPoint pos);
    void Image1Click();
    void DLClick();
    void ResColorClick() { DLClick(); }
    void SpeedButton1Click();
    void setSample(quint32 color);

    QLabel *Image1 = nullptr;
    QLabel *ResColorHex = nullptr;
    QToolButton *DL = nullptr;
    QFrame *ResColor = nullptr;
    QColorDialog *ColorDialog = nullptr;
    // The colour of `ResColor`.
    quint32 sample = 0;
    std::optional<QPoint> placeFor;
};
