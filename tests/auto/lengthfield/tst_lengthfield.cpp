#include "../panelui/panelharness.h"
#include "core/panel/lengths.h"
#include "ui/panel/updown.h"

using namespace qm::core;

// The numeric length fields as the user meets them: typing, leaving, double
// clicking and the arrows of the up-down.
class tst_LengthField : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void typingObeysTheKeyFilter_data();
    void typingObeysTheKeyFilter();
    void clickAndKeyReleaseWriteNoEmptyNumber();
    void leavingCleansTheText_data();
    void leavingCleansTheText();
    void doubleClickClears_data();
    void doubleClickClears();
    void arrowsStep_data();
    void arrowsStep();
    void arrowsStopAtTheRange();

private:
    void clickArrow(int row, bool up);
    void leave() { h->zf->setFocus(Qt::OtherFocusReason); }

    PanelHarness *h = nullptr;
};

void tst_LengthField::init()
{
    h = new PanelHarness;
    h->show();
}

void tst_LengthField::cleanup()
{
    delete h;
}

void tst_LengthField::clickArrow(int row, bool up)
{
    QWidget *arrows = h->find(LengthFields()[row].upDown);
    const QPoint at(arrows->width() / 2, up ? 2 : arrows->height() - 3);
    QTest::mousePress(arrows, Qt::LeftButton, {}, at);
    QTest::mouseRelease(arrows, Qt::LeftButton, {}, at);
}

void tst_LengthField::typingObeysTheKeyFilter_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::newRow("digits") << ""
                            << "120"
                            << "120";
    QTest::newRow("comma becomes a point") << ""
                                           << ","
                                           << ".";
    QTest::newRow("decimal") << ""
                             << "1,5"
                             << "1.5";
    QTest::newRow("second point refused") << "1.5"
                                          << ".,"
                                          << "1.5";
    QTest::newRow("minus goes in front") << "12"
                                         << "-"
                                         << "-12";
    QTest::newRow("minus then digits") << ""
                                       << "-5"
                                       << "-5";
    QTest::newRow("second minus takes the sign away") << "-12"
                                                      << "-"
                                                      << "12";
    QTest::newRow("letters and units refused") << "3"
                                               << "px%a "
                                               << "3";
    QTest::newRow("digit behind an inner minus refused") << "1-"
                                                         << "2"
                                                         << "1-";
    QTest::newRow("9999 still takes a digit") << "9999"
                                              << "9"
                                              << "99999";
    QTest::newRow("beyond 9999 nothing printable") << "99999"
                                                   << "9.-"
                                                   << "99999";
    QTest::newRow("negative beyond 9999") << "-10000"
                                          << "1"
                                          << "-10000";
    QTest::newRow("minus refused when it would pass 9999") << "10000"
                                                           << "-"
                                                           << "10000";
}

// Each key is filtered against the text as it stands before it.
void tst_LengthField::typingObeysTheKeyFilter()
{
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    h->setLength(LetterSpacing, before);
    QLineEdit *edit = h->edit(LetterSpacing);
    edit->setFocus();
    edit->end(false);
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), after);
    QCOMPARE(h->model.state().lengths[LetterSpacing].text, after);
    // The key release regenerated the memo from what the field holds; a text
    // that is no number yet (".", "1-") writes nothing.
    QCOMPARE(h->memo().contains(" Letter-spacing: " + after + "px;"), IsCssNumber(after));
    QCOMPARE(h->memo().contains("Letter-spacing"), IsCssNumber(after));
}

// Backspace passes at the limit; a click makes the field set, and the next
// key release regenerates the memo, which an empty number leaves without
// the declaration (" Text-indent: px;" is no CSS).
void tst_LengthField::clickAndKeyReleaseWriteNoEmptyNumber()
{
    QLineEdit *edit = h->edit(TextIndent);
    QTest::mouseClick(edit, Qt::LeftButton);
    QVERIFY(h->isWhite(edit));
    QVERIFY(h->controller.SheetModified());
    QVERIFY(!h->memo().contains("Text-indent"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QVERIFY(h->isWhite(edit));
    QVERIFY(!h->memo().contains("Text-indent"));
    // The memo on screen follows the regenerated lines before any apply.
    QCOMPARE(h->memoView->toPlainText(), h->memo());

    QTest::keyClicks(edit, "99999");
    QCOMPARE(edit->text(), "99999");
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), "9999");
    QVERIFY(h->memo().contains("; Text-indent: 9999px;"));
}

void tst_LengthField::leavingCleansTheText_data()
{
    QTest::addColumn<QString>("typed"); // as pasted: no key filter
    QTest::addColumn<QString>("cleaned");
    QTest::addColumn<bool>("set");
    QTest::addColumn<int>("position"); // of the up-down afterwards
    QTest::newRow("comma") << "1,5"
                           << "1.5" << true << 1;
    QTest::newRow("letters inside") << "12a3"
                                    << "123" << true << 0;
    QTest::newRow("two points kept") << "1.2.3"
                                     << "1.2.3" << true << 1;
    QTest::newRow("unit letters") << "-7.5em"
                                  << "-7.5" << true << -7;
    QTest::newRow("only letters") << "auto"
                                  << "" << false << 0;
    QTest::newRow("lone minus before point") << "-.5"
                                             << "-.5" << true << 0;
    QTest::newRow("integer part beyond range") << "99999.5"
                                               << "99999.5" << true << 10000;
}

// Leaving a field cleans its text without an error box; an empty result
// makes the field not set. Nothing is applied to the sheet yet.
void tst_LengthField::leavingCleansTheText()
{
    QFETCH(QString, typed);
    QFETCH(QString, cleaned);
    QFETCH(bool, set);
    QFETCH(int, position);
    QLineEdit *edit = h->edit(MarginTop);
    h->showPage(PanelPlace::PageMargins);
    // The field as a click leaves it, set and focused, but without the
    // click's own mark on the sheet: only what leaving does counts here.
    h->setLength(MarginTop, QString());
    edit->setFocus(Qt::MouseFocusReason);
    const QString sheetBefore = h->sheet();
    edit->setText(typed);

    leave();
    QCOMPARE(edit->text(), cleaned);
    QCOMPARE(h->isWhite(edit), set);
    QCOMPARE(h->model.state().lengths[MarginTop].upDown, position);
    // "1.2.3" stays in the field, but is no number to write.
    QCOMPARE(h->memo().contains("; Margin-top: " + cleaned + "px;"), set && IsCssNumber(cleaned));
    QCOMPARE(h->memo().contains("Margin-top"), set && IsCssNumber(cleaned));
    QCOMPARE(h->sheet(), sheetBefore);
    QVERIFY(!h->controller.SheetModified());
    QVERIFY(h->prompts.asked.isEmpty());
}

void tst_LengthField::doubleClickClears_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("modified");
    QTest::newRow("set field") << "5" << true;
    QTest::newRow("empty field") << "" << false;
}

// A double click empties the field and applies at once: the declaration
// leaves memo and sheet. An empty field does not mark the sheet.
void tst_LengthField::doubleClickClears()
{
    QFETCH(QString, text);
    QFETCH(bool, modified);
    h->openSheet(text.isEmpty() ? "P { }\n" : "P { padding-left: " + text + "px }\n");
    h->showPage(PanelPlace::PageMargins);
    QLineEdit *edit = h->edit(PaddingLeft);
    QCOMPARE(h->isWhite(edit), !text.isEmpty());

    QTest::mouseDClick(edit, Qt::LeftButton);
    QCOMPARE(edit->text(), QString());
    QVERIFY(!h->isWhite(edit));
    QVERIFY(!h->memo().contains("Padding-left"));
    QVERIFY(!h->sheet().contains("Padding-left", Qt::CaseInsensitive));
    QCOMPARE(h->controller.SheetModified(), modified);
}

void tst_LengthField::arrowsStep_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("after");
    QTest::newRow("empty, up") << "" << true << "1";
    QTest::newRow("empty, down") << "" << false << "-1";
    QTest::newRow("integer, up") << "7" << true << "8";
    QTest::newRow("negative, down") << "-7" << false << "-8";
    QTest::newRow("2.5 rounds to even, up") << "2.5" << true << "2";
    QTest::newRow("2.5 rounds to even, down") << "2.5" << false << "2";
    QTest::newRow("3.5, up") << "3.5" << true << "4";
    QTest::newRow("3.5, down") << "3.5" << false << "4";
    QTest::newRow("lone minus reads 0") << "-" << true << "1";
}

// An arrow makes the field set and steps it (a decimal becomes its rounded
// tag); the mouse-up applies the change to the sheet.
void tst_LengthField::arrowsStep()
{
    QFETCH(QString, typed);
    QFETCH(bool, up);
    QFETCH(QString, after);
    QLineEdit *edit = h->edit(WordSpacing);
    edit->setFocus();
    QTest::keyClicks(edit, typed);
    QVERIFY(!h->isWhite(edit));

    clickArrow(WordSpacing, up);
    QCOMPARE(edit->text(), after);
    QVERIFY(h->isWhite(edit));
    QVERIFY(h->sheet().contains("Word-spacing: " + after + "px;"));
    QVERIFY(h->controller.SheetModified());
    QVERIFY(h->prompts.asked.isEmpty());
}

// The up-down's position runs from -10000 to 10000; a click beyond does not
// reach the field.
void tst_LengthField::arrowsStopAtTheRange()
{
    PanelState s = h->model.state();
    s.lengths[LineHeight].upDown = 10000;
    s.lengths[LineHeight].text = QStringLiteral("42");
    s.lengths[LineHeight].set = true;
    h->model.setState(s);
    clickArrow(LineHeight, true);
    QCOMPARE(h->edit(LineHeight)->text(), "42");
    QCOMPARE(h->model.state().lengths[LineHeight].upDown, 10000);
    clickArrow(LineHeight, false);
    QCOMPARE(h->edit(LineHeight)->text(), "41");
    QCOMPARE(h->model.state().lengths[LineHeight].upDown, 9999);
}

QTEST_MAIN(tst_LengthField)
#include "tst_lengthfield.moc"
