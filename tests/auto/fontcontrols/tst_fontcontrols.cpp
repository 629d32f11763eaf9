#include "../panelui/panelharness.h"

#include <QCheckBox>
#include <QToolButton>

using namespace qm::core;

// The font boxes, the bold toggle and the background picture.
class tst_FontControls : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void installedFontsFollowTheFixedItems();
    void familyOnAndOffWithTheSecondFamily();
    void doubleClickSwitchesAFamilyOff_data();
    void doubleClickSwitchesAFamilyOff();
    void typedFamily_data();
    void typedFamily();
    void sizeKeywordEmptiesTheUnit_data();
    void sizeKeywordEmptiesTheUnit();
    void sizeSwitchedOffReadsRazmer();
    void typedSizeIsAppliedWhole();
    void typedSizeKeepsItsUnit_data();
    void typedSizeKeepsItsUnit();
    void numberAfterAKeywordGetsAUnit();
    void typedFamilyIsNeverDeleted_data();
    void typedFamilyIsNeverDeleted();
    void emptiedFamilyBoxSwitchesTheFamilyOff();
    void secondFamilyOutsideTheListIsKept();
    void boldToggleAndWeightInStep_data();
    void boldToggleAndWeightInStep();
    void pictureChosen_data();
    void pictureChosen();
    void pictureDialogCancelled();
    void picturePathWithABlankIsQuoted();
    void untickingThePictureKeepsItsButtons();

private:
    QComboBox *box(const QString &name) const { return h->find<QComboBox>(name); }
    bool fontTimerArmed() const { return h->panel->fontOffOptionTimer()->isActive(); }

    PanelHarness *h = nullptr;
};

void tst_FontControls::init()
{
    h = new PanelHarness;
    h->show();
}

void tst_FontControls::cleanup()
{
    delete h;
}

void tst_FontControls::installedFontsFollowTheFixedItems()
{
    const QStringList fixed = FontCombos()[FontFamily].items;
    for (const QString name : {"Font_Family", "Font_Family2"}) {
        QComboBox *b = box(name);
        QCOMPARE(b->count(), fixed.size() + QFontDatabase::families().size());
        QCOMPARE(b->itemText(2), "sans-serif");
        QCOMPARE(b->itemText(fixed.size()), QFontDatabase::families().first());
        QCOMPARE(b->maxVisibleItems(), 20);
        QVERIFY(b->isEditable());
    }
    QVERIFY(!box("Font_Family2")->isEnabled());
}

// The second family is offered only while the first is set, and written
// only together with it; the change is applied by the deferred timer.
void tst_FontControls::familyOnAndOffWithTheSecondFamily()
{
    h->choose("Font_Family", "sans-serif");
    QVERIFY(h->isWhite(box("Font_Family")));
    QVERIFY(box("Font_Family2")->isEnabled());
    QVERIFY(h->controller.SheetModified());
    QVERIFY(fontTimerArmed());
    QVERIFY(!h->sheet().contains("Font-Family"));
    QTRY_VERIFY(h->sheet().contains("Font-Family: sans-serif;"));
    QVERIFY(!fontTimerArmed());

    h->choose("Font_Family2", "monospace");
    QVERIFY(h->isWhite(box("Font_Family2")));
    QTRY_VERIFY(h->sheet().contains("Font-Family: sans-serif, monospace;"));

    h->choose("Font_Family", "Шрифт выкл.");
    QVERIFY(!h->isWhite(box("Font_Family")));
    QVERIFY(!h->isWhite(box("Font_Family2")));
    QVERIFY(!box("Font_Family2")->isEnabled());
    QTRY_VERIFY(!h->sheet().contains("Font-Family"));
    QVERIFY(!h->memo().contains("Font-Family"));
}

void tst_FontControls::doubleClickSwitchesAFamilyOff_data()
{
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<QString>("left");
    QTest::newRow("first family") << "Font_Family"
                                  << "";
    QTest::newRow("second family") << "Font_Family2"
                                   << "Font-Family: serif;";
}

void tst_FontControls::doubleClickSwitchesAFamilyOff()
{
    QFETCH(QString, clicked);
    QFETCH(QString, left);
    h->openSheet(QStringLiteral("P { font-family: serif, cursive }\n"));
    QVERIFY(h->isWhite(box(clicked)));
    QTest::mouseDClick(box(clicked)->lineEdit(), Qt::LeftButton);
    QCOMPARE(box(clicked)->currentText(), "Шрифт выкл.");
    QVERIFY(!h->isWhite(box(clicked)));
    QTRY_VERIFY(!h->sheet().contains("cursive"));
    QCOMPARE(h->sheet().contains("Font-Family"), !left.isEmpty());
    if (!left.isEmpty())
        QVERIFY(h->sheet().contains(left));
}

void tst_FontControls::typedFamily_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("set");
    QTest::newRow("an item") << "fantasy" << true;
    QTest::newRow("a name the list lacks") << "Fantasia" << true;
}

// Typing is a change like a choice: an item or any other name sets the
// family, as typed. The focus stays in the box and nothing waits on the
// timer; the next applied change writes the family.
void tst_FontControls::typedFamily()
{
    QFETCH(QString, typed);
    QFETCH(bool, set);
    QLineEdit *edit = box("Font_Family")->lineEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    QCOMPARE(box("Font_Family")->currentText(), typed);
    QCOMPARE(h->isWhite(box("Font_Family")), set);
    QCOMPARE(box("Font_Family2")->isEnabled(), set);
    QVERIFY(!fontTimerArmed());
    QCOMPARE(QApplication::focusWidget(), edit->parentWidget());
    QCOMPARE(h->memo().contains("; Font-Family: " + typed + ";"), set);
    QTest::mouseClick(h->find("Text_Align_Left"), Qt::LeftButton);
    QCOMPARE(h->sheet().contains("Font-Family: " + typed + ";"), set);
}

void tst_FontControls::sizeKeywordEmptiesTheUnit_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("unit");
    QTest::newRow("large") << "large"
                           << "";
    QTest::newRow("xx-small") << "xx-small"
                              << "";
    QTest::newRow("smaller") << "smaller"
                             << "";
    QTest::newRow("a number keeps the unit") << "14"
                                             << "px";
}

// A size is applied at once; a keyword is written bare and the unit button
// shows no unit.
void tst_FontControls::sizeKeywordEmptiesTheUnit()
{
    QFETCH(QString, size);
    QFETCH(QString, unit);
    h->choose("Font_Size", size);
    QVERIFY(h->isWhite(box("Font_Size")));
    QCOMPARE(h->find<QToolButton>("Font_Size_")->text(), unit);
    QVERIFY(h->sheet().contains("Font-size: " + size + unit + ";"));
    QVERIFY(h->controller.SheetModified());
}

void tst_FontControls::sizeSwitchedOffReadsRazmer()
{
    h->openSheet(QStringLiteral("P { font-size: 12px }\n"));
    h->choose("Font_Size", "выкл.");
    QVERIFY(!h->isWhite(box("Font_Size")));
    QVERIFY(!h->sheet().contains("Font-size"));
    QTRY_COMPARE(box("Font_Size")->currentText(), "Размер");
    QVERIFY(!h->sheet().contains("Font-size"));
}

void tst_FontControls::boldToggleAndWeightInStep_data()
{
    QTest::addColumn<QString>("weight");
    QTest::addColumn<bool>("bold");
    QTest::newRow("bold") << "bold" << true;
    QTest::newRow("bolder") << "bolder" << false;
    QTest::newRow("700") << "700" << false;
    QTest::newRow("not set") << "Толщина не задана" << false;
}

// Font_Size_Bold is down exactly while the weight reads "bold", whichever of
// the two the user changes.
void tst_FontControls::boldToggleAndWeightInStep()
{
    QFETCH(QString, weight);
    QFETCH(bool, bold);
    auto *toggle = h->find<QToolButton>("Font_Size_Bold");
    QTest::mouseClick(toggle, Qt::LeftButton);
    QVERIFY(toggle->isChecked());
    QCOMPARE(box("Font_Weight")->currentText(), "bold");
    QVERIFY(h->isWhite(box("Font_Weight")));
    QVERIFY(h->sheet().contains("Font-weight: bold;"));

    h->choose("Font_Weight", weight);
    QCOMPARE(toggle->isChecked(), bold);
    QTRY_VERIFY(!fontTimerArmed());
    QCOMPARE(h->sheet().contains("Font-weight: " + weight + ";"), weight != "Толщина не задана");

    if (!toggle->isChecked()) {
        QTest::mouseClick(toggle, Qt::LeftButton);
        QCOMPARE(box("Font_Weight")->currentText(), "bold");
    }
    QTest::mouseClick(toggle, Qt::LeftButton);
    QVERIFY(!toggle->isChecked());
    QCOMPARE(box("Font_Weight")->currentText(), "Толщина не задана");
    QVERIFY(!h->isWhite(box("Font_Weight")));
    QVERIFY(!h->sheet().contains("Font-weight"));
}

void tst_FontControls::pictureChosen_data()
{
    QTest::addColumn<QString>("sheet"); // in the temporary folder <dir>; empty: unsaved
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("caption");
    QTest::newRow("below the sheet's folder") << "site/a.css"
                                              << "<dir>/site/Images/Back.GIF"
                                              << "Images/Back.GIF"
                                              << "Images/Back.GIF";
    QTest::newRow("next to the sheet") << "site/a.css"
                                       << "<dir>/site/Fon.Jpg"
                                       << "Fon.Jpg"
                                       << "Fon.Jpg";
    QTest::newRow("outside the folder") << "site/a.css"
                                        << "<dir>/other/Pic.gif"
                                        << "<dir>/other/Pic.gif"
                                        << "<dir>/other/Pic.gif";
    QTest::newRow("folder name is only a prefix") << "site/a.css"
                                                  << "<dir>/site2/p.gif"
                                                  << "<dir>/site2/p.gif"
                                                  << "<dir>/site2/p.gif";
    QTest::newRow("drive letter and backslashes") << "site/a.css"
                                                  << "C:\\Web\\Img\\P.gif"
                                                  << "C:/Web/Img/P.gif"
                                                  << "/Web/Img/P.gif";
    QTest::newRow("unsaved sheet keeps the whole path") << ""
                                                        << "<dir>/site/b.png"
                                                        << "<dir>/site/b.png"
                                                        << "<dir>/site/b.png";
}

// A picture in the sheet's folder gets a path relative to the sheet, with
// forward slashes and its own letter case; the picture box is enabled and
// ticked and its declaration applied, without marking the sheet.
void tst_FontControls::pictureChosen()
{
    QFETCH(QString, sheet);
    QFETCH(QString, picture);
    QFETCH(QString, path);
    QFETCH(QString, caption);
    const QString dir = h->dir.path();
    picture.replace("<dir>", dir);
    path.replace("<dir>", dir);
    caption.replace("<dir>", dir);
    if (!sheet.isEmpty())
        h->openSheet(QStringLiteral("P { color: red }\n"), 0, sheet);
    h->showPage(PanelPlace::PageBackground);
    auto *check = h->find<QCheckBox>("BackGroundAttCheck");
    QVERIFY(!check->isEnabled());
    QVERIFY(!h->find("BGrPosCC")->isEnabled());

    h->prompts.paths << picture;
    QTest::mouseClick(h->find("OpenBackGround"), Qt::LeftButton);
    QCOMPARE(h->prompts.asked.last().kind, "open");
    QCOMPARE(h->prompts.asked.last().caption, "Выбор фонового рисунка");
    QVERIFY(check->isEnabled());
    QVERIFY(check->isChecked());
    QCOMPARE(check->text(), caption);
    QCOMPARE(check->statusTip(), path);
    QVERIFY(h->find("BGrPosCC")->isEnabled());
    QVERIFY(h->memo().contains("; BackGround-Image: url(" + path + ");"));
    QVERIFY(h->sheet().contains("BackGround-Image: url(" + path + ");"));
    QVERIFY(!h->controller.SheetModified());
    QCOMPARE(QApplication::focusWidget(), h->zf);
}

// A path CSS cannot hold bare is written in quotes, and the style read back
// shows the picture in its box.
void tst_FontControls::picturePathWithABlankIsQuoted()
{
    h->openSheet(QStringLiteral("P { color: red }\n"), 0, "site/a.css");
    h->showPage(PanelPlace::PageBackground);
    h->prompts.paths << h->dir.filePath("site/My Pics/Sky (1).gif");
    QTest::mouseClick(h->find("OpenBackGround"), Qt::LeftButton);
    QVERIFY(h->sheet().contains("BackGround-Image: url(\"My Pics/Sky (1).gif\");"));
    auto *check = h->find<QCheckBox>("BackGroundAttCheck");
    QVERIFY(check->isChecked());
    QCOMPARE(check->text(), "My Pics/Sky (1).gif");
    QVERIFY(h->find("BGrPosCC")->isEnabled());
    // Read again from the sheet, it is still the picture.
    h->controller.selectStyle(0);
    QVERIFY(check->isChecked());
    QCOMPARE(check->statusTip(), "My Pics/Sky (1).gif");
}

void tst_FontControls::pictureDialogCancelled()
{
    h->showPage(PanelPlace::PageBackground);
    const QString sheet = h->sheet();
    h->edit(TextIndent)->setFocus();
    QTest::mouseClick(h->find("OpenBackGround"), Qt::LeftButton);
    QCOMPARE(h->prompts.count("open"), 1);
    QVERIFY(!h->find("BackGroundAttCheck")->isEnabled());
    QCOMPARE(h->find<QCheckBox>("BackGroundAttCheck")->text(), "Рисунок не выбран");
    QCOMPARE(h->sheet(), sheet);
    QCOMPARE(QApplication::focusWidget(), h->zf);
}

// Unticking the picture greys out its fifteen buttons, keeps which are down,
// and drops all four picture declarations without marking the sheet;
// ticking it again restores them.
void tst_FontControls::untickingThePictureKeepsItsButtons()
{
    h->openSheet(QStringLiteral("P { background-image: url(Img/a.gif); background-position: "
                                "center center; background-attachment: fixed; background-repeat: "
                                "repeat-x }\nH1 { }\n"));
    h->showPage(PanelPlace::PageBackground);
    auto *check = h->find<QCheckBox>("BackGroundAttCheck");
    const QStringList down = {"BGrPosCC", "BGrAttFixed", "BGrRepX"};
    QVERIFY(check->isChecked());

    const QPoint box(6, check->height() / 2); // on the box itself
    QTest::mouseClick(check, Qt::LeftButton, {}, box);
    QVERIFY(!check->isChecked());
    for (const QString &name : down) {
        QVERIFY(h->find<QToolButton>(name)->isChecked());
        QVERIFY(!h->find(name)->isEnabled());
    }
    QVERIFY(!h->find("BGrRepY")->isEnabled());
    QVERIFY(!h->sheet().contains("BackGround", Qt::CaseInsensitive));
    QVERIFY(!h->controller.SheetModified());

    QVERIFY(check->isEnabled());
    QCOMPARE(check->text(), "Img/a.gif");

    QTest::mouseClick(check, Qt::LeftButton, {}, box);
    QVERIFY(h->sheet().contains("BackGround-Image: url(Img/a.gif);"));
    QVERIFY(h->sheet().contains("BackGround-position: center center;"));
    QVERIFY(h->sheet().contains("BackGround-Attachment: fixed;"));
    QVERIFY(h->sheet().contains("BackGround-Repeat: repeat-x;"));
    QVERIFY(h->find("BGrRepY")->isEnabled());

    // Another style shows its own picture buttons, all up.
    h->controller.selectStyle(1);
    QVERIFY(!h->find<QToolButton>("BGrPosCC")->isChecked());
}

// Typing into a font box keeps the focus and the text under the caret; the
// memo follows every character and the next applied change takes it into
// the sheet. A size keyword typed letter by letter leaves no half-typed
// declarations behind.
void tst_FontControls::typedSizeIsAppliedWhole()
{
    h->openSheet(QStringLiteral("P { font-size: 12px }\n"));
    QLineEdit *edit = box("Font_Size")->lineEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "x-large");
    QCOMPARE(QApplication::focusWidget(), edit->parentWidget());
    QCOMPARE(edit->text(), "x-large");
    QVERIFY(h->memo().contains("; Font-size: x-large;"));
    QVERIFY(h->sheet().contains("font-size: 12px"));
    QVERIFY(h->controller.SheetModified());

    QTest::mouseClick(h->find("Text_Align_Left"), Qt::LeftButton);
    QVERIFY(h->sheet().contains("Font-size: x-large;"));
    QCOMPARE(h->sheet().count("Font-size", Qt::CaseInsensitive), 1);
    QCOMPARE(h->find<QToolButton>("Font_Size_")->text(), QString());
}

void tst_FontControls::typedSizeKeepsItsUnit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("size"); // the box afterwards
    QTest::addColumn<QString>("unit"); // Font_Size_ afterwards
    QTest::addColumn<QString>("declaration");
    QTest::newRow("em") << "1.3em"
                        << "1.3"
                        << "em"
                        << "Font-size: 1.3em;";
    QTest::newRow("percent") << "120%"
                             << "120"
                             << "%"
                             << "Font-size: 120%;";
    QTest::newRow("rem") << "2rem"
                         << "2"
                         << "rem"
                         << "Font-size: 2rem;";
    QTest::newRow("a bare number takes the unit shown") << "14"
                                                        << "14"
                                                        << "pt"
                                                        << "Font-size: 14pt;";
    QTest::newRow("half a unit: the last size typed stays") << "1.3e"
                                                            << "1.3"
                                                            << "pt"
                                                            << "Font-size: 1.3pt;";
    QTest::newRow("no size at all: the box shows the size again") << "big"
                                                                  << "12"
                                                                  << "pt"
                                                                  << "P { font-size: 12pt }";
}

// A size typed with its unit is taken with that unit when the box is left;
// what is no size never reaches the sheet.
void tst_FontControls::typedSizeKeepsItsUnit()
{
    QFETCH(QString, typed);
    QFETCH(QString, size);
    QFETCH(QString, unit);
    QFETCH(QString, declaration);
    h->openSheet(QStringLiteral("P { font-size: 12pt }\n"));
    QLineEdit *edit = box("Font_Size")->lineEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    QVERIFY(!h->memo().contains("empt"));
    QCOMPARE(h->memo().count("Font-size", Qt::CaseInsensitive), 1);
    h->zf->setFocus(Qt::OtherFocusReason);
    QCOMPARE(QApplication::focusWidget(), h->zf); // leaving took it nowhere else
    QVERIFY2(h->sheet().contains(declaration), qPrintable(h->sheet()));
    QCOMPARE(box("Font_Size")->currentText(), size);
    QCOMPARE(h->find<QToolButton>("Font_Size_")->text(), unit);
}

// A keyword empties the unit button; a number chosen after it is written
// with px, never bare.
void tst_FontControls::numberAfterAKeywordGetsAUnit()
{
    h->choose("Font_Size", "large");
    QCOMPARE(h->find<QToolButton>("Font_Size_")->text(), QString());
    h->choose("Font_Size", "12");
    QVERIFY(h->sheet().contains("Font-size: 12px;"));
    QCOMPARE(h->find<QToolButton>("Font_Size_")->text(), "px");
}

void tst_FontControls::typedFamilyIsNeverDeleted_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("caret"); // where typing starts; -1: the whole text replaced
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("declaration");
    QTest::newRow("correcting Robto to Roboto") << "P { font-family: Robto }" << 3 << "o"
                                                << "Font-Family: Roboto;";
    QTest::newRow("a web font") << "P { font-family: serif }" << -1 << "Open Sans"
                                << "Font-Family: Open Sans;";
    QTest::newRow("a name CSS needs in quotes") << "P { font-family: serif }" << -1 << "3D Font"
                                                << "Font-Family: \"3D Font\";";
}

// A family name the list lacks is written as typed, quoted where CSS needs
// it; the declaration never goes while the user types.
void tst_FontControls::typedFamilyIsNeverDeleted()
{
    QFETCH(QString, sheet);
    QFETCH(int, caret);
    QFETCH(QString, typed);
    QFETCH(QString, declaration);
    h->openSheet(sheet + "\n");
    QLineEdit *edit = box("Font_Family")->lineEdit();
    edit->setFocus();
    if (caret < 0)
        edit->selectAll();
    else
        edit->setCursorPosition(caret);
    for (const QChar c : typed) {
        QTest::keyClicks(edit, QString(c));
        QVERIFY2(h->memo().contains("; Font-Family: "), qPrintable(h->memo()));
        QVERIFY(h->isWhite(box("Font_Family")));
    }
    h->zf->setFocus(Qt::OtherFocusReason); // leaving the box applies it
    QVERIFY2(h->sheet().contains(declaration), qPrintable(h->sheet()));
}

// While the box is empty the family stays; left empty, the box switches it
// off as its first item does.
void tst_FontControls::emptiedFamilyBoxSwitchesTheFamilyOff()
{
    h->openSheet(QStringLiteral("P { font-family: Roboto, serif }\n"));
    QLineEdit *edit = box("Font_Family")->lineEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), QString());
    QVERIFY2(h->memo().contains("Font-Family: Roboto, serif", Qt::CaseInsensitive),
             qPrintable(h->memo()));
    h->zf->setFocus(Qt::OtherFocusReason);
    QVERIFY(!h->sheet().contains("Font-Family"));
    QCOMPARE(box("Font_Family")->currentText(), "Шрифт выкл.");
    QVERIFY(!box("Font_Family2")->isEnabled());
    QVERIFY(h->controller.SheetModified());
}

// Choosing a first family keeps a second family that the list lacks.
void tst_FontControls::secondFamilyOutsideTheListIsKept()
{
    h->openSheet(QStringLiteral("P { font-family: serif, Quillmere Sans }\n"));
    QCOMPARE(box("Font_Family2")->currentText(), "Quillmere Sans");
    h->choose("Font_Family", "cursive");
    QTRY_VERIFY(h->sheet().contains("Font-Family: cursive, Quillmere Sans;"));
}

QTEST_MAIN(tst_FontControls)
#include "tst_fontcontrols.moc"
