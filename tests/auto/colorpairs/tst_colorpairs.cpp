#include "../panelui/panelharness.h"

#include <QCheckBox>
#include <QMouseEvent>

using namespace qm::core;

// The seven colour pairs with the real colour picker, and the transparent
// background.
class tst_ColorPairs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pickingSetsThePair_data();
    void pickingSetsThePair();
    void cancelledPickerChangesNothing();
    void checkBoxAddsAndRemoves_data();
    void checkBoxAddsAndRemoves();
    void transparentWinsOverTheColour();

private:
    // Clicks a colour panel; the picker that opens takes the swatch of pure
    // red, or is closed without a choice.
    void clickPanel(const QString &panel, bool pickRed);
    QCheckBox *check(const QString &name) const { return h->find<QCheckBox>(name); }
    void tick(const QString &name)
    {
        QTest::mouseClick(check(name), Qt::LeftButton, {}, QPoint(6, check(name)->height() / 2));
    }

    PanelHarness *h = nullptr;
};

void tst_ColorPairs::init()
{
    h = new PanelHarness;
    h->show();
    h->showPage(PanelPlace::PageColor);
}

void tst_ColorPairs::cleanup()
{
    delete h;
}

void tst_ColorPairs::clickPanel(const QString &panel, bool pickRed)
{
    bool shown = false;
    QTimer::singleShot(0, h->colorForm, [&] {
        // The picker's own modal loop runs now.
        shown = h->colorForm->isVisible();
        if (!pickRed) {
            h->colorForm->close();
            return;
        }
        QWidget *image = h->colorForm->findChild<QWidget *>("Image1");
        const QPoint red(12 * 11 + 5, 1 * 15 + 7);
        QMouseEvent move(QEvent::MouseMove, red, image->mapToGlobal(red), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(image, &move);
        QTest::mouseClick(image, Qt::LeftButton, {}, red);
    });
    QTest::mouseClick(h->find(panel), Qt::LeftButton);
    QVERIFY(shown);
    QVERIFY(!h->colorForm->isVisible());
}

void tst_ColorPairs::pickingSetsThePair_data()
{
    QTest::addColumn<int>("pair");
    for (int pair = 0; pair < ColorPairCount; ++pair)
        QTest::newRow(qPrintable(ColorPairs()[pair].panel)) << pair;
}

// Picking a colour ticks the pair, even when it was not ticked, and applies
// its declaration.
void tst_ColorPairs::pickingSetsThePair()
{
    QFETCH(int, pair);
    const ColorPairInfo &info = ColorPairs()[pair];
    QVERIFY(!check(info.check)->isChecked());
    clickPanel(info.panel, true);
    QVERIFY(check(info.check)->isChecked());
    QCOMPARE(h->find(info.panel)->palette().color(QPalette::Window), QColor(Qt::red));
    QVERIFY(h->memo().contains(info.declaration + "RED;"));
    QVERIFY(h->sheet().contains(info.declaration.mid(1) + "RED;"));
    QVERIFY(h->controller.SheetModified());
}

void tst_ColorPairs::cancelledPickerChangesNothing()
{
    h->openSheet(QStringLiteral("P { border-color: navy }\n"));
    const QStringList memo = h->controller.memoLines();
    clickPanel("BorderColor", false);
    clickPanel("FontColor", false);
    QVERIFY(check("BorderColorCheck")->isChecked());
    QVERIFY(!check("FontColorCheck")->isChecked());
    QCOMPARE(h->find("BorderColor")->palette().color(QPalette::Window), QColor(0, 0, 0x80));
    QCOMPARE(h->controller.memoLines(), memo);
    QVERIFY(!h->controller.SheetModified());
}

void tst_ColorPairs::checkBoxAddsAndRemoves_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("declaration");
    QTest::newRow("text colour: the default black") << "FontColorCheck"
                                                    << "color: BLACK;";
    QTest::newRow("scroll-bar face: the default silver") << "ScrollBarFaceColorCheck"
                                                         << "Scrollbar-face-color: SILVER;";
    QTest::newRow("border: the colour of the style") << "BorderColorCheck"
                                                     << "Border-color: TEAL;";
}

// Ticking writes the colour the panel holds; unticking removes it and the
// panel keeps its colour for the next tick.
void tst_ColorPairs::checkBoxAddsAndRemoves()
{
    QFETCH(QString, box);
    QFETCH(QString, declaration);
    h->openSheet(QStringLiteral("P { border-color: teal }\nH1 { }\n"));
    if (box != "BorderColorCheck")
        h->controller.selectStyle(1);
    const bool ticked = check(box)->isChecked();
    if (ticked) {
        tick(box);
        QVERIFY(!h->sheet().contains(declaration));
        QVERIFY(h->controller.SheetModified());
    }
    tick(box);
    QVERIFY(check(box)->isChecked());
    QVERIFY(h->sheet().contains(declaration));
    QVERIFY(h->controller.SheetModified());
    tick(box);
    QVERIFY(!h->sheet().contains(declaration));
}

// While the background is transparent the colour pair is greyed out and its
// panel hidden, and only the transparent declaration is written.
void tst_ColorPairs::transparentWinsOverTheColour()
{
    h->openSheet(QStringLiteral("P { background-color: #FFFFEE }\n"));
    QVERIFY(check("BackGroundColorCheck")->isChecked());
    tick("BackGroundTransparent");
    QVERIFY(check("BackGroundTransparent")->isChecked());
    QVERIFY(!check("BackGroundColorCheck")->isEnabled());
    QVERIFY(h->find("BackGroundColor")->isHidden());
    QVERIFY(h->memo().contains("; BackGround-color: transparent;"));
    QVERIFY(!h->sheet().contains("#FFFFEE"));
    QCOMPARE(h->sheet().count("BackGround-color"), 1);

    // The colour pair kept its tick and colour underneath.
    tick("BackGroundTransparent");
    QVERIFY(check("BackGroundColorCheck")->isEnabled());
    QVERIFY(check("BackGroundColorCheck")->isChecked());
    QVERIFY(!h->find("BackGroundColor")->isHidden());
    QVERIFY(!h->sheet().contains("transparent"));
    QVERIFY(h->sheet().contains("BackGround-color: #FFFFEE;"));
}

QTEST_MAIN(tst_ColorPairs)
#include "tst_colorpairs.moc"
