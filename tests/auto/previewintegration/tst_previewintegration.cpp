// The preview inside the real main window: a page in a folder links the
// sheet, and what the user does to the sheet must reach the page through the
// sheet file and a reload, never more reloads than needed, and never a write
// for a sheet that has no file.
#include "../mainwindow/mainformfixture.h"
#include "../mainwindow/previewpage.h"
#include "../sheetreader/tokencases.h"
#include "core/io/sheetfile.h"
#include "core/session/textediting.h"
#include "ui/mainwindow/pagecontrol.h"
#include "ui/mainwindow/previewbinder.h"
#include "ui/mainwindow/sheetview.h"
#include "ui/mainwindow/stylelistview.h"
#include "ui/preview/previewpane.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace qm::core;

using Answer = Prompts::Answer;

namespace {

// The page every test loads links "site.css" by a relative address, so it draws whichever sheet
// sits beside it in the same folder; its one h1 is the element heading() reads.
const QByteArray Page = "<!DOCTYPE html><html><head><link rel=\"stylesheet\" href=\"site.css\">"
                        "</head><body><h1>Заголовок</h1><p>text</p></body></html>";
// An H1 rule with no declarations and CRLF line ends, so the heading starts on the browser
// defaults each "before" column expects: start, normal, none.
const QByteArray HeadingSheet = "H1 {\r\n}\r\n";
// messages() matches prompts by exact equality with this text, so a count only moves if the window
// asks with exactly these words.
const QString NoBasePage =
    QStringLiteral("В текущем стиле не объявлена его базовая страница (LINK_HTML)");

// A property of the heading's computed style, as the page draws it now.
QString heading(PreviewPane *pane, const char *property)
{
    // The property is spliced into the script in its JavaScript (camelCase) form; for example
    // "textAlign" on an empty H1 rule evaluates to "start".
    return evaluate(pane, QStringLiteral("getComputedStyle(document.querySelector('h1')).%1")
                              .arg(QLatin1String(property)))
        .toString();
}

// Navigates and waits for one load; true only if loadFinished came within loadTimeout and its ok
// argument was true.
bool load(PreviewPane *pane, const QString &address)
{
    // The spy is made before navigate() so a load that finishes at once is still caught.
    QSignalSpy finished(browser(pane), &QWebEngineView::loadFinished);
    pane->navigate(address);
    // last().first() is the ok flag of the most recent loadFinished, not of an earlier one.
    return finished.wait(loadTimeout) && finished.last().first().toBool();
}

QString fileAddress(const QString &path)
{
    return QUrl::fromLocalFile(path).toString();
}

// Names, sizes and times of every file below a folder: any write shows.
QStringList snapshot(const QString &folder)
{
    // Each entry joins path, size and modification time in milliseconds, so a write that keeps the
    // same bytes still shows through the time.
    QStringList files;
    // Hidden files and subfolders are included so a backup or hidden file written anywhere below
    // still changes the snapshot.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        files.append(QStringLiteral("%1 %2 %3")
                         .arg(info.filePath())
                         .arg(info.size())
                         .arg(info.lastModified().toMSecsSinceEpoch()));
    }
    // The iterator's order is not fixed; sorting lets two snapshots of an unchanged folder compare
    // equal.
    files.sort();
    return files;
}

QToolButton *speedButton(MainFormFixture &f, const char *name)
{
    // Returns the button even when hidden, and null if the name is not found; the warning only
    // explains in the log why a later click or check fails.
    auto *button = f.find<QToolButton>(name);
    if (button && !button->isVisible())
        qWarning("%s is not on screen", name);
    return button;
}

int messages(const ScriptedPrompts &prompts, const QString &text)
{
    // Each prompt adds one when its text equals the given text exactly (the bool converts to 0 or
    // 1).
    int n = 0;
    for (const ScriptedPrompts::Asked &a : prompts.asked)
        n += a.text == text;
    return n;
}

} // namespace

// Every slot that needs the window builds its own MainFormFixture, so no window, prompt script or
// file state passes from one slot to the next.
class tst_PreviewIntegration : public QObject
{
    Q_OBJECT

private slots:
    void panelChangeReachesThePage_data();
    void panelChangeReachesThePage();
    void panelValueOverAShorthandIsThePages();
    void refreshReloadsOnlyOnTheBrowserTab();
    void sheetWithoutFileWritesNothing_data();
    void sheetWithoutFileWritesNothing();
    void quickClicksEndOnTheLast();
    void failedWriteLeavesThePage();
    void basePageRoundTrip();
    void noBasePageMessage_data();
    void noBasePageMessage();
    void lookingAtAFrameworkSheetChangesNothing();
    void newSheetAppliesInAUtf8Page();
    void charsetStaysFirstAfterAChange();
    void rewrittenSheetsMeanTheSame();
};

// Each row gives the speed button's object name, the computed property in JavaScript form, its
// value before and after the click, and the declaration the file must hold once lowercased.
void tst_PreviewIntegration::panelChangeReachesThePage_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QByteArray>("declaration");

    // For example the button Text_Align_Center moves textAlign from "start" to "center" and writes
    // "text-align: center" into the sheet.
    QTest::newRow("text-align") << "Text_Align_Center"
                                << "textAlign"
                                << "start"
                                << "center" << QByteArray("text-align: center");
    QTest::newRow("font-style") << "Font_Style_Italic"
                                << "fontStyle"
                                << "normal"
                                << "italic" << QByteArray("font-style: italic");
    QTest::newRow("text-decoration") << "Text_decoration_UnderLine"
                                     << "textDecorationLine"
                                     << "none"
                                     << "underline" << QByteArray("text-decoration: underline");
}

void tst_PreviewIntegration::panelChangeReachesThePage()
{
    QFETCH(QString, button);
    QFETCH(QString, property);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QByteArray, declaration);
    MainFormFixture f;
    const QString sheet = f.writeSheet(QStringLiteral("site.css"), HeadingSheet);
    const QString page = f.writeSheet(QStringLiteral("page.html"), Page);
    TMainForm *form = f.start({sheet});
    PreviewPane *pane = form->preview();
    // The browser tab is already current at start, so a change can reload the page without
    // switching tabs.
    QCOMPARE(f.find<QTabWidget>("Viewer")->currentIndex(), int(PreviewBinder::PreView));
    QVERIFY(load(pane, page));
    // heading() takes a const char *, so the property name is held as Latin-1 bytes for the whole
    // test.
    const QByteArray name = property.toLatin1();
    QCOMPARE(heading(pane, name), before);

    // Switching auto refresh on refreshes at once.
    QSignalSpy finished(browser(pane), &QWebEngineView::loadFinished);
    // Auto refresh starts unchecked here, so one trigger turns it on; the reload it starts at once
    // is waited for before the click, so it cannot be mistaken for the click's reload.
    pane->actions().AutoRefreshAction->trigger();
    QVERIFY(pane->actions().AutoRefreshAction->isChecked());
    QVERIFY(finished.wait(loadTimeout));
    QCOMPARE(heading(pane, name), before);

    QToolButton *speed = speedButton(f, qPrintable(button));
    QVERIFY(speed);
    QTest::mouseClick(speed, Qt::LeftButton);
    // The click is checked on the file right away, while the page only follows after a reload,
    // hence the waiting compare.
    QVERIFY(speed->isChecked());
    // Lowercased so the check holds whatever letter case the sheet writer uses for the
    // declaration.
    QVERIFY(readFile(sheet).toLower().contains(declaration));
    QTRY_COMPARE_WITH_TIMEOUT(heading(pane, name), after, loadTimeout);
    // Neither a question nor a write failure on the way.
    QCOMPARE(f.prompts.asked.size(), 0);
    // A failed write is reported in the status bar (as failedWriteLeavesThePage shows), so an
    // empty message means every write succeeded.
    QCOMPARE(form->statusBar()->currentMessage(), QString());
}

// A value set in the panel where a shorthand the panel cannot take decides
// the property goes into that shorthand: what the panel shows is what the
// page uses.
void tst_PreviewIntegration::panelValueOverAShorthandIsThePages()
{
    MainFormFixture f;
    // The heading's margin comes only from the shorthand "margin: 0", which the panel's four
    // fields must read from and write back into.
    const QString sheet = f.writeSheet(QStringLiteral("site.css"), "H1 {\r\nmargin: 0;\r\n}\r\n");
    const QString page = f.writeSheet(QStringLiteral("page.html"), Page);
    TMainForm *form = f.start({sheet});
    // Keyboard input to the line edit needs the window active; without this the typed text can go
    // nowhere.
    QVERIFY(QTest::qWaitForWindowActive(form));
    PreviewPane *pane = form->preview();
    QVERIFY(load(pane, page));
    QSignalSpy finished(browser(pane), &QWebEngineView::loadFinished);
    pane->actions().AutoRefreshAction->trigger();
    QVERIFY(finished.wait(loadTimeout));
    QCOMPARE(heading(pane, "marginTop"), QStringLiteral("0px"));

    // Switches the panel to its margin and padding page, so MarginTop becomes visible and can take
    // a click and typing.
    f.find<PageControl>("TABPANEL")->setCurrentIndex(TextEditing::MarginPadding);
    auto *top = f.find<QLineEdit>("MarginTop");
    QTRY_VERIFY(top->isVisible());
    QCOMPARE(top->text(), QStringLiteral("0")); // the shorthand's top side
    QTest::mouseClick(top, Qt::LeftButton);
    // Selecting all and typing "5" replaces the "0" instead of giving "05"; Return commits the
    // value.
    top->selectAll();
    QTest::keyClicks(top, QStringLiteral("5"));
    QTest::keyClick(top, Qt::Key_Return);

    const QByteArray written = readFile(sheet);
    // The three-value shorthand: top 5px, left and right 0, bottom 0; the other sides keep the 0
    // the old shorthand gave them.
    QVERIFY2(written.contains("margin:5px 0 0;"), written.constData());
    // No separate margin-top longhand is added next to the shorthand.
    QVERIFY(!written.toLower().contains("margin-top"));
    QTRY_COMPARE_WITH_TIMEOUT(heading(pane, "marginTop"), QStringLiteral("5px"), loadTimeout);
    // After the write and reload the field shows the value read back, still "5".
    QCOMPARE(top->text(), QStringLiteral("5"));
    QCOMPARE(f.prompts.asked.size(), 0);
}

void tst_PreviewIntegration::refreshReloadsOnlyOnTheBrowserTab()
{
    MainFormFixture f;
    const QString sheet = f.writeSheet(QStringLiteral("site.css"), HeadingSheet);
    const QString page = f.writeSheet(QStringLiteral("page.html"), Page);
    TMainForm *form = f.start({sheet});
    QVERIFY(QTest::qWaitForWindowActive(form));
    PreviewPane *pane = form->preview();
    auto *viewer = f.find<QTabWidget>("Viewer");
    auto *memo = f.find<QPlainTextEdit>("CSSMemo");
    QVERIFY(load(pane, page));
    // A mark in the page's document: a reload makes a new document without it.
    evaluate(pane, QStringLiteral("window.mark = 1"));
    // Spies made after the first load count only the reloads the steps below cause.
    QSignalSpy started(browser(pane), &QWebEngineView::loadStarted);
    QSignalSpy finished(browser(pane), &QWebEngineView::loadFinished);

    clickTab(viewer, PreviewBinder::CssMemoView);
    typeInto(memo, QStringLiteral("\ntext-align: right;"));
    // F5 on the memo tab writes the sheet file but leaves the page: the mark stays and neither spy
    // moves.
    QTest::keyClick(memo, Qt::Key_F5);
    QVERIFY(readFile(sheet).contains("text-align: right;"));
    QCOMPARE(evaluate(pane, QStringLiteral("window.mark")), QVariant(1));
    QCOMPARE(heading(pane, "textAlign"), QStringLiteral("start"));
    QCOMPARE(started.size(), 0);
    QCOMPARE(finished.size(), 0);

    // Opening the browser tab refreshes: one reload, which shows the file.
    clickTab(viewer, PreviewBinder::PreView);
    QTRY_COMPARE_WITH_TIMEOUT(heading(pane, "textAlign"), QStringLiteral("right"), loadTimeout);
    // The heading can change before loadFinished is delivered, so the count is waited for too; it
    // must settle at exactly one.
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(started.size(), 1);
    QVERIFY(finished.first().first().toBool());
    QCOMPARE(evaluate(pane, QStringLiteral("window.mark")), QVariant());

    // F5 on the browser tab reloads again.
    evaluate(pane, QStringLiteral("window.mark = 2"));
    // F5 is sent to the main window while the browser tab is current, which reloads the page
    // again.
    QTest::keyClick(form, Qt::Key_F5);
    QVERIFY(finished.wait(loadTimeout));
    QCOMPARE(started.size(), 2);
    QCOMPARE(finished.size(), 2);
    QCOMPARE(evaluate(pane, QStringLiteral("window.mark")), QVariant());
    // The reload keeps the page's address.
    QCOMPARE(pane->locationText(), fileAddress(page));

    // With the address box emptied the file is written, the page left alone.
    f.find<QComboBox>("LocationView")->setEditText(QString());
    clickTab(viewer, PreviewBinder::CssMemoView);
    typeInto(memo, QStringLiteral("\nfont-style: italic;"));
    clickTab(viewer, PreviewBinder::PreView);
    // The file is still written on F5, but with no address there is nothing to reload: started
    // stays at 2 and the heading stays normal.
    QTest::keyClick(form, Qt::Key_F5);
    QVERIFY(readFile(sheet).toLower().contains("font-style: italic;"));
    QCOMPARE(heading(pane, "fontStyle"), QStringLiteral("normal"));
    QCOMPARE(started.size(), 2);
    QCOMPARE(f.prompts.asked.size(), 0);
}

void tst_PreviewIntegration::sheetWithoutFileWritesNothing_data()
{
    // Whether the sheet was opened from the file (later deleted) or never had a file at all.
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QString>("align"); // what the page draws at the end

    // The page keeps drawing the sheet in its folder, which is not ours.
    QTest::newRow("never saved") << false << QStringLiteral("right");
    // The file is not made again: the page draws without it.
    QTest::newRow("file deleted since opening") << true << QStringLiteral("start");
}

void tst_PreviewIntegration::sheetWithoutFileWritesNothing()
{
    QFETCH(bool, opened);
    QFETCH(QString, align);
    MainFormFixture f;
    // The page and its sheet live in their own folder, not the fixture's, so the sheet file beside
    // the page is never the window's sheet in the never-saved row.
    QTemporaryDir site;
    QVERIFY(site.isValid());
    const QString page = site.filePath(QStringLiteral("page.html"));
    const QString sheet = site.filePath(QStringLiteral("site.css"));
    {
        QFile p(page), s(sheet);
        QVERIFY(p.open(QIODevice::WriteOnly) && p.write(Page) == Page.size());
        // The folder's own sheet right-aligns the heading, so the page's alignment shows which
        // sheet it draws.
        QVERIFY(s.open(QIODevice::WriteOnly) && s.write("H1 {\r\ntext-align: right;\r\n}\r\n"));
    }
    // With no file given the window starts on a sheet with no file name.
    TMainForm *form = f.start(opened ? QStringList{sheet} : QStringList());
    QVERIFY(QTest::qWaitForWindowActive(form));
    if (opened)
        QVERIFY(QFile::remove(sheet));
    const QString fileName = form->sheet().CurrentFileName();
    QCOMPARE(fileName, opened ? sheet : QString());
    PreviewPane *pane = form->preview();
    auto *viewer = f.find<QTabWidget>("Viewer");
    QVERIFY(load(pane, page));
    // Every folder snapshotted here must come out identical at the end, which would catch a write
    // to any of them.
    const QStringList folders = {site.path(), f.dir.path(), QDir::currentPath()};
    QList<QStringList> before;
    for (const QString &folder : folders)
        before.append(snapshot(folder));

    clickTab(viewer, PreviewBinder::CssMemoView);
    typeInto(f.find<QPlainTextEdit>("CSSMemo"), QStringLiteral("\ntext-align: center;"));
    QSignalSpy finished(browser(pane), &QWebEngineView::loadFinished);
    // Opening the browser tab reloads once even though the sheet has nowhere to be written.
    clickTab(viewer, PreviewBinder::PreView);
    QVERIFY(finished.wait(loadTimeout));
    QTest::keyClick(form, Qt::Key_F5);
    QVERIFY(finished.wait(loadTimeout));
    // With auto refresh a panel click refreshes too.
    pane->actions().AutoRefreshAction->trigger();
    QVERIFY(finished.wait(loadTimeout));
    QTest::mouseClick(speedButton(f, "Font_Style_Italic"), Qt::LeftButton);
    QVERIFY(finished.wait(loadTimeout));

    // Every recorded load, four in all, finished with ok true.
    for (const QVariant &ok : finished)
        QVERIFY(ok.toList().first().toBool());
    // The sheet was rebuilt with what was typed and clicked...
    const QString lines = form->sheet().SheetLines().join(u'\n').toLower().remove(u' ');
    QVERIFY(lines.contains(QStringLiteral("text-align:center;")));
    QVERIFY(lines.contains(QStringLiteral("font-style:italic")));
    // ...but went nowhere.
    for (qsizetype i = 0; i < folders.size(); ++i)
        QCOMPARE(snapshot(folders.at(i)), before.at(i));
    // Never saved: the page still draws the folder's sheet, so "right"; deleted: the page finds no
    // sheet, so "start".
    QCOMPARE(heading(pane, "textAlign"), align);
    // The italic click never reached the page, as no file carried it.
    QCOMPARE(heading(pane, "fontStyle"), QStringLiteral("normal"));
    QCOMPARE(f.prompts.asked.size(), 0);
    QCOMPARE(form->statusBar()->currentMessage(), QString());
    // No save under a new name happened along the way.
    QCOMPARE(form->sheet().CurrentFileName(), fileName);
}

void tst_PreviewIntegration::quickClicksEndOnTheLast()
{
    MainFormFixture f;
    const QString sheet = f.writeSheet(QStringLiteral("site.css"), HeadingSheet);
    const QString page = f.writeSheet(QStringLiteral("page.html"), Page);
    // Auto refresh is on from start-up, so no toggle reload comes before the clicks.
    f.preset(QStringLiteral("Init/AutoRefresh"), 1);
    TMainForm *form = f.start({sheet});
    PreviewPane *pane = form->preview();
    QVERIFY(pane->actions().AutoRefreshAction->isChecked());
    QVERIFY(load(pane, page));

    // Each click reloads; a click during the last one's reload must not
    // leave the page on an older sheet.
    QSignalSpy finished(browser(pane), &QWebEngineView::loadFinished);
    // Three clicks with no waiting between them; each one writes and starts a reload while an
    // earlier one may still be running.
    for (const char *button : {"Text_Align_Center", "Text_Align_Right", "Text_Align_Justify"})
        QTest::mouseClick(speedButton(f, button), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(heading(pane, "textAlign"), QStringLiteral("justify"), loadTimeout);
    // The heading can show justify before the last load ends; waiting for the last load, then
    // checking again, proves no later load brought back an older sheet.
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty() && finished.last().first().toBool(), loadTimeout);
    QCOMPARE(heading(pane, "textAlign"), QStringLiteral("justify"));
    QVERIFY(readFile(sheet).toLower().contains("text-align: justify"));
}

void tst_PreviewIntegration::failedWriteLeavesThePage()
{
    MainFormFixture f;
    const QString sheet = f.writeSheet(QStringLiteral("site.css"), HeadingSheet);
    const QString page = f.writeSheet(QStringLiteral("page.html"), Page);
    TMainForm *form = f.start({sheet});
    PreviewPane *pane = form->preview();
    QVERIFY(load(pane, page));
    // Something else now stands where the sheet file was: it cannot be written.
    QVERIFY(QFile::remove(sheet));
    QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("site.css")));
    QSignalSpy started(browser(pane), &QWebEngineView::loadStarted);

    typeInto(f.find<QPlainTextEdit>("CSSMemo"), QStringLiteral("\ntext-align: right;"));
    // The refresh tries the write first; when it fails, the page is not reloaded at all.
    pane->actions().RefreshView->trigger();
    // The failure is reported in the status bar, not by a question.
    QVERIFY(!form->statusBar()->currentMessage().isEmpty());
    QCOMPARE(heading(pane, "textAlign"), QStringLiteral("start"));
    QCOMPARE(started.size(), 0);
    // The failed write left the folder in place rather than replacing it.
    QVERIFY(QFileInfo(sheet).isDir());
}

void tst_PreviewIntegration::basePageRoundTrip()
{
    MainFormFixture f;
    // A folder name that needs escaping in an address.
    QVERIFY(QDir(f.dir.path()).mkpath(QStringLiteral("Мой сайт")));
    const QString sheet = f.writeSheet(QStringLiteral("Мой сайт/site.css"),
                                       "Body {\r\n}\r\nH1 {\r\ntext-align: right;\r\n}\r\n");
    const QString page = f.writeSheet(QStringLiteral("Мой сайт/page.html"), Page);
    TMainForm *form = f.start({sheet});
    PreviewPane *pane = form->preview();
    auto *viewer = f.find<QTabWidget>("Viewer");
    QVERIFY(load(pane, page));
    // The address as the box shows it; compared through QUrl::fromUserInput so it matches whether
    // or not the text percent-encodes the folder name.
    const QString address = pane->locationText();
    QCOMPARE(QUrl::fromUserInput(address), QUrl::fromLocalFile(page));

    // One scripted Yes, taken by the question raised when the current address is saved as the base
    // page.
    f.prompts.answers = {Answer::Yes};
    pane->actions().SaveHomePage->trigger();
    auto *list = f.find<StyleListView>("ListTag");
    // The base page becomes a LINK_HTML entry at the top of the style list, and it is the one
    // selected.
    QCOMPARE(list->names(), (QStringList{"LINK_HTML", "Body", "H1"}));
    QCOMPARE(list->currentRow(), 0);
    // Saving clears the modified flag, so the file on disk now holds the LINK_HTML entry.
    form->actions().Save->trigger();
    QVERIFY(!form->sheet().SheetModified());
    // The file keeps the encoding it was read in; the address goes as it is.
    QStringDecoder cp1251("windows-1251");
    // Decoded as windows-1251, the file must begin with the LINK_HTML rule holding the address
    // exactly as the box showed it, with CRLF line ends.
    QVERIFY(QString(cp1251(readFile(sheet)))
                .startsWith(QStringLiteral("LINK_HTML {\r\nLINK_HTML=") + address +
                            QStringLiteral(";\r\n}\r\n")));

    // Away from the page, then the sheet is opened again: the browser goes
    // back to its base page, on the browser tab, and says nothing.
    QVERIFY(load(pane, QStringLiteral("about:blank")));
    clickTab(viewer, PreviewBinder::CssMemoView);
    QSignalSpy finished(browser(pane), &QWebEngineView::loadFinished);
    // The open dialog is scripted to return this path.
    f.prompts.paths = {sheet};
    form->actions().OpenFile->trigger();
    QCOMPARE(form->sheet().CurrentFileName(), sheet);
    // Opening a sheet with a base page switches to the browser tab and puts the address into the
    // box before the load ends.
    QCOMPARE(viewer->currentIndex(), int(PreviewBinder::PreView));
    QCOMPARE(pane->locationText(), address);
    QCOMPARE(form->sheet().HomePageAddress(), address);
    QVERIFY(finished.wait(loadTimeout));
    QCOMPARE(browser(pane)->url(), QUrl::fromLocalFile(page));
    QCOMPARE(heading(pane, "textAlign"), QStringLiteral("right"));
    // No "inform" prompt came up, neither for the base page nor for the load.
    QCOMPARE(f.prompts.count("inform"), 0);
}

void tst_PreviewIntegration::noBasePageMessage_data()
{
    QTest::addColumn<QString>("atStart");    // the sheet reopened at start-up
    QTest::addColumn<QStringList>("opened"); // then opened one after another
    QTest::addColumn<QList<int>>("shown");   // messages so far, after each

    // Opening a.css first shows nothing, opening b.css shows the message once, and opening a.css
    // again shows it a second time.
    QTest::newRow("nothing reopened")
        << QString() << QStringList{"a.css", "b.css", "a.css"} << QList<int>{0, 0, 1, 2};
    // a.css was shown at start-up without a message, so the first sheet opened afterwards already
    // brings one.
    QTest::newRow("last sheet reopened") << "a.css" << QStringList{"b.css"} << QList<int>{0, 1};
    // based.css at start and on reopening shows nothing, as it has a base page; a.css and b.css
    // add one message each.
    QTest::newRow("base page reopened")
        << "based.css" << QStringList{"a.css", "based.css", "b.css"} << QList<int>{0, 1, 1, 2};
}

void tst_PreviewIntegration::noBasePageMessage()
{
    QFETCH(QString, atStart);
    QFETCH(QStringList, opened);
    QFETCH(QList<int>, shown);
    // One count for start-up plus one after each opened sheet, so a mistyped row fails here and
    // not midway.
    QCOMPARE(shown.size(), opened.size() + 1);
    MainFormFixture f;
    const QString page = f.writeSheet(QStringLiteral("page.html"), Page);
    f.writeSheet(QStringLiteral("a.css"), "P {\r\n}\r\n");
    f.writeSheet(QStringLiteral("b.css"), HeadingSheet);
    f.writeSheet(QStringLiteral("based.css"),
                 "LINK_HTML {\r\nLINK_HTML=" + page.toUtf8() + ";\r\n}\r\nBody {\r\n}\r\n");
    if (!atStart.isEmpty())
        f.preset(QStringLiteral("PathToLastFile"), f.path(atStart));
    TMainForm *form = f.start();
    PreviewPane *pane = form->preview();
    auto *viewer = f.find<QTabWidget>("Viewer");
    QCOMPARE(messages(f.prompts, NoBasePage), shown.first());

    for (qsizetype i = 0; i < opened.size(); ++i) {
        // The address before the open, to check it is unchanged when the opened sheet has no base
        // page.
        const QString location = pane->locationText();
        clickTab(viewer, PreviewBinder::CssMemoView);
        f.prompts.paths = {f.path(opened.at(i))};
        form->actions().OpenFile->trigger();
        QCOMPARE(form->sheet().CurrentFileName(), f.path(opened.at(i)));
        QCOMPARE(messages(f.prompts, NoBasePage), shown.at(i + 1));
        // The browser tab is shown either way; without a base page the
        // browser stays where it was.
        QCOMPARE(viewer->currentIndex(), int(PreviewBinder::PreView));
        // based.css navigates to its base page, so the address is only checked for the others.
        if (opened.at(i) != QLatin1String("based.css"))
            QCOMPARE(pane->locationText(), location);
    }
    // Nothing else was asked.
    for (const ScriptedPrompts::Asked &a : f.prompts.asked)
        QVERIFY2(a.kind == QLatin1String("open") || a.text == NoBasePage, qPrintable(a.text));
}

// The opening of Bootstrap's own sheets, "@charset" and then a comment, in
// front of a real framework sheet. Looking at it in every way the window
// offers changes nothing: no byte on disk, no history step, no question.
void tst_PreviewIntegration::lookingAtAFrameworkSheetChangesNothing()
{
    MainFormFixture f;
    QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("site")));
    // The statement and the corpus file are joined into a single sheet, written as is.
    const QByteArray original =
        "@charset \"UTF-8\";\n" +
        readFile(QStringLiteral(QM_TEST_DATA_DIR "/corpus/bootstrap-reboot.css"));
    // Guards against a missing or empty corpus file, which would make the rest pass trivially.
    QVERIFY(original.size() > 1000);
    const QString sheet = f.writeSheet(QStringLiteral("site/site.css"), original);
    const QString page = f.writeSheet(QStringLiteral("site/page.html"), Page);
    TMainForm *form = f.start({sheet});
    auto *viewer = f.find<QTabWidget>("Viewer");
    auto *list = f.find<StyleListView>("ListTag");
    auto *memo = f.find<QPlainTextEdit>("CSSMemo");
    auto *undo = f.find<QAction>("BackEdit");
    auto *pane = f.find<PreviewPane>("PreView");
    QVERIFY(viewer && list && memo && undo && pane);
    QVERIFY(load(pane, page));
    // The heading's weight of 500 comes from the sheet, so it proves the sheet was read.
    QCOMPARE(heading(pane, "fontWeight"), QStringLiteral("500")); // the sheet applies
    // Taken after opening, so it includes the backup copy that untouched() requires.
    const QStringList files = snapshot(f.path(QStringLiteral("site")));

    // True only while the file and its backup copy both hold the original bytes, undo is off,
    // nothing is marked modified or unsaved, and no prompt was asked.
    auto untouched = [&] {
        return readFile(sheet) == original && readFile(BackupCopy(sheet)) == original &&
               !undo->isEnabled() && !form->sheet().SheetModified() &&
               !form->sheet().hasUnsavedChanges() && f.prompts.asked.isEmpty();
    };
    // Clicks the middle of the row's rectangle, as a user would, and reports whether that row
    // became current.
    auto select = [&](int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
        return list->currentRow() == row;
    };

    // The statement is shown, never edited.
    QCOMPARE(list->item(0)->text(), QStringLiteral("@charset \"UTF-8\";"));
    QVERIFY(select(0));
    // For the statement the memo is read-only and the colour box is disabled, so nothing there can
    // start an edit.
    QVERIFY(memo->isReadOnly());
    QVERIFY(!f.find<QWidget>("ColorBox")->isEnabled());
    QVERIFY(untouched());
    // A style shows its declarations as they stand in the file.
    QCOMPARE(list->item(1)->text(), QStringLiteral(":root,[data-bs-theme=light]"));
    QVERIFY(select(1));
    QVERIFY(!memo->isReadOnly());
    // The declarations keep the file's own text, starting with the first custom property.
    QVERIFY(memo->toPlainText().startsWith(QStringLiteral("--bs-blue: #0d6efd;\n")));
    // Selecting every other style, one by one, must not change anything either; a failure names
    // the style.
    for (int row = 2; row < list->count(); ++row) {
        QVERIFY(select(row));
        QVERIFY2(untouched(), qPrintable(list->item(row)->text()));
    }
    // Each of the four view tabs is opened in turn; only the browser tab reloads, so only there is
    // a load waited for.
    for (const int tab : {PreviewBinder::CssMemoView, PreviewBinder::CSSView,
                          PreviewBinder::CssDiskView, PreviewBinder::PreView}) {
        QSignalSpy finished(browser(pane), &QWebEngineView::loadFinished);
        clickTab(viewer, tab);
        if (tab == PreviewBinder::PreView)
            QVERIFY(finished.wait(loadTimeout));
        QVERIFY2(untouched(), qPrintable(viewer->tabText(tab)));
    }
    // The disk view shows the file's text, starting with the statement.
    QVERIFY(f.find<SheetView>("HCssInDiskMemo")->toPlainText().startsWith("@charset"));
    QSignalSpy finished(browser(pane), &QWebEngineView::loadFinished);
    f.find<QAction>("RefreshView")->trigger();
    QVERIFY(finished.wait(loadTimeout));
    QCOMPARE(heading(pane, "fontWeight"), QStringLiteral("500"));
    QVERIFY(untouched());
    // Equal snapshots also mean equal modification times, so the file was not written even with
    // the same bytes.
    QCOMPARE(snapshot(f.path(QStringLiteral("site"))), files); // not even rewritten

    // Leaving asks nothing and leaves the file as it was opened.
    QVERIFY(form->close());
    QCOMPARE(f.prompts.asked.size(), 0);
    QCOMPARE(readFile(sheet), original);
    // Closing without a change removes the backup copy again.
    QVERIFY(!QFile::exists(BackupCopy(sheet)));
}

// A new sheet is UTF-8 with a byte-order mark, so a Cyrillic class in it
// matches in a UTF-8 page (and in a page of any other encoding).
void tst_PreviewIntegration::newSheetAppliesInAUtf8Page()
{
    MainFormFixture f;
    // The page declares UTF-8 and carries a class written in Cyrillic letters.
    const QString page =
        f.writeSheet(QStringLiteral("page.html"),
                     QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                                    "<link rel=\"stylesheet\" href=\"site.css\"></head>"
                                    "<body><p class=\"заметка\">Текст</p></body></html>")
                         .toUtf8());
    // No file is given and no last sheet is preset, so the window starts on a new sheet without a
    // file.
    TMainForm *form = f.start();
    // NewStyle takes its selector from this source instead of asking; it returns ".заметка"
    // whatever list it is given.
    form->setSelectorSource([](const QStringList &) { return QStringLiteral(".заметка"); });
    f.find<QAction>("NewStyle")->trigger();
    // The new sheet holds its Body entry plus the added style.
    QCOMPARE(form->sheet().StyleTable().allNames(), (QStringList{"Body", ".заметка"}));
    // Centres the new style, which is the current one after NewStyle.
    QTest::mouseClick(speedButton(f, "Text_Align_Center"), Qt::LeftButton);
    // Save on a sheet with no file asks for a path; the scripted answer puts it beside the page.
    f.prompts.paths = {f.path(QStringLiteral("site.css"))};
    f.find<QAction>("Save")->trigger();
    const QByteArray bytes = readFile(f.path(QStringLiteral("site.css")));
    // The sheet starts with the UTF-8 byte-order mark EF BB BF.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.contains(QStringLiteral(".заметка {").toUtf8()));

    // The page is loaded only after the save, so the sheet on disk is the one it reads.
    PreviewPane *pane = f.find<PreviewPane>("PreView");
    QVERIFY(load(pane, page));
    QCOMPARE(
        evaluate(pane, QStringLiteral("getComputedStyle(document.querySelector('p')).textAlign"))
            .toString(),
        QStringLiteral("center"));
}

// "@charset" is honoured only as the very first bytes of a sheet: after a
// change to another style it still is, and a Windows-1251 page reads the
// UTF-8 sheet right.
void tst_PreviewIntegration::charsetStaysFirstAfterAChange()
{
    MainFormFixture f;
    // Uses LF line ends, a comment before the first rule, and a Cyrillic class that only matches
    // if the sheet is read as UTF-8.
    const QByteArray original = QStringLiteral("@charset \"UTF-8\";\n"
                                               "/*! Framework v1 | MIT */\n"
                                               "h1 {\n"
                                               "  margin: 0;\n"
                                               "}\n"
                                               ".заметка {\n"
                                               "  color: green;\n"
                                               "}\n")
                                    .toUtf8();
    const QString sheet = f.writeSheet(QStringLiteral("site.css"), original);
    // The page's bytes are in windows-1251, as its meta tag declares, while the sheet stays UTF-8.
    QStringEncoder cp1251("windows-1251");
    const QString page = f.writeSheet(
        QStringLiteral("page.html"),
        cp1251(QStringLiteral("<!DOCTYPE html><html><head>"
                              "<meta http-equiv=\"Content-Type\" content=\"text/html; "
                              "charset=windows-1251\"><link rel=\"stylesheet\" href=\"site.css\">"
                              "</head><body><h1>Заголовок</h1><p class=\"заметка\">Текст</p>"
                              "</body></html>")));
    TMainForm *form = f.start({sheet});
    PreviewPane *pane = f.find<PreviewPane>("PreView");
    QVERIFY(load(pane, page));
    const QString colour = QStringLiteral("getComputedStyle(document.querySelector('p')).color");
    // green computes to rgb(0, 128, 0), so the Cyrillic class matched across the two encodings.
    QCOMPARE(evaluate(pane, colour).toString(), QStringLiteral("rgb(0, 128, 0)"));

    // h1 changed through the panel, with auto refresh: the file is written.
    QCOMPARE(form->sheet().StyleTable().allNames().at(1), QStringLiteral("h1"));
    form->sheet().selectStyle(1);
    QSignalSpy finished(browser(pane), &QWebEngineView::loadFinished);
    pane->actions().AutoRefreshAction->trigger();
    QVERIFY(finished.wait(loadTimeout));
    QTest::mouseClick(speedButton(f, "Text_Align_Center"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(heading(pane, "textAlign"), QStringLiteral("center"), loadTimeout);
    const QByteArray written = readFile(sheet);
    // The statement, the comment and the start of h1 stay in place with their LF line ends; the
    // written h1 lines are not compared.
    QVERIFY2(written.startsWith("@charset \"UTF-8\";\n/*! Framework v1 | MIT */\nh1 {\n"),
             written.constData());
    // The rule after h1 is written back unchanged.
    QVERIFY(written.endsWith(QStringLiteral("}\n.заметка {\n  color: green;\n}\n").toUtf8()));
    // After the reload the class still matches, so "@charset" was still honoured.
    QCOMPARE(evaluate(pane, colour).toString(), QStringLiteral("rgb(0, 128, 0)"));
    QCOMPARE(f.prompts.asked.size(), 0);
}

// The token cases and the framework sheets, rewritten with every entry laid
// out as after a change, give the browser the same rules as the originals.
void tst_PreviewIntegration::rewrittenSheetsMeanTheSame()
{
    // Each entry pairs a name for failure messages with the sheet's lines.
    QList<QPair<QString, QStringList>> sheets;
    for (const TokenCase &c : allTokenCases())
        sheets.append({QString::fromUtf8(c.name), c.lines});
    QDirIterator it(QStringLiteral(QM_TEST_DATA_DIR "/corpus"), {QStringLiteral("*.css")},
                    QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        // Corpus files go through decodeSheetBytes, so they are split into lines as the window
        // would read them.
        sheets.append({QFileInfo(path).fileName(), decodeSheetBytes(readFile(path)).lines()});
    }
    QString html = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">");
    for (const auto &[name, lines] : sheets) {
        // Each sheet gives two style elements, original then laid out, so document.styleSheets
        // holds them at 2i and 2i+1.
        html += QStringLiteral("<style>") + lines.join(u'\n') + QStringLiteral("</style>");
        html += QStringLiteral("<style>") + laidOut(lines).join(u'\n') + QStringLiteral("</style>");
    }
    html += QStringLiteral("</head><body></body></html>");

    // A bare page, with no main window or fixture; only the browser's parsing is compared.
    QWebEnginePage page;
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    page.setHtml(html, QUrl(QStringLiteral("file:///nowhere/")));
    QVERIFY(loaded.wait(loadTimeout));
    QVariant result;
    bool done = false;
    // The nested arrays of rule texts come back as one JSON string, parsed on the C++ side.
    page.runJavaScript(QStringLiteral("JSON.stringify(Array.from(document.styleSheets, s => "
                                      "Array.from(s.cssRules, r => r.cssText)))"),
                       [&](const QVariant &value) {
                           result = value;
                           done = true;
                       });
    // runJavaScript answers through the callback later, so the test waits for the flag.
    QTRY_VERIFY_WITH_TIMEOUT(done, loadTimeout);
    const QJsonArray rules = QJsonDocument::fromJson(result.toString().toUtf8()).array();
    // One array per style element, two for each sheet.
    QCOMPARE(rules.size(), 2 * sheets.size());
    int withRules = 0;
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        const QJsonArray original = rules.at(2 * i).toArray();
        const QJsonArray rewritten = rules.at(2 * i + 1).toArray();
        // On a mismatch both rule lists are printed under the sheet's name.
        QVERIFY2(original == rewritten,
                 qPrintable(sheets.at(i).first + QStringLiteral(":\n") +
                            QJsonDocument(original).toJson() + QStringLiteral("rewritten:\n") +
                            QJsonDocument(rewritten).toJson()));
        // Counts the sheets whose original gave at least one rule.
        withRules += !original.isEmpty();
    }
    // All but the two cases whose selectors a browser drops give rules.
    QVERIFY(withRules >= sheets.size() - 2);
}

int main(int argc, char *argv[])
{
    // QtWebEngine needs shared OpenGL contexts, set before the QApplication exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // A full QApplication, not QTest's own main, because the tests show widgets and a web view.
    QApplication app(argc, argv);
    tst_PreviewIntegration test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_previewintegration.moc"
