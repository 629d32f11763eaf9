/*
 * Drives the real main window through MainFormFixture, each test with its own settings file and
 * temporary folder, and checks what the user meets. It covers the first start, the layout read
 * from settings on start and written on close, and the questions before a changed sheet or HTML
 * page is left. It also covers undo and redo, the viewer tabs, saving the base page, controls
 * disabled for shorthands or text-only styles, and that merely selecting styles changes nothing.
 * Scripted answers and paths are loaded into the fixture's prompts before the action that asks,
 * and the questions asked are read back afterwards. settle and hiddenPart serve the layout checks.
 */
#include "mainformfixture.h"
#include "ui/mainwindow/pagecontrol.h"
#include "ui/mainwindow/panellayout.h"
#include "ui/mainwindow/previewbinder.h"
#include "ui/mainwindow/sheetview.h"
#include "ui/mainwindow/stylelistview.h"
#include "ui/preview/previewpane.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

using namespace qm::core;

using Answer = Prompts::Answer;

namespace {

// A sheet of two styles with CRLF line ends, used as input and also as the exact bytes expected
// back once closing restores the file.
const QByteArray TwoStyles = "Body {\r\ncolor: red;\r\n}\r\nH1 {\r\nmargin: 0;\r\n}\r\n";

// Returns empty bytes when the file cannot be opened, so a missing file never equals a non-empty
// expectation.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lets every posted layout request run: a bar that gains a row asks its
// parents for room, which they give in turn.
void settle()
{
    // A fixed number of rounds, each delivering posted LayoutRequest events and then the events
    // they caused, so a request passed up from parent to parent gets handled at each level.
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

// Whether all of `w` is shown: visible, and cut by none of the widgets it
// lies in. An empty text when it is, else what hides it.
QString hiddenPart(const QWidget *w)
{
    if (!w->isVisible())
        return QStringLiteral("not visible");
    QRect r = w->rect();
    // The rectangle is moved into each parent's coordinates in turn and must lie inside that
    // parent's rect; the walk stops at the window, whose own size is not checked.
    for (const QWidget *p = w; !p->isWindow(); p = p->parentWidget()) {
        r.translate(p->pos());
        if (!p->parentWidget()->rect().contains(r))
            return QStringLiteral("cut by %1 at %2,%3 %4x%5")
                .arg(p->parentWidget()->objectName())
                .arg(r.x())
                .arg(r.y())
                .arg(r.width())
                .arg(r.height());
    }
    // An empty string means the widget is fully shown.
    return {};
}

QString describe(const QWidget *w)
{
    // A button's caption is added to its object name so that a failure message says which control
    // is meant.
    const auto *button = qobject_cast<const QAbstractButton *>(w);
    return QStringLiteral("%1 \"%2\"").arg(w->objectName(), button ? button->text() : QString());
}

} // namespace

class tst_MainWindow : public QObject
{
    Q_OBJECT

private slots:
    void firstRun();
    void everyControlWithinReach_data();
    void everyControlWithinReach();
    void refusedCloseKeepsWindowAndSettings();
    void closeStoresLayout();
    void storedLayoutApplied_data();
    void storedLayoutApplied();
    void storedViewShowsItsContent_data();
    void storedViewShowsItsContent();
    void typedMemoIsSavedOnYes();
    void typedMemoCountsBeforeNewAndOpen_data();
    void typedMemoCountsBeforeNewAndOpen();
    void htmlEditsAreAskedAbout_data();
    void htmlEditsAreAskedAbout();
    void commandLineSheetOpens();
    void undoAndRedoFollowHistory();
    void tabsDoTheirWork();
    void refreshWritesTheSheetFile_data();
    void refreshWritesTheSheetFile();
    void basePageOfOpenedSheet();
    void saveHomePage_data();
    void saveHomePage();
    void saveWritesHtmlWhenItsEditorHasFocus();
    void textOnlyStyleDisablesPanel();
    void shorthandDisablesItsControls();
    void cutCopyPasteOnFocusedControl();
    void lookingAtEveryStyleChangesNothing_data();
    void lookingAtEveryStyleChangesNothing();
};

void tst_MainWindow::firstRun()
{
    // With no stored settings and no arguments the window opens an unnamed sheet holding only
    // Body, on the browser tab, with undo and redo off.
    MainFormFixture f;
    TMainForm *form = f.start();
    QCOMPARE(form->windowTitle(), QStringLiteral("Quillmere 1.8 - NoName.css"));
    auto *list = f.find<StyleListView>("ListTag");
    QCOMPARE(list->names(), QStringList{QStringLiteral("Body")});
    QCOMPARE(list->currentRow(), 0);
    auto *viewer = f.find<QTabWidget>("Viewer");
    QCOMPARE(viewer->currentWidget()->objectName(), QStringLiteral("PreView"));
    QCOMPARE(viewer->tabText(viewer->currentIndex()), QStringLiteral("Браузер"));
    auto *panelList = f.find<QWidget>("PanelList");
    // 176 is the list panel's width when no width is stored, as the no list width row of
    // storedLayoutApplied also expects.
    QCOMPARE(panelList->width(), 176);
    auto *splitter = f.find<QWidget>("SplitterList");
    // The splitter ends exactly where the list panel starts.
    QCOMPARE(splitter->geometry().right() + 1, panelList->x());
    auto *tabPanel = f.find<PageControl>("TABPANEL");
    QCOMPARE(tabPanel->currentIndex(), 0);
    QCOMPARE(tabPanel->tabText(0), QStringLiteral("Цвет"));
    QVERIFY(!form->actions().BackEdit->isEnabled());
    QVERIFY(!form->actions().ForeEdit->isEnabled());
    QVERIFY(f.find<QPushButton>("BtnStyleUpdate")->isHidden());
    QVERIFY(f.find<QLineEdit>("RenameField")->isHidden());
    // The tool panel lies above the page control, the focus sink under it.
    // Its bars take a row more where the window is too narrow for three.
    const int tools = f.find<QWidget>("PanelToolStyle")->height();
    // At least 84 rather than exactly: at the start-up size the bars may take an extra row, while
    // everyControlWithinReach checks exactly 84 at 1280x800.
    QVERIFY(tools >= 84);
    QCOMPARE(viewer->y(), tools);
    QVERIFY(!f.find<QWidget>("ZF")->isHidden());
    // Nothing is stored before the window closes.
    QVERIFY(!QFile::exists(f.settingsFile) || f.stored("Init/Viewer").isNull());
}

void tst_MainWindow::everyControlWithinReach_data()
{
    QTest::addColumn<QSize>("size");
    // An invalid QSize marks the row that keeps the size the window starts with.
    QTest::newRow("default size") << QSize();
    QTest::newRow("1280x800") << QSize(1280, 800);
}

// Every button and field of the tool bars can be reached with one click,
// nothing is folded behind an extension button, and the property pages fit
// their column: no horizontal scrolling, no caption cut short.
void tst_MainWindow::everyControlWithinReach()
{
    QFETCH(QSize, size);
    MainFormFixture f;
    TMainForm *form = f.start();
    if (size.isValid())
        form->resize(size);
    settle();
    QCOMPARE(f.find<QWidget>("PanelList")->width(), 176);

    // Exactly six tool bars are expected; names are sorted first, so the order findChildren
    // returns does not matter.
    const QList<QToolBar *> bars = form->findChildren<QToolBar *>();
    QStringList names;
    for (QToolBar *bar : bars)
        names << bar->objectName();
    names.sort();
    QCOMPARE(names,
             (QStringList{"ToolBar1", "ToolBar2", "ToolBar3", "ToolBar4", "ToolBar5", "ToolBar6"}));
    for (QToolBar *bar : bars) {
        for (QAction *action : bar->actions()) {
            // Separators and hidden actions have no control to reach.
            if (action->isSeparator() || !action->isVisible())
                continue;
            // widgetForAction gives the button or field the bar made for the action; none would
            // leave the action with nothing to click.
            const QWidget *w = bar->widgetForAction(action);
            QVERIFY2(w, qPrintable(bar->objectName() + ": no widget for " + action->text()));
            const QString hidden = hiddenPart(w);
            QVERIFY2(hidden.isEmpty(), qPrintable(bar->objectName() + ": " + describe(w) + " " +
                                                  action->text() + " " + hidden));
        }
    }
    // qt_toolbar_ext_button is the object name Qt gives the button that unfolds actions a bar has
    // no room for; visible, it would mean some control is folded away.
    for (const QWidget *extension : form->findChildren<QWidget *>("qt_toolbar_ext_button"))
        QVERIFY(!extension->isVisible());
    // The two font size boxes are also checked by name for being fully shown.
    for (const char *name : {"Font_Size", "Font_Size_"})
        QVERIFY2(hiddenPart(f.find<QWidget>(name)).isEmpty(), name);
    // The tool panel and the page control below it share the column; with
    // room for them the three bars take their three rows.
    QCOMPARE(f.find<QWidget>("Viewer")->y(), f.find<QWidget>("PanelToolStyle")->height());
    // The exact height is checked only at 1280x800, where the three bars fit in three rows.
    if (size.isValid())
        QCOMPARE(f.find<QWidget>("PanelToolStyle")->height(), 84);

    auto *tabPanel = f.find<PageControl>("TABPANEL");
    // Tabs are grouped by their y position; more than two distinct values means the page tabs
    // wrapped into a third row.
    QSet<int> tabRows;
    for (int i = 0; i < tabPanel->count(); ++i) {
        QVERIFY2(hiddenPart(tabPanel->tab(i)).isEmpty(), qPrintable(tabPanel->tabText(i)));
        tabRows.insert(tabPanel->tab(i)->y());
    }
    QVERIFY2(tabRows.size() <= 2, "the page tabs take more than two rows");
    for (int i = 0; i < tabPanel->count(); ++i) {
        // Each page is made current and settled before it is measured, so its widgets are shown
        // and laid out.
        tabPanel->setCurrentIndex(i);
        settle();
        const auto *scroll = tabPanel->widget(i)->findChild<QScrollArea *>();
        QVERIFY(scroll);
        QVERIFY2(!scroll->horizontalScrollBar()->isVisible(), qPrintable(tabPanel->tabText(i)));
        const QWidget *viewport = scroll->viewport();
        for (const QWidget *w : scroll->widget()->findChildren<QWidget *>()) {
            // Hidden and zero-width widgets are skipped, having no right edge to measure.
            if (!w->isVisible() || w->width() == 0)
                continue;
            // The widget's top-right corner, mapped into the viewport, must not pass the
            // viewport's width.
            const int right = w->mapTo(viewport, QPoint(w->width(), 0)).x();
            QVERIFY2(right <= viewport->width(),
                     qPrintable(tabPanel->tabText(i) + ": " + describe(w) + " reaches " +
                                QString::number(right) + " of " +
                                QString::number(viewport->width())));
            // A check box needs its indicator beside the caption; a label
            // that wraps its words has its own way of fitting.
            const auto *button = qobject_cast<const QAbstractButton *>(w);
            const auto *label = qobject_cast<const QLabel *>(w);
            const QString caption = button                        ? button->text()
                                    : label && !label->wordWrap() ? label->text()
                                                                  : QString();
            if (caption.isEmpty())
                continue;
            // A check box must be as wide as its size hint, which counts the indicator; any other
            // caption needs only the width of its text.
            const int needed = qobject_cast<const QCheckBox *>(w)
                                   ? button->sizeHint().width()
                                   : w->fontMetrics().horizontalAdvance(caption);
            QVERIFY2(w->width() >= needed, qPrintable(tabPanel->tabText(i) + ": " + describe(w) +
                                                      " \"" + caption + "\" is cut"));
        }
    }
}

void tst_MainWindow::refusedCloseKeepsWindowAndSettings()
{
    // Cancel to the save question keeps the window open and writes no settings; the second close,
    // answered No, goes through and stores the layout.
    MainFormFixture f;
    TMainForm *form = f.start();
    // Typed and never applied: the sheet is still changed (M5).
    typeInto(f.find<QPlainTextEdit>("CSSMemo"), QStringLiteral("color: blue;"));
    f.prompts.answers = {Answer::Cancel};
    QVERIFY(!form->close());
    QVERIFY(form->isVisible());
    QCOMPARE(f.prompts.count("yesnocancel"), 1);
    QCOMPARE(f.prompts.asked.last().text,
             QStringLiteral("Текущий файл изменен. Сохранить изменения?"));
    QVERIFY(f.stored("Init/Viewer").isNull());
    QVERIFY(f.stored("Init/PanelListWidth").isNull());
    // The typed text is still there to be saved.
    QVERIFY(f.find<QPlainTextEdit>("CSSMemo")->toPlainText().contains(
        QStringLiteral("color: blue;"), Qt::CaseInsensitive));

    f.prompts.answers = {Answer::No};
    QVERIFY(form->close());
    QVERIFY(!form->isVisible());
    // 3 is the browser tab the window started on, still current when it closed.
    QCOMPARE(f.stored("Init/Viewer").toInt(), 3);
}

void tst_MainWindow::closeStoresLayout()
{
    MainFormFixture f;
    TMainForm *form = f.start();
    // Each setting is changed as a user would change it, then close writes them all; no question
    // comes because the sheet was not changed.
    form->panelLayout()->setPanelListWidth(230);
    form->preview()->actions().AutoRefreshAction->trigger();
    f.find<PageControl>("TABPANEL")->setCurrentIndex(2);
    clickTab(f.find<QTabWidget>("Viewer"), PreviewBinder::CssMemoView);
    form->actions().FloatPanel->trigger();
    const int phtml = form->phtmlHeight();
    QVERIFY(form->close());
    QCOMPARE(f.prompts.count("yesnocancel"), 0);
    // Maximized is stored as 0 since the test window was never maximized.
    QCOMPARE(f.stored("Init/Maximized").toInt(), 0);
    QCOMPARE(f.stored("Init/FloatPanel").toInt(), 1);
    QCOMPARE(f.stored("Init/AutoRefresh").toInt(), 1);
    QCOMPARE(f.stored("Init/Viewer").toInt(), 0);
    QCOMPARE(f.stored("Init/TabPanel").toInt(), 2);
    // HomePage stays about:blank because no base page was ever set.
    QCOMPARE(f.stored("Init/HomePage").toString(), QStringLiteral("about:blank"));
    QCOMPARE(f.stored("Init/PanelListWidth").toInt(), 230);
    // The HTML panel height is compared with its value just before close, whatever that is.
    QCOMPARE(f.stored("Init/PHTMLHeight").toInt(), phtml);
}

void tst_MainWindow::storedLayoutApplied_data()
{
    // init holds values written under Init/ before start; the other columns are what the window
    // must show afterwards.
    QTest::addColumn<QVariantMap>("init");
    QTest::addColumn<int>("viewer");
    QTest::addColumn<int>("listWidth");
    QTest::addColumn<bool>("autoRefresh");
    QTest::addColumn<int>("phtml");

    QTest::newRow("every value") << QVariantMap{{"Viewer", 1},
                                                {"PanelListWidth", 260},
                                                {"AutoRefresh", 1},
                                                {"PHTMLHeight", 150},
                                                {"TabPanel", 3},
                                                {"HomePage", "http://example.org/"},
                                                {"Maximized", 1}}
                                 << 1 << 260 << true << 150;
    // Missing values fall back to a list width of 176, auto refresh off and an HTML panel height
    // of 100.
    QTest::newRow("no list width")
        << QVariantMap{{"Viewer", 0}, {"AutoRefresh", 0}} << 0 << 176 << false << 100;
    // A stored tab of 9 lies past the last tab and gives 3, the browser tab.
    QTest::newRow("tab out of range")
        << QVariantMap{{"Viewer", 9}, {"PanelListWidth", 300}} << 3 << 300 << false << 100;
}

void tst_MainWindow::storedLayoutApplied()
{
    QFETCH(QVariantMap, init);
    QFETCH(int, viewer);
    QFETCH(int, listWidth);
    QFETCH(bool, autoRefresh);
    QFETCH(int, phtml);
    MainFormFixture f;
    // Keys are given without their Init/ group, which is added as preset writes them.
    for (auto it = init.cbegin(); it != init.cend(); ++it)
        f.preset(QStringLiteral("Init/") + it.key(), it.value());
    TMainForm *form = f.start();
    QCOMPARE(f.find<QTabWidget>("Viewer")->currentIndex(), viewer);
    auto *panelList = f.find<QWidget>("PanelList");
    QCOMPARE(panelList->width(), listWidth);
    QCOMPARE(f.find<QWidget>("SplitterList")->geometry().right() + 1, panelList->x());
    // The list panel reaches the right edge of the central widget, whatever the window's width.
    QCOMPARE(panelList->geometry().right() + 1, form->centralWidget()->width());
    QCOMPARE(form->preview()->actions().AutoRefreshAction->isChecked(), autoRefresh);
    QCOMPARE(form->sheet().autoRefresh(), autoRefresh);
    QCOMPARE(form->phtmlHeight(), phtml);
    QCOMPARE(form->isMaximized(), init.value("Maximized").toBool());
    // Stored but never applied.
    QCOMPARE(f.find<PageControl>("TABPANEL")->currentIndex(), 0);
    QCOMPARE(form->sheet().HomePageAddress(), QStringLiteral("about:blank"));
}

void tst_MainWindow::storedViewShowsItsContent_data()
{
    QTest::addColumn<int>("viewer");
    // Rows are named after the tab captions; each stores one tab index to start with.
    QTest::newRow("Текущий CSS") << int(PreviewBinder::CSSView);
    QTest::newRow("Исходный CSS") << int(PreviewBinder::CssDiskView);
    QTest::newRow("Браузер") << int(PreviewBinder::PreView);
}

// The tab open at the end of the last run opens with what it shows, without
// a question and without writing the sheet.
void tst_MainWindow::storedViewShowsItsContent()
{
    QFETCH(int, viewer);
    MainFormFixture f;
    // The sheet names the page in a LINK_HTML style holding its path, so the browser tab has a
    // page to load.
    const QString page = f.writeSheet(QStringLiteral("page.html"), "<p>page</p>");
    const QByteArray text = "LINK_HTML {\r\nLINK_HTML=" + QFile::encodeName(page) +
                            ";\r\n}\r\nBody {\r\ncolor: red;\r\n}\r\n";
    const QString sheet = f.writeSheet(QStringLiteral("site.css"), text);
    // The file time is set back so that any write by the window during start would show as a
    // changed time at the end.
    const QDateTime longAgo(QDate(2001, 2, 3), QTime(4, 5, 6));
    {
        QFile file(sheet);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(longAgo, QFileDevice::FileModificationTime));
    }
    // PathToLastFile makes the window open this sheet on start without arguments.
    f.preset(QStringLiteral("PathToLastFile"), sheet);
    f.preset(QStringLiteral("Init/Viewer"), viewer);
    TMainForm *form = f.start();

    QCOMPARE(form->viewerTab(), viewer);
    // The disk view is expected to show the file without carriage returns and trimmed of outer
    // blank space.
    const QString shown = QString::fromLatin1(text).remove(u'\r').trimmed();
    switch (viewer) {
    case PreviewBinder::CSSView:
        // The whole sheet as the program writes it.
        QCOMPARE(f.find<SheetView>("HCSSMemo")->toPlainText(),
                 form->sheet().SheetLines().join(u'\n'));
        QVERIFY(f.find<SheetView>("HCSSMemo")->toPlainText().contains("color: red;"));
        break;
    case PreviewBinder::CssDiskView:
        // The file as opened.
        QCOMPARE(f.find<SheetView>("HCssInDiskMemo")->toPlainText(), shown);
        break;
    default:
        // The base page finished loading.
        QTRY_VERIFY_WITH_TIMEOUT(
            form->preview()->completedAddresses().contains(QUrl::fromLocalFile(page).toString()),
            20000);
        break;
    }
    // No prompt at all may come, and the unchanged file time shows the sheet was not written.
    QCOMPARE(f.prompts.asked.size(), 0);
    QCOMPARE(QFileInfo(sheet).lastModified(), longAgo);
}

void tst_MainWindow::typedMemoIsSavedOnYes()
{
    MainFormFixture f;
    TMainForm *form = f.start();
    // Typing alone marks the sheet changed; Yes to the question leads to a save prompt answered
    // with target, which then is remembered as the last file.
    typeInto(f.find<QPlainTextEdit>("CSSMemo"), QStringLiteral("color: blue;"));
    const QString target = f.path(QStringLiteral("typed.css"));
    f.prompts.answers = {Answer::Yes};
    f.prompts.paths = {target};
    QVERIFY(form->close());
    QCOMPARE(f.prompts.count("save"), 1);
    // Compared case-free because the written value comes out upper-cased, as
    // typedMemoCountsBeforeNewAndOpen expects BLUE.
    QVERIFY(readFile(target).toLower().contains("color: blue;"));
    QCOMPARE(f.stored("PathToLastFile").toString(), target);
}

void tst_MainWindow::typedMemoCountsBeforeNewAndOpen_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("new") << "New";
    QTest::newRow("open") << "OpenFile";
}

// Typed and never applied, the text is applied as the update button would
// before the sheet is left: the question comes, and Yes saves it.
void tst_MainWindow::typedMemoCountsBeforeNewAndOpen()
{
    QFETCH(QString, command);
    MainFormFixture f;
    TMainForm *form = f.start();
    typeInto(f.find<QPlainTextEdit>("CSSMemo"), QStringLiteral("color: blue;"));
    const QString target = f.path(QStringLiteral("typed.css"));
    f.prompts.answers = {Answer::Yes};
    f.prompts.paths = {target};
    (command == QLatin1String("New") ? form->actions().New : form->actions().OpenFile)->trigger();
    QCOMPARE(f.prompts.count("yesnocancel"), 1);
    QCOMPARE(f.prompts.asked.first().text,
             QStringLiteral("Текущий файл изменен. Сохранить изменения?"));
    // The typed value comes back upper-cased, which shows it went through the applying step before
    // being saved.
    QVERIFY(readFile(target).contains("color: BLUE;"));
}

void tst_MainWindow::htmlEditsAreAskedAbout_data()
{
    QTest::addColumn<QString>("command"); // leaving, or opening another sheet
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("goesOn"); // the window closed / the open dialog came
    QTest::addColumn<QByteArray>("page");

    // Yes writes the edited page back; No and Cancel leave the file as it was, and Cancel also
    // stops the close or the open dialog.
    const QByteArray saved = "<p>old</p><p>new</p>", old = "<p>old</p>";
    for (const char *command : {"close", "open"}) {
        QTest::addRow("%s, yes: saved", command) << command << int(Answer::Yes) << true << saved;
        QTest::addRow("%s, no: left as it was", command)
            << command << int(Answer::No) << true << old;
        QTest::addRow("%s, cancel: nothing happens", command)
            << command << int(Answer::Cancel) << false << old;
    }
}

// HTML typed in the editor is never dropped without a question: leaving the
// program or opening another sheet asks to save it first, as for the sheet.
void tst_MainWindow::htmlEditsAreAskedAbout()
{
    QFETCH(QString, command);
    QFETCH(int, answer);
    QFETCH(bool, goesOn);
    QFETCH(QByteArray, page);
    MainFormFixture f;
    const QString html = f.writeSheet(QStringLiteral("page.html"), "<p>old</p>");
    TMainForm *form = f.start();
    PreviewPane *pane = form->preview();
    // The page path typed into the address box is sent to the HTML editor, which must then name
    // that file.
    f.find<QComboBox>("LocationView")->setEditText(html);
    pane->actions().ActionToEditor->trigger();
    QCOMPARE(pane->HtmlFileName(), html);
    // Nothing typed, nothing asked.
    QVERIFY(pane->askSaveHtmlChanges());
    QCOMPARE(f.prompts.count("yesnocancel"), 0);
    auto *editor = f.find<QTextEdit>("HTML");
    editor->setFocus();
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, QStringLiteral("<p>new</p>"));

    // One scripted answer, cast back from the int column.
    f.prompts.answers = {Answer(answer)};
    if (command == QLatin1String("close")) {
        QCOMPARE(form->close(), goesOn);
    } else {
        form->actions().OpenFile->trigger();
        // The open prompt comes only when the HTML question let the command go on.
        QCOMPARE(f.prompts.count("open"), goesOn ? 1 : 0);
    }
    QCOMPARE(f.prompts.count("yesnocancel"), 1);
    QCOMPARE(f.prompts.asked.first().text, QStringLiteral("Сохранить изменения в HTML?"));
    QCOMPARE(readFile(html), page);
    // The page stays marked as edited unless Yes saved it.
    QCOMPARE(pane->htmlEdited(), answer != int(Answer::Yes));
}

void tst_MainWindow::commandLineSheetOpens()
{
    MainFormFixture f;
    // The last file is preset, but the sheet given on the command line is the one opened; the
    // remembered style name H1 is still selected in it.
    const QString last = f.writeSheet(QStringLiteral("last.css"), "P {\r\n}\r\n");
    const QString given = f.writeSheet(QStringLiteral("given.css"), TwoStyles);
    f.preset(QStringLiteral("PathToLastFile"), last);
    f.preset(QStringLiteral("LastNameStyle"), QStringLiteral("H1"));
    TMainForm *form = f.start({given});
    QCOMPARE(form->windowTitle(), QStringLiteral("Quillmere 1.8 - ") + given);
    auto *list = f.find<StyleListView>("ListTag");
    QCOMPARE(list->names(), (QStringList{QStringLiteral("Body"), QStringLiteral("H1")}));
    // The remembered style is selected in the given sheet too.
    QCOMPARE(list->currentRow(), 1);
    QVERIFY(f.find<QPlainTextEdit>("CSSMemo")->toPlainText().contains(QStringLiteral("margin")));
    // Opening the sheet leaves a .ORIGINAL copy beside it.
    QVERIFY(QFile::exists(given + QStringLiteral(".ORIGINAL")));
    // No base page in it, and this is the first try after start: no message.
    QCOMPARE(f.prompts.count("inform"), 0);
}

void tst_MainWindow::undoAndRedoFollowHistory()
{
    MainFormFixture f;
    TMainForm *form = f.start();
    // The selector source returns H2 without any dialog, so NewStyle adds a style of that name.
    form->setSelectorSource([](const QStringList &) { return QStringLiteral("H2"); });
    form->actions().NewStyle->trigger();
    QVERIFY(form->actions().BackEdit->isEnabled());
    QVERIFY(!form->actions().ForeEdit->isEnabled());
    auto *list = f.find<StyleListView>("ListTag");
    QCOMPARE(list->count(), 2);

    // Undo removes H2 and leaves nothing more to undo; redo brings it back and selects it.
    form->actions().BackEdit->trigger();
    QCOMPARE(list->names(), QStringList{QStringLiteral("Body")});
    QVERIFY(!form->actions().BackEdit->isEnabled());
    QVERIFY(form->actions().ForeEdit->isEnabled());

    form->actions().ForeEdit->trigger();
    QCOMPARE(list->names(), (QStringList{QStringLiteral("Body"), QStringLiteral("H2")}));
    QCOMPARE(list->currentRow(), 1);
    QVERIFY(form->actions().BackEdit->isEnabled());
    QVERIFY(!form->actions().ForeEdit->isEnabled());
}

void tst_MainWindow::tabsDoTheirWork()
{
    MainFormFixture f;
    TMainForm *form = f.start();
    auto *viewer = f.find<QTabWidget>("Viewer");
    auto *diskMemo = f.find<SheetView>("HCssInDiskMemo");
    // The memo tab is clicked first, so the typing goes to the memo of the current style, Body.
    clickTab(viewer, PreviewBinder::CssMemoView);
    typeInto(f.find<QPlainTextEdit>("CSSMemo"), QStringLiteral("color: blue;"));

    // "Текущий CSS" rebuilds the sheet with what was typed.
    clickTab(viewer, PreviewBinder::CSSView);
    // The rebuilt sheet is shown with LF line ends.
    QCOMPARE(f.find<SheetView>("HCSSMemo")->toPlainText().toLower(),
             QStringLiteral("body {\ncolor: blue;\n}"));

    // "Исходный CSS" of a sheet never saved: there is nothing on disk.
    diskMemo->setPlainText(QStringLiteral("kept"));
    clickTab(viewer, PreviewBinder::CssDiskView);
    QCOMPARE(f.prompts.count("inform"), 1);
    QCOMPARE(f.prompts.asked.last().text,
             QStringLiteral("Для возможности просмотра файл должен быть \nпредварительно "
                            "сохранен на диске.\nИспользуйте команду меню \"Файл-Сохранить\""));
    // The disk view keeps its old text when the message comes instead.
    QCOMPARE(diskMemo->toPlainText(), QStringLiteral("kept"));

    // Once saved, it shows the copy on disk.
    clickTab(viewer, PreviewBinder::CssMemoView);
    // Save on an unnamed sheet asks for a path, answered here.
    f.prompts.paths = {f.path(QStringLiteral("saved.css"))};
    form->actions().Save->trigger();
    clickTab(viewer, PreviewBinder::CssDiskView);
    // The count stays 1: no further message now that the sheet is on disk.
    QCOMPARE(f.prompts.count("inform"), 1);
    QCOMPARE(diskMemo->toPlainText().toLower(), QStringLiteral("body {\ncolor: blue;\n}"));
}

void tst_MainWindow::refreshWritesTheSheetFile_data()
{
    QTest::addColumn<int>("tab");
    QTest::newRow("editor tab") << int(PreviewBinder::CssMemoView);
    QTest::newRow("browser tab") << int(PreviewBinder::PreView);
}

void tst_MainWindow::refreshWritesTheSheetFile()
{
    QFETCH(int, tab);
    MainFormFixture f;
    const QString sheet = f.writeSheet(QStringLiteral("site.css"), TwoStyles);
    TMainForm *form = f.start({sheet});
    // The tab is set through the binder, so each row runs refresh from its own tab.
    form->previewBinder()->setViewerTab(tab);
    // Unchanged, the sheet's file is left as it is.
    const QDateTime longAgo(QDate(2001, 2, 3), QTime(4, 5, 6));
    {
        QFile file(sheet);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(longAgo, QFileDevice::FileModificationTime));
    }
    // Refresh on an unchanged sheet must leave the file alone, as the kept file time shows.
    form->preview()->actions().RefreshView->trigger();
    QCOMPARE(QFileInfo(sheet).lastModified(), longAgo);

    // After typing, refresh writes the sheet file itself, while the .ORIGINAL copy keeps the bytes
    // it was opened with.
    typeInto(f.find<QPlainTextEdit>("CSSMemo"), QStringLiteral("\nfont-weight: bold;"));
    form->preview()->actions().RefreshView->trigger();
    QVERIFY(readFile(sheet).contains("font-weight: bold;"));
    // The last opened state waits in the backup copy.
    QCOMPARE(readFile(sheet + QStringLiteral(".ORIGINAL")), TwoStyles);

    // Closing without saving puts it back.
    f.prompts.answers = {Answer::No};
    // No to the save question puts the file back from .ORIGINAL and removes the copy.
    QVERIFY(form->close());
    QCOMPARE(readFile(sheet), TwoStyles);
    QVERIFY(!QFile::exists(sheet + QStringLiteral(".ORIGINAL")));
}

void tst_MainWindow::basePageOfOpenedSheet()
{
    MainFormFixture f;
    // The sheet names its base page in a LINK_HTML style; opening it puts the path into the
    // address box and makes it the home page.
    const QString page =
        f.writeSheet(QStringLiteral("page.html"), "<html><body><p>page</p></body></html>");
    const QString sheet =
        f.writeSheet(QStringLiteral("based.css"),
                     "LINK_HTML {\r\nLINK_HTML=" + page.toUtf8() + ";\r\n}\r\nBody {\r\n}\r\n");
    // Viewer 0 is stored so that the check below shows the stored tab applied after opening, not
    // overridden by the browser tab.
    f.preset(QStringLiteral("Init/Viewer"), 0);
    TMainForm *form = f.start({sheet});
    QCOMPARE(form->preview()->locationText().isEmpty(), false);
    QVERIFY(form->preview()->locationText().endsWith(QStringLiteral("page.html")));
    QCOMPARE(form->sheet().HomePageAddress(), form->preview()->locationText());
    // The stored tab is applied after the sheet was opened.
    QCOMPARE(f.find<QTabWidget>("Viewer")->currentIndex(), 0);

    // The command itself shows the browser tab.
    form->preview()->actions().GoNavigatorToLINK_HTML->trigger();
    QCOMPARE(f.find<QTabWidget>("Viewer")->currentIndex(), int(PreviewBinder::PreView));
    // The base page style is text only: the panel is off while it is shown.
    QVERIFY(!f.find<QWidget>("ColorBox")->isEnabled());
}

void tst_MainWindow::saveHomePage_data()
{
    // names is the expected style list after Yes; end is what follows the path in the LINK_HTML
    // line.
    QTest::addColumn<QByteArray>("sheet");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("end");

    // With no LINK_HTML style one is added in front, and its line ends with a semicolon.
    QTest::newRow("new style in front")
        << TwoStyles << QStringList{"LINK_HTML", "Body", "H1"} << QStringLiteral(";");
    // An existing link_html style is reused in its own case and in its place, and its line gets no
    // semicolon.
    QTest::newRow("existing style in other case")
        << QByteArray("Body {\r\n}\r\nlink_html {\r\nLINK_HTML=old.html;\r\n}\r\n")
        << QStringList{"Body", "link_html"} << QString();
}

void tst_MainWindow::saveHomePage()
{
    QFETCH(QByteArray, sheet);
    QFETCH(QStringList, names);
    QFETCH(QString, end);
    MainFormFixture f;
    TMainForm *form = f.start({f.writeSheet(QStringLiteral("home.css"), sheet)});
    const QString declaration =
        QStringLiteral("LINK_HTML=") + form->preview()->locationText() + end;
    f.prompts.answers = {Answer::Yes};
    form->preview()->actions().SaveHomePage->trigger();
    QCOMPARE(f.prompts.asked.last().caption, QStringLiteral("LINK_HTML"));
    QCOMPARE(f.prompts.asked.last().text, QStringLiteral("Сохранить путь к HTML в CSS?"));
    auto *list = f.find<StyleListView>("ListTag");
    QCOMPARE(list->names(), names);
    // The LINK_HTML style is selected, whatever case its name has.
    QCOMPARE(list->currentItem()->text().toUpper(), QStringLiteral("LINK_HTML"));
    // The memo's first line is the declaration built from the address box text.
    QCOMPARE(f.find<QPlainTextEdit>("CSSMemo")->toPlainText().split(u'\n').first(), declaration);
    QVERIFY(form->sheet().SheetModified());

    // Answered No, nothing changes.
    const QStringList before = form->sheet().SheetLines();
    f.prompts.answers = {Answer::No};
    form->preview()->actions().SaveHomePage->trigger();
    QCOMPARE(form->sheet().SheetLines(), before);
}

void tst_MainWindow::saveWritesHtmlWhenItsEditorHasFocus()
{
    MainFormFixture f;
    const QString page = f.writeSheet(QStringLiteral("page.html"), "<p>old</p>");
    const QString sheet =
        f.writeSheet(QStringLiteral("based.css"),
                     "LINK_HTML {\r\nLINK_HTML=" + page.toUtf8() + ";\r\n}\r\nBody {\r\n}\r\n");
    TMainForm *form = f.start({sheet});
    // Focus goes only to widgets of an active window, so the test waits for activation before
    // focusing the editor.
    QVERIFY(QTest::qWaitForWindowActive(form));
    PreviewPane *pane = form->preview();
    // The base page must finish loading before it is moved into the editor.
    QTRY_VERIFY_WITH_TIMEOUT(!pane->completedAddresses().isEmpty(), 30000);
    pane->actions().ActionToEditor->trigger();
    QCOMPARE(pane->HtmlFileName(), page);
    auto *html = f.find<QTextEdit>("HTML");
    html->setFocus();
    QTRY_VERIFY(pane->htmlEditorHasFocus());
    html->moveCursor(QTextCursor::End);
    QTest::keyClicks(html, QStringLiteral("<p>new</p>"));

    // Save with the HTML editor focused writes the page, and the sheet too.
    form->actions().Save->trigger();
    QCOMPARE(readFile(page), QByteArray("<p>old</p><p>new</p>"));
    // The sheet is saved as well.
    QVERIFY(QFile::exists(sheet + QStringLiteral(".ORIGINAL")));
    QVERIFY(!form->sheet().SheetModified());
}

void tst_MainWindow::textOnlyStyleDisablesPanel()
{
    MainFormFixture f;
    // The @media block becomes a second style, one that can only be edited as text.
    TMainForm *form = f.start({f.writeSheet(
        QStringLiteral("media.css"),
        "Body {\r\ncolor: red;\r\n}\r\n@media print {\r\n  p { color: black; }\r\n}\r\n")});
    auto *list = f.find<StyleListView>("ListTag");
    QCOMPARE(list->count(), 2);
    auto *colours = f.find<QWidget>("ColorBox");
    QVERIFY(colours->isEnabled());
    list->setCurrentRow(1);
    // Selecting it disables the property panel, while the memo still shows its text.
    QVERIFY(!colours->isEnabled());
    QVERIFY(!f.find<QWidget>("PositionFloat")->isEnabled());
    QVERIFY(f.find<QPlainTextEdit>("CSSMemo")->toPlainText().contains(
        QStringLiteral("p { color: black; }")));
    // Back on Body the panel is enabled again.
    list->setCurrentRow(0);
    QVERIFY(colours->isEnabled());
}

// A font shorthand decides the size: in the window too the size box stays
// disabled, its hint naming the shorthand, while the rest of the panel works.
void tst_MainWindow::shorthandDisablesItsControls()
{
    MainFormFixture f;
    f.start({f.writeSheet(QStringLiteral("font.css"), "P {\r\nfont: 12px serif;\r\n}\r\n")});
    auto *size = f.find<QComboBox>("Font_Size");
    QVERIFY(!size->isEnabled());
    // The hint names the shorthand with no space after the colon.
    QVERIFY(size->toolTip().contains(QStringLiteral("font:12px serif")));
    // Weight is disabled along with the size, while controls outside the shorthand stay enabled.
    QVERIFY(!f.find<QWidget>("Font_Weight")->isEnabled());
    QVERIFY(f.find<QWidget>("Text_Align_Left")->isEnabled());
    QVERIFY(f.find<QWidget>("MarginTop")->isEnabled());
}

void tst_MainWindow::cutCopyPasteOnFocusedControl()
{
    MainFormFixture f;
    TMainForm *form = f.start();
    // The clipboard is cleared, so any text on it afterwards comes from the commands below.
    QApplication::clipboard()->clear();
    auto *memo = f.find<QPlainTextEdit>("CSSMemo");
    clickTab(f.find<QTabWidget>("Viewer"), PreviewBinder::CssMemoView);
    typeInto(memo, QStringLiteral("color: red;"));
    memo->selectAll();
    // EditCut acts on the focused memo, and the sheet's memo lines follow as they would after
    // typing.
    form->actions().EditCut->trigger();
    QCOMPARE(memo->toPlainText(), QString());
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("color: red;"));
    // What the cut did reaches the sheet like typing.
    QCOMPARE(form->sheet().memoLines(), QStringList());

    form->actions().EditPaste->trigger();
    QCOMPARE(memo->toPlainText(), QStringLiteral("color: red;"));
    QCOMPARE(form->sheet().memoLines(), QStringList{QStringLiteral("color: red;")});

    // The address box is a combo box: the command goes to its edit.
    QComboBox *address = f.find<QComboBox>("LocationView");
    address->setFocus();
    // The combo box holds the focus, and the copy command must act on its line edit.
    address->lineEdit()->selectAll();
    form->actions().EditCopy->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("about:blank"));
}

void tst_MainWindow::lookingAtEveryStyleChangesNothing_data()
{
    QTest::addColumn<QString>("path");
    // One row per .css file of the corpus folder, named after the file; QM_TEST_DATA_DIR is a
    // string macro joined to the literal.
    QDirIterator it(QStringLiteral(QM_TEST_DATA_DIR "/corpus"), {QStringLiteral("*.css")},
                    QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        QTest::newRow(qPrintable(QFileInfo(path).fileName())) << path;
    }
}

// Every style of a real sheet selected in turn, the sheet view shown: the
// file stays as it is, nothing can be undone, leaving asks nothing.
void tst_MainWindow::lookingAtEveryStyleChangesNothing()
{
    QFETCH(QString, path);
    MainFormFixture f;
    const QByteArray original = readFile(path);
    // A copy is opened, so the corpus file itself is never written.
    const QString sheet = f.writeSheet(QStringLiteral("sheet.css"), original);
    TMainForm *form = f.start({sheet});
    auto *list = f.find<StyleListView>("ListTag");
    clickTab(f.find<QTabWidget>("Viewer"), PreviewBinder::CSSView);
    for (int row = 0; row < list->count(); ++row) {
        // Each row is clicked with the mouse, so selection takes the same path as a user's click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
        QCOMPARE(list->currentRow(), row);
    }
    QCOMPARE(f.find<SheetView>("HCSSMemo")->toPlainText(),
             form->sheet().SheetLines().join(u'\n'));
    QCOMPARE(readFile(sheet), original);
    // BackEdit disabled means that selecting styles left no step to undo.
    QVERIFY(!f.find<QAction>("BackEdit")->isEnabled());
    QVERIFY(!form->sheet().SheetModified());
    QVERIFY(form->close());
    QCOMPARE(f.prompts.asked.size(), 0);
    QCOMPARE(readFile(sheet), original);
}

// QTEST_MAIN creates a QApplication, which the window and its widgets need.
QTEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"
