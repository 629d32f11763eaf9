/*
 * Checks the unit chooser of a panel harness: pressing a unit button opens it over that button
 * with a one-second countdown. Choosing a unit writes it on the button and, when the field holds a
 * value, into the memo and the sheet, while cancel or the end of the countdown keep the old unit.
 * init builds and shows a new PanelHarness before each test and cleanup deletes it, so no chooser,
 * timer or sheet state carries from one test to the next. placementFor is checked as a pure
 * function of the button rectangle and a window size, and a last test checks the real geometry at
 * the window edge.
 */
#include "../panelui/panelharness.h"

#include <QToolButton>

using namespace qm::core;

// The unit chooser Z_Select: opening over a unit button, taking a unit,
// cancelling, the countdown, and its place inside the window.
class tst_UnitChooser : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void choosingAUnitWritesIt_data();
    void choosingAUnitWritesIt();
    void aUnitIsKeptForAFieldNotSet();
    void cancelKeepsTheUnit();
    void countdownHidesTheChooser();
    void reopeningMovesAndRestarts();
    void placement_data();
    void placement();
    void staysInsideNearTheWindowEdge();

private:
    void open(const QString &unitButton);
    UnitChooser *chooser() const { return h->panel->unitChooser(); }
    QToolButton *choice(const QString &name) const
    {
        // Each unit in the chooser is a child tool button named for its choice, such as Z_6 or
        // Z_cancel.
        return chooser()->findChild<QToolButton *>(name);
    }

    // Owned by the test: created in init and deleted in cleanup.
    PanelHarness *h = nullptr;
};

void tst_UnitChooser::init()
{
    h = new PanelHarness;
    h->show();
}

void tst_UnitChooser::cleanup()
{
    delete h;
}

void tst_UnitChooser::open(const QString &unitButton)
{
    QWidget *button = h->find(unitButton);
    // Press and release are sent apart, as a mouse does, and the chooser must then be showing with
    // this button recorded as the one it serves.
    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
    QVERIFY(chooser()->isVisible());
    QCOMPARE(chooser()->CurrentUnitButton(), button);
}

void tst_UnitChooser::choosingAUnitWritesIt_data()
{
    QTest::addColumn<QString>("unitButton");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("declaration");
    // Each choice has a caption that goes on the button: Z_6 "%", Z_off nothing, Z_10 "rem", Z_1
    // "pc", Z_8 "em".
    QTest::newRow("percent") << "MarginTop_"
                             << "Z_6"
                             << "%"
                             << "; Margin-top: 5%;";
    QTest::newRow("Z_off: no unit") << "Line_Height_"
                                    << "Z_off"
                                    << ""
                                    << "; Line-height: 1.5;";
    QTest::newRow("rem") << "MarginTop_"
                         << "Z_10"
                         << "rem"
                         << "; Margin-top: 5rem;";
    QTest::newRow("picas") << "MarginTop_"
                           << "Z_1"
                           << "pc"
                           << "; Margin-top: 5pc;";
    QTest::newRow("font size") << "Font_Size_"
                               << "Z_8"
                               << "em"
                               << " Font-size: 12em;";
}

// The unit goes onto the button, the chooser hides and stops counting, and
// the mouse-up applies the change to the sheet.
void tst_UnitChooser::choosingAUnitWritesIt()
{
    QFETCH(QString, unitButton);
    QFETCH(QString, chosen);
    QFETCH(QString, caption);
    QFETCH(QString, declaration);
    // The number stays and only the unit changes: 5px becomes 5%, and with Z_off 1.5em becomes
    // 1.5.
    h->openSheet(QStringLiteral("P { margin-top: 5px; line-height: 1.5em; font-size: 12px }\n"));
    h->showPage(PanelPlace::PageMargins);
    open(unitButton);
    // The countdown runs from the moment the chooser opens.
    QVERIFY(chooser()->Z_Timer()->isActive());

    QTest::mouseClick(choice(chosen), Qt::LeftButton);
    QVERIFY(!chooser()->isVisible());
    QVERIFY(!chooser()->Z_Timer()->isActive());
    QCOMPARE(h->find<QToolButton>(unitButton)->text(), caption);
    QVERIFY(h->memo().contains(declaration));
    // The first two characters of the expected memo text are dropped before searching the sheet.
    QVERIFY(h->sheet().contains(declaration.mid(2)));
    QVERIFY(h->controller.SheetModified());
}

void tst_UnitChooser::aUnitIsKeptForAFieldNotSet()
{
    open("Text_Indent_");
    QTest::mouseClick(choice("Z_7"), Qt::LeftButton);
    // With no text indent in the sheet, the unit stays on the button and no declaration is written
    // until a value is typed; then the 3 takes it as "3cm".
    QCOMPARE(h->find<QToolButton>("Text_Indent_")->text(), "cm");
    QVERIFY(!h->memo().contains("Text-indent"));
    QTest::mouseClick(h->edit(TextIndent), Qt::LeftButton);
    QTest::keyClicks(h->edit(TextIndent), "3");
    QVERIFY(h->memo().contains("; Text-indent: 3cm;"));
}

void tst_UnitChooser::cancelKeepsTheUnit()
{
    h->openSheet(QStringLiteral("P { text-indent: 2em }\n"));
    const QStringList memo = h->controller.memoLines();
    open("Text_Indent_");
    QTest::mouseClick(choice("Z_cancel"), Qt::LeftButton);
    QVERIFY(!chooser()->isVisible());
    QVERIFY(!chooser()->Z_Timer()->isActive());
    // Cancel leaves the button's unit, the memo lines and the modified flag as they were.
    QCOMPARE(h->find<QToolButton>("Text_Indent_")->text(), "em");
    QCOMPARE(h->controller.memoLines(), memo);
    QVERIFY(!h->controller.SheetModified());
}

// "Отмена" for the first second, then (5) down to (1); the sixth tick hides
// the chooser and the unit stays as it was.
void tst_UnitChooser::countdownHidesTheChooser()
{
    open("Line_Height_");
    QTimer *timer = chooser()->Z_Timer();
    // One tick a second; the test fires timeout itself instead of waiting.
    QCOMPARE(timer->interval(), 1000);
    QStringList captions{choice("Z_cancel")->text()};
    // The cap of ten captions stops the loop should the chooser never hide.
    while (chooser()->isVisible() && captions.size() < 10) {
        QMetaObject::invokeMethod(timer, "timeout");
        captions << choice("Z_cancel")->text();
    }
    // Seven captions: the first before any tick and one after each of six ticks; after the sixth
    // the chooser is hidden and the caption still reads "(1)".
    QCOMPARE(captions, QStringList({"Отмена", "(5)", "(4)", "(3)", "(2)", "(1)", "(1)"}));
    QVERIFY(!chooser()->isVisible());
    QVERIFY(!timer->isActive());
    QCOMPARE(h->find<QToolButton>("Line_Height_")->text(), "px");
}

void tst_UnitChooser::reopeningMovesAndRestarts()
{
    open("Text_Indent_");
    QMetaObject::invokeMethod(chooser()->Z_Timer(), "timeout");
    QMetaObject::invokeMethod(chooser()->Z_Timer(), "timeout");
    // Two ticks bring the countdown to (4).
    QCOMPARE(choice("Z_cancel")->text(), "(4)");
    const QPoint first = chooser()->pos();
    open("Letter_Spacing_");
    QVERIFY(chooser()->pos() != first);
    // Opening on another button moves the chooser and starts the countdown again from the start.
    QCOMPARE(choice("Z_cancel")->text(), "Отмена");
    QMetaObject::invokeMethod(chooser()->Z_Timer(), "timeout");
    QCOMPARE(choice("Z_cancel")->text(), "(5)");
    QTest::mouseClick(choice("Z_4"), Qt::LeftButton);
    QCOMPARE(h->find<QToolButton>("Letter_Spacing_")->text(), "mm");
    // Text indent keeps px, since no unit was ever chosen for it.
    QCOMPARE(h->find<QToolButton>("Text_Indent_")->text(), "px");
}

void tst_UnitChooser::placement_data()
{
    QTest::addColumn<QRect>("button");
    QTest::addColumn<QPoint>("expected");
    // Centred on a 26 x 22 button and lowered by ten: 13 - 40 and 11 + 10 - 64.
    const int h = UnitChooser::ChooserHeight;
    // At 300, 200 the x is 300 + 13 - 40 = 273, and the y is 200 + 21 minus half the chooser
    // height.
    QTest::newRow("centred") << QRect(300, 200, 26, 22) << QPoint(300 + 13 - 40, 200 + 21 - h / 2);
    // 10 + 13 - 40 = -17, held at 1.
    QTest::newRow("left edge") << QRect(10, 200, 26, 22) << QPoint(1, 221 - h / 2);
    // 27 + 13 - 40 = 0, still moved to 1: the chooser never touches the edge.
    QTest::newRow("exactly at the left edge") << QRect(27, 200, 26, 22) << QPoint(1, 221 - h / 2);
    QTest::newRow("top edge") << QRect(300, 5, 26, 22) << QPoint(273, 1);
    // 780 + 13 - 40 = 753 would overflow 800, so x is held at 800 - 81 - 1 = 718.
    QTest::newRow("right edge") << QRect(780, 200, 26, 22) << QPoint(800 - 81 - 1, 221 - h / 2);
    QTest::newRow("bottom edge") << QRect(300, 590, 26, 22) << QPoint(273, 600 - h - 1);
    // Both limits apply at once: x 718 and y one pixel above the bottom.
    QTest::newRow("corner") << QRect(790, 595, 10, 5) << QPoint(718, 600 - h - 1);
}

void tst_UnitChooser::placement()
{
    QFETCH(QRect, button);
    QFETCH(QPoint, expected);
    // An 800 by 600 window, the size the rows' edge numbers assume.
    QCOMPARE(UnitChooser::placementFor(button, QSize(800, 600)), expected);
}

// With the window just as wide as the font tool bar, the size unit button
// stands at its right edge: the chooser opened there is held one pixel
// inside the window, at the right and at the top.
void tst_UnitChooser::staysInsideNearTheWindowEdge()
{
    h->window.resize(h->toolBar4->sizeHint().width(), 600);
    QWidget *button = h->find("Font_Size_");
    QTRY_VERIFY(button->isVisible());
    const QRect at(button->mapTo(&h->window, QPoint(0, 0)), button->size());
    // Precondition: centring would push the chooser past the window's right side.
    QVERIFY(at.center().x() + UnitChooser::ChooserWidth / 2 > h->window.width());
    open("Font_Size_");
    QCOMPARE(chooser()->parentWidget(), &h->window);
    // right() is x + width - 1, so width - 2 leaves one pixel between the chooser and the window
    // edge.
    QCOMPARE(chooser()->geometry().right(), h->window.width() - 2);
    // On the top tool bar it would also stand above the window.
    QVERIFY(at.y() + at.height() / 2 + 10 - UnitChooser::ChooserHeight / 2 <= 0);
    QCOMPARE(chooser()->y(), 1);
    // Keeping it inside moves the chooser but never shrinks it.
    QCOMPARE(chooser()->size(), QSize(UnitChooser::ChooserWidth, UnitChooser::ChooserHeight));
}

QTEST_MAIN(tst_UnitChooser)
#include "tst_unitchooser.moc"
