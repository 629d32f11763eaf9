// From the page in the preview to the sheet's styles, with the real window
// and the real browser engine: a real mouse click picks an element (and
// neither follows its link nor runs the page's handler), the unused check
// greys exactly the styles that match nothing, and none of it changes the
// sheet or leaves anything in the page.
#include "../mainwindow/mainformfixture.h"
#include "../mainwindow/previewpage.h"
#include "ui/mainwindow/pagestylescontroller.h"
#include "ui/mainwindow/previewbinder.h"
#include "ui/mainwindow/stylelistview.h"
#include "ui/preview/previewpane.h"

#include <QAction>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace qm::core;

namespace {

// The link has a handler of the page's own; following it would load other.html.
const QByteArray Page =
    "<!DOCTYPE html><html><head><link rel=\"stylesheet\" href=\"site.css\"></head><body>"
    "<div class=\"card\"><a id=\"go\" href=\"other.html\" "
    "style=\"display:inline-block;width:120px;height:40px\">Go</a></div>"
    "<p>text</p><ul><li>one</li></ul>"
    "<script>window.handled = 0; document.getElementById('go').addEventListener('click', "
    "() => { window.handled += 1; });</script></body></html>";
const QByteArray OtherPage = "<!DOCTYPE html><html><body><h2>other</h2></body></html>";

bool load(PreviewPane *pane, const QString &path)
{
    QSignalSpy finished(browser(pane), &QWebEngineView::loadFinished);
    pane->navigate(path);
    return finished.wait(loadTimeout);
}

// A real left click, sent to the widget the browser draws in, at the centre
// of the element the selector finds.
bool clickElement(PreviewPane *pane, const QString &selector)
{
    const QVariantList box =
        evaluate(pane, QStringLiteral("(r => [r.x + r.width / 2, r.y + r.height / 2])"
                                      "(document.querySelector('%1').getBoundingClientRect())")
                           .arg(selector))
            .toList();
    if (box.size() != 2)
        return false;
    QWidget *target = browser(pane)->focusProxy();
    if (!target)
        return false;
    const qreal zoom = browser(pane)->zoomFactor();
    const QPoint at(qRound(box.at(0).toDouble() * zoom), qRound(box.at(1).toDouble() * zoom));
    QTest::mouseMove(target, at);
    QTest::mouseClick(target, Qt::LeftButton, {}, at);
    return true;
}

// The names the page's own world can see that it did not make itself.
const QString PageGlobals =
    QStringLiteral("Object.keys(window).filter(k => k.startsWith('qm') || k === 'pick').join(',')");

QList<int> rowsWhere(StyleListView *list, const std::function<bool(QListWidgetItem *)> &test)
{
    QList<int> rows;
    for (int i = 0; i < list->count(); ++i) {
        if (test(list->item(i)))
            rows.append(i);
    }
    return rows;
}

} // namespace

class tst_PageStyles : public QObject
{
    Q_OBJECT

private slots:
    void inspectPicksTheLastMatchingStyle();
    void unusedMarksFallOnStylesMatchingNothing();
    void unusedMarksGo_data();
    void unusedMarksGo();
    void pageThatCannotAnswerLeavesTheList_data();
    void pageThatCannotAnswerLeavesTheList();
    void screenshots();

private:
    struct Opened
    {
        TMainForm *form;
        PreviewPane *pane;
        StyleListView *list;
        QString sheet;
    };
    Opened open(MainFormFixture &f, const QByteArray &sheet)
    {
        const QString path = f.writeSheet(QStringLiteral("site.css"), sheet);
        f.writeSheet(QStringLiteral("page.html"), Page);
        f.writeSheet(QStringLiteral("other.html"), OtherPage);
        TMainForm *form = f.start({path});
        return {form, form->preview(), f.find<StyleListView>("ListTag"), path};
    }
};

void tst_PageStyles::inspectPicksTheLastMatchingStyle()
{
    MainFormFixture f;
    // Bold: every style that matches the link; selected: the last of them.
    const QByteArray sheet = "a {\r\n}\r\n"               // 0 matches
                             ".card a {\r\n}\r\n"         // 1 matches
                             "a:hover {\r\n}\r\n"         // 2 matches: the state is taken out
                             "p {\r\n}\r\n"               // 3
                             "#go, h1 {\r\n}\r\n"         // 4 matches by one part
                             "div > a::after {\r\n}\r\n"  // 5 matches: no pseudo-element
                             "a:not(:visited) {\r\n}\r\n" // 6 matches as written
                             "p a {\r\n}\r\n"             // 7
                             "@media print {\r\na {\r\n}\r\n}\r\n" // 8 text only
                             "a:-moz-focusring {\r\n}\r\n"         // 9 the engine rejects it
                             "li {\r\n}\r\n";                      // 10
    Opened o = open(f, sheet);
    QVERIFY(load(o.pane, f.path(QStringLiteral("page.html"))));
    const QByteArray sheetBytes = readFile(o.sheet);
    const QStringList names = o.list->names();
    const QVariant globalsBefore = evaluate(o.pane, PageGlobals);

    // A filter that hides the style to be picked.
    auto *filter = f.find<QLineEdit>("StyleFilter");
    QTest::keyClicks(filter, QStringLiteral("li"));
    QVERIFY(o.list->isRowHidden(6));
    QCOMPARE(o.form->sheet().selectedIndex(), 10);

    QAction *inspect = o.pane->actions().InspectAction;
    QCOMPARE(inspect->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+C")));
    o.form->previewBinder()->setViewerTab(PreviewBinder::CssMemoView);
    inspect->trigger();
    QVERIFY(inspect->isChecked());
    QCOMPARE(f.find<QTabWidget>("Viewer")->currentIndex(), int(PreviewBinder::PreView));

    const QUrl page = browser(o.pane)->url();
    QVERIFY(clickElement(o.pane, QStringLiteral("#go")));
    QTRY_VERIFY_WITH_TIMEOUT(!inspect->isChecked(), loadTimeout);

    QCOMPARE(o.form->sheet().selectedIndex(), 6);
    QCOMPARE(o.list->currentRow(), 6);
    QCOMPARE(rowsWhere(o.list, [](QListWidgetItem *it) { return it->font().bold(); }),
             (QList<int>{0, 1, 2, 4, 5, 6}));
    QCOMPARE(o.form->statusBar()->currentMessage(),
             QStringLiteral("html > body > div.card > a#go — стилей: 6"));
    // The pick cleared the filter to show the style; the items stayed the sheet's.
    QCOMPARE(filter->text(), QString());
    QVERIFY(!o.list->isRowHidden(6) && !o.list->isRowHidden(0));
    QCOMPARE(o.list->names(), names);

    // The link was not followed, the page's handler did not run, nothing of
    // ours is left in the page, and the sheet's file is as it was.
    QTest::qWait(300);
    QCOMPARE(browser(o.pane)->url(), page);
    QCOMPARE(evaluate(o.pane, QStringLiteral("window.handled")), QVariant(0));
    QCOMPARE(evaluate(o.pane, PageGlobals), globalsBefore);
    QCOMPARE(readFile(o.sheet), sheetBytes);

    // The action is off: the next click is the page's again.
    QSignalSpy finished(browser(o.pane), &QWebEngineView::loadFinished);
    QVERIFY(clickElement(o.pane, QStringLiteral("#go")));
    QVERIFY(finished.wait(loadTimeout));
    QCOMPARE(browser(o.pane)->url().fileName(), QStringLiteral("other.html"));
    // The bold marks stay until the next pick.
    QVERIFY(o.list->item(6)->font().bold());
}

void tst_PageStyles::unusedMarksFallOnStylesMatchingNothing()
{
    MainFormFixture f;
    const QByteArray sheet = "a:hover {\r\n}\r\n"                  // 0 used: there is a link
                             ".missing {\r\n}\r\n"                 // 1 unused
                             "li:focus-within {\r\n}\r\n"          // 2 used
                             "h2, h3 {\r\n}\r\n"                   // 3 unused: no part matches
                             "div::before {\r\n}\r\n"              // 4 used
                             ":not(p) > h1 {\r\n}\r\n"             // 5 unused
                             "@media print {\r\na {\r\n}\r\n}\r\n" // 6 not checked
                             "a:-moz-focusring {\r\n}\r\n"         // 7 not checked: rejected
                             "ul li:hover {\r\n}\r\n"              // 8 used
                             "li:visited {\r\n}\r\n";              // 9 used: the state is taken out
    Opened o = open(f, sheet);
    QVERIFY(load(o.pane, f.path(QStringLiteral("page.html"))));
    const QByteArray sheetBytes = readFile(o.sheet);
    const QVariant globalsBefore = evaluate(o.pane, PageGlobals);

    o.pane->actions().CheckUnusedAction->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(o.form->statusBar()->currentMessage().startsWith("Не используются"),
                             loadTimeout);
    QCOMPARE(o.form->statusBar()->currentMessage(),
             QStringLiteral("Не используются: 3 из 10 (не проверены: 2)"));
    const QList<int> unused = {1, 3, 5};
    QCOMPARE(rowsWhere(o.list,
                       [](QListWidgetItem *it) {
                           return it->toolTip() == PageStylesController::unusedToolTip();
                       }),
             unused);
    QCOMPARE(rowsWhere(o.list, [](QListWidgetItem *it) { return !it->toolTip().isEmpty(); }),
             unused);
    QCOMPARE(rowsWhere(o.list,
                       [](QListWidgetItem *it) { return it->data(Qt::ForegroundRole).isValid(); }),
             unused);
    const QColor grey = o.list->item(1)->foreground().color();
    QVERIFY(grey.saturation() < 30 && grey.lightness() > 90);
    QCOMPARE(readFile(o.sheet), sheetBytes);
    QCOMPARE(evaluate(o.pane, PageGlobals), globalsBefore);
}

void tst_PageStyles::unusedMarksGo_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("the page loads again") << "reload";
    QTest::newRow("another page") << "navigate";
    QTest::newRow("the sheet changes") << "edit";
    QTest::newRow("a style is renamed") << "rename";
}

void tst_PageStyles::unusedMarksGo()
{
    QFETCH(QString, change);
    MainFormFixture f;
    Opened o = open(f, "p {\r\n}\r\n.missing {\r\n}\r\n");
    QVERIFY(load(o.pane, f.path(QStringLiteral("page.html"))));
    o.pane->actions().CheckUnusedAction->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!o.list->item(1)->toolTip().isEmpty(), loadTimeout);

    // Looking at the styles changes nothing.
    o.list->setCurrentRow(1);
    o.list->setCurrentRow(0);
    o.form->sheet().RebuildSheet();
    QVERIFY(!o.list->item(1)->toolTip().isEmpty());

    if (change == "reload") {
        QSignalSpy finished(browser(o.pane), &QWebEngineView::loadFinished);
        o.pane->reloadPreview();
        QVERIFY(finished.wait(loadTimeout));
    } else if (change == "navigate") {
        QVERIFY(load(o.pane, f.path(QStringLiteral("other.html"))));
    } else if (change == "edit") {
        auto *memo = f.find<QPlainTextEdit>("CSSMemo");
        o.form->previewBinder()->setViewerTab(PreviewBinder::CssMemoView);
        typeInto(memo, QStringLiteral("\nx-mark: 1;"));
        o.form->sheet().ApplyPanelChange(true);
    } else {
        o.form->actions().StyleRename->trigger();
        auto *field = f.find<QLineEdit>("RenameField");
        field->setText(QStringLiteral("p.other"));
        QTest::keyClick(field, Qt::Key_Return);
    }
    QVERIFY(o.list->item(1)->toolTip().isEmpty());
    QVERIFY(!o.list->item(1)->data(Qt::ForegroundRole).isValid());
}

void tst_PageStyles::pageThatCannotAnswerLeavesTheList_data()
{
    QTest::addColumn<QString>("page"); // empty: nothing loaded
    QTest::addColumn<QString>("message");

    QTest::newRow("no page") << QString() << "В окне просмотра нет страницы: откройте HTML";
    QTest::newRow("page that failed to load") << "missing.html"
                                              << "Страница не загрузилась: ";
}

void tst_PageStyles::pageThatCannotAnswerLeavesTheList()
{
    QFETCH(QString, page);
    QFETCH(QString, message);
    MainFormFixture f;
    Opened o = open(f, "p {\r\n}\r\n.missing {\r\n}\r\n");
    if (!page.isEmpty()) {
        load(o.pane, f.path(page));
        message += browser(o.pane)->url().toDisplayString();
    }
    o.pane->actions().CheckUnusedAction->trigger();
    QCOMPARE(o.form->statusBar()->currentMessage(), message + ": стили не проверены");
    QCOMPARE(rowsWhere(o.list, [](QListWidgetItem *it) { return !it->toolTip().isEmpty(); }),
             QList<int>());

    // Nor can an element be picked there.
    QAction *inspect = o.pane->actions().InspectAction;
    inspect->trigger();
    QVERIFY(!inspect->isChecked());
    QCOMPARE(o.form->statusBar()->currentMessage(), message);
}

// Pictures for the documentation: the memo in colour with the list
// filtered, and a sheet with the styles its page never uses greyed; run with
// QM_SCREENSHOT_DIR set (under a real X server for real fonts).
void tst_PageStyles::screenshots()
{
    const QString out = qEnvironmentVariable("QM_SCREENSHOT_DIR");
    if (out.isEmpty())
        QSKIP("QM_SCREENSHOT_DIR not set");
    const QByteArray sheet =
        "/* Сайт студии: общие стили */\r\n"
        "body {\r\n  margin: 0;\r\n  font-family: \"Segoe UI\", Arial, sans-serif;\r\n"
        "  color: #333333;\r\n}\r\n"
        "h1, h2 {\r\n  font-weight: bold;\r\n  line-height: 1.2;\r\n}\r\n"
        ".header {\r\n  background-color: #F4F5F6;\r\n  padding-top: 12px;\r\n}\r\n"
        ".header .logo {\r\n  width: 120px;\r\n}\r\n"
        ".nav a {\r\n  color: #606C76;\r\n  text-decoration: none;\r\n}\r\n"
        ".nav a:hover {\r\n  color: #9B4DCA;\r\n}\r\n"
        ".nav .active {\r\n  font-weight: bold;\r\n}\r\n"
        ".button {\r\n  color: #FFFFFF;\r\n  background-color: #9B4DCA;\r\n"
        "  font-family: \"Roboto\", sans-serif;\r\n"
        "  border: 0.1rem solid #9B4DCA; /* рамка в цвет фона */\r\n"
        "  transition: background-color .2s ease-in-out, border-color .2s;\r\n"
        "  box-shadow: 0 1px 2px rgba(0, 0, 0, .2) !important;\r\n"
        "  background-image: url(\"img/arrow.svg\");\r\n}\r\n"
        ".button:focus, .button:hover {\r\n  background-color: #606C76;\r\n}\r\n"
        ".button-outline {\r\n  background-color: transparent;\r\n  color: #9B4DCA;\r\n}\r\n"
        ".button-clear {\r\n  border-color: transparent;\r\n}\r\n"
        ".button[disabled] {\r\n  opacity: .5;\r\n  cursor: default;\r\n}\r\n"
        ".card {\r\n  border: 1px solid #D1D1D1;\r\n  padding: 16px;\r\n}\r\n"
        ".card h2 {\r\n  margin-top: 0;\r\n}\r\n"
        ".card .price {\r\n  font-size: 20px;\r\n  color: #9B4DCA;\r\n}\r\n"
        ".card-footer {\r\n  border-top: 1px solid #E1E1E1;\r\n}\r\n"
        ".badge {\r\n  font-size: 11px;\r\n  padding-left: 4px;\r\n}\r\n"
        ".modal {\r\n  position: fixed;\r\n  top: 0;\r\n}\r\n"
        ".modal-backdrop {\r\n  background-color: #000000;\r\n}\r\n"
        ".tooltip::after {\r\n  content: \"\u2192\";\r\n}\r\n"
        "table.prices td {\r\n  padding: 4px;\r\n}\r\n"
        ".footer {\r\n  font-size: 12px;\r\n  color: #999999;\r\n}\r\n"
        ".footer a:visited {\r\n  color: #606C76;\r\n}\r\n"
        "@media (max-width: 600px) {\r\n  .nav a { display: block; }\r\n}\r\n";
    const QByteArray page =
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
        "<link rel=\"stylesheet\" href=\"site.css\"></head><body>"
        "<div class=\"header\"><h1>Студия</h1><div class=\"nav\"><a class=\"active\" "
        "href=\"#\">Главная</a> <a href=\"#\">Работы</a> <a href=\"#\">Цены</a></div></div>"
        "<div class=\"card\"><h2>Сайт-визитка</h2><p class=\"price\">от 20 000 ₽</p>"
        "<a class=\"button\" href=\"#\">Заказать</a> <a class=\"button button-outline\" "
        "href=\"#\">Подробнее</a></div>"
        "<div class=\"card\"><h2>Магазин</h2><p class=\"price\">от 90 000 ₽</p>"
        "<a class=\"button\" href=\"#\">Заказать</a></div>"
        "<div class=\"footer\">© Студия, <a href=\"#\">контакты</a></div></body></html>";
    MainFormFixture f;
    const QString path = f.writeSheet(QStringLiteral("site.css"), sheet);
    f.writeSheet(QStringLiteral("page.html"), page);
    TMainForm *form = f.start({path});
    form->resize(1024, 720);
    auto *list = f.find<StyleListView>("ListTag");
    PreviewPane *pane = form->preview();
    QVERIFY(load(pane, f.path(QStringLiteral("page.html"))));

    // The memo in colour, the list narrowed to the buttons.
    QTest::keyClicks(f.find<QLineEdit>("StyleFilter"), QStringLiteral("button"));
    const int button = int(list->names().indexOf(QStringLiteral(".button")));
    QVERIFY(button >= 0);
    form->sheet().selectStyle(button);
    form->previewBinder()->setViewerTab(PreviewBinder::CssMemoView);
    QTest::qWait(300);
    QVERIFY(form->grab().save(out + "/mainwindow-colours.png"));

    // The page's unused styles greyed; the styles of a menu link, picked, in bold.
    f.find<QLineEdit>("StyleFilter")->clear();
    form->previewBinder()->setViewerTab(PreviewBinder::PreView);
    QTest::qWait(300);
    pane->actions().InspectAction->trigger();
    QVERIFY(clickElement(pane, QStringLiteral(".nav .active")));
    QTRY_VERIFY_WITH_TIMEOUT(!pane->actions().InspectAction->isChecked(), loadTimeout);
    pane->actions().CheckUnusedAction->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(form->statusBar()->currentMessage().startsWith("Не используются"),
                             loadTimeout);
    list->scrollToTop();
    QTest::qWait(300);
    QVERIFY(form->grab().save(out + "/mainwindow-unused.png"));
}

QTEST_MAIN(tst_PageStyles)
#include "tst_pagestyles.moc"
