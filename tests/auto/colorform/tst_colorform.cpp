/*
 * Drives the colour picker TColorForm with mouse moves and clicks on its palette image, then reads
 * the sample label and the PickedColor field. init makes a new form for every test function and
 * row, so no picked or sampled value carries over. Colours are packed with red in the low byte, so
 * Red is 0x0000FF and Navy has 0x80 in its blue byte. pickNear and the colour dialog run their own
 * modal loops. The test therefore queues its actions with a zero-delay timer, so they run inside
 * those loops.
 */
#include "ui/dialogs/tcolorform.h"
#include <QColorDialog>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace qm::core;

namespace {
constexpr quint32 Red = 0x000000FF;
constexpr quint32 Navy = 0x00800000;

// Centre of the swatch in row r, column c of the palette.
QPoint swatch(int row, int column)
{
    // Swatches are 11 pixels wide and 15 tall, and the point returned is offset 5 and 7 into the
    // cell. For example, swatch(1, 12) is (137, 22). The last swatch is row 11, column 17, so the
    // swatches span 198 by 180 pixels.
    return QPoint(column * 11 + 5, row * 15 + 7);
}
} // namespace

class tst_ColorForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showingStartsFromTheInitialColour();
    void samplingFollowsTheSwatches_data();
    void samplingFollowsTheSwatches();
    void clickPicksTheSample_data();
    void clickPicksTheSample();
    void closingPicksNothing_data();
    void closingPicksNothing();
    void exactColour_data();
    void exactColour();
    void systemColourIsNeverPicked();
    void placedNearThePointer_data();
    void placedNearThePointer();

private:
    void showForm(quint32 initial);
    void moveTo(QPoint at);
    QString sampleText() const { return form->findChild<QLabel *>("ResColorHex")->text(); }
    QWidget *image() const { return form->findChild<QWidget *>("Image1"); }

    // Owned by the test, so cleanup destroys the form even when a check fails midway.
    std::unique_ptr<TColorForm> form;
};

void tst_ColorForm::init()
{
    form = std::make_unique<TColorForm>();
}

void tst_ColorForm::cleanup()
{
    form.reset();
}

void tst_ColorForm::showForm(quint32 initial)
{
    // InitialColor is set before show because showing takes the first sample from it.
    form->InitialColor = initial;
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void tst_ColorForm::moveTo(QPoint at)
{
    // Sent straight to the image with no button held, as a hover; sendEvent delivers it at once,
    // so the label can be read right after.
    QMouseEvent move(QEvent::MouseMove, at, image()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(image(), &move);
}

void tst_ColorForm::showingStartsFromTheInitialColour()
{
    // A stale PickedColor is set first to show that showing the form resets it to NoColorPicked.
    form->PickedColor = 0x123456;
    showForm(Red);
    QCOMPARE(sampleText(), "#FF0000");
    QCOMPARE(form->findChild<QFrame *>("ResColor")->palette().color(QPalette::Window),
             QColor(Qt::red));
    QCOMPARE(form->PickedColor, TColorForm::NoColorPicked);
    QCOMPARE(form->windowTitle(), "Выбор цвета");
    QCOMPARE(form->size(), QSize(214, 222));
}

void tst_ColorForm::samplingFollowsTheSwatches_data()
{
    QTest::addColumn<QList<QPoint>>("path");
    QTest::addColumn<QString>("text");
    QTest::newRow("first swatch") << QList<QPoint>{swatch(0, 0)} << "#000000";
    QTest::newRow("last swatch") << QList<QPoint>{swatch(11, 17)} << "#FFFFFF";
    QTest::newRow("pure red") << QList<QPoint>{swatch(1, 12)} << "#FF0000";
    // After the red swatch, the two later points fall between swatches, and the red sample is
    // kept.
    QTest::newRow("grid line keeps the sample")
        << QList<QPoint>{swatch(1, 12), QPoint(11 * 13, 20), QPoint(100, 15 * 3 + 1)} << "#FF0000";
    // With no swatch visited yet, the label still shows the initial navy.
    QTest::newRow("grid line first: initial colour") << QList<QPoint>{QPoint(0, 0)} << "#000080";
    // x = 199 lies past the 18 columns (198 pixels), so the sample taken at swatch(4, 4) stays.
    QTest::newRow("right margin of Image1")
        << QList<QPoint>{swatch(4, 4), QPoint(199, 50)} << "#0066CC";
    QTest::newRow("bottom margin of Image1")
        << QList<QPoint>{swatch(4, 4), QPoint(50, 181)} << "#0066CC";
}

void tst_ColorForm::samplingFollowsTheSwatches()
{
    QFETCH(QList<QPoint>, path);
    QFETCH(QString, text);
    showForm(Navy);
    for (const QPoint &at : path)
        moveTo(at);
    QCOMPARE(sampleText(), text);
}

void tst_ColorForm::clickPicksTheSample_data()
{
    QTest::addColumn<QList<QPoint>>("path");
    QTest::addColumn<quint32>("picked");
    QTest::newRow("swatch") << QList<QPoint>{swatch(1, 12)} << Red;
    // A click between swatches picks the last sample taken, here the white of the last swatch.
    QTest::newRow("grid after a swatch")
        << QList<QPoint>{swatch(11, 17), QPoint(11, 5)} << 0x00FFFFFFu;
    QTest::newRow("grid only") << QList<QPoint>{QPoint(1, 1)} << Navy;
}

void tst_ColorForm::clickPicksTheSample()
{
    QFETCH(QList<QPoint>, path);
    QFETCH(quint32, picked);
    showForm(Navy);
    for (const QPoint &at : path)
        moveTo(at);
    QTest::mouseClick(image(), Qt::LeftButton, {}, path.last());
    QVERIFY(!form->isVisible());
    QCOMPARE(form->PickedColor, picked);
}

void tst_ColorForm::closingPicksNothing_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("X") << false;
    QTest::newRow("close box") << true;
}

void tst_ColorForm::closingPicksNothing()
{
    QFETCH(bool, closeBox);
    QString sampled;
    // pickNear blocks in its own loop until the form closes, so these steps are queued to run
    // inside it. The row "X" clicks SpeedButton1, and the other row closes the window.
    QTimer::singleShot(0, this, [&] {
        moveTo(swatch(3, 3));
        sampled = sampleText();
        if (closeBox)
            form->close();
        else
            QTest::mouseClick(form->findChild<QToolButton *>("SpeedButton1"), Qt::LeftButton);
    });
    // Both ways of closing make pickNear return NoColorPicked, even though a swatch was sampled.
    QCOMPARE(form->pickNear(Red, QPoint(300, 300)), TColorForm::NoColorPicked);
    QVERIFY(!form->isVisible());
    QCOMPARE(sampled, "#993399");
}

void tst_ColorForm::exactColour_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<bool>("confirm");
    QTest::newRow("DL, confirmed") << "DL" << true;
    QTest::newRow("ResColor, confirmed") << "ResColor" << true;
    QTest::newRow("DL, cancelled") << "DL" << false;
}

void tst_ColorForm::exactColour()
{
    QFETCH(QString, opener);
    QFETCH(bool, confirm);
    showForm(Red);
    moveTo(swatch(0, 5)); // pure blue
    QColor preset;
    QTimer::singleShot(0, this, [&] {
        // The colour dialog's own loop is running now.
        auto *dialog = form->findChild<QColorDialog *>("ColorDialog");
        preset = dialog->currentColor();
        dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
        confirm ? dialog->accept() : dialog->reject();
    });
    // Clicking DL or ResColor opens the QColorDialog named ColorDialog, preset to the current
    // sample.
    QTest::mouseClick(form->findChild<QWidget *>(opener), Qt::LeftButton);
    QCOMPARE(preset, QColor(Qt::blue));
    if (confirm) {
        QVERIFY(!form->isVisible());
        // 0x12, 0x34 and 0x56 set as red, green and blue pack to 0x563412.
        QCOMPARE(form->PickedColor, 0x00563412u);
    } else {
        // Cancelling leaves the picker open, with no colour picked and the sample unchanged.
        QVERIFY(form->isVisible());
        QCOMPARE(form->PickedColor, TColorForm::NoColorPicked);
        QCOMPARE(sampleText(), "#0000FF");
    }
}

// A panel not yet set may hold a system colour; clicking between the
// swatches must not hand that value on as if it were red, green and blue.
void tst_ColorForm::systemColourIsNeverPicked()
{
    // The high bit marks a system colour, for which the label shows no text.
    showForm(0x8000000F);
    QCOMPARE(sampleText(), "");
    // This click lands between swatches before any sample is taken; with a system colour nothing
    // is picked and the form stays open.
    QTest::mouseClick(image(), Qt::LeftButton, {}, QPoint(0, 0));
    QVERIFY(form->isVisible());
    QCOMPARE(form->PickedColor, TColorForm::NoColorPicked);
    moveTo(swatch(0, 0));
    QTest::mouseClick(image(), Qt::LeftButton, {}, swatch(0, 0));
    // Once the black swatch is sampled, a click picks 0.
    QCOMPARE(form->PickedColor, 0u);
}

void tst_ColorForm::placedNearThePointer_data()
{
    QTest::addColumn<int>("fromRight"); // pointer distance from the screen's right edge
    QTest::newRow("middle") << 400;
    QTest::newRow("right edge") << 2;
}

void tst_ColorForm::placedNearThePointer()
{
    QFETCH(int, fromRight);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint pointer(screen.right() - fromRight, screen.center().y());
    QRect frame;
    QTimer::singleShot(0, this, [&] {
        frame = form->frameGeometry();
        form->close();
    });
    form->pickNear(Red, pointer);
    QVERIFY(frame.right() <= screen.right());
    // The frame's top edge lies 198 + 31 pixels above the pointer.
    QCOMPARE(frame.top(), pointer.y() - 198 - 31);
    // QRect::right is inclusive (left + width - 1), so this tests whether a frame starting at
    // pointer.x - 97 still ends on screen. With fromRight 2 it does only if the frame is under 100
    // pixels wide; otherwise the frame's right edge must meet the screen's right edge.
    if (pointer.x() - 97 + frame.width() <= screen.right() + 1)
        QCOMPARE(frame.left(), pointer.x() - 97);
    else
        QCOMPARE(frame.right(), screen.right());
}

// QTEST_MAIN creates a QApplication, which the widgets need.
QTEST_MAIN(tst_ColorForm)
#include "tst_colorform.moc"
