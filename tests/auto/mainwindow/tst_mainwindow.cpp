#include "mainformfixture.h"
#include "ui/mainwindow/pagecontrol.h"
#include "ui/mainwindow/panellayout.h"
#include "ui/mainwindow/previewbinder.h"
#include "ui/mainwindow/stylelistview.h"
#include "ui/preview/previewpane.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

using namespace qm::core;

using Answer = Prompts::Answer;

namespace {

const QByteArray TwoStyles = "Body {\r\ncolor: red;\r\n}\r\nH1 {\r\nmargin: 0;\r\n}\r\n";

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class tst_MainWindow : public QObject
{
    Q_OBJECT

private slots:
    void firstRun();
    void refusedCloseKeepsWindowAndSettings();
    void closeStoresLayout();
    void storedLayoutApplied_data();
    void storedLayoutApplied();
    void typedMemoIsSavedOnYes();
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
    void cutCopyPasteOnFocusedControl();
    void lookingAtEveryStyleChangesNothing_data();
    void lookingAtEveryStyleChangesNothing();
};

void tst_MainWindow::firstRun()
{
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
    QCOMPARE(panelList->width(), 176);
    auto *splitter = f.find<QWidget>("SplitterList");
    QCOMPARE(splitter->geometry().right() + 1, panelList->x());
    auto *tabPanel = f.find<PageControl>("TABPANEL");
    QCOMPARE(tabPanel->currentIndex(), 0);
    QCOMPARE(tabPanel->tabText(0), QStringLiteral("Цвет"));
    QVERIFY(!form->actions().BackEdit->isEnabled());
    QVERIFY(!form->actions().ForeEdit->isEnabled());
    QVERIFY(f.find<QPushButton>("BtnStyleUpdate")->isHidden());
    QVERIFY(f.find<QLineEdit>("RenameField")->isHidden());
    QCOMPARE(f.find<QWidget>("PanelToolStyle")->height(), 84);
    // The tool panel lies above the page control, the focus sink under it.
    QCOMPARE(viewer->y(), 84);
    QVERIFY(!f.find<QWidget>("ZF")->isHidden());
    // Nothing is stored before the window closes.
    QVERIFY(!QFile::exists(f.settingsFile) || f.stored("Init/Viewer").isNull());
}

void tst_MainWindow::refusedCloseKeepsWindowAndSettings()
{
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
    QCOMPARE(f.stored("Init/Viewer").toInt(), 3);
}

void tst_MainWindow::closeStoresLayout()
{
    MainFormFixture f;
    TMainForm *form = f.start();
    form->panelLayout()->setPanelListWidth(230);
    form->preview()->actions().AutoRefreshAction->trigger();
    f.find<PageControl>("TABPANEL")->setCurrentIndex(2);
    clickTab(f.find<QTabWidget>("Viewer"), PreviewBinder::CssMemoView);
    form->actions().FloatPanel->trigger();
    const int phtml = form->phtmlHeight();
    QVERIFY(form->close());
    QCOMPARE(f.prompts.count("yesnocancel"), 0);
    QCOMPARE(f.stored("Init/Maximized").toInt(), 0);
    QCOMPARE(f.stored("Init/FloatPanel").toInt(), 1);
    QCOMPARE(f.stored("Init/AutoRefresh").toInt(), 1);
    QCOMPARE(f.stored("Init/Viewer").toInt(), 0);
    QCOMPARE(f.stored("Init/TabPanel").toInt(), 2);
    QCOMPARE(f.stored("Init/HomePage").toString(), QStringLiteral("about:blank"));
    QCOMPARE(f.stored("Init/PanelListWidth").toInt(), 230);
    QCOMPARE(f.stored("Init/PHTMLHeight").toInt(), phtml);
}

void tst_MainWindow::storedLayoutApplied_data()
{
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
    QTest::newRow("no list width")
        << QVariantMap{{"Viewer", 0}, {"AutoRefresh", 0}} << 0 << 176 << false << 100;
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
    for (auto it = init.cbegin(); it != init.cend(); ++it)
        f.preset(QStringLiteral("Init/") + it.key(), it.value());
    TMainForm *form = f.start();
    QCOMPARE(f.find<QTabWidget>("Viewer")->currentIndex(), viewer);
    auto *panelList = f.find<QWidget>("PanelList");
    QCOMPARE(panelList->width(), listWidth);
    QCOMPARE(f.find<QWidget>("SplitterList")->geometry().right() + 1, panelList->x());
    QCOMPARE(panelList->geometry().right() + 1, form->centralWidget()->width());
    QCOMPARE(form->preview()->actions().AutoRefreshAction->isChecked(), autoRefresh);
    QCOMPARE(form->sheet().autoRefresh(), autoRefresh);
    QCOMPARE(form->phtmlHeight(), phtml);
    QCOMPARE(form->isMaximized(), init.value("Maximized").toBool());
    // Stored but never applied.
    QCOMPARE(f.find<PageControl>("TABPANEL")->currentIndex(), 0);
    QCOMPARE(form->sheet().HomePageAddress(), QStringLiteral("about:blank"));
}

void tst_MainWindow::typedMemoIsSavedOnYes()
{
    MainFormFixture f;
    TMainForm *form = f.start();
    typeInto(f.find<QPlainTextEdit>("CSSMemo"), QStringLiteral("color: blue;"));
    const QString target = f.path(QStringLiteral("typed.css"));
    f.prompts.answers = {Answer::Yes};
    f.prompts.paths = {target};
    QVERIFY(form->close());
    QCOMPARE(f.prompts.count("save"), 1);
    QVERIFY(readFile(target).toLower().contains("color: blue;"));
    QCOMPARE(f.stored("PathToLastFile").toString(), target);
}

void tst_MainWindow::commandLineSheetOpens()
{
    MainFormFixture f;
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
    QVERIFY(QFile::exists(given + QStringLiteral(".ORIGINAL")));
    // No base page in it, and this is the first try after start: no message.
    QCOMPARE(f.prompts.count("inform"), 0);
}

void tst_MainWindow::undoAndRedoFollowHistory()
{
    MainFormFixture f;
    TMainForm *form = f.start();
    form->setSelectorSource([](const QStringList &) { return QStringLiteral("H2"); });
    form->actions().NewStyle->trigger();
    QVERIFY(form->actions().BackEdit->isEnabled());
    QVERIFY(!form->actions().ForeEdit->isEnabled());
    auto *list = f.find<StyleListView>("ListTag");
    QCOMPARE(list->count(), 2);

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
    auto *diskMemo = f.find<QPlainTextEdit>("HCssInDiskMemo");
    clickTab(viewer, PreviewBinder::CssMemoView);
    typeInto(f.find<QPlainTextEdit>("CSSMemo"), QStringLiteral("color: blue;"));

    // "Текущий CSS" rebuilds the sheet with what was typed.
    clickTab(viewer, PreviewBinder::CSSView);
    QCOMPARE(f.find<QPlainTextEdit>("HCSSMemo")->toPlainText().toLower(),
             QStringLiteral("body {\ncolor: blue;\n}"));

    // "Исходный CSS" of a sheet never saved: there is nothing on disk.
    diskMemo->setPlainText(QStringLiteral("kept"));
    clickTab(viewer, PreviewBinder::CssDiskView);
    QCOMPARE(f.prompts.count("inform"), 1);
    QCOMPARE(f.prompts.asked.last().text,
             QStringLiteral("Для возможности просмотра файл должен быть \nпредварительно "
                            "сохранен на диске.\nИспользуйте команду меню \"Файл-Сохранить\""));
    QCOMPARE(diskMemo->toPlainText(), QStringLiteral("kept"));

    // Once saved, it shows the copy on disk.
    clickTab(viewer, PreviewBinder::CssMemoView);
    f.prompts.paths = {f.path(QStringLiteral("saved.css"))};
    form->actions().Save->trigger();
    clickTab(viewer, PreviewBinder::CssDiskView);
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
    form->previewBinder()->setViewerTab(tab);
    typeInto(f.find<QPlainTextEdit>("CSSMemo"), QStringLiteral("\nfont-weight: bold;"));
    form->preview()->actions().RefreshView->trigger();
    QVERIFY(readFile(sheet).contains("font-weight: bold;"));
    // The last opened state waits in the backup copy.
    QCOMPARE(readFile(sheet + QStringLiteral(".ORIGINAL")), TwoStyles);

    // Closing without saving puts it back.
    f.prompts.answers = {Answer::No};
    QVERIFY(form->close());
    QCOMPARE(readFile(sheet), TwoStyles);
    QVERIFY(!QFile::exists(sheet + QStringLiteral(".ORIGINAL")));
}

void tst_MainWindow::basePageOfOpenedSheet()
{
    MainFormFixture f;
    const QString page =
        f.writeSheet(QStringLiteral("page.html"), "<html><body><p>page</p></body></html>");
    const QString sheet =
        f.writeSheet(QStringLiteral("based.css"),
                     "LINK_HTML {\r\nLINK_HTML=" + page.toUtf8() + ";\r\n}\r\nBody {\r\n}\r\n");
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
    QTest::addColumn<QByteArray>("sheet");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("end");

    QTest::newRow("new style in front")
        << TwoStyles << QStringList{"LINK_HTML", "Body", "H1"} << QStringLiteral(";");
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
    QCOMPARE(list->currentItem()->text().toUpper(), QStringLiteral("LINK_HTML"));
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
    QVERIFY(QTest::qWaitForWindowActive(form));
    PreviewPane *pane = form->preview();
    QTRY_VERIFY_WITH_TIMEOUT(!pane->completedAddresses().isEmpty(), 30000);
    pane->actions().ActionToEditor->trigger();
    QCOMPARE(pane->HtmlFileName(), page);
    auto *html = f.find<QTextEdit>("HTML");
    html->setFocus();
    QTRY_VERIFY(pane->htmlEditorHasFocus());
    html->moveCursor(QTextCursor::End);
    QTest::keyClicks(html, QStringLiteral("<p>new</p>"));

    form->actions().Save->trigger();
    QCOMPARE(readFile(page), QByteArray("<p>old</p><p>new</p>"));
    // The sheet is saved as well.
    QVERIFY(QFile::exists(sheet + QStringLiteral(".ORIGINAL")));
    QVERIFY(!form->sheet().SheetModified());
}

void tst_MainWindow::textOnlyStyleDisablesPanel()
{
    MainFormFixture f;
    TMainForm *form = f.start({f.writeSheet(
        QStringLiteral("media.css"),
        "Body {\r\ncolor: red;\r\n}\r\n@media print {\r\n  p { color: black; }\r\n}\r\n")});
    auto *list = f.find<StyleListView>("ListTag");
    QCOMPARE(list->count(), 2);
    auto *colours = f.find<QWidget>("ColorBox");
    QVERIFY(colours->isEnabled());
    list->setCurrentRow(1);
    QVERIFY(!colours->isEnabled());
    QVERIFY(!f.find<QWidget>("PositionFloat")->isEnabled());
    QVERIFY(f.find<QPlainTextEdit>("CSSMemo")->toPlainText().contains(
        QStringLiteral("p { color: black; }")));
    list->setCurrentRow(0);
    QVERIFY(colours->isEnabled());
}

void tst_MainWindow::cutCopyPasteOnFocusedControl()
{
    MainFormFixture f;
    TMainForm *form = f.start();
    QApplication::clipboard()->clear();
    auto *memo = f.find<QPlainTextEdit>("CSSMemo");
    clickTab(f.find<QTabWidget>("Viewer"), PreviewBinder::CssMemoView);
    typeInto(memo, QStringLiteral("color: red;"));
    memo->selectAll();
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
    address->lineEdit()->selectAll();
    form->actions().EditCopy->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("about:blank"));
}

void tst_MainWindow::lookingAtEveryStyleChangesNothing_data()
{
    QTest::addColumn<QString>("path");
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
    const QString sheet = f.writeSheet(QStringLiteral("sheet.css"), original);
    TMainForm *form = f.start({sheet});
    auto *list = f.find<StyleListView>("ListTag");
    clickTab(f.find<QTabWidget>("Viewer"), PreviewBinder::CSSView);
    for (int row = 0; row < list->count(); ++row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
        QCOMPARE(list->currentRow(), row);
    }
    QCOMPARE(f.find<QPlainTextEdit>("HCSSMemo")->toPlainText(),
             form->sheet().SheetLines().join(u'\n'));
    QCOMPARE(readFile(sheet), original);
    QVERIFY(!f.find<QAction>("BackEdit")->isEnabled());
    QVERIFY(!form->sheet().SheetModified());
    QVERIFY(form->close());
    QCOMPARE(f.prompts.asked.size(), 0);
    QCOMPARE(readFile(sheet), original);
}

QTEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"
