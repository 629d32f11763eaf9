/*
 * Drives a PreviewPane end to end through a real web engine view, checking its toolbar, address
 * box, history buttons, design mode, home-page and base-page commands, and the round trip between
 * a page file and the HTML source editor. Before every test, init makes a fresh temporary folder
 * with a "My Site" subfolder and a red stylesheet, and builds a shown pane wired to
 * ScriptedPrompts, which answers dialogs from queued answers and paths and records each prompt in
 * its asked list. Tests write pages with page(), open them with load(), which waits for the view's
 * loadFinished, and inspect them with evaluate(), which runs JavaScript and waits for its answer.
 * Controls are found by object name, so renaming a widget inside the pane breaks these lookups.
 */
#include "support/scriptedprompts.h"
#include "ui/preview/htmlsourceeditor.h"
#include "ui/preview/previewpane.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace qm::core;

namespace {

// Upper bound in milliseconds for every wait on the web engine, covering both page loads and
// script answers.
const int loadTimeout = 30000;

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only if the file opened for writing, which truncates old contents, and every byte went
    // out; a short write counts as failure, so a caller's QVERIFY catches it.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array, so a comparison with expected bytes
    // fails instead of the test aborting.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs a script in the page and waits for its answer.
QVariant evaluate(QWebEnginePage *page, const QString &script)
{
    QVariant result;
    bool done = false;
    // runJavaScript answers asynchronously; the callback stores the value and raises the flag that
    // qWaitFor below polls while it spins the event loop.
    page->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    // On timeout a warning naming the script is logged and an invalid QVariant is returned, so the
    // caller's comparison fails.
    if (!QTest::qWaitFor([&] { return done; }, loadTimeout))
        qWarning("the page gave no answer to: %s", qPrintable(script));
    return result;
}

QString fileAddress(const QString &path)
{
    // Gives the same file-URL form the view reports through url().toString(), so the two can be
    // compared directly.
    return QUrl::fromLocalFile(path).toString();
}

} // namespace

// Each slot gets a fresh folder, prompts and pane from init, and cleanup tears them down, so no
// history, address list or editor text carries over between tests.
class tst_PreviewPane : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void toolBarLayout();
    void reloadShowsRewrittenSheet();
    void addressListHasOneEntryPerAddress();
    void backAndForwardFollowHistory();
    void designModeEditsThePage();
    void baseAddress();
    void openHomePage();
    void phtmlHeightSetBeforeShow();
    void enterInAddressBoxNavigates();
    void pageInCyrillicFolderLoadsForEditing();
    void unchangedPageSavedByteForByte_data();
    void unchangedPageSavedByteForByte();
    void editedPageKeepsOrChangesEncoding();
    void saveShowsThePage_data();
    void saveShowsThePage();
    void loadProblems();
    void unreadableFileIsNeverOverwritten();
    void loadingAnotherPageAsks_data();
    void loadingAnotherPageAsks();
    void failedLoadKeepsTypedText();

private:
    // Navigates the pane and reports whether loadFinished arrived; a failed load also emits it, so
    // this is true for missing files too.
    bool load(const QString &address);
    // Writes bytes into the "My Site" subfolder and returns the full path, or an empty string if
    // the write failed.
    QString page(const QString &name, const QByteArray &bytes);
    // The pane's controls, by their object names.
    template <typename T> T *find(const char *name) const
    {
        // findChild searches the whole widget tree; a missing control logs its name and returns
        // null, so the test fails at first use.
        T *control = m_pane->findChild<T *>(QLatin1String(name));
        if (!control)
            qWarning("no control %s", name);
        return control;
    }
    QWebEngineView *browser() const { return find<QWebEngineView>("PreBrowser"); }
    QComboBox *locationView() const { return find<QComboBox>("LocationView"); }
    QTextEdit *htmlEdit() const { return find<QTextEdit>("HTML"); }

    // Owned; removing it in cleanup deletes every page and sheet the test wrote.
    QTemporaryDir *m_dir = nullptr;
    // The pane is built from a reference to this object, so it must outlive the pane.
    ScriptedPrompts *m_prompts = nullptr;
    PreviewPane *m_pane = nullptr;
    // Path of the stylesheet; the pane reads it through the current-file-name source set in init.
    QString m_sheet;
};

void tst_PreviewPane::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(QDir(m_dir->path()).mkpath("My Site"));
    m_sheet = m_dir->filePath("My Site/site.css");
    QVERIFY(writeFile(m_sheet, "p { color: rgb(255,0,0) }\r\n"));
    m_prompts = new ScriptedPrompts;
    m_pane = new PreviewPane(*m_prompts);
    // The lambda reads m_sheet on each call rather than copying it now.
    m_pane->setCurrentFileNameSource([this] { return m_sheet; });
    m_pane->resize(800, 600);
    // Showing gives widgets real geometry, which the width and height checks depend on.
    m_pane->show();
}

void tst_PreviewPane::cleanup()
{
    // The pane goes first because it holds a reference to the prompts.
    delete m_pane;
    delete m_prompts;
    delete m_dir;
}

bool tst_PreviewPane::load(const QString &address)
{
    QSignalSpy finished(browser(), &QWebEngineView::loadFinished);
    m_pane->navigate(address);
    return finished.wait(loadTimeout) || !finished.isEmpty();
}

QString tst_PreviewPane::page(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir->filePath("My Site/" + name);
    return writeFile(path, bytes) ? path : QString();
}

void tst_PreviewPane::toolBarLayout()
{
    auto *toolBar = find<QToolBar>("ToolBar6");
    const PreviewActions &actions = m_pane->actions();
    QStringList names;
    // Separators become "-", widgets that are not plain tool buttons (the address box and its
    // grip) are named by the widget, and everything else by the action's object name.
    for (QAction *action : toolBar->actions()) {
        if (action->isSeparator())
            names << "-";
        else if (QWidget *widget = toolBar->widgetForAction(action);
                 widget && !qobject_cast<QToolButton *>(widget))
            names << widget->objectName();
        else
            names << action->objectName();
    }
    QCOMPARE(names, (QStringList{"GotoBack", "GotoForward", "-", "OpenHomePage", "SaveHomePage",
                                 "-", "GoNavigatorToLINK_HTML", "RefreshView", "StopNavigate",
                                 "InspectAction", "-", "LocationView", "Splitter2",
                                 "AutoRefreshAction", "VisualEditHTML"}));
    // The visual-edit button is on the bar but starts hidden.
    QVERIFY(!toolBar->widgetForAction(actions.VisualEditHTML)->isVisible());
    // The pictures of the two commands of our own are drawn from the resource.
    for (QAction *action : {actions.InspectAction, actions.CheckUnusedAction}) {
        // Each icon is rendered at 16x16 and its pixels with nonzero alpha are counted; more than
        // 20 means the picture actually drew something.
        const QImage picture = action->icon()
                                   .pixmap(QSize(16, 16), 1.0)
                                   .toImage()
                                   .convertToFormat(QImage::Format_ARGB32);
        int inked = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                inked += qAlpha(picture.pixel(x, y)) != 0;
        QVERIFY2(inked > 20, qPrintable(action->objectName()));
    }

    // An action supplied from outside must land directly before AutoRefreshAction.
    QAction floatPanel("Подвижные панели");
    floatPanel.setObjectName("FloatPanel");
    m_pane->setFloatPanelAction(&floatPanel);
    QCOMPARE(toolBar->actions().indexOf(&floatPanel),
             toolBar->actions().indexOf(actions.AutoRefreshAction) - 1);

    QCOMPARE(m_pane->locationText(), "about:blank");
    // Starting width of the address box in pixels.
    QCOMPARE(locationView()->width(), 258);
    // Dragging the grip right of the box sets its width, never below 50.
    auto *grip = m_pane->findChild<QWidget *>("Splitter2");
    // Dragging the grip from x=2 to x=42 moves it 40 pixels, so the box grows from 258 to 298.
    QTest::mousePress(grip, Qt::LeftButton, {}, QPoint(2, 5));
    QTest::mouseMove(grip, QPoint(42, 5));
    QTest::mouseRelease(grip, Qt::LeftButton, {}, QPoint(42, 5));
    QCOMPARE(locationView()->width(), 298);
    // The second drag, from x=2 to x=-400, would give 298 - 402 = -104, which is held at the
    // minimum of 50.
    QTest::mousePress(grip, Qt::LeftButton, {}, QPoint(2, 5));
    QTest::mouseMove(grip, QPoint(-400, 5));
    QTest::mouseRelease(grip, Qt::LeftButton, {}, QPoint(-400, 5));
    QCOMPARE(locationView()->width(), 50);
    QCOMPARE(actions.RefreshView->shortcut(), QKeySequence(Qt::Key_F5));
    QVERIFY(actions.AutoRefreshAction->isCheckable());
}

void tst_PreviewPane::reloadShowsRewrittenSheet()
{
    // The page links site.css relatively, so the red sheet written in init applies to the
    // paragraph.
    const QString html = page("index.html", "<html><head><link rel=\"stylesheet\" "
                                            "href=\"site.css\"></head><body><p id=\"t\">Текст</p>"
                                            "</body></html>");
    QVERIFY(load(fileAddress(html)));
    const QString colour = "getComputedStyle(document.getElementById('t')).color";
    // Computed style reports the colour with spaces after commas, unlike the sheet's own text.
    QCOMPARE(evaluate(browser()->page(), colour).toString(), "rgb(255, 0, 0)");
    // The progress bar must reach 100 once the load is done.
    QCOMPARE(find<QProgressBar>("ProgressBar")->value(), 100);

    // Rewritten within the same second with the same length: nothing but a
    // fresh read can tell the two files apart.
    for (const char *sheet : {"p { color: rgb(0,0,255) }\r\n", "p { color: rgb(0,128,0) }\r\n"}) {
        // Each pass waits for the reload's loadFinished before reading the colour, so the green
        // pass cannot see the blue pass's result.
        QVERIFY(writeFile(m_sheet, sheet));
        QSignalSpy finished(browser(), &QWebEngineView::loadFinished);
        m_pane->reloadPreview();
        QVERIFY(finished.wait(loadTimeout));
        // The expected colour follows from the sheet just written: the blue pass expects "rgb(0,
        // 0, 255)", the green pass "rgb(0, 128, 0)".
        const QString expected =
            QString::fromLatin1(sheet).contains("0,0,255") ? "rgb(0, 0, 255)" : "rgb(0, 128, 0)";
        QCOMPARE(evaluate(browser()->page(), colour).toString(), expected);
    }

    // An empty address box means no reload at all.
    locationView()->setEditText(QString());
    QSignalSpy started(browser(), &QWebEngineView::loadStarted);
    m_pane->reloadPreview();
    // Waits 300 ms; any loadStarted in that time fails the test.
    QVERIFY(!started.wait(300));
}

void tst_PreviewPane::addressListHasOneEntryPerAddress()
{
    const QString html = page("index.html", "<p>x</p>");
    const QString other = page("other.html", "<p>y</p>");
    // Counts one addressCompleted per successful load, repeats included.
    QSignalSpy completed(m_pane, &PreviewPane::addressCompleted);

    // Loading html, other, then html again must move the repeat to the front rather than add a
    // second entry: two entries, newest first, yet three signals.
    QVERIFY(load(fileAddress(html) + "?v=Old"));
    QVERIFY(load(fileAddress(other)));
    QVERIFY(load(fileAddress(html) + "?v=Old"));
    QCOMPARE(m_pane->completedAddresses(),
             (QStringList{fileAddress(html) + "?v=Old", fileAddress(other)}));
    QCOMPARE(locationView()->count(), 2);
    QCOMPARE(locationView()->itemText(0), fileAddress(html) + "?v=Old");
    QCOMPARE(m_pane->locationText(), fileAddress(html) + "?v=Old");
    QCOMPARE(completed.count(), 3);
    // A query in other letters is another address: only the file's name is
    // compared as the file system compares names.
    QVERIFY(load(fileAddress(html) + "?v=OLD"));
    // "?v=OLD" differs only by case in the query, so it is a new entry and goes to the front,
    // making three.
    QCOMPARE(m_pane->completedAddresses(),
             (QStringList{fileAddress(html) + "?v=OLD", fileAddress(html) + "?v=Old",
                          fileAddress(other)}));
    QCOMPARE(locationView()->count(), 3);

    // A page that fails shows its address but stays out of the list.
    const QString missing = fileAddress(m_dir->filePath("My Site/missing.html"));
    // load still returns true here because loadFinished fires on failure as well.
    QVERIFY(load(missing));
    QCOMPARE(m_pane->locationText(), missing);
    QCOMPARE(locationView()->count(), 3);

    // Picking an entry goes there.
    QSignalSpy finished(browser(), &QWebEngineView::loadFinished);
    // Index 2 is other.html, the oldest of the three entries in newest-first order.
    emit locationView()->activated(2);
    QVERIFY(finished.wait(loadTimeout));
    QCOMPARE(browser()->url().toString(), fileAddress(other));
}

void tst_PreviewPane::backAndForwardFollowHistory()
{
    const QString first = page("first.html", "<p>1</p>");
    const QString second = page("second.html", "<p>2</p>");
    // Both history buttons start disabled because nothing has been visited yet.
    QVERIFY(!m_pane->actions().GotoBack->isEnabled());
    QVERIFY(!m_pane->actions().GotoForward->isEnabled());

    QVERIFY(load(fileAddress(first)));
    QVERIFY(load(fileAddress(second)));
    // Polled because the enabled state may change only after the load signal has been delivered.
    QTRY_VERIFY(m_pane->actions().GotoBack->isEnabled());
    QVERIFY(!m_pane->actions().GotoForward->isEnabled());

    // The same spy serves both moves; wait returns on the next emission whatever it already holds.
    QSignalSpy finished(browser(), &QWebEngineView::loadFinished);
    m_pane->actions().GotoBack->trigger();
    QVERIFY(finished.wait(loadTimeout));
    QCOMPARE(browser()->url().toString(), fileAddress(first));
    QTRY_VERIFY(m_pane->actions().GotoForward->isEnabled());
    QTRY_VERIFY(!m_pane->actions().GotoBack->isEnabled());

    m_pane->actions().GotoForward->trigger();
    QVERIFY(finished.wait(loadTimeout));
    QCOMPARE(browser()->url().toString(), fileAddress(second));
    QTRY_VERIFY(!m_pane->actions().GotoForward->isEnabled());
}

void tst_PreviewPane::designModeEditsThePage()
{
    m_pane->actions().VisualEditHTML->trigger(); // nothing loaded yet: nothing happens
    // Before any load there is no completed page, so the trigger above has nothing to act on.
    QVERIFY(!m_pane->lastCompletedPage());

    QVERIFY(load(fileAddress(page("index.html", "<p>x</p>"))));
    QCOMPARE(m_pane->lastCompletedPage(), browser()->page());
    QCOMPARE(evaluate(browser()->page(), "document.designMode").toString(), "off");
    m_pane->actions().VisualEditHTML->trigger();
    // Polled because the switch may reach the page only after the trigger returns.
    QTRY_COMPARE(evaluate(browser()->page(), "document.designMode").toString(), "on");
}

void tst_PreviewPane::baseAddress()
{
    const QString html = page("index.html", "<p>x</p>");
    // The first run after start-up stays silent; later ones report a sheet
    // without a base page.
    QVERIFY(!m_pane->GoNavigatorToLINK_HTMLExecute({"Body {", "}"}));
    // The first call after start-up must ask nothing.
    QCOMPARE(m_prompts->asked.size(), 0);
    QVERIFY(!m_pane->GoNavigatorToLINK_HTMLExecute({"Body {", "}"}));
    // The second call informs exactly once, with the text below.
    QCOMPARE(m_prompts->count("inform"), 1);
    QCOMPARE(m_prompts->asked.last().text,
             QString::fromUtf8("В текущем стиле не объявлена его базовая страница (LINK_HTML)"));

    QSignalSpy finished(browser(), &QWebEngineView::loadFinished);
    const QString stored = "file://" + html;
    QCOMPARE(
        m_pane->GoNavigatorToLINK_HTMLExecute({"LINK_HTML {", "LINK_HTML=" + stored + ";", "}"}),
        std::optional<QString>(stored));
    QCOMPARE(m_pane->locationText(), stored);
    QVERIFY(finished.wait(loadTimeout));
    QCOMPARE(browser()->url().toString(), fileAddress(html));
}

void tst_PreviewPane::openHomePage()
{
    const QString html = page("index.html", "<p>x</p>");
    QSignalSpy requested(m_pane, &PreviewPane::previewRequested);
    // No path is queued in ScriptedPrompts, so the open dialog counts as cancelled: false, and no
    // previewRequested.
    QVERIFY(!m_pane->OpenHomePageExecute()); // cancelled
    QCOMPARE(requested.count(), 0);
    QCOMPARE(m_prompts->count("open"), 1);

    // The editor is shrunk first so the later check can see opening the home page restore its
    // height to 80.
    m_pane->setPhtmlHeight(10);
    QTRY_VERIFY(htmlEdit()->height() <= 30);
    // Queued as the answer to the next open-file prompt.
    m_prompts->paths << html;
    QSignalSpy finished(browser(), &QWebEngineView::loadFinished);
    QVERIFY(m_pane->OpenHomePageExecute());
    QCOMPARE(requested.count(), 1);
    // Right after the call the box shows the plain path; once loaded it shows the view's file URL.
    QCOMPARE(m_pane->locationText(), html);
    QVERIFY(finished.wait(loadTimeout) || !finished.isEmpty());
    QCOMPARE(browser()->url().toString(), fileAddress(html));
    QCOMPARE(m_pane->locationText(), fileAddress(html));
    QTRY_COMPARE(m_pane->phtmlHeight(), 80);
}

void tst_PreviewPane::phtmlHeightSetBeforeShow()
{
    // Start-up restores the stored height before the window is shown.
    ScriptedPrompts prompts;
    // A separate pane, because m_pane was already shown in init and this case needs the height set
    // before the first show.
    PreviewPane pane(prompts);
    pane.setPhtmlHeight(150);
    pane.resize(800, 600);
    pane.show();
    QTRY_COMPARE(pane.phtmlHeight(), 150);
    // Resizing the window must not change the stored editor height.
    pane.resize(800, 700);
    QTRY_COMPARE(pane.phtmlHeight(), 150);
}

void tst_PreviewPane::enterInAddressBoxNavigates()
{
    const QString html = page("index.html", "<p>x</p>");
    QSignalSpy finished(browser(), &QWebEngineView::loadFinished);
    QLineEdit *edit = locationView()->lineEdit();
    // The box is emptied and the path typed key by key; typing alone must not add an entry.
    edit->clear();
    QTest::keyClicks(edit, html);
    QCOMPARE(locationView()->count(), 0); // typing adds nothing
    // Where the user's Enter arrives: the focused widget, which for an
    // editable combo box is the box, not its line edit.
    locationView()->setFocus();
    QTest::keyClick(locationView(), Qt::Key_Return);
    QVERIFY(finished.wait(loadTimeout));
    QCOMPARE(browser()->url().toString(), fileAddress(html));
    // The list records the file URL the view reports, not the typed path.
    QCOMPARE(m_pane->completedAddresses(), QStringList{fileAddress(html)});
}

void tst_PreviewPane::pageInCyrillicFolderLoadsForEditing()
{
    // The address the browser reports for it is what the editor starts from.
    QVERIFY(QDir(m_dir->path()).mkpath(QString::fromUtf8("Мой сайт")));
    const QString html = m_dir->filePath(QString::fromUtf8("Мой сайт/страница.html"));
    QVERIFY(writeFile(html, "<p>x</p>"));
    // A plain path is passed instead of a file URL; the editor must then map the view's URL back
    // to the Cyrillic path.
    QVERIFY(load(html));
    m_pane->actions().ActionToEditor->trigger();
    QCOMPARE(m_pane->HtmlFileName(), html);
    // "PHTML" is the source editor, holding the file's text exactly.
    QCOMPARE(find<HtmlSourceEditor>("PHTML")->sourceText(), "<p>x</p>");
}

void tst_PreviewPane::unchangedPageSavedByteForByte_data()
{
    // Each row names a fixture under QM_TEST_DATA_DIR, copied into the temporary folder as
    // page.html.
    QTest::addColumn<QString>("fixture");
    QTest::newRow("UTF-8 page with Cyrillic") << "preview/utf8.html";
    QTest::newRow("Windows-1251 page, CR LF, no-break space") << "preview/cp1251.html";
}

void tst_PreviewPane::unchangedPageSavedByteForByte()
{
    QFETCH(QString, fixture);
    // QM_TEST_DATA_DIR is a string literal joined with "/" at compile time.
    const QByteArray original = readFile(QStringLiteral(QM_TEST_DATA_DIR "/") + fixture);
    const QString html = page("page.html", original);

    // The address as a browser spells it: escaped blank, a fragment.
    locationView()->setEditText("file://" + QString(html).replace(" ", "%20") + "#top");
    m_pane->actions().ActionToEditor->trigger();
    QCOMPARE(m_pane->HtmlFileName(), html);
    QCOMPARE(htmlEdit()->toolTip(), html);
    // Both fixtures hold this phrase, so finding it shows each encoding was decoded correctly.
    QVERIFY(htmlEdit()->toPlainText().contains(QString::fromUtf8("Съешь же ещё")));

    // The file is changed on disk behind the editor; saving unchanged text must still write back
    // the exact original bytes and ask nothing.
    QVERIFY(writeFile(html, "changed meanwhile"));
    QSignalSpy saved(m_pane, &PreviewPane::htmlSaved);
    m_pane->SaveHTMLClick();
    QCOMPARE(saved.count(), 1);
    QCOMPARE(readFile(html), original);
    QCOMPARE(m_prompts->asked.size(), 0);
}

void tst_PreviewPane::editedPageKeepsOrChangesEncoding()
{
    const QByteArray original = readFile(QStringLiteral(QM_TEST_DATA_DIR "/preview/cp1251.html"));
    const QString html = page("page.html", original);
    locationView()->setEditText(html);
    m_pane->actions().ActionToEditor->trigger();

    QTextCursor cursor(htmlEdit()->document());
    cursor.movePosition(QTextCursor::End);
    // Typed with "\n", so the expected file ends with the original bytes plus "<p>Ещё</p>\r\n" in
    // Windows-1251: line breaks become CR LF and the encoding is kept.
    cursor.insertText(QString::fromUtf8("<p>Ещё</p>\n"));
    QSignalSpy saved(m_pane, &PreviewPane::htmlSaved);
    m_pane->SaveHTMLClick();
    QStringEncoder cp1251("windows-1251");
    QCOMPARE(readFile(html), original + cp1251.encode(QString::fromUtf8("<p>Ещё</p>\r\n")));

    // A sign Windows-1251 has no place for: the page becomes UTF-8, all of it
    // kept, and the status bar says so.
    cursor.insertText(QString::fromUtf8("<p>✓</p>\n"));
    m_pane->SaveHTMLClick();
    QCOMPARE(saved.count(), 2);
    // The first argument of htmlSaved is a message that names the new encoding.
    QVERIFY(saved.last().at(0).toString().contains("UTF-8"));
    // The whole editor text with LF turned into CR LF, written as UTF-8 after the three-byte BOM
    // EF BB BF.
    const QString expected = find<HtmlSourceEditor>("PHTML")->sourceText().replace("\n", "\r\n");
    QCOMPARE(readFile(html), "\xEF\xBB\xBF" + expected.toUtf8());
}

void tst_PreviewPane::saveShowsThePage_data()
{
    QTest::addColumn<bool>("webAddress");
    QTest::newRow("local page: the saved file is shown") << false;
    QTest::newRow("web address in the box: that page is reloaded") << true;
}

void tst_PreviewPane::saveShowsThePage()
{
    QFETCH(bool, webAddress);
    const QString edited = page("edited.html", "<p id=\"t\">old</p>");
    const QString other = page("other.html", "<p>other</p>");
    locationView()->setEditText(edited);
    // The editor now holds edited.html while the view moves to other.html, so editor and view show
    // different files.
    m_pane->actions().ActionToEditor->trigger();
    QVERIFY(load(fileAddress(other)));
    if (webAddress)
        locationView()->setEditText("http://example.invalid/edited.html");

    htmlEdit()->setPlainText("<p id=\"t\">new</p>");
    QSignalSpy finished(browser(), &QWebEngineView::loadFinished);
    m_pane->SaveHTMLClick();
    QVERIFY(finished.wait(loadTimeout));
    QCOMPARE(readFile(edited), QByteArray("<p id=\"t\">new</p>"));
    // A local address makes the view show the saved file; with a web address in the box the view
    // stays on other.html.
    QCOMPARE(browser()->url().toString(), fileAddress(webAddress ? other : edited));
    // Focus returns to the editor after saving.
    QVERIFY(m_pane->htmlEditorHasFocus());
}

void tst_PreviewPane::loadProblems()
{
    // Kept to show that a refused load leaves the editor untouched.
    const QString before = htmlEdit()->toPlainText();

    // about:blank is no file, so the pane only prompts.
    locationView()->setEditText("about:blank");
    m_pane->actions().ActionToEditor->trigger();
    QCOMPARE(m_prompts->asked.last().text,
             QString::fromUtf8("Сначала нужно Открыть HTML (меню-Браузер)"));
    QCOMPARE(htmlEdit()->toPlainText(), before);

    // A page that is no file: the path and the reasons in place of the source.
    const QString missing = m_dir->filePath("My Site/missing.html");
    // A missing file sets the file name but puts the path and the reasons in the editor.
    locationView()->setEditText(fileAddress(missing));
    m_pane->actions().ActionToEditor->trigger();
    QCOMPARE(m_pane->HtmlFileName(), missing);
    QCOMPARE(htmlEdit()->toPlainText(),
             missing + QString::fromUtf8("\nФайл HTML с указанным именем открыть не удалось.\n"
                                         "Вероятные причины: файл на сервере или неверное имя "
                                         "файла."));

    // Saving then never creates the file.
    m_pane->SaveHTMLClick();
    QCOMPARE(m_prompts->asked.last().text, QString::fromUtf8("Невозможно перезаписать ") + missing);
    QVERIFY(!QFileInfo::exists(missing));
}

void tst_PreviewPane::unreadableFileIsNeverOverwritten()
{
    // A file that exists but cannot be read (reading the memory of a process
    // at offset 0 fails even for root).
    const QString unreadable = QStringLiteral("/proc/self/mem");
    // Skipped on systems without /proc.
    if (!QFileInfo(unreadable).isFile())
        QSKIP("needs /proc");
    const QString html = page("page.html", "<p>mine</p>");
    locationView()->setEditText(html);
    m_pane->actions().ActionToEditor->trigger();
    QTextCursor cursor(htmlEdit()->document());
    cursor.movePosition(QTextCursor::End);
    // Unsaved edits that must survive the failed load below.
    cursor.insertText("\n<p>unsaved work</p>");

    locationView()->setEditText(unreadable);
    m_pane->actions().ActionToEditor->trigger();
    QCOMPARE(m_pane->HtmlFileName(), unreadable);
    const QString text = htmlEdit()->toPlainText();
    // The edited text stays in place and the message, quoting the path, is appended after it.
    QVERIFY(text.startsWith("<p>mine</p>\n<p>unsaved work</p>\n"));
    QVERIFY(text.endsWith(
        QString::fromUtf8("Файл HTML с именем \"/proc/self/mem\" открыть не удалось.\n"
                          "Вероятные причины: файл на сервере или неверное имя файла.")));

    // The editor holds another page's text: it must not go over this file.
    m_pane->SaveHTMLClick();
    // Saving is refused, and the edits are not written to page.html either.
    QCOMPARE(m_prompts->asked.last().text,
             QString::fromUtf8("Невозможно перезаписать /proc/self/mem"));
    QCOMPARE(readFile(html), QByteArray("<p>mine</p>"));
}

void tst_PreviewPane::loadingAnotherPageAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QByteArray>("first"); // the first page's file afterwards
    QTest::addColumn<bool>("loaded");      // the other page came into the editor

    using Answer = Prompts::Answer;
    // Yes saves the typed text into one.html before loading two.html; No drops it; Cancel keeps it
    // and loads nothing.
    QTest::newRow("yes: saved, then the other page")
        << int(Answer::Yes) << QByteArray("<p>one</p><p>typed</p>") << true;
    QTest::newRow("no: the other page") << int(Answer::No) << QByteArray("<p>one</p>") << true;
    QTest::newRow("cancel: the edits stay")
        << int(Answer::Cancel) << QByteArray("<p>one</p>") << false;
}

// Loading a page over text the user changed asks first, and saving goes to
// the page the text came from.
void tst_PreviewPane::loadingAnotherPageAsks()
{
    QFETCH(int, answer);
    QFETCH(QByteArray, first);
    QFETCH(bool, loaded);
    const QString one = page("one.html", "<p>one</p>");
    const QString two = page("two.html", "<p>two</p>");
    locationView()->setEditText(one);
    m_pane->actions().ActionToEditor->trigger();
    QVERIFY(!m_pane->htmlEdited());
    QTextCursor cursor(htmlEdit()->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText("<p>typed</p>");
    QVERIFY(m_pane->htmlEdited());

    // Exactly one answer is queued, for the single question expected.
    m_prompts->answers = {Prompts::Answer(answer)};
    locationView()->setEditText(two);
    m_pane->actions().ActionToEditor->trigger();
    QCOMPARE(m_prompts->count("yesnocancel"), 1);
    QCOMPARE(m_prompts->asked.last().caption, "Quillmere");
    QCOMPARE(m_prompts->asked.last().text, QString::fromUtf8("Сохранить изменения в HTML?"));
    // Any saving goes to one.html, where the text came from; two.html is never written.
    QCOMPARE(readFile(one), first);
    QCOMPARE(readFile(two), QByteArray("<p>two</p>"));
    QCOMPARE(m_pane->HtmlFileName(), loaded ? two : one);
    QCOMPARE(htmlEdit()->toPlainText(), loaded ? "<p>two</p>" : "<p>one</p><p>typed</p>");
    QCOMPARE(m_pane->htmlEdited(), !loaded);
    // Loading an unchanged page asks nothing.
    if (loaded) {
        locationView()->setEditText(one);
        m_pane->actions().ActionToEditor->trigger();
        QCOMPARE(m_prompts->count("yesnocancel"), 1);
    }
}

// A page that is no file gives its message below typed text, never in its
// place.
void tst_PreviewPane::failedLoadKeepsTypedText()
{
    htmlEdit()->setFocus();
    htmlEdit()->moveCursor(QTextCursor::End);
    // Typed through keys so the editor marks the text as edited.
    QTest::keyClicks(htmlEdit(), "<p>draft</p>");
    const QString typed = htmlEdit()->toPlainText();
    const QString missing = m_dir->filePath("My Site/missing.html");
    locationView()->setEditText(fileAddress(missing));
    m_pane->actions().ActionToEditor->trigger();
    // A load that fails asks nothing, even over edited text.
    QCOMPARE(m_prompts->count("yesnocancel"), 0);
    // The typed text comes first, then a newline, the path, a newline and the message.
    QVERIFY(htmlEdit()->toPlainText().startsWith(typed + '\n' + missing + '\n'));
    QVERIFY(m_pane->htmlEdited());
}

int main(int argc, char *argv[])
{
    // Qt WebEngine needs shared OpenGL contexts, and this attribute only takes effect if set
    // before QApplication is created.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    tst_PreviewPane test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_previewpane.moc"
