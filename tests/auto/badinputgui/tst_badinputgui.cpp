// Bad input through the real main window: files it cannot open, huge sheets,
// a full disk and a page that vanishes. Each ends in a clear message or in a
// window that works on, with nothing lost on disk or in the editor.
#include "../badinput/badinputhelpers.h"
#include "../mainwindow/mainformfixture.h"
#include "core/io/sheetfile.h"
#include "core/io/sheetlock.h"
#include "core/sheet/sheetreader.h"
#include "ui/mainwindow/previewbinder.h"
#include "ui/mainwindow/sheetview.h"
#include "ui/mainwindow/stylelistview.h"
#include "ui/preview/htmlsourceeditor.h"
#include "ui/preview/previewpane.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolButton>
#include <QWebEngineView>

#include <optional>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace qm::core;

using Answer = Prompts::Answer;

namespace {

const int loadTimeout = 30000;

using namespace badinput;

// A folder on a file system of 64 KB, or empty with the reason why not.
QString smallDisk;
QString noSmallDisk;

void clickRow(StyleListView *list, int row)
{
    QListWidgetItem *item = list->item(row);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

QToolButton *speedButton(MainFormFixture &f, const char *name)
{
    return f.find<QToolButton>(name);
}

} // namespace

class tst_BadInputGui : public QObject
{
    Q_OBJECT
private slots:
    void openRefused_data();
    void openRefused();
    void hugeSheet_data();
    void hugeSheet();
    void fullDiskKeepsTheWindowAndTheFile();
    void pageVanishes();
    void sheetOpenInAnotherWindowIsReadOnly();
};

void tst_BadInputGui::openRefused_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("binary file") << QByteArray("binary") << QStringLiteral("не является текстовым");
    QTest::newRow("folder named like a sheet")
        << QByteArray("folder") << QStringLiteral("Это папка");
    QTest::newRow("no read rights")
        << QByteArray("locked") << QStringLiteral("Не удалось прочитать файл");
}

void tst_BadInputGui::openRefused()
{
    QFETCH(QByteArray, kind);
    QFETCH(QString, message);
    MainFormFixture f;
    const QString sheet = f.writeSheet("a.css", "Body {\r\ncolor: red;\r\n}\r\nH1 {\r\n}\r\n");
    TMainForm *form = f.start({sheet});
    const QString title = form->windowTitle();
    QString bad = f.path("bad.css");
    if (kind == "binary") {
        QVERIFY(writeBytes(bad, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)));
    } else if (kind == "folder") {
        QVERIFY(QDir(f.dir.path()).mkdir("bad.css"));
    } else {
        QVERIFY(writeBytes(bad, "P { }"));
        QVERIFY(QFile::setPermissions(bad, QFile::WriteOwner));
        // Others may pass through the folder, as through a home folder.
        // Others may work in the folder (the open puts the backup copy of
        // the open sheet back first); only the new file is locked.
        QVERIFY(QFile::setPermissions(f.dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                        QFile::ExeOwner | QFile::ReadOther |
                                                        QFile::WriteOther | QFile::ExeOther));
    }
    f.prompts.paths = {bad};
    {
        std::optional<AsOtherUser> other;
        if (kind == "locked")
            other.emplace();
        form->actions().OpenFile->trigger();
    }
    const QList<ScriptedPrompts::Asked> informs = [&] {
        QList<ScriptedPrompts::Asked> out;
        for (const auto &a : f.prompts.asked)
            if (a.kind == "inform")
                out << a;
        return out;
    }();
    QCOMPARE(informs.size(), 1);
    QVERIFY2(informs.first().text.contains(message) && informs.first().text.contains("bad.css"),
             qPrintable(informs.first().text));
    // The open sheet is untouched and the window works on.
    QCOMPARE(form->windowTitle(), title);
    QCOMPARE(f.find<StyleListView>("ListTag")->names(), (QStringList{"Body", "H1"}));
    QVERIFY(!QFile::exists(BackupCopy(bad)));
    QTest::mouseClick(speedButton(f, "Text_Align_Center"), Qt::LeftButton);
    QVERIFY2(form->sheet().SheetLines().join(' ').contains("text-align", Qt::CaseInsensitive),
             qPrintable(form->sheet().SheetLines().join('|')));
}

void tst_BadInputGui::hugeSheet_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("styles");

    QByteArray big;
    int n = 0;
    while (big.size() < 20 * 1024 * 1024)
        big += ".rule" + QByteArray::number(n) + ", #id" + QByteArray::number(n++) +
               " > p {\r\ncolor: #336699;\r\nmargin: 4px 2px;\r\n/* примечание */\r\n}\r\n";
    QTest::newRow("20 MB sheet") << big << n;
    QByteArray line;
    n = 0;
    while (line.size() < 5 * 1024 * 1024)
        line += ".a" + QByteArray::number(n++) + "{color:red;margin:0 auto}";
    QTest::newRow("one 5 MB line") << line << n;
}

void tst_BadInputGui::hugeSheet()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, styles);
    MainFormFixture f;
    const QString sheet = f.writeSheet("huge.css", bytes);
    QElapsedTimer clock;
    clock.start();
    TMainForm *form = f.start({sheet});
    const qint64 opened = clock.restart();
    auto *list = f.find<StyleListView>("ListTag");
    auto *viewer = f.find<QTabWidget>("Viewer");
    QCOMPARE(list->count(), styles);
    QCOMPARE(f.prompts.count("inform"), 0);

    // The last style, a panel click on it, the sheet tabs, and a save.
    clickRow(list, styles - 1);
    QCOMPARE(form->sheet().selectedIndex(), styles - 1);
    const qint64 selected = clock.restart();
    QTest::mouseClick(speedButton(f, "Text_Align_Center"), Qt::LeftButton);
    const qint64 clicked = clock.restart();
    clickTab(viewer, PreviewBinder::CSSView);
    const qint64 sheetTab = clock.restart();
    QTest::mouseClick(speedButton(f, "Text_Align_Center"), Qt::LeftButton);
    QTest::mouseClick(speedButton(f, "Text_Align_Center"), Qt::LeftButton);
    const qint64 clickedOnSheetTab = clock.restart();
    clickTab(viewer, PreviewBinder::CssDiskView);
    const qint64 diskTab = clock.restart();
    form->actions().Save->trigger();
    const qint64 saved = clock.restart();
    qInfo("open %lld ms, select %lld ms, panel click %lld ms, sheet tab %lld ms, two clicks "
          "there %lld ms, disk tab %lld ms, save %lld ms",
          opened, selected, clicked, sheetTab, clickedOnSheetTab, diskTab, saved);
    QCOMPARE(f.prompts.count("inform"), 0);

    // Every style is in the saved file, the clicked one changed.
    const DecodedText text = decodeSheetBytes(readBytes(sheet));
    QVERIFY(text.ok);
    const HMassiv table = LoadSheetIntoTable(text);
    QCOMPARE(table.Count(), styles);
    QVERIFY(table.styles.last().declarations().join(' ').contains("CENTER", Qt::CaseInsensitive));
    QCOMPARE(readBytes(BackupCopy(sheet)), readBytes(sheet));
}

void tst_BadInputGui::fullDiskKeepsTheWindowAndTheFile()
{
    if (smallDisk.isEmpty())
        QSKIP(qPrintable(noSmallDisk));
    MainFormFixture f;
    const QString sheet = smallDisk + QStringLiteral("/a.css");
    const QByteArray bytes("P {\r\ncolor: red;\r\n}\r\n");
    QVERIFY(writeBytes(sheet, bytes));
    TMainForm *form = f.start({sheet});
    QCOMPARE(form->sheet().CurrentFileName(), sheet);
    auto *memo = f.find<QPlainTextEdit>("CSSMemo");

    // Far more text than the 64 KB disk holds, typed into the memo.
    memo->setFocus();
    memo->setPlainText(QString("/* a comment to fill the disk */\n").repeated(4000));
    form->actions().Save->trigger();
    QCOMPARE(f.prompts.count("inform"), 1);
    QVERIFY(f.prompts.asked.last().text.contains(QStringLiteral("Изменения не сохранены")));
    QCOMPARE(readBytes(sheet), bytes);
    QCOMPARE(readBytes(BackupCopy(sheet)), bytes);
    QCOMPARE(QDir(smallDisk).entryList(QDir::Files).size(), 2);

    // "Yes" on closing tries the save again; it fails, so the window stays.
    f.prompts.answers = {Answer::Yes};
    QVERIFY(!form->close());
    QVERIFY(form->isVisible());
    QVERIFY(memo->toPlainText().contains("fill the disk") ||
            f.find<SheetView>("HCSSMemo")->toPlainText().contains("fill the disk"));
    // "No" leaves the file as it was opened.
    f.prompts.answers = {Answer::No};
    QVERIFY(form->close());
    QCOMPARE(readBytes(sheet), bytes);
    QVERIFY(!QFile::exists(BackupCopy(sheet)));
}

void tst_BadInputGui::pageVanishes()
{
    MainFormFixture f;
    const QString page = f.writeSheet("page.html", "<html><body><h1>Заголовок</h1></body></html>");
    const QString sheet = f.writeSheet("site.css", "LINK_HTML {\r\nLINK_HTML=" + page.toUtf8() +
                                                       ";\r\n}\r\nH1 {\r\n}\r\n");
    TMainForm *form = f.start({sheet});
    PreviewPane *pane = form->preview();
    QTRY_VERIFY_WITH_TIMEOUT(pane->locationText().endsWith("page.html"), loadTimeout);

    // Loaded into the HTML editor, edited, and then the page is deleted.
    pane->actions().ActionToEditor->trigger();
    auto *html = f.find<QTextEdit>("HTML");
    QVERIFY(html->toPlainText().contains("Заголовок"));
    html->moveCursor(QTextCursor::End);
    html->insertPlainText("\n<p>unsaved work</p>");
    QVERIFY(QFile::remove(page));
    const int before = f.prompts.count("inform");
    pane->SaveHTMLClick();
    QCOMPARE(f.prompts.count("inform"), before + 1);
    QVERIFY(f.prompts.asked.last().text.contains(QStringLiteral("Невозможно перезаписать")));
    // Not made again behind the user's back, and the edits stay.
    QVERIFY(!QFile::exists(page));
    QVERIFY(html->toPlainText().contains("<p>unsaved work</p>"));

    // The sheet whose base page is gone opens and works as before.
    f.prompts.paths = {sheet};
    f.prompts.answers = {Answer::No};
    form->actions().OpenFile->trigger();
    QCOMPARE(form->sheet().CurrentFileName(), sheet);
    auto *list = f.find<StyleListView>("ListTag");
    QCOMPARE(list->names(), (QStringList{"LINK_HTML", "H1"}));
    clickRow(list, 1);
    QTest::mouseClick(speedButton(f, "Text_Align_Center"), Qt::LeftButton);
    form->actions().Save->trigger();
    QVERIFY(readBytes(sheet).contains("LINK_HTML=" + page.toUtf8()));
    QVERIFY(readBytes(sheet).toUpper().contains("TEXT-ALIGN: CENTER"));
}

void tst_BadInputGui::sheetOpenInAnotherWindowIsReadOnly()
{
    MainFormFixture f;
    const QByteArray bytes("P {\r\ncolor: red;\r\n}\r\n");
    const QString sheet = f.writeSheet("a.css", bytes);
    // Another window holds the sheet.
    SheetLock other(sheet);
    QCOMPARE(other.acquire(), SheetLock::State::Held);
    f.prompts.answers = {Answer::Yes};
    TMainForm *form = f.start({sheet});
    QCOMPARE(f.prompts.count("readonly"), 1);
    QCOMPARE(f.prompts.count("yesnocancel"), 0);

    // Says so, and why, in the title and in the status bar for good.
    QVERIFY2(form->windowTitle().contains(QStringLiteral("только чтение: файл открыт в другом "
                                                         "окне")),
             qPrintable(form->windowTitle()));
    auto *label = f.find<QLabel>("ReadOnlyLabel");
    QVERIFY(label && label->isVisible());
    QVERIFY(label->text().contains(QStringLiteral("файл открыт в другом окне")));
    QVERIFY(!QFile::exists(BackupCopy(sheet)));

    // Editing works; the refresh writes nothing and says edits are not shown.
    QTest::mouseClick(speedButton(f, "Text_Align_Center"), Qt::LeftButton);
    form->preview()->actions().RefreshView->trigger();
    QCOMPARE(readBytes(sheet), bytes);
    QVERIFY(form->statusBar()->currentMessage().contains(
        QStringLiteral("не показываются в окне просмотра")));
    // "Исходный CSS" shows the sheet as opened, from memory.
    clickTab(f.find<QTabWidget>("Viewer"), PreviewBinder::CssDiskView);
    QCOMPARE(f.find<SheetView>("HCssInDiskMemo")->toPlainText(),
             QStringLiteral("P {\ncolor: red;\n}"));
    QCOMPARE(f.prompts.count("inform"), 0);

    // Save asks for another name; there the sheet is an ordinary one again.
    f.prompts.paths = {f.path("copy.css")};
    form->actions().Save->trigger();
    QCOMPARE(f.prompts.count("save"), 1);
    QVERIFY(readBytes(f.path("copy.css")).toUpper().contains("TEXT-ALIGN: CENTER"));
    QCOMPARE(readBytes(sheet), bytes);
    QVERIFY(!label->isVisible());
    QVERIFY(!form->windowTitle().contains(QStringLiteral("только чтение")));
}

int main(int argc, char *argv[])
{
    // Before any thread exists: a namespace is per thread, and every thread
    // started later shares the one made here.
    QTemporaryDir mountPoint;
    noSmallDisk = mountSmallDisk(mountPoint.path());
    if (noSmallDisk.isEmpty())
        smallDisk = mountPoint.path();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    tst_BadInputGui test;
    const int rc = QTest::qExec(&test, argc, argv);
    if (!smallDisk.isEmpty())
        unmountSmallDisk(smallDisk);
    return rc;
}

#include "tst_badinputgui.moc"
