/*
 * Drives the main form's style list panel through its actions, mouse clicks, keys and drag events,
 * and checks that the list, the sheet's style table, the sheet text, the memo and the modified
 * flag stay in step. Each test builds a fresh fixture, writes a CSS sheet to "list.css", opens it,
 * selects a row with a real mouse click, then triggers a command and compares names, current row
 * and sheet state. Data-driven tests pair a _data function with rows read back by QFETCH. The
 * fixture records every prompt, so tests can count the messages shown, read their text and script
 * the answers.
 */
#include "../mainwindow/mainformfixture.h"
#include "core/session/stylelist.h"
#include "ui/mainwindow/sheetview.h"
#include "ui/mainwindow/stylelistview.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>

using namespace qm::core;

using Answer = Prompts::Answer;

namespace {

// Three styles whose declarations the panel keeps as they are.
const QByteArray ThreeStyles =
    "Body {\r\nx-body:1;\r\n}\r\nH1 {\r\nx-h1:1;\r\n}\r\nP {\r\nx-p:1;\r\n}\r\n";

// The styles of the sheet text, each as "name:declarations".
QStringList styles(TMainForm *form)
{
    // Builds one "name:declarations" string per style table entry, joining the trimmed non-marker
    // lines. The tests expect entries such as "Body:x-body:1;" and "b:" for an empty body.
    QStringList out;
    const HMassiv &table = form->sheet().StyleTable();
    for (int i = 0; i < table.Count(); ++i) {
        QString declarations;
        for (const QString &line : table.Declarations(i)) {
            // Marker lines are skipped so that only declarations reach the compared string.
            if (!isMarkerLine(line))
                declarations += line.trimmed();
        }
        out.append(table.Names(i) + u':' + declarations);
    }
    return out;
}

// Five styles for the filter: "card" is in rows 2 and 3, in either case.
const QByteArray FilterSheet =
    "Body {\r\nx-body:1;\r\n}\r\nH1 {\r\nx-h1:1;\r\n}\r\n"
    ".card h1 {\r\nx-card-h1:1;\r\n}\r\n.Card p {\r\nx-card-p:1;\r\n}\r\n"
    "P {\r\nx-p:1;\r\n}\r\n";

QStringList sheetStyles(TMainForm *form)
{
    // Rebuilds the sheet before reading it, so text typed into the memo reaches the style table.
    // typedLinesMoveWithTheirStyle relies on this; styles alone reads the table as it stands.
    form->sheet().RebuildSheet();
    return styles(form);
}

} // namespace

class tst_StyleList : public QObject
{
    Q_OBJECT

private slots:
    void newStyle_data();
    void newStyle();
    void rename_data();
    void rename();
    void renameByF2AndLeavingTheField();
    void deleteStyle_data();
    void deleteStyle();
    void upAndDown_data();
    void upAndDown();
    void typedLinesMoveWithTheirStyle();
    void stylesWithOneSelectorKeepTheirDeclarations();
    void sortKeepsSelection();
    void statementsMoveButKeepTheirText();
    void renamedStyleKeepsItsBody();
    void dragAndDrop_data();
    void dragAndDrop();
    void foreignDropIsRefused();
    void filterNarrowsAndShowsAllAgain();
    void filterKeepsTheSelectionOnRowsShown();
    void movesWaitForTheFilter();
    void commandSelectingAHiddenStyleClearsTheFilter_data();
    void commandSelectingAHiddenStyleClearsTheFilter();

private:
    // Writes the sheet bytes to "list.css" and starts the form on that file. Without a sheet
    // argument it opens ThreeStyles.
    TMainForm *open(MainFormFixture &f, const QByteArray &sheet = ThreeStyles)
    {
        return f.start({f.writeSheet(QStringLiteral("list.css"), sheet)});
    }
    StyleListView *list(MainFormFixture &f) { return f.find<StyleListView>("ListTag"); }
    QPlainTextEdit *memo(MainFormFixture &f) { return f.find<QPlainTextEdit>("CSSMemo"); }
    QLineEdit *filter(MainFormFixture &f) { return f.find<QLineEdit>("StyleFilter"); }
    // Lists the indexes of the rows the filter leaves visible, in list order. It is empty when no
    // row matches.
    QList<int> shownRows(MainFormFixture &f)
    {
        QList<int> rows;
        for (int i = 0; i < list(f)->count(); ++i) {
            if (!list(f)->isRowHidden(i))
                rows.append(i);
        }
        return rows;
    }
    // Clicks the centre of the row's rectangle, so selection goes through the same mouse path a
    // user takes rather than a direct setCurrentRow.
    void clickRow(MainFormFixture &f, int row)
    {
        StyleListView *view = list(f);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualItemRect(view->item(row)).center());
    }
};

// Columns: the selector the prompt returns, the expected list names, the expected selected row,
// and the expected message (empty means no message).
void tst_StyleList::newStyle_data()
{
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("message");

    const QStringList three = {"Body", "H1", "P"};
    // A new name is appended, so the selection moves to row 3, the new last row.
    QTest::newRow("new name") << "H2" << (three + QStringList{"H2"}) << 3 << QString();
    // "h1" matches "H1" when case is ignored, so nothing is added, one message is shown, and the
    // selection moves to the existing style at row 1.
    QTest::newRow("existing name in another case")
        << "h1" << three << 1 << QStringLiteral("Стиль с именем h1 уже существует.");
    // Only the first ampersand is removed: "A&B&C" becomes "AB&C".
    QTest::newRow("first ampersand dropped")
        << "A&B&C" << (three + QStringList{"AB&C"}) << 3 << QString();
    // An empty answer counts as a cancel, so the selection stays on row 2, which the test clicks
    // before triggering.
    QTest::newRow("cancelled") << "" << three << 2 << QString();
}

void tst_StyleList::newStyle()
{
    QFETCH(QString, selector);
    QFETCH(QStringList, names);
    QFETCH(int, selected);
    QFETCH(QString, message);
    MainFormFixture f;
    TMainForm *form = open(f);
    // Row 2 is selected first, so the cancelled row can show that the selection stays where it
    // was.
    clickRow(f, 2);
    QStringList offered;
    // Stands in for the selector dialog. It records the names offered and returns the row's
    // selector.
    form->setSelectorSource([&](const QStringList &existing) {
        offered = existing;
        return selector;
    });
    form->actions().NewStyle->trigger();
    QCOMPARE(offered, (QStringList{"Body", "H1", "P"}));
    QCOMPARE(list(f)->names(), names);
    QCOMPARE(list(f)->currentRow(), selected);
    QCOMPARE(form->sheet().CurrentStyleIndex(), selected);
    // A message is expected only for the duplicate row. It must then be the last prompt, with the
    // text and caption checked below.
    QCOMPARE(f.prompts.count("inform"), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        QCOMPARE(f.prompts.asked.last().text, message);
        QCOMPARE(f.prompts.asked.last().caption, QStringLiteral("Quillmere"));
    }
    // The sheet is marked modified only when a fourth style was actually added.
    QCOMPARE(form->sheet().SheetModified(), names.size() == 4);
    // The sheet text follows the list at once.
    QCOMPARE(form->sheet().StyleTable().allNames(), names);
    if (names.size() == 4)
        QVERIFY(form->sheet().SheetLines().contains(names.last() + QStringLiteral(" {")));
}

// Columns: the row renamed, the text typed, the expected names afterwards, and the expected error
// (empty means the rename is accepted).
void tst_StyleList::rename_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("error");

    QTest::newRow("new name") << 1 << "H2.big" << QStringList{"Body", "H2.big", "P"} << QString();
    // A style may take its own name in a different case. Only another style's name is refused, as
    // the next row shows for "p" against "P".
    QTest::newRow("own name in another case")
        << 0 << "BODY" << QStringList{"BODY", "H1", "P"} << QString();
    QTest::newRow("name of another style, another case")
        << 0 << "p" << QStringList{"Body", "H1", "P"}
        << QStringLiteral("Секундочку! Такой селектор (стиль) уже существует.\nЗамените имя "
                          "\"p\" на другое.");
    QTest::newRow("empty name") << 2 << "" << QStringList{"Body", "H1", "P"}
                                << QStringLiteral("Имя стиля не может быть пустым.");
}

void tst_StyleList::rename()
{
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QStringList, names);
    QFETCH(QString, error);
    MainFormFixture f;
    TMainForm *form = open(f);
    StyleListView *view = list(f);
    // A double click: a click, then the second press that makes it double.
    const QPoint at = view->visualItemRect(view->item(row)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    // The name before editing is kept to check the memo still holds that style's declaration, e.g.
    // "H1" gives "x-h1".
    const QString original = view->item(row)->text();
    auto *field = f.find<QLineEdit>("RenameField");
    QVERIFY(field->isVisible());
    QCOMPARE(field->text(), view->item(row)->text());
    // The field lies over the item it renames.
    const QRect item = view->visualItemRect(view->item(row));
    // Maps both the item centre and the field rectangle into form coordinates, since the field and
    // the list viewport have different parents.
    const QPoint itemCentre = view->viewport()->mapTo(form, item.center());
    QVERIFY(field->geometry()
                .translated(field->parentWidget()->mapTo(form, QPoint()))
                .contains(itemCentre));

    // The field opens holding the current name, so it is cleared before the new text is typed.
    field->clear();
    QTest::keyClicks(field, typed);
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(view->names(), names);
    QCOMPARE(form->sheet().StyleTable().allNames(), names);
    if (error.isEmpty()) {
        QVERIFY(field->isHidden());
        QCOMPARE(f.prompts.count("inform"), 0);
        QVERIFY(form->sheet().SheetModified());
        QVERIFY(form->sheet().SheetLines().contains(typed + QStringLiteral(" {")));
        // The style keeps its declarations.
        QVERIFY(memo(f)->toPlainText().contains(QStringLiteral("x-") + original.toLower()));
    } else {
        // On a refused name, the last prompt carries the error and the sheet stays unmodified.
        QCOMPARE(f.prompts.asked.last().text, error);
        // The field stays open with what was typed.
        QVERIFY(field->isVisible());
        QCOMPARE(field->text(), typed);
        QVERIFY(!form->sheet().SheetModified());
        // Escape closes the field without applying the typed text.
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(field->isHidden());
        QCOMPARE(view->names(), names);
    }
}

void tst_StyleList::renameByF2AndLeavingTheField()
{
    MainFormFixture f;
    TMainForm *form = open(f);
    // The window must be active for focus to move into the field and back out to the memo.
    QVERIFY(QTest::qWaitForWindowActive(form));
    clickRow(f, 2);
    form->actions().StyleRename->trigger();
    auto *field = f.find<QLineEdit>("RenameField");
    // Focus arrives through the event loop, so the check polls instead of testing once.
    QTRY_VERIFY(field->hasFocus());
    field->setText(QStringLiteral("P.note"));
    // Leaving the field applies the name as Enter does.
    memo(f)->setFocus();
    QTRY_VERIFY(field->isHidden());
    QCOMPARE(list(f)->names(), (QStringList{"Body", "H1", "P.note"}));
    QCOMPARE(f.prompts.count("inform"), 0);
}

// Columns: the sheet opened, the row deleted, the names left, and the row selected afterwards.
void tst_StyleList::deleteStyle_data()
{
    QTest::addColumn<QByteArray>("sheet");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("selected");

    QTest::newRow("middle style: the next one takes its place")
        << ThreeStyles << 1 << QStringList{"Body", "P"} << 1;
    QTest::newRow("last style: the new last one")
        << ThreeStyles << 2 << QStringList{"Body", "H1"} << 1;
    QTest::newRow("first style") << ThreeStyles << 0 << QStringList{"H1", "P"} << 0;
    // Deleting the sole style leaves it in place and does not mark the sheet modified.
    QTest::newRow("only style is kept")
        << QByteArray("Body {\r\nx-body:1;\r\n}\r\n") << 0 << QStringList{"Body"} << 0;
}

void tst_StyleList::deleteStyle()
{
    QFETCH(QByteArray, sheet);
    QFETCH(int, row);
    QFETCH(QStringList, names);
    QFETCH(int, selected);
    MainFormFixture f;
    TMainForm *form = open(f, sheet);
    clickRow(f, row);
    form->actions().StyleDelete->trigger();
    QCOMPARE(list(f)->names(), names);
    QCOMPARE(list(f)->currentRow(), selected);
    // Delete asks for no confirmation.
    QCOMPARE(f.prompts.asked.size(), 0);
    // The memo shows the selected style's own declarations.
    const QString marker = QStringLiteral("x-") + names.at(selected).toLower();
    QVERIFY2(memo(f)->toPlainText().contains(marker), qPrintable(memo(f)->toPlainText()));
    // The modified flag is set only when a style was actually removed from ThreeStyles. The
    // single-style sheet keeps its one style and stays unmodified.
    QCOMPARE(form->sheet().SheetModified(), names.size() < 3 && sheet == ThreeStyles);
    // Every style in these sheets follows the pattern "Name:x-name:1;", e.g. "H1:x-h1:1;", so the
    // expected table is built from the names left.
    QStringList expected;
    for (const QString &name : names)
        expected.append(name + QStringLiteral(":x-") + name.toLower() + QStringLiteral(":1;"));
    QCOMPARE(sheetStyles(form), expected);
}

// The selection follows the moved style: up from row 1 lands on row 0, and down lands on row 2. At
// either end the order and the selection stay unchanged.
void tst_StyleList::upAndDown_data()
{
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("selected");

    QTest::newRow("up from the middle") << true << 1 << QStringList{"H1", "Body", "P"} << 0;
    QTest::newRow("down from the middle") << false << 1 << QStringList{"Body", "P", "H1"} << 2;
    QTest::newRow("first up: nothing") << true << 0 << QStringList{"Body", "H1", "P"} << 0;
    QTest::newRow("last down: nothing") << false << 2 << QStringList{"Body", "H1", "P"} << 2;
}

void tst_StyleList::upAndDown()
{
    QFETCH(bool, up);
    QFETCH(int, row);
    QFETCH(QStringList, names);
    QFETCH(int, selected);
    MainFormFixture f;
    TMainForm *form = open(f);
    clickRow(f, row);
    (up ? form->actions().StyleUp : form->actions().StyleDown)->trigger();
    QCOMPARE(list(f)->names(), names);
    QCOMPARE(list(f)->currentRow(), selected);
    QCOMPARE(form->sheet().CurrentStyleIndex(), selected);
    // The sheet is marked modified exactly when the style moved, which shows as the selection
    // leaving its starting row.
    QCOMPARE(form->sheet().SheetModified(), row != selected);
    QStringList expected;
    for (const QString &name : names)
        expected.append(name + QStringLiteral(":x-") + name.toLower() + QStringLiteral(":1;"));
    // Reads the table without rebuilding, so the move itself must already have reordered the
    // table's declarations.
    QCOMPARE(styles(form), expected);
}

void tst_StyleList::typedLinesMoveWithTheirStyle()
{
    MainFormFixture f;
    TMainForm *form = open(f);
    // P's memo gets a new typed line that is not yet rebuilt into the sheet. After P moves up, the
    // typed declaration must travel with P and not stay at row 2.
    clickRow(f, 2);
    memo(f)->setFocus();
    memo(f)->moveCursor(QTextCursor::End);
    QTest::keyClick(memo(f), Qt::Key_Return);
    QTest::keyClicks(memo(f), QStringLiteral("x-typed:2;"));
    form->actions().StyleUp->trigger();
    QCOMPARE(sheetStyles(form),
             (QStringList{"Body:x-body:1;", "P:x-p:1;x-typed:2;", "H1:x-h1:1;"}));
}

void tst_StyleList::stylesWithOneSelectorKeepTheirDeclarations()
{
    MainFormFixture f;
    // Two entries share the selector "a". The checks show they stay separate entries, each with
    // its own declarations, and "b" has an empty body.
    TMainForm *form = open(f, "a {\r\nx-first:1;\r\n}\r\na {\r\nx-second:1;\r\n}\r\nb {\r\n}\r\n");
    clickRow(f, 1);
    // Moving the second "a" up swaps the two bodies, and the memo shows the moved entry's
    // "x-second".
    form->actions().StyleUp->trigger();
    QCOMPARE(sheetStyles(form), (QStringList{"a:x-second:1;", "a:x-first:1;", "b:"}));
    QVERIFY(memo(f)->toPlainText().contains(QStringLiteral("x-second")));

    // Row 1 now holds "a" with "x-first", so the delete removes that entry.
    clickRow(f, 1);
    form->actions().StyleDelete->trigger();
    QCOMPARE(sheetStyles(form), (QStringList{"a:x-second:1;", "b:"}));

    // "A" matches the remaining "a" when case is ignored, so no style is added. The sort that
    // follows finds "a", "b" already in order.
    form->setSelectorSource([](const QStringList &) { return QStringLiteral("A"); });
    form->actions().NewStyle->trigger();
    clickRow(f, 0);
    form->actions().StyleSorted->trigger();
    QCOMPARE(sheetStyles(form), (QStringList{"a:x-second:1;", "b:"}));
}

void tst_StyleList::sortKeepsSelection()
{
    MainFormFixture f;
    TMainForm *form =
        open(f, "p {\r\nx-p:1;\r\n}\r\nBody {\r\nx-body:1;\r\n}\r\nA {\r\nx-a:1;\r\n}\r\n"
                "b {\r\nx-b:1;\r\n}\r\n");
    // Row 3 is "b". The sort ignores case, giving A, b, Body, p, and the selection follows "b" to
    // index 1.
    clickRow(f, 3);
    form->actions().StyleSorted->trigger();
    QCOMPARE(list(f)->names(), (QStringList{"A", "b", "Body", "p"}));
    QCOMPARE(list(f)->currentItem()->text(), QStringLiteral("b"));
    QCOMPARE(form->sheet().CurrentStyleIndex(), 1);
    QVERIFY(form->sheet().SheetModified());
    // Filtering on " {" picks out the selector lines, showing the sheet text was rewritten in the
    // sorted order.
    QCOMPARE(form->sheet().SheetLines().filter(QStringLiteral(" {")),
             (QStringList{"A {", "b {", "Body {", "p {"}));
    QVERIFY(memo(f)->toPlainText().contains(QStringLiteral("x-b")));
}

// A statement moves like any entry, sorts in front in its own order, and
// can be neither renamed nor edited.
void tst_StyleList::statementsMoveButKeepTheirText()
{
    MainFormFixture f;
    // The two at-rule statements appear in the list under their full text, between the ordinary
    // styles.
    TMainForm *form = open(f, "p {\r\nx-p:1;\r\n}\r\n@import url(b.css);\r\nA {\r\nx-a:1;\r\n}\r\n"
                              "@layer x, y;\r\n");
    QVERIFY(QTest::qWaitForWindowActive(form));
    QCOMPARE(list(f)->names(), (QStringList{"p", "@import url(b.css);", "A", "@layer x, y;"}));
    clickRow(f, 1);
    auto *memo = f.find<QPlainTextEdit>("CSSMemo");
    // A statement's memo is read-only and holds just the statement line.
    QVERIFY(memo->isReadOnly());
    QCOMPARE(memo->toPlainText(), QStringLiteral("@import url(b.css);"));
    // Neither the rename action nor a double-click signal opens the rename field on a statement.
    f.find<QAction>("StyleRename")->trigger();
    QListWidgetItem *item = list(f)->item(1);
    list(f)->itemDoubleClicked(item);
    QVERIFY(f.find<QLineEdit>("RenameField")->isHidden());

    // StyleUp moves the statement from row 1 to row 0 like any other entry.
    f.find<QAction>("StyleUp")->trigger();
    QCOMPARE(list(f)->names(), (QStringList{"@import url(b.css);", "p", "A", "@layer x, y;"}));
    clickRow(f, 1);
    // Selecting an ordinary style makes the memo editable again.
    QVERIFY(!memo->isReadOnly());
    f.find<QAction>("StyleSorted")->trigger();
    // Sorting puts the statements first, in their existing order (@import before @layer), then the
    // styles by name.
    QCOMPARE(list(f)->names(), (QStringList{"@import url(b.css);", "@layer x, y;", "A", "p"}));
    QCOMPARE(list(f)->currentItem()->text(), QStringLiteral("p"));
    QCOMPARE(form->sheet().SheetLines(), (QStringList{"@import url(b.css);", "@layer x, y;", "A {",
                                                      "x-a:1;", "}", "p {", "x-p:1;", "}"}));
    QCOMPARE(f.prompts.count("inform"), 0);
}

// A rename replaces the selector; the body stays as it was written.
void tst_StyleList::renamedStyleKeepsItsBody()
{
    MainFormFixture f;
    // The selector spans two lines ("h1," then "h2 {"). After the rename these become a single "h3
    // {" line, while the leading comment, the indentation and the trailing comment stay as
    // written.
    TMainForm *form = open(f, "/* head */\r\nh1,\r\nh2 {\r\n    x-a: 1;   /* why */\r\n}\r\n");
    QVERIFY(QTest::qWaitForWindowActive(form));
    clickRow(f, 0);
    f.find<QAction>("StyleRename")->trigger();
    auto *field = f.find<QLineEdit>("RenameField");
    QTRY_VERIFY(field->hasFocus());
    field->setText(QStringLiteral("h3"));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(form->sheet().SheetLines(),
             (QStringList{"/* head */", "h3 {", "    x-a: 1;   /* why */", "}"}));
    QVERIFY(form->sheet().SheetModified());
}

// Columns: the row dragged, the row dropped on (-1 means below the last item), and the names
// expected afterwards.
void tst_StyleList::dragAndDrop_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to"); // -1: below the last item
    QTest::addColumn<QStringList>("names");

    QTest::newRow("last to first") << 2 << 0 << QStringList{"P", "Body", "H1"};
    QTest::newRow("first to middle") << 0 << 1 << QStringList{"H1", "Body", "P"};
    // Dropping below the last item leaves the order unchanged, so the sheet stays clean and
    // closing asks nothing.
    QTest::newRow("below the last item") << 0 << -1 << QStringList{"Body", "H1", "P"};
}

void tst_StyleList::dragAndDrop()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, names);
    MainFormFixture f;
    TMainForm *form = open(f);
    StyleListView *view = list(f);
    clickRow(f, from);
    const QStringList sheetBefore = form->sheet().SheetLines();

    // With no target row, the drop point is 3 pixels above the viewport's bottom edge, below all
    // three items.
    const QPoint target = to >= 0 ? view->visualItemRect(view->item(to)).center()
                                  : QPoint(10, view->viewport()->height() - 3);
    // The payload comes from the view's own dragMimeData, so the view treats it as an internal
    // move.
    std::unique_ptr<QMimeData> data(view->dragMimeData(from));
    // Sends enter, move and drop in that order, as a real drag would. The drop only counts once
    // enter and move have been accepted.
    QDragEnterEvent enter(target, Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(view->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(target, Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(view->viewport(), &move);
    QVERIFY(move.isAccepted());
    QDropEvent drop(target, Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(view->viewport(), &drop);

    QCOMPARE(view->names(), names);
    QCOMPARE(form->sheet().StyleTable().allNames(), names);
    // The dropped style is selected where it lands. When nothing moved, the selection stays on the
    // dragged row.
    const int row = to >= 0 ? to : from;
    QCOMPARE(view->currentRow(), row);
    QCOMPARE(form->sheet().CurrentStyleIndex(), row);
    // A drop alone rebuilds nothing and sets no flag ...
    QCOMPARE(form->sheet().SheetLines(), sheetBefore);
    QVERIFY(!form->sheet().SheetModified());
    // ... yet a changed order is unsaved work that closing asks about.
    f.prompts.answers = {Answer::Cancel};
    QCOMPARE(form->close(), to < 0);
    QCOMPARE(f.prompts.count("yesnocancel"), to >= 0 ? 1 : 0);
}

void tst_StyleList::foreignDropIsRefused()
{
    MainFormFixture f;
    open(f);
    StyleListView *view = list(f);
    QMimeData text;
    text.setText(QStringLiteral("Body"));
    const QPoint target = view->visualItemRect(view->item(0)).center();
    // A drag carrying plain text is refused at enter.
    QDragEnterEvent enter(target, Qt::CopyAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(view->viewport(), &enter);
    QVERIFY(!enter.isAccepted());
    // Nor is an item of another list of the same kind.
    StyleListView other;
    other.setNames({QStringLiteral("X")});
    std::unique_ptr<QMimeData> data(other.dragMimeData(0));
    QDragEnterEvent fromOther(target, Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(view->viewport(), &fromOther);
    QVERIFY(!fromOther.isAccepted());
}

void tst_StyleList::filterNarrowsAndShowsAllAgain()
{
    MainFormFixture f;
    TMainForm *form = open(f, FilterSheet);
    // FilterSheet rows are 0 Body, 1 H1, 2 ".card h1", 3 ".Card p" and 4 P.
    const QStringList names = form->sheet().StyleTable().allNames();
    QLineEdit *field = filter(f);
    QCOMPARE(field->placeholderText(), QStringLiteral("Фильтр стилей"));
    QVERIFY(field->isVisible());
    // The filter field sits above the list.
    QVERIFY(field->geometry().bottom() < list(f)->geometry().top());

    // Every key narrows; letter case does not count.
    QTest::keyClick(field, Qt::Key_C);
    QCOMPARE(shownRows(f), (QList<int>{2, 3}));
    // The field now holds "cARD P", which matches only ".Card p". Two backspaces bring it back to
    // "cARD", so rows 2 and 3 show again.
    QTest::keyClicks(field, QStringLiteral("ARD P"));
    QCOMPARE(shownRows(f), (QList<int>{3}));
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Backspace);
    QCOMPARE(shownRows(f), (QList<int>{2, 3}));
    // The items stay the sheet's names.
    QCOMPARE(list(f)->names(), names);

    QTest::keyClick(field, Qt::Key_Escape);
    QCOMPARE(field->text(), QString());
    QCOMPARE(shownRows(f), (QList<int>{0, 1, 2, 3, 4}));

    // "zz" matches nothing, so every row is hidden. Emptying the field with select-all and Delete
    // shows every row again, as Escape does.
    QTest::keyClicks(field, QStringLiteral("zz"));
    QCOMPARE(shownRows(f), QList<int>());
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QCOMPARE(shownRows(f), (QList<int>{0, 1, 2, 3, 4}));
    QCOMPARE(list(f)->names(), names);
    QVERIFY(!form->sheet().SheetModified());
}

void tst_StyleList::filterKeepsTheSelectionOnRowsShown()
{
    MainFormFixture f;
    TMainForm *form = open(f, FilterSheet);
    QVERIFY(QTest::qWaitForWindowActive(form));
    // Row 3 stays shown under "card", so the selection stays on it.
    clickRow(f, 3);
    QTest::keyClicks(filter(f), QStringLiteral("card"));
    QCOMPARE(form->sheet().selectedIndex(), 3);

    // The selected style hidden: the first one shown takes its place, with
    // its declarations in the memo.
    filter(f)->clear();
    // "h1" shows rows 1 and 2. Selected row 3 is now hidden, so row 1, the first shown, becomes
    // current.
    QTest::keyClicks(filter(f), QStringLiteral("h1"));
    QCOMPARE(shownRows(f), (QList<int>{1, 2}));
    QCOMPARE(form->sheet().selectedIndex(), 1);
    QCOMPARE(list(f)->currentRow(), 1);
    QVERIFY(memo(f)->toPlainText().contains(QStringLiteral("x-h1")));

    // The keys move over the rows shown only; Enter in the field goes there.
    QTest::keyClick(filter(f), Qt::Key_Return);
    QVERIFY(list(f)->hasFocus());
    // Down moves from row 1 to row 2. A second Down stays on row 2, because rows 3 and 4 are
    // hidden.
    QTest::keyClick(list(f), Qt::Key_Down);
    QCOMPARE(form->sheet().selectedIndex(), 2);
    QTest::keyClick(list(f), Qt::Key_Down);
    QCOMPARE(form->sheet().selectedIndex(), 2);
    QVERIFY(memo(f)->toPlainText().contains(QStringLiteral("x-card-h1")));
}

void tst_StyleList::movesWaitForTheFilter()
{
    MainFormFixture f;
    TMainForm *form = open(f, FilterSheet);
    const MainActions &a = form->actions();
    const QList<QAction *> moves = {a.StyleUp, a.StyleDown, a.StyleSorted};
    // The status tips are recorded before filtering so they can be compared once the filter is
    // cleared.
    QStringList tips;
    for (QAction *move : moves)
        tips.append(move->statusTip());
    const QStringList names = form->sheet().StyleTable().allNames();

    clickRow(f, 3);
    QTest::keyClicks(filter(f), QStringLiteral("card"));
    // While a filter is active, every move action is disabled and its tip mentions the filtering.
    // Triggering it anyway changes nothing, as the name check below shows.
    for (QAction *move : moves) {
        QVERIFY(!move->isEnabled());
        QVERIFY2(move->statusTip().contains(QStringLiteral("отфильтрован")),
                 qPrintable(move->statusTip()));
        move->trigger();
    }
    // Nor can a row be dragged.
    StyleListView *view = list(f);
    std::unique_ptr<QMimeData> data(view->dragMimeData(3));
    const QPoint target = view->visualItemRect(view->item(2)).center();
    QDragEnterEvent enter(target, Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(view->viewport(), &enter);
    QVERIFY(!enter.isAccepted());
    QCOMPARE(form->sheet().StyleTable().allNames(), names);
    QVERIFY(!form->sheet().SheetModified());

    // Escape clears the filter, which re-enables the moves and restores their tips.
    QTest::keyClick(filter(f), Qt::Key_Escape);
    for (qsizetype i = 0; i < moves.size(); ++i) {
        QVERIFY(moves.at(i)->isEnabled());
        QCOMPARE(moves.at(i)->statusTip(), tips.at(i));
    }
    // The selected row 3 is still current, so StyleUp moves ".Card p" to row 2.
    a.StyleUp->trigger();
    QCOMPARE(form->sheet().StyleTable().Names(2), QStringLiteral(".Card p"));
}

// Rows give the index selected after each command. "H2" is appended at 5. "p" matches P at 4.
// Deleting row 3 leaves P at 3. Undo returns to Body at 0. A click on "P {" in the sheet view
// selects 4. Each of these rows is hidden under the "card" filter.
void tst_StyleList::commandSelectingAHiddenStyleClearsTheFilter_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("selected");

    QTest::newRow("new style") << "new" << 5;
    QTest::newRow("new style of an existing name") << "existing" << 4;
    QTest::newRow("delete") << "delete" << 3;
    QTest::newRow("undo") << "undo" << 0;
    QTest::newRow("click in the whole-sheet view") << "sheet view" << 4;
}

void tst_StyleList::commandSelectingAHiddenStyleClearsTheFilter()
{
    QFETCH(QString, command);
    QFETCH(int, selected);
    MainFormFixture f;
    TMainForm *form = open(f, FilterSheet);
    // Before filtering, the test edits Body's memo and applies the change, so there is something
    // for BackEdit to undo.
    if (command == "undo") {
        // A change made on Body, undone while only the cards are shown.
        clickRow(f, 0);
        typeInto(memo(f), QStringLiteral("\nx-more:1;"));
        form->sheet().ApplyPanelChange(true);
    }
    clickRow(f, 3);
    QTest::keyClicks(filter(f), QStringLiteral("card"));
    QCOMPARE(shownRows(f), (QList<int>{2, 3}));

    if (command == "new" || command == "existing") {
        form->setSelectorSource([&](const QStringList &) {
            return command == "new" ? QStringLiteral("H2") : QStringLiteral("p");
        });
        form->actions().NewStyle->trigger();
    } else if (command == "delete") {
        form->actions().StyleDelete->trigger();
    } else if (command == "undo") {
        form->actions().BackEdit->trigger();
    } else {
        // Switches the viewer to tab 1 and waits until the whole-sheet view shows text containing
        // "P {".
        f.find<QTabWidget>("Viewer")->setCurrentIndex(1);
        auto *view = f.find<SheetView>("HCSSMemo");
        QTRY_VERIFY(view->toPlainText().contains(QStringLiteral("P {")));
        // Finds the "P {" line, turns it into a character offset, and scrolls the caret into view
        // so the click lands inside the viewport.
        const qsizetype line = view->toPlainText().split(u'\n').indexOf(QStringLiteral("P {"));
        const qsizetype at = view->offsetOf(line, 0);
        view->setCaretOffset(at);
        view->ensureCaretVisible();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->caretRect(at).center());
    }
    QCOMPARE(form->sheet().selectedIndex(), selected);
    QCOMPARE(list(f)->currentRow(), selected);
    QCOMPARE(filter(f)->text(), QString());
    // Every row is shown again, and the list still holds the sheet's own names.
    QCOMPARE(shownRows(f).size(), list(f)->count());
    QVERIFY(form->actions().StyleUp->isEnabled());
    QCOMPARE(list(f)->names(), form->sheet().StyleTable().allNames());
}

QTEST_MAIN(tst_StyleList)
#include "tst_stylelist.moc"
