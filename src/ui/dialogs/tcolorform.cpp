/*
 * Shows a palette picture built pixel by pixel from PaletteGeometry, lets the colour under the
 * mouse become the sample shown in ResColor and ResColorHex, and closes with that colour on a left
 * click. The exact-colour button, or a click on ResColor, opens a QColorDialog instead, and "X"
 * rejects. pickNear stores the start colour and the placement, then exec sends the show event,
 * whose FormShow places the window, resets PickedColor to NoColorPicked and sets the sample. Only
 * Image1Click and DLClick write PickedColor before accepting, so every other close returns
 * NoColorPicked. Mouse events reach the handlers through the filter installed on Image1 and
 * ResColor.
 */
#include "ui/dialogs/tcolorform.h"
#include "ui/dialogs/hint.h"
#include <QColorDialog>
#include <QCursor>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QToolButton>

using namespace qm::core;

using namespace PaletteGeometry;

namespace {

QColor toQColor(quint32 color)
{
    // RgbOf splits the packed value into its channels; the QColor made from them is always opaque.
    const Rgb rgb = RgbOf(color);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

QImage paletteImage()
{
    // Each of the Width by Height pixels takes pixelColor at its own position.
    QImage image(Width, Height, QImage::Format_RGB32);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const quint32 c = pixelColor(x, y);
            image.setPixel(x, y, toQColor(c).rgb());
        }
    }
    return image;
}

// A few swatches, to say "more colours" on the exact-colour button.
QPixmap swatchesPicture()
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setPen(Qt::darkGray);
    const QColor colors[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    // The squares are 6 pixels wide and sit in a two by two grid: i = 3 gives column 3 % 2 = 1 and
    // row 3 / 2 = 1, so that square starts at 1 + 7 = 8 on both axes.
    for (int i = 0; i < 4; ++i) {
        p.setBrush(colors[i]);
        p.drawRect(1 + (i % 2) * 7, 1 + (i / 2) * 7, 6, 6);
    }
    return picture;
}

} // namespace

TColorForm::TColorForm(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("ColorForm"));
    setWindowTitle(QStringLiteral("Выбор цвета"));
    setFixedSize(214, 222);

    auto *Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setGeometry(2, 2, 210, 192);
    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(6, 6, 200, 182);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setPixmap(QPixmap::fromImage(paletteImage()));
    // With tracking on, moves arrive without a pressed button, so the sample follows the pointer
    // as it hovers.
    Image1->setMouseTracking(true);
    Image1->installEventFilter(this);

    auto *SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("X"));
    QFont bold = SpeedButton1->font();
    bold.setBold(true);
    SpeedButton1->setFont(bold);
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setGeometry(2, 198, 20, 21);
    setHint(SpeedButton1, QStringLiteral("Закрыть без изменений"));
    connect(SpeedButton1, &QToolButton::clicked, this, &TColorForm::SpeedButton1Click);

    // Shown only until FormShow calls setSample, which writes sampleText in its place.
    ResColorHex = new QLabel(QStringLiteral("#00000"), this);
    ResColorHex->setObjectName(QStringLiteral("ResColorHex"));
    ResColorHex->setAlignment(Qt::AlignCenter);
    ResColorHex->setGeometry(22, 198, 55, 21);

    DL = new QToolButton(this);
    DL->setObjectName(QStringLiteral("DL"));
    DL->setIcon(swatchesPicture());
    DL->setAutoRaise(true);
    DL->setGeometry(77, 198, 26, 21);
    setHint(DL, QStringLiteral("Точный подбор цвета"));
    connect(DL, &QToolButton::clicked, this, &TColorForm::DLClick);

    ResColor = new QFrame(this);
    ResColor->setObjectName(QStringLiteral("ResColor"));
    ResColor->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ResColor->setAutoFillBackground(true);
    ResColor->setGeometry(108, 198, 100, 21);
    ResColor->setCursor(Qt::PointingHandCursor);
    setHint(ResColor, QStringLiteral("Точный подбор цвета"));
    ResColor->installEventFilter(this);

    ColorDialog = new QColorDialog(this);
    ColorDialog->setObjectName(QStringLiteral("ColorDialog"));
}

quint32 TColorForm::pickNear(quint32 initialColor, std::optional<QPoint> pointer)
{
    // FormShow reads both when exec shows the form, before the event loop starts.
    InitialColor = initialColor;
    placeFor = pointer;
    exec();
    return PickedColor;
}

bool TColorForm::pick(QWidget *parent, QPoint near, quint32 initialColor, quint32 *picked)
{
    TColorForm form(parent);
    const quint32 color = form.pickNear(initialColor, near);
    if (color == NoColorPicked)
        return false;
    if (picked)
        *picked = color;
    return true;
}

bool TColorForm::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Only a mouse event may be taken for one.
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QDialog::eventFilter(watched, event);
    // Both types left at this point are mouse events, so the cast holds.
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (watched == Image1 && event->type() == QEvent::MouseMove) {
        Image1MouseMove(mouse->position().toPoint());
    } else if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton &&
               static_cast<QWidget *>(watched)->rect().contains(mouse->position().toPoint())) {
        // A release counts as a click only for the left button and only inside the widget, so
        // dragging off before releasing picks nothing.
        if (watched == Image1)
            Image1Click();
        else if (watched == ResColor)
            ResColorClick();
    }
    // The event is always passed on; the filter never takes it from the labels.
    return QDialog::eventFilter(watched, event);
}

void TColorForm::showEvent(QShowEvent *event)
{
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TColorForm::FormShow()
{
    // Without a given point the form is placed by the mouse position; a point on no screen falls
    // back to the primary screen.
    const QPoint pointer = placeFor.value_or(QCursor::pos());
    const QScreen *screen = QGuiApplication::screenAt(pointer);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    move(pickerTopLeft(pointer, DL->pos(), frameGeometry().size(), screen->geometry()));
    // Reset on each showing, so a reused form does not hand back the colour of its last pick.
    PickedColor = NoColorPicked;
    setSample(InitialColor);
}

void TColorForm::Image1MouseMove(QPoint pos)
{
    // Where sampleAt gives no colour the sample stays as it was.
    setSample(sampleAt(pos.x(), pos.y()).value_or(sample));
}

void TColorForm::Image1Click()
{
    // A system colour has no red, green and blue to hand to a style sheet.
    if (isSystemColor(sample))
        return;
    PickedColor = sample;
    accept();
}

void TColorForm::DLClick()
{
    ColorDialog->setCurrentColor(isSystemColor(sample) ? palette().color(QPalette::Button)
                                                       : toQColor(sample));
    // Cancelling the exact-colour dialog leaves the picker open with PickedColor unset.
    if (ColorDialog->exec() != QDialog::Accepted)
        return;
    const QColor chosen = ColorDialog->selectedColor();
    // Only red, green and blue are packed back; any alpha chosen in the dialog is dropped.
    PickedColor = RgbColor(chosen.red(), chosen.green(), chosen.blue());
    accept();
}

void TColorForm::SpeedButton1Click()
{
    reject();
}

void TColorForm::setSample(quint32 color)
{
    sample = color;
    QPalette p = ResColor->palette();
    // A system colour is shown in the button colour, the colour DLClick also starts the dialog
    // from.
    p.setColor(QPalette::Window,
               isSystemColor(color) ? palette().color(QPalette::Button) : toQColor(color));
    ResColor->setPalette(p);
    ResColorHex->setText(sampleText(color));
}
