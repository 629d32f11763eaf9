// What large sheets and pages cost in the real window, offscreen: generated
// sheets and pages of 1 MB and 20 MB. A plain program printing figures; each
// measurement runs in a process of its own, so that one does not inherit the
// memory or the warm caches of another.
//
//   QTWEBENGINE_DISABLE_SANDBOX=1 build/bench/scale/bench_scale            all figures
//   ... bench_scale views <MB>       the sheet views, a panel and a memo change
//   ... bench_scale memory <MB>      peak resident size (0: an empty window)
//   ... bench_scale html <KB> [keys] typing into a one-line page of that size
#include "../support/generated.h"
#include "core/panel/panelvocabulary.h"
#include "core/session/settingsstore.h"
#include "core/session/sheetcontroller.h"
#include "support/scriptedprompts.h"
#include "ui/mainwindow/previewbinder.h"
#include "ui/mainwindow/sheetcolours.h"
#include "ui/mainwindow/sheetview.h"
#include "ui/mainwindow/tmainform.h"
#include "ui/preview/htmlsourceeditor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollBar>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace qm::core;

namespace {

long statusKiB(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLong();
    return -1;
}

double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

struct Window
{
    QTemporaryDir dir;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<SettingsStore> store;
    ScriptedPrompts prompts;
    std::unique_ptr<TMainForm> form;
    qsizetype sheetBytes = 0;
    double openMs = 0;

    explicit Window(int megabytes)
    {
        QStringList args;
        if (megabytes > 0) {
            const QByteArray sheet = bench::bootstrapLikeSheet(qsizetype(megabytes) << 20);
            sheetBytes = sheet.size();
            const QString path = dir.filePath(QStringLiteral("big.css"));
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write(sheet) != sheet.size())
                qFatal("cannot write the sheet");
            args << path;
        }
        settings = std::make_unique<QSettings>(dir.filePath(QStringLiteral("s.ini")),
                                               QSettings::IniFormat);
        store = std::make_unique<SettingsStore>(settings.get());
        QElapsedTimer t;
        t.start();
        form = std::make_unique<TMainForm>(store.get(), &prompts, args);
        form->resize(1000, 700);
        form->show();
        settle();
        openMs = ms(t);
        // A plain style in the middle of the sheet.
        SheetController &s = form->sheet();
        int middle = s.StyleTable().Count() / 2;
        while (middle + 1 < s.StyleTable().Count() && s.isTextOnly(middle))
            ++middle;
        s.selectStyle(middle);
        settle();
    }

    QTabWidget *viewer() const { return form->findChild<QTabWidget *>(QStringLiteral("Viewer")); }

    // The user opens a tab of Viewer; the time includes the painting.
    double showTab(int tab)
    {
        QTabBar *bar = viewer()->tabBar();
        QElapsedTimer t;
        t.start();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        settle();
        return ms(t);
    }

    // A click on a speed button of the panel, the views brought up to date
    // and painted.
    double panelChange()
    {
        static const QString name = ButtonGroups()[TextAlignGroup].buttons.at(1).objectName;
        auto *button = form->findChild<QToolButton *>(name);
        if (!button)
            qFatal("no speed button %s", qPrintable(name));
        QElapsedTimer t;
        t.start();
        button->click();
        settle();
        return ms(t);
    }

    // A line typed into the memo and applied with its button.
    double memoChange(int k)
    {
        auto *memo = form->findChild<QPlainTextEdit *>(QStringLiteral("CSSMemo"));
        auto *apply = form->findChild<QAbstractButton *>(QStringLiteral("BtnStyleUpdate"));
        memo->setPlainText(memo->toPlainText() + QStringLiteral("\nx-typed: %1;").arg(k));
        QElapsedTimer t;
        t.start();
        apply->click();
        settle();
        return ms(t);
    }
};

// Scrolling a view of the sheet's lines as "Текущий CSS" shows them, each
// step painted: the first showing scrolled to the middle and to the end, and
// a page further there. A view of its own, so that nothing is known of the
// lines before; with the colours or without.
struct ScrollFigures
{
    double top = 0, middle = 0, middlePage = 0, end = 0, endPage = 0;
};

ScrollFigures scrollFigures(const SheetView &shown, bool colours)
{
    SheetView view;
    view.setFont(shown.font());
    if (colours)
        new SheetColours(&view);
    view.setLines(&shown.lines());
    view.resize(shown.size());
    view.show();
    settle();
    QScrollBar *v = view.verticalScrollBar();
    const auto paintAt = [&](int value) {
        QElapsedTimer t;
        t.start();
        v->setValue(value);
        view.viewport()->repaint();
        return ms(t);
    };
    const auto pages = [&](int step) {
        QList<double> times;
        for (int i = 0; i < 10; ++i)
            times << paintAt(v->value() + step * v->pageStep());
        return median(times);
    };
    ScrollFigures f;
    f.top = paintAt(0);
    f.middle = paintAt(v->maximum() / 2);
    f.middlePage = pages(1);
    f.end = paintAt(v->maximum());
    f.endPage = pages(-1);
    return f;
}

int runViews(int megabytes)
{
    Window w(megabytes);
    const double cssFirst = w.showTab(PreviewBinder::CSSView);
    const double diskFirst = w.showTab(PreviewBinder::CssDiskView);
    const double cssAgain = w.showTab(PreviewBinder::CSSView);
    QList<double> panel;
    for (int i = 0; i < 12; ++i)
        panel << w.panelChange();
    w.showTab(PreviewBinder::CssMemoView);
    QList<double> memo;
    for (int i = 0; i < 8; ++i)
        memo << w.memoChange(i);
    w.showTab(PreviewBinder::PreView);
    QList<double> hidden;
    for (int i = 0; i < 12; ++i)
        hidden << w.panelChange();
    std::printf("views %d MB (%lld bytes, %d styles): open %.0f ms | first showing: "
                "\"Текущий CSS\" %.1f ms, \"Исходный CSS\" %.1f ms, \"Текущий CSS\" again %.1f ms "
                "| panel change, sheet in sight, painted: %.2f ms | memo change applied: %.2f ms "
                "| panel change, browser tab in front: %.2f ms\n",
                megabytes, (long long)w.sheetBytes, w.form->sheet().StyleTable().Count(), w.openMs,
                cssFirst, diskFirst, cssAgain, median(panel), median(memo), median(hidden));
    const auto *shown = w.form->findChild<SheetView *>(QStringLiteral("HCSSMemo"));
    for (bool colours : {true, false}) {
        const ScrollFigures f = scrollFigures(*shown, colours);
        std::printf("views %d MB, \"Текущий CSS\" (%lld lines) %s, painted: top %.2f ms | "
                    "scrolled to the middle %.2f ms, a page there %.2f ms | to the end %.2f ms, "
                    "a page there %.2f ms\n",
                    megabytes, (long long)shown->lineCount(),
                    colours ? "in colour" : "without colours", f.top, f.middle, f.middlePage, f.end,
                    f.endPage);
    }
    return 0;
}

int runMemory(int megabytes)
{
    {
        Window w(megabytes);
        if (megabytes > 0) {
            w.showTab(PreviewBinder::CSSView);
            w.showTab(PreviewBinder::CssDiskView);
            w.showTab(PreviewBinder::CSSView);
            for (int i = 0; i < 3; ++i)
                w.panelChange();
            w.showTab(PreviewBinder::CssMemoView);
            w.memoChange(0);
            w.showTab(PreviewBinder::CSSView);
        }
        std::printf("%ld %ld %lld\n", statusKiB("VmHWM:"), statusKiB("VmRSS:"),
                    (long long)w.sheetBytes);
    }
    return 0;
}

// Typing into a page that is one long line, the HTML editor on screen.
int runHtml(int kilobytes, int keys)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *editor = new HtmlSourceEditor(&window);
    layout->addWidget(editor);
    window.resize(1000, 500);
    window.show();
    settle();
    const QString page = QString::fromUtf8(bench::minifiedPage(qsizetype(kilobytes) << 10));
    QElapsedTimer t;
    t.start();
    editor->loadSource(page);
    settle();
    const double load = ms(t);

    // The caret in the text of a paragraph half-way through the page.
    const qsizetype at = page.indexOf(QStringLiteral("lazy dog"), page.size() / 2) + 4;
    QTextEdit *html = editor->HTML;
    html->setFocus();
    QTextCursor cursor = html->textCursor();
    cursor.setPosition(int(at));
    html->setTextCursor(cursor);
    settle();

    QList<double> letters;
    for (int i = 0; i < keys; ++i) {
        t.restart();
        QTest::keyClick(html, char('a' + i % 26));
        settle();
        letters << ms(t);
    }
    // A tag typed: every key of it recolours the tag around the caret.
    t.restart();
    for (const char c : {'<', 'b', '>'}) {
        QTest::keyClick(html, c);
        settle();
    }
    const double tag = ms(t) / 3;
    t.restart();
    const QString saved = editor->sourceText();
    const double text = ms(t);
    double sum = 0;
    for (double v : letters)
        sum += v;
    std::printf("html %d KB one-line page: load %.0f ms | %d letters %.1f ms (median key %.2f ms) "
                "| key of a typed tag %.2f ms | text for saving %.2f ms | %s\n",
                kilobytes, load, keys, sum, median(letters), tag, text,
                saved.size() == page.size() + keys + 3 ? "text ok" : "TEXT WRONG");
    return 0;
}

QString runChild(const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), args);
    p.waitForFinished(-1);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

int runAll()
{
    for (const char *mb : {"1", "20"})
        std::printf("%s\n", qPrintable(runChild({QStringLiteral("views"), QLatin1String(mb)})));
    const QStringList empty = runChild({QStringLiteral("memory"), QStringLiteral("0")}).split(u' ');
    for (const char *mb : {"1", "20"}) {
        const QStringList big = runChild({QStringLiteral("memory"), QLatin1String(mb)}).split(u' ');
        const double extra = (big.value(0).toDouble() - empty.value(0).toDouble()) * 1024;
        std::printf("memory %s MB: peak %s KiB against an empty window's %s KiB: %.1f bytes per "
                    "byte of the sheet\n",
                    mb, qPrintable(big.value(0)), qPrintable(empty.value(0)),
                    extra / big.value(2).toDouble());
    }
    for (const char *kb : {"4", "1024", "20480"})
        std::printf("%s\n", qPrintable(runChild({QStringLiteral("html"), QLatin1String(kb),
                                                 QStringLiteral("10")})));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString mode = args.value(0);
    const int size = args.value(1).toInt();
    if (mode == QLatin1String("views"))
        return runViews(size);
    if (mode == QLatin1String("memory"))
        return runMemory(size);
    if (mode == QLatin1String("html"))
        return runHtml(size, args.value(2, QStringLiteral("10")).toInt());
    return runAll();
}
