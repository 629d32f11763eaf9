/*
 * Drives the property panel through PanelHarness and checks its widgets against the control
 * vocabulary: where each control sits, its caption and hints, and the group boxes and dividers.
 * Other tests click buttons, open sheets and switch the selected style through the harness
 * controller. They then read back the memo, the sheet text, the modified flag and the top of the
 * history. Every test that changes state builds its own PanelHarness, so the shared one stays as
 * built for the placement rows. The screenshot test writes pictures only when an environment
 * variable names a directory.
 */
#include "panelharness.h"
#include "ui/dialogs/tcreateselector.h"

#include <QCheckBox>
#include <QFrame>
#include <QGraphicsEffect>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

using namespace qm::core;

class tst_PanelUi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyControlInItsPlace_data();
    void everyControlInItsPlace();
    void pagesAndGroupBoxes_data();
    void pagesAndGroupBoxes();
    void speedButtonWritesAndRemoves_data();
    void speedButtonWritesAndRemoves();
    void selectingAStyleShowsItWithoutHandlers();
    void textOnlyStyleClearsAndDisablesThePanel();
    void overriddenControls_data();
    void overriddenControls();
    void hintsReachTheStatusBar_data();
    void hintsReachTheStatusBar();
    void hintsGoToTheSelectorWhileItIsOpen();
    void screenshots();

private:
    // Built in initTestCase and deleted in cleanupTestCase; only everyControlInItsPlace reads it,
    // and it neither clicks nor edits, so every row sees the same freshly built panel.
    PanelHarness *shared = nullptr;
};

void tst_PanelUi::initTestCase()
{
    shared = new PanelHarness;
}

void tst_PanelUi::cleanupTestCase()
{
    delete shared;
}

void tst_PanelUi::everyControlInItsPlace_data()
{
    QTest::addColumn<QString>("name");
    // One row per vocabulary entry, named after the control, so a failing row names the control
    // that is wrong.
    for (const ControlInfo &c : PanelControls())
        QTest::newRow(qPrintable(c.objectName)) << c.objectName;
}

// Each control of the vocabulary exists once, under its name, in its tool
// bar or on its page inside its group box, with its caption and its hint
// split into tool tip and status tip.
void tst_PanelUi::everyControlInItsPlace()
{
    QFETCH(QString, name);
    const ControlInfo *info = FindPanelControl(name);
    // findChildren searches the whole window recursively, so a count of exactly one catches both a
    // missing control and a name used twice.
    const QList<QWidget *> found = shared->window.findChildren<QWidget *>(name);
    QCOMPARE(found.size(), 1);
    QWidget *w = found.first();

    QString place;
    QString box;
    // Walks outward through the parents: the innermost group box gives the box caption, and the
    // walk stops at the first tool bar, unit chooser or tab page, whose object name or tab text
    // becomes the place; a control on a tool bar therefore must have an empty box in the
    // vocabulary.
    for (QWidget *up = w->parentWidget(); up; up = up->parentWidget()) {
        if (auto *group = qobject_cast<QGroupBox *>(up); group && box.isEmpty())
            box = group->accessibleName();
        if (qobject_cast<QToolBar *>(up) || up->objectName() == PanelPlace::UnitChooser)
            place = up->objectName();
        // indexOf is -1 for anything that is not a direct page of the tab panel, so only the page
        // widget itself sets the place.
        const int page = shared->tabPanel->indexOf(up);
        if (page >= 0)
            place = shared->tabPanel->tabText(page);
        if (!place.isEmpty())
            break;
    }
    QCOMPARE(place, info->place);
    QCOMPARE(box, info->box);

    // Controls with an empty hint are not checked; for the rest, HintShort of the vocabulary hint
    // must be the tool tip and HintLong the status tip.
    if (!info->hint.isEmpty()) {
        QCOMPARE(w->toolTip(), HintShort(info->hint));
        QCOMPARE(w->statusTip(), HintLong(info->hint));
    }
    // Only these kinds have their "text" property compared with the vocabulary caption; every
    // other kind is skipped.
    switch (info->kind) {
    case ControlKind::UnitButton:
    case ControlKind::UnitChoice:
    case ControlKind::ColorCheck:
    case ControlKind::TransparentCheck:
    case ControlKind::PictureButton:
    case ControlKind::PictureCheck:
        QCOMPARE(w->property("text").toString(), info->caption);
        break;
    default:
        break;
    }
}

void tst_PanelUi::pagesAndGroupBoxes_data()
{
    // Both rows must end in the same layout: in one the panel makes the pages itself, in the other
    // the window already holds pages and its own dividers.
    QTest::addColumn<bool>("prepared");
    QTest::newRow("pages made by the panel") << false;
    QTest::newRow("pages and dividers made by the window") << true;
}

void tst_PanelUi::pagesAndGroupBoxes()
{
    QFETCH(bool, prepared);
    // A fresh harness per row, since the layout depends on what the window had before the panel
    // was built.
    PanelHarness h(prepared);
    QStringList tabs;
    for (int i = 0; i < h.tabPanel->count(); ++i)
        tabs << h.tabPanel->tabText(i);
    QCOMPARE(tabs, PanelPages());

    for (int i = 0; i < h.tabPanel->count(); ++i) {
        QStringList boxes;
        // The boxes of a page are collected in child order and compared as an ordered list, so
        // they must be created in the order PanelGroupBoxes lists them for that page.
        for (const QGroupBox *b : h.tabPanel->widget(i)->findChildren<QGroupBox *>()) {
            // The caption stands on the box's first, word-wrapped line.
            boxes << b->accessibleName();
            QCOMPARE(b->findChild<QLabel *>()->text(), b->accessibleName());
            QVERIFY(b->findChild<QLabel *>()->wordWrap());
            // A box's status tip is checked only when its vocabulary entry, found by caption,
            // carries a hint.
            for (const GroupBoxInfo &info : PanelGroupBoxes())
                if (info.caption == b->accessibleName() && !info.hint.isEmpty())
                    QCOMPARE(b->statusTip(), info.hint);
        }
        QStringList expected;
        for (const GroupBoxInfo &info : PanelGroupBoxes())
            if (info.page == tabs[i])
                expected << info.caption;
        QCOMPARE(boxes, expected);
    }

    // One divider after the window's own buttons, even if it put one there.
    for (QToolBar *bar : {h.toolBar4, h.toolBar3, h.toolBar2}) {
        // On each bar, actions[0] is the window's button, actions[1] the one divider and
        // actions[2] is no second divider; in the prepared row a doubled divider would make
        // actions[2] a separator.
        const QList<QAction *> actions = bar->actions();
        QVERIFY(!actions[0]->isSeparator());
        QVERIFY(actions[1]->isSeparator());
        QVERIFY(!actions[2]->isSeparator());
    }

    const auto *note = h.find<QLabel>("BackGroundNote");
    // The note may carry line breaks where it wraps; removing them and joining the vocabulary
    // lines with nothing between compares only the words.
    QCOMPARE(note->text().remove(u'\n'), BackgroundNoteLines().join(QString()));
    QVERIFY(note->wordWrap());
}

void tst_PanelUi::speedButtonWritesAndRemoves_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("declaration");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("otherDeclaration");
    // An empty page means the control is on a tool bar; the declarations carry the memo's leading
    // blank, which the sheet checks trim off.
    QTest::newRow("tool bar") << QString() << "Text_Align_Center"
                              << " Text-align: center;"
                              << "Text_Align_Justify"
                              << " Text-align: justify;";
    QTest::newRow("font style") << QString() << "Font_Style_Italic"
                                << " Font-style: italic;"
                                << "Font_Style_Normal"
                                << " Font-style: normal;";
    QTest::newRow("border") << "Цвет"
                            << "BorderDotted"
                            << " Border-style: dotted;"
                            << "BorderNone"
                            << " Border-style: none;";
    QTest::newRow("display") << "Блок"
                             << "DisplayTableCell"
                             << " Display: table-cell;"
                             << "DisplayInLine"
                             << " Display: inline;";
    QTest::newRow("float") << "Привязка и размеры"
                           << "FloatRight"
                           << " Float: right;"
                           << "FloatLeft"
                           << " Float: left;";
}

// A click puts the button down and writes its declaration into the memo and
// the sheet; another button of its group replaces the value; a click on the
// down button takes the declaration away.
void tst_PanelUi::speedButtonWritesAndRemoves()
{
    QFETCH(QString, page);
    QFETCH(QString, button);
    QFETCH(QString, declaration);
    QFETCH(QString, other);
    QFETCH(QString, otherDeclaration);
    PanelHarness h;
    h.show();
    h.showPage(page);
    auto *first = h.find<QToolButton>(button);
    auto *second = h.find<QToolButton>(other);
    // The first click must push exactly one history entry, checked against this value plus one.
    const int historyBefore = h.controller.history().Top();

    // First click: the button goes down and its declaration appears in the memo and the sheet, and
    // the sheet counts as modified.
    QTest::mouseClick(first, Qt::LeftButton);
    QVERIFY(first->isChecked());
    QVERIFY(h.memo().contains(declaration));
    QVERIFY(h.sheet().contains(declaration.trimmed()));
    QVERIFY(h.controller.SheetModified());
    QCOMPARE(h.controller.history().Top(), historyBefore + 1);

    // The second button belongs to the same group, so it takes the first one's place: only one
    // stays down and the sheet holds only the new value.
    QTest::mouseClick(second, Qt::LeftButton);
    QVERIFY(!first->isChecked());
    QVERIFY(second->isChecked());
    QVERIFY(!h.sheet().contains(declaration.trimmed()));
    QVERIFY(h.sheet().contains(otherDeclaration.trimmed()));

    // A click on the button that is down leaves no button of the group down and removes the
    // declaration from memo and sheet.
    QTest::mouseClick(second, Qt::LeftButton);
    QVERIFY(!second->isChecked());
    QVERIFY(!h.memo().contains(otherDeclaration));
    QVERIFY(!h.sheet().contains(otherDeclaration.trimmed()));
}

// The parser's state reaches every kind of widget, and setting the widgets
// runs none of their handlers: the sheet stays unmodified.
void tst_PanelUi::selectingAStyleShowsItWithoutHandlers()
{
    PanelHarness h;
    // The H1 rule comes first and is shown after opening; P is index 1 and is selected further
    // down.
    h.openSheet(QStringLiteral("H1 { text-align: right; margin-top: 5px; line-height: 1.5em; "
                               "color: red; font-family: serif; font-weight: bold; "
                               "background-color: transparent }\nP { color: blue }\n"));
    QVERIFY(h.find<QToolButton>("Text_Align_Right")->isChecked());
    QCOMPARE(h.edit(MarginTop)->text(), "5");
    // A field with a value reads as white; TextIndent, which H1 leaves unset, does not, nor does
    // MarginTop after the switch to P.
    QVERIFY(h.isWhite(h.edit(MarginTop)));
    QCOMPARE(h.edit(LineHeight)->text(), "1.5");
    // For 1.5em the number goes to the edit and the unit to the row's unit button, named with a
    // trailing underscore.
    QCOMPARE(h.find<QToolButton>("Line_Height_")->text(), "em");
    QVERIFY(!h.isWhite(h.edit(TextIndent)));
    QVERIFY(h.find<QCheckBox>("FontColorCheck")->isChecked());
    QCOMPARE(h.find("FontColor")->palette().color(QPalette::Window), QColor(Qt::red));
    QCOMPARE(h.find<QComboBox>("Font_Family")->currentText(), "serif");
    QVERIFY(h.isWhite(h.find("Font_Family")));
    // The second family field is enabled while a family is set; P sets none, so it is disabled
    // after the switch.
    QVERIFY(h.find("Font_Family2")->isEnabled());
    QCOMPARE(h.find<QComboBox>("Font_Weight")->currentText(), "bold");
    // font-weight: bold also puts the bold toggle down.
    QVERIFY(h.find<QToolButton>("Font_Size_Bold")->isChecked());
    // A transparent background ticks its check, disables the colour check and hides the colour
    // swatch.
    QVERIFY(h.find<QCheckBox>("BackGroundTransparent")->isChecked());
    QVERIFY(!h.find("BackGroundColorCheck")->isEnabled());
    QVERIFY(h.find("BackGroundColor")->isHidden());
    // Showing all of this counts as no edit.
    QVERIFY(!h.controller.SheetModified());

    // Index 1 is the P rule: everything H1 set is cleared, the font colour shows P's blue and the
    // background check is enabled again.
    h.controller.selectStyle(1);
    QVERIFY(!h.find<QToolButton>("Text_Align_Right")->isChecked());
    QCOMPARE(h.edit(MarginTop)->text(), QString());
    QVERIFY(!h.isWhite(h.edit(MarginTop)));
    QVERIFY(!h.find("Font_Family2")->isEnabled());
    QVERIFY(!h.find<QToolButton>("Font_Size_Bold")->isChecked());
    QCOMPARE(h.find("FontColor")->palette().color(QPalette::Window), QColor(Qt::blue));
    QVERIFY(h.find("BackGroundColorCheck")->isEnabled());
    QVERIFY(!h.controller.SheetModified());
}

// A nested block is edited as text only: the panel shows nothing, takes no
// input, and a pending font change never rewrites the block.
void tst_PanelUi::textOnlyStyleClearsAndDisablesThePanel()
{
    PanelHarness h;
    h.show();
    // The @media block is style 0 and P is style 1; opening on index 1 starts with an enabled
    // panel.
    const QString media = QStringLiteral("@media print {\n  a { color: red }\n}\n");
    h.openSheet(media + QStringLiteral("P { text-align: left; margin-top: 1px }\n"), 1);
    QVERIFY(h.find("Text_Align_Left")->isEnabled());
    h.choose("Font_Family", "serif"); // arms the deferred font change
    // The font change waits on the panel's timer, which is running now.
    QVERIFY(h.panel->fontOffOptionTimer()->isActive());
    // Pressing a unit button opens the unit chooser; both this and the timer must be cancelled by
    // the switch below.
    QTest::mousePress(h.find("Font_Size_"), Qt::LeftButton);
    QVERIFY(h.panel->unitChooser()->isVisible());

    // Selecting the @media block; its memo is kept to prove nothing is written into it afterwards.
    h.controller.selectStyle(0);
    const QStringList blockMemo = h.controller.memoLines();
    // Controls from tool bars and pages alike must be disabled; QVERIFY2 names the one that is
    // not.
    for (const QString &name : {"Text_Align_Left", "MarginTop", "Font_Family", "Font_Size_",
                                "FontColorCheck", "DisplayBlock", "OpenBackGround"})
        QVERIFY2(!h.find(name)->isEnabled(), qPrintable(name));
    QVERIFY(!h.find<QToolButton>("Text_Align_Left")->isChecked());
    QCOMPARE(h.edit(MarginTop)->text(), QString());
    // The timer is stopped, so the pending font change never fires into the block, and the chooser
    // is closed.
    QVERIFY(!h.panel->fontOffOptionTimer()->isActive());
    QVERIFY(!h.panel->unitChooser()->isVisible());
    // The block's memo and its text at the top of the sheet stay exactly as opened.
    QCOMPARE(h.controller.memoLines(), blockMemo);
    QVERIFY(h.sheet().startsWith(media.trimmed()));

    // Back on P the panel is enabled again and shows P's text-align.
    h.controller.selectStyle(1);
    QVERIFY(h.find("Text_Align_Left")->isEnabled());
    QVERIFY(h.find<QToolButton>("Text_Align_Left")->isChecked());
    QVERIFY(h.find("MarginTop")->isEnabled());
}

void tst_PanelUi::overriddenControls_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("winner"); // named in the control's hint
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("action"); // "click", "arrow" or nothing
    QTest::addColumn<QString>("after");  // in the sheet afterwards
    QTest::addColumn<QString>("property");

    // Each row names the declaration that wins in the control's hint, whether the control stays
    // enabled, what to do with it and what the sheet holds afterwards.
    QTest::newRow("doubled colour: the box untick removes both") << "P { color: red; color: blue }"
                                                                 << "Цвет"
                                                                 << "FontColorCheck"
                                                                 << "color:blue" << true << "click"
                                                                 << ""
                                                                 << "color";
    QTest::newRow("important margin: the arrow replaces its value")
        << "P { margin-top: 1px !important }"
        << "Отступы"
        << "MarginTop"
        << "margin-top:1px !important" << true << "arrow"
        << "margin-top:2px !important;"
        << "margin-top";
    QTest::newRow("margin shorthand: the arrow sets the side") << "P { margin: 0 }"
                                                               << "Отступы"
                                                               << "MarginTop"
                                                               << "margin:0" << true << "arrow"
                                                               << "margin:1px 0 0;"
                                                               << "margin";
    // The font shorthand disables the size box: no action is taken and the sheet keeps the rule as
    // opened.
    QTest::newRow("font shorthand: the size is disabled")
        << "P { font: 12px serif }" << QString() << "Font_Size"
        << "font:12px serif" << false << QString() << "P { font: 12px serif }"
        << "font";
}

// A control whose property a declaration below the marker decides shows its
// value with a mark and a hint naming it; a change edits that declaration,
// and no click adds one that could never apply.
void tst_PanelUi::overriddenControls()
{
    QFETCH(QString, sheet);
    QFETCH(QString, page);
    QFETCH(QString, control);
    QFETCH(QString, winner);
    QFETCH(bool, enabled);
    QFETCH(QString, action);
    QFETCH(QString, after);
    QFETCH(QString, property);
    PanelHarness h;
    h.show();
    h.openSheet(sheet + "\n");
    h.showPage(page);
    QWidget *w = h.find(control);
    // A graphics effect is the override mark; both tips must name the winning declaration.
    QVERIFY(w->graphicsEffect());
    QVERIFY2(w->toolTip().contains(winner), qPrintable(w->toolTip()));
    QVERIFY(w->statusTip().contains(winner));
    QCOMPARE(w->isEnabled(), enabled);
    // Showing the override is no edit.
    QVERIFY(!h.controller.SheetModified());

    if (action == "click") {
        auto *check = qobject_cast<QCheckBox *>(w);
        QVERIFY(check->isChecked());
        // The click lands six pixels in from the left edge, at mid-height.
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
        // Unticking removes every colour declaration, so the mark goes and the tool tip returns to
        // the vocabulary hint.
        QVERIFY(!check->isChecked());
        QVERIFY(!w->graphicsEffect());
        QCOMPARE(w->toolTip(), HintShort(FindPanelControl(control)->hint));
        QVERIFY(!h.sheet().contains(property + ':', Qt::CaseInsensitive));
        // Ticked again, the one declaration is the panel's and applies.
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
        QVERIFY(check->isChecked());
        QVERIFY(!w->graphicsEffect());
    } else if (action == "arrow") {
        // The edit shows the winning value: 1 for the !important row, 0 for the margin shorthand.
        QCOMPARE(h.edit(MarginTop)->text(), winner.contains("1px") ? "1" : "0");
        // The up-down of the MarginTop row, found by name through LengthFields.
        QWidget *arrows = h.find(LengthFields()[MarginTop].upDown);
        // Two pixels below the top, at mid-width, press and release on the up arrow: 1px becomes
        // 2px keeping !important, or margin: 0 becomes margin:1px 0 0.
        const QPoint up(arrows->width() / 2, 2);
        QTest::mousePress(arrows, Qt::LeftButton, {}, up);
        QTest::mouseRelease(arrows, Qt::LeftButton, {}, up);
        // The edited declaration still decides the property, so the mark stays.
        QVERIFY(w->graphicsEffect());
        QVERIFY2(h.sheet().contains(after), qPrintable(h.sheet()));
    } else {
        QVERIFY(h.sheet().contains(after));
    }
    // In every row the property stands exactly once in the sheet afterwards, so no click added a
    // second declaration.
    QCOMPARE(h.sheet().count(property + ':', Qt::CaseInsensitive), 1);
}

void tst_PanelUi::hintsReachTheStatusBar_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    // An empty page means the control is on a tool bar; text is the long hint the status label
    // must show.
    QTest::newRow("font box") << QString() << "Font_Size"
                              << "Выбор или ввод с клавиатуры размера шрифта";
    QTest::newRow("length field")
        << QString() << "Text_Indent"
        << "Установите кнопками или введите с клавиатуры любое число. Двойной щелчек стирает "
           "параметр.";
    QTest::newRow("bold toggle") << QString() << "Font_Size_Bold"
                                 << "Полужирное начертание шрифт    (Font-weight: bold;)";
    QTest::newRow("hint without bar") << "Блок"
                                      << "DisplayNone"
                                      << "Блок и его потомки НЕ СОЗДАЮТСЯ";
    QTest::newRow("field inside a hinted box") << "Отступы"
                                               << "PaddingLeft"
                                               << "Отступ контента от границ (самые внутренние)";
}

// Moving the mouse over a control shows the long part of its hint in the
// status bar, in bold blue.
void tst_PanelUi::hintsReachTheStatusBar()
{
    QFETCH(QString, page);
    QFETCH(QString, control);
    QFETCH(QString, text);
    PanelHarness h;
    h.show();
    h.showPage(page);
    // The hint arrives through event handling, so the spy lets the test wait for it.
    QSignalSpy shown(h.panel, &PropertyPanel::statusHintShown);
    // Through the window, as the system delivers the pointer: the widgets
    // under it get their enter events on the way.
    QWidget *target = h.find(control);
    // Starting at a corner makes the next move a real entry into the target and the widgets around
    // it.
    QTest::mouseMove(h.window.windowHandle(), QPoint(5, 5));
    QTest::mouseMove(h.window.windowHandle(), target->mapTo(&h.window, target->rect().center()));
    // QTRY_VERIFY keeps processing events until the signal has come or the timeout runs out.
    QTRY_VERIFY(!shown.isEmpty());
    auto *label = h.find<QLabel>("StatusHint");
    QCOMPARE(label->text(), text);
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::blue));
    QVERIFY(label->font().bold());
}

// While the selector is hidden, a hint goes to both the status label and the selector's LabelHint;
// once it is shown, only the selector gets new hints and the status bar keeps the last one.
void tst_PanelUi::hintsGoToTheSelectorWhileItIsOpen()
{
    PanelHarness h;
    TCreateSelector selector;
    h.panel->setHintTargets(h.window.statusBar(), &selector);
    auto *status = h.find<QLabel>("StatusHint");
    auto *labelHint = selector.findChild<QLabel *>("LabelHint");

    // With a '|' only the part after it is shown; a hint without one is shown whole.
    h.panel->ApplicationEventsHint(QStringLiteral("Кратко|Подробно"));
    QCOMPARE(status->text(), "Подробно");
    QCOMPARE(labelHint->text(), "Подробно");

    selector.show();
    h.panel->ApplicationEventsHint(QStringLiteral("Только это"));
    QCOMPARE(labelHint->text(), "Только это");
    QCOMPARE(status->text(), "Подробно");
    // Setting the hint targets adds no second status label to the window.
    QCOMPARE(h.window.findChildren<QLabel *>("StatusHint").size(), 1);
}

// Pictures of the tool bars and of every page, for the documentation; run
// with QM_SCREENSHOT_DIR set (under a real X server for real fonts).
void tst_PanelUi::screenshots()
{
    const QString out = qEnvironmentVariable("QM_SCREENSHOT_DIR");
    if (out.isEmpty())
        QSKIP("QM_SCREENSHOT_DIR not set");
    PanelHarness h;
    // A fixed window size keeps the pictures the same size from run to run.
    h.window.resize(792, 594);
    h.show();
    // One H1 rule sets a value for most controls, so the pictures show filled widgets.
    h.openSheet(QStringLiteral(
        "H1 { font-family: serif, monospace; font-weight: bold; font-size: 12px; "
        "font-style: italic; text-decoration: underline; text-indent: 2em; line-height: 1.4em; "
        "text-align: center; vertical-align: middle; margin-top: 10px; margin-left: 5%; "
        "padding-bottom: 4px; color: navy; border-color: #336699; border-style: dashed; "
        "border-width: 2px; background-image: url(Images/Back.gif); "
        "background-position: center top; background-attachment: fixed; "
        "background-repeat: repeat-x; display: table-cell; visibility: visible; "
        "overflow: hidden; clip: rect(0px, 100px, 50px, auto); position: relative; float: left; "
        "top: 5px; width: 50%; scrollbar-face-color: silver }\n"));
    // One file name per page, in tab order.
    const QStringList files = {"color", "margins", "background", "block", "position"};
    for (int i = 0; i < h.tabPanel->count(); ++i) {
        h.tabPanel->setCurrentIndex(i);
        QApplication::processEvents();
        QVERIFY(h.tabPanel->grab().save(out + "/panel-" + files[i] + ".png"));
    }
    // The tool bar picture runs from the window's top to the bottom edge of toolBar2.
    const int bottom = h.toolBar2->geometry().bottom() + 1;
    QVERIFY(h.window.grab(QRect(0, 0, h.window.width(), bottom)).save(out + "/panel-toolbars.png"));

    h.showPage(PanelPlace::PageMargins);
    QTest::mousePress(h.find("MarginTop_"), Qt::LeftButton);
    QApplication::processEvents();
    // The chooser's area is widened by 60 pixels on each side and 30 above and below, so its
    // surroundings show.
    const QRect chooser = h.panel->unitChooser()->geometry().adjusted(-60, -30, 60, 30);
    QVERIFY(h.window.grab(chooser).save(out + "/panel-unitchooser.png"));
}

QTEST_MAIN(tst_PanelUi)
#include "tst_panelui.moc"
