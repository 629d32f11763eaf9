/*
 * Drives the main form through a fixture to check how the CSS memo, the whole-sheet SheetView, the
 * style list and the property pages stay in step. The clickAt and offsetOf helpers click a memo or
 * a SheetView at a line and column, so each test acts through the mouse as a user does and then
 * compares caret offsets. ChangingLines gives SheetView a line source whose version grows on every
 * set, so the view's text after linesChanged can be checked against the joined lines. Most tests
 * start a fresh MainFormFixture, switch the Viewer tab, act, and then compare widget state with
 * the sheet the form holds.
 */
#include "../mainwindow/mainformfixture.h"
#include "core/session/textediting.h"
#include "ui/mainwindow/pagecontrol.h"
#include "ui/mainwindow/previewbinder.h"
#include "ui/mainwindow/sheetview.h"
#include "ui/mainwindow/stylelistview.h"
#include "ui/mainwindow/texteditingcontroller.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>

using namespace qm::core;

using namespace TextEditing;
using Answer = Prompts::Answer;

namespace {

// Four styles, the third a nested block with braces of its own.
const QByteArray Sheet = "Body {\r\nx-a:1;\r\n}\r\nH1 {\r\nx-b:1;\r\n}\r\n"
                         "@media print {\r\n  p { x-c: 1; }\r\n}\r\nP {\r\nx-d:1;\r\n}\r\n";

// Clicks a memo at a line and column, as the user does.
void clickAt(QPlainTextEdit *memo, int line, int column)
{
    // Line is a zero-based block number, and column is the number of characters the cursor moves
    // right from that block's start.
    QTextCursor cursor(memo->document()->findBlockByNumber(line));
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
    memo->ensureCursorVisible();
    // The click lands one pixel right of the caret rectangle's left edge, at its vertical middle,
    // so the hit test puts the caret at that column.
    const QRect rect = memo->cursorRect(cursor);
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, {},
                      QPoint(rect.left() + 1, rect.center().y()));
}

// Gives the document offset of a line and column, to compare with a caret position: the block's
// start plus the column, with no check that the column lies within the line.
int offsetOf(QPlainTextEdit *memo, int line, int column)
{
    return memo->document()->findBlockByNumber(line).position() + column;
}

// The same in a whole-sheet view.
void clickAt(SheetView *view, int line, int column)
{
    // The view turns line and column into an offset itself and scrolls to it before asking for the
    // caret rectangle, so the click falls inside the viewport.
    const qsizetype offset = view->offsetOf(line, column);
    view->ensureOffsetVisible(offset);
    const QRect rect = view->caretRect(offset);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      QPoint(rect.left() + 1, rect.center().y()));
}

// Narrowed to int so it compares directly with caretOffset in QCOMPARE.
int offsetOf(SheetView *view, int line, int column)
{
    return int(view->offsetOf(line, column));
}

// Lines kept outside the view, changed under it as the sheet changes its own.
class ChangingLines : public SheetView::Lines
{
public:
    qsizetype count() const override { return lines.size(); }
    QString at(qsizetype line) const override { return lines.at(line); }
    // The version is the number of set calls, so every set gives a value the view has not seen
    // before.
    quint64 version() const override { return changes; }
    void set(const QStringList &to)
    {
        // The view is not told of the new lines here; each test calls linesChanged itself after
        // set.
        lines = to;
        ++changes;
    }

    QStringList lines;
    quint64 changes = 0;
};

} // namespace

class tst_TextEditing : public QObject
{
    Q_OBJECT

private slots:
    void pageForCaretLine_data();
    void pageForCaretLine();
    void caretMovesChoosePage();
    void sheetViewFollowsLines_data();
    void sheetViewFollowsLines();
    void hiddenSheetViewCatchesUp();
    void clickInSheetSelectsStyle_data();
    void clickInSheetSelectsStyle();
    void selectingPutsCaretAfterStyle();
    void typedTextIsAppliedByButton();
    void typedTextIsAppliedFirst_data();
    void typedTextIsAppliedFirst();
    void emptySheetTakesNoTyping();
    void clearStyle();
    void enterAppliesPanel_data();
    void enterAppliesPanel();
};

void tst_TextEditing::pageForCaretLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("page");

    // DisplayVis is passed as the current page, so rows expecting it show that the page is left as
    // it was.
    const int unchanged = DisplayVis;
    // Property names match whatever their case, and both a leading "; " and plain indentation are
    // accepted before the name.
    QTest::newRow("background colour") << "; Background-color: red;" << int(ColorBox);
    QTest::newRow("border width") << "; Border-left-width: 1px;" << int(ColorBox);
    QTest::newRow("colour in lower case") << "color: red" << int(ColorBox);
    QTest::newRow("picture") << "; BackGround-Image: url(a.png);" << int(BackGroundBox);
    QTest::newRow("top margin: not a position") << "; Margin-top: 5px;" << int(MarginPadding);
    QTest::newRow("padding") << "  padding: 0;" << int(MarginPadding);
    QTest::newRow("position after a blank") << "; Position: absolute;" << int(PositionFloat);
    // Position counts only after a leading "; ": in the first column the page stays as it was,
    // unlike colour, which matches there.
    QTest::newRow("position in the first column") << "position: absolute;" << unchanged;
    QTest::newRow("width") << "; Width: 10px;" << int(PositionFloat);
    // With two known properties on one line, display decides the page even though colour comes
    // first.
    QTest::newRow("display wins over colour") << "; color: red; display: none;" << int(DisplayVis);
    QTest::newRow("clip") << "; clip: rect(1px 2px 3px 4px);" << int(DisplayVis);
    QTest::newRow("nothing known") << "x-custom: 1;" << unchanged;
    // Upper-casing is limited to Latin letters here, so a Cyrillic name matches no property.
    QTest::newRow("cyrillic letters are not upper-cased") << "; цвет: red;" << unchanged;
}

void tst_TextEditing::pageForCaretLine()
{
    QFETCH(QString, line);
    QFETCH(int, page);
    QCOMPARE(PageForCaretLine(line, DisplayVis), page);
}

void tst_TextEditing::caretMovesChoosePage()
{
    MainFormFixture f;
    f.start();
    auto *memo = f.find<QPlainTextEdit>("CSSMemo");
    auto *tabPanel = f.find<PageControl>("TABPANEL");
    // The memo tab must be shown before the memo's caret moves can pick a page.
    clickTab(f.find<QTabWidget>("Viewer"), PreviewBinder::CssMemoView);
    // Lines are 0 "x-a: 1;", 1 "; Margin-top: 5px;", 2 "; Width: 1px;", 3 "x-b: 2;".
    memo->setPlainText(QStringLiteral("x-a: 1;\n; Margin-top: 5px;\n; Width: 1px;\nx-b: 2;"));
    clickAt(memo, 1, 3);
    QCOMPARE(tabPanel->currentIndex(), int(MarginPadding));
    // A line without a known property leaves the page.
    clickAt(memo, 0, 1);
    QCOMPARE(tabPanel->currentIndex(), int(MarginPadding));
    // Moving the caret with the keyboard chooses too.
    clickAt(memo, 1, 0);
    QTest::keyClick(memo, Qt::Key_Down);
    QCOMPARE(tabPanel->currentIndex(), int(PositionFloat));
}

void tst_TextEditing::sheetViewFollowsLines_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");

    // Rows cover a change at the start, middle and end, pure inserts and removals, empty lists,
    // empty lines, and runs of identical lines, where one line can match several others.
    const QStringList abc = {"a", "b", "c"};
    QTest::newRow("same") << abc << abc;
    QTest::newRow("middle replaced") << abc << QStringList{"a", "x", "y", "c"};
    QTest::newRow("first replaced") << abc << QStringList{"x", "b", "c"};
    QTest::newRow("last replaced") << abc << QStringList{"a", "b", "x"};
    QTest::newRow("inserted at start") << abc << QStringList{"x", "a", "b", "c"};
    QTest::newRow("inserted in middle") << abc << QStringList{"a", "x", "b", "c"};
    QTest::newRow("appended") << abc << QStringList{"a", "b", "c", "x", "y"};
    QTest::newRow("first removed") << abc << QStringList{"b", "c"};
    QTest::newRow("middle removed") << abc << QStringList{"a", "c"};
    QTest::newRow("last removed") << abc << QStringList{"a", "b"};
    QTest::newRow("all replaced") << abc << QStringList{"x"};
    QTest::newRow("to nothing") << abc << QStringList{};
    QTest::newRow("from nothing") << QStringList{} << abc;
    QTest::newRow("empty lines") << QStringList{"a", "", "b"} << QStringList{"a", "", "", "b"};
    QTest::newRow("repeated lines shrink") << QStringList{"}", "}", "}"} << QStringList{"}", "}"};
    QTest::newRow("one empty line to text") << QStringList{""} << QStringList{"x"};
    QTest::newRow("line changed inside")
        << QStringList{"a {", "color: red;", "}"} << QStringList{"a {", "color: blue;", "}"};
}

void tst_TextEditing::sheetViewFollowsLines()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    SheetView view;
    ChangingLines lines;
    view.setLines(&lines);
    lines.set(before);
    // The first sync starts from an empty view, so this compare checks a full build; the later
    // ones check updates.
    view.linesChanged();
    QCOMPARE(view.toPlainText(), before.join(u'\n'));
    lines.set(after);
    view.linesChanged();
    QCOMPARE(view.toPlainText(), after.join(u'\n'));
    // And back again, from the new state.
    lines.set(before);
    view.linesChanged();
    QCOMPARE(view.toPlainText(), before.join(u'\n'));
}

void tst_TextEditing::hiddenSheetViewCatchesUp()
{
    MainFormFixture f;
    // Loads the four-style sheet through a written file, so the sheet has real styles.
    TMainForm *form = f.start({f.writeSheet(QStringLiteral("four.css"), Sheet)});
    auto *sheetView = f.find<SheetView>("HCSSMemo");
    // Showing CSSView once and then leaving it makes the later change arrive while the sheet view
    // is hidden.
    clickTab(f.find<QTabWidget>("Viewer"), PreviewBinder::CSSView);
    clickTab(f.find<QTabWidget>("Viewer"), PreviewBinder::CssMemoView);
    typeInto(f.find<QPlainTextEdit>("CSSMemo"), QStringLiteral("\nx-late:1;"));
    // The update button applies the typed line to the sheet while HCSSMemo is not on screen.
    QTest::mouseClick(f.find<QPushButton>("BtnStyleUpdate"), Qt::LeftButton);
    // The program, not the user, shows the tab: no rebuild runs on the way.
    form->previewBinder()->setViewerTab(PreviewBinder::CSSView);
    // The view must match the sheet lines as soon as the tab is shown, with no further user step.
    QCOMPARE(sheetView->toPlainText(), form->sheet().SheetLines().join(u'\n'));
    QVERIFY(sheetView->toPlainText().contains(QStringLiteral("x-late:1;")));
}

void tst_TextEditing::clickInSheetSelectsStyle_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("caretKept");

    // The sheet as read: 0 "Body {", 1 "x-a:1;", 2 "}", 3 "H1 {", 4 "x-b:1;", 5 "}",
    // 6 "@media print {", 7 "  p { x-c: 1; }", 8 "}", 9 "P {", 10 "x-d:1;", 11 "}".
    QTest::newRow("inside the second style") << 4 << 2 << 1 << true;
    QTest::newRow("selector line of the second style") << 3 << 0 << 1 << false;
    // Column 8 of "  p { x-c: 1; }" lies inside the inner braces, yet the style chosen is the
    // @media block, index 2.
    QTest::newRow("inside a nested block") << 7 << 8 << 2 << true;
    QTest::newRow("inside the last style") << 10 << 1 << 3 << true;
}

void tst_TextEditing::clickInSheetSelectsStyle()
{
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(int, style);
    QFETCH(bool, caretKept);
    MainFormFixture f;
    TMainForm *form = f.start({f.writeSheet(QStringLiteral("four.css"), Sheet)});
    auto *sheetView = f.find<SheetView>("HCSSMemo");
    clickTab(f.find<QTabWidget>("Viewer"), PreviewBinder::CSSView);
    // The CRLF sheet is read as twelve lines, the numbering the rows above rely on.
    QCOMPARE(sheetView->lineCount(), 12);
    clickAt(sheetView, line, column);
    QCOMPARE(f.find<StyleListView>("ListTag")->currentRow(), style);
    QCOMPARE(form->sheet().CurrentStyleIndex(), style);
    const int caret = sheetView->caretOffset();
    if (caretKept) {
        // Inside a style's braces the click selects that style and leaves the caret where the
        // click put it.
        QCOMPARE(caret, offsetOf(sheetView, line, column));
    } else {
        // Outside the braces: just after the style's closing brace.
        QCOMPARE(caret, offsetOf(sheetView, line + 2, 1));
    }
}

void tst_TextEditing::selectingPutsCaretAfterStyle()
{
    MainFormFixture f;
    f.start({f.writeSheet(QStringLiteral("four.css"), Sheet)});
    auto *sheetView = f.find<SheetView>("HCSSMemo");
    clickTab(f.find<QTabWidget>("Viewer"), PreviewBinder::CSSView);
    StyleListView *list = f.find<StyleListView>("ListTag");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(3)).center());
    QCOMPARE(sheetView->caretOffset(), offsetOf(sheetView, 11, 1));
    // Selecting the style the caret is already in keeps the caret.
    clickAt(sheetView, 10, 2);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(3)).center());
    QCOMPARE(sheetView->caretOffset(), offsetOf(sheetView, 10, 2));
}

void tst_TextEditing::typedTextIsAppliedByButton()
{
    MainFormFixture f;
    TMainForm *form = f.start();
    auto *memo = f.find<QPlainTextEdit>("CSSMemo");
    clickTab(f.find<QTabWidget>("Viewer"), PreviewBinder::CssMemoView);
    auto *button = f.find<QPushButton>("BtnStyleUpdate");
    // The update button is shown only while typed text waits to be applied.
    QVERIFY(button->isHidden());
    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("x-typed:1;"));
    QVERIFY(button->isVisible());
    // Not applied yet: the sheet text is as it was.
    QCOMPARE(form->sheet().SheetLines(), (QStringList{"Body {", "}"}));

    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(button->isHidden());
    // The typed declaration goes in after the selector line, and applying it is a modification
    // that undo can take back.
    QCOMPARE(form->sheet().SheetLines().mid(0, 2), (QStringList{"Body {", "x-typed:1;"}));
    QVERIFY(form->sheet().SheetModified());
    QVERIFY(form->actions().BackEdit->isEnabled());
    // Selecting a style regenerates the memo: nothing is left to apply.
    QTest::keyClicks(memo, QStringLiteral(" "));
    QVERIFY(button->isVisible());
    // Selecting a style, even the one shown, rebuilds the memo and drops the pending mark.
    form->sheet().selectStyle(0);
    QVERIFY(button->isHidden());
}

void tst_TextEditing::typedTextIsAppliedFirst_data()
{
    QTest::addColumn<QString>("command"); // what the user does after typing
    QTest::addColumn<bool>("applied");    // the typed declaration is in the sheet after it
    QTest::addColumn<QString>("next");    // the history command after that
    QTest::addColumn<bool>("stays");      // the typed declaration is in the sheet then

    // Clicking a panel button applies the typing as a step of its own, so undoing the click leaves
    // the typing in the sheet.
    QTest::newRow("panel click: the typing is a step before the click")
        << "Text_Align_Center" << true << "BackEdit" << true;
    // Changing style applies the typing, and one undo then takes the typing back.
    QTest::newRow("another style: the typing goes with the style left")
        << "ListTag" << true << "BackEdit" << false;
    // Undo applies the typing and takes it back at once, and redo brings it back.
    QTest::newRow("undo: the typing is applied and taken back")
        << "BackEdit" << false << "ForeEdit" << true;
}

// Text typed in the memo and not applied is never dropped: the next panel
// change, change of style or undo applies it first, as a step of its own.
// Typing is a new change: redo is over from the first character.
void tst_TextEditing::typedTextIsAppliedFirst()
{
    QFETCH(QString, command);
    QFETCH(bool, applied);
    QFETCH(QString, next);
    QFETCH(bool, stays);
    MainFormFixture f;
    // Two styles: Body with one declaration and an empty H1, so selecting item 1 leaves the style
    // the typing belongs to.
    TMainForm *form = f.start(
        {f.writeSheet(QStringLiteral("two.css"), "Body {\r\ncolor: red;\r\n}\r\nH1 {\r\n}\r\n")});
    // The form has to be the active window before it takes the tool-button clicks and typing
    // below.
    QVERIFY(QTest::qWaitForWindowActive(form));
    clickTab(f.find<QTabWidget>("Viewer"), PreviewBinder::CssMemoView);
    QAction *undo = form->actions().BackEdit;
    QAction *redo = form->actions().ForeEdit;
    // A step taken back: redo is possible.
    QTest::mouseClick(f.find<QToolButton>("Text_Align_Left"), Qt::LeftButton);
    undo->trigger();
    QVERIFY(redo->isEnabled());

    typeInto(f.find<QPlainTextEdit>("CSSMemo"), QStringLiteral("\nmargin-top: 7px;"));
    QVERIFY(!redo->isEnabled());
    QVERIFY(undo->isEnabled());
    const auto typedInSheet = [&] {
        // The sheet holds the property name capitalised, so "margin-top" typed in the memo is
        // looked for as "Margin-top".
        return form->sheet().SheetLines().join(u'\n').contains(QStringLiteral("Margin-top: 7px;"));
    };
    QVERIFY(!typedInSheet());

    if (command == QLatin1String("ListTag")) {
        auto *list = f.find<StyleListView>("ListTag");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(1)).center());
        QCOMPARE(form->sheet().selectedIndex(), 1);
    } else if (command == QLatin1String("BackEdit")) {
        undo->trigger();
        QVERIFY(redo->isEnabled());
    } else {
        QTest::mouseClick(f.find<QToolButton>(qPrintable(command)), Qt::LeftButton);
    }
    // In every row nothing is left pending afterwards, whether or not the typing stays applied.
    QCOMPARE(typedInSheet(), applied);
    QCOMPARE(form->sheet().memoTyped(), false);

    (next == QLatin1String("BackEdit") ? undo : redo)->trigger();
    QCOMPARE(typedInSheet(), stays);
    // Text-align centre is never left in the sheet: in the panel row the second undo takes back
    // the click, and in the other rows the button is never clicked.
    QVERIFY(!form->sheet().SheetLines().join(u'\n').contains(QStringLiteral("Text-align: center")));
}

// A sheet without styles (here only a comment) has no style for typed text
// to go to: the memo takes none and says how to add a style.
void tst_TextEditing::emptySheetTakesNoTyping()
{
    MainFormFixture f;
    TMainForm *form =
        f.start({f.writeSheet(QStringLiteral("comment.css"), "/* colours come later */\r\n")});
    clickTab(f.find<QTabWidget>("Viewer"), PreviewBinder::CssMemoView);
    auto *memo = f.find<QPlainTextEdit>("CSSMemo");
    // A comment alone gives zero styles, the case in which the memo goes read-only and shows
    // EmptySheetHint.
    QCOMPARE(form->sheet().StyleTable().Count(), 0);
    QVERIFY(memo->isReadOnly());
    QCOMPARE(memo->placeholderText(), TextEditingController::EmptySheetHint);
    typeInto(memo, QStringLiteral("color: red;"));
    // Typing into the read-only memo leaves it empty, keeps the update button hidden and marks no
    // unsaved change.
    QCOMPARE(memo->toPlainText(), QString());
    QVERIFY(f.find<QPushButton>("BtnStyleUpdate")->isHidden());
    QVERIFY(!form->sheet().hasUnsavedChanges());

    // With a style the memo takes typing again.
    form->setSelectorSource([](const QStringList &) { return QStringLiteral("P"); });
    form->actions().NewStyle->trigger();
    QVERIFY(!memo->isReadOnly());
    QCOMPARE(memo->placeholderText(), QString());
}

void tst_TextEditing::clearStyle()
{
    MainFormFixture f;
    TMainForm *form = f.start({f.writeSheet(QStringLiteral("four.css"), Sheet)});
    StyleListView *list = f.find<StyleListView>("ListTag");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1)).center());
    // With H1 selected, N25 empties its memo but does not set SheetModified.
    form->actions().N25->trigger();
    QCOMPARE(f.find<QPlainTextEdit>("CSSMemo")->toPlainText(), QString());
    QVERIFY(!form->sheet().SheetModified());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    form->sheet().RebuildSheet();
    QCOMPARE(form->sheet().SheetLines().mid(3, 2), (QStringList{"H1 {", "}"}));
    // Not flagged, yet unsaved work all the same.
    f.prompts.answers = {Answer::Cancel};
    QVERIFY(!form->close());
    QCOMPARE(f.prompts.count("yesnocancel"), 1);
}

void tst_TextEditing::enterAppliesPanel_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("applies");

    // Enter in a numeric panel field applies the memo text; in the memo or the style list it does
    // not.
    QTest::newRow("a numeric field of the panel") << "Text_Indent" << true;
    QTest::newRow("the memo") << "CSSMemo" << false;
    QTest::newRow("the style list") << "ListTag" << false;
}

void tst_TextEditing::enterAppliesPanel()
{
    QFETCH(QString, control);
    QFETCH(bool, applies);
    MainFormFixture f;
    TMainForm *form = f.start();
    auto *memo = f.find<QPlainTextEdit>("CSSMemo");
    QVERIFY(QTest::qWaitForWindowActive(form));
    clickTab(f.find<QTabWidget>("Viewer"), PreviewBinder::CssMemoView);
    // setPlainText only fills the memo; whether the line reaches the sheet depends on where Enter
    // is pressed.
    memo->setPlainText(QStringLiteral("x-typed:1;"));

    auto *target = form->findChild<QWidget *>(control);
    target->setFocus();
    // Focus can arrive after the event loop runs, so the check retries until the target has it.
    QTRY_VERIFY(target->hasFocus());
    QTest::keyClick(target, Qt::Key_Return);
    // Text typed in the memo is a change that undo takes back either way;
    // only Enter outside the memo and the list makes it a step of the history.
    QVERIFY(form->actions().BackEdit->isEnabled());
    QCOMPARE(form->sheet().history().canUndo(), applies);
    QCOMPARE(form->sheet().SheetLines().join(u'\n').contains(QStringLiteral("x-typed:1;")),
             applies);
    // After applying, focus moves to the ZF widget; otherwise it stays on the control that took
    // Enter.
    if (applies)
        QTRY_COMPARE(QApplication::focusWidget(), f.find<QWidget>("ZF"));
    else
        QCOMPARE(QApplication::focusWidget(), target);
    // In the memo Enter only starts a new line.
    if (control == QLatin1String("CSSMemo"))
        QCOMPARE(memo->document()->blockCount(), 2);
}

// The test class has Q_OBJECT in this file, so its moc output is included here for the slots to be
// found.
QTEST_MAIN(tst_TextEditing)
#include "tst_textediting.moc"
