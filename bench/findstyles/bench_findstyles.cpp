// Finding one's way in a sheet, through the real window and browser:
//  1. the style filter on a sheet of 10,000 styles: one key typed into
//     StyleFilter, from the key to the list laid out and drawn again;
//  2. "Неиспользуемые стили" on Bootstrap 5's sheet with a page of a few
//     hundred elements: from the command to the marks in the list;
//  3. the CSS colouring of that sheet, one line at a time, with and without
//     the runs (what a view computes for the lines above the ones it draws).
//
//   QTWEBENGINE_DISABLE_SANDBOX=1 build/bench/findstyles/bench_findstyles \
//       path/to/bootstrap.css [rounds]
// bench/find-styles.sh fetches Bootstrap 5.3.3 and runs it. Without a sheet
// the second and third parts are left out. Runs offscreen unless a display
// platform is asked for.
#include "core/io/sheetfile.h"
#include "core/preview/selectorprobes.h"
#include "core/session/settingsstore.h"
#include "core/session/sheetcontroller.h"
#include "core/session/stylefilter.h"
#include "core/sheet/csscolouring.h"
#include "support/scriptedprompts.h"
#include "ui/mainwindow/stylelistview.h"
#include "ui/mainwindow/tmainform.h"
#include "ui/preview/pagescripts.h"
#include "ui/preview/previewpane.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

using namespace qm::core;

namespace {

// Upper bound, in milliseconds, on how long spinUntil keeps handling events while it waits for one
// condition; once it passes, spinUntil returns the condition as it stands.
constexpr int TimeoutMs = 60000;

// Either every byte is written or the program stops with qFatal. A short write counts as a
// failure, so no benchmark runs on a cut-off sheet or page.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Runs a local event loop until done() holds or TimeoutMs has passed. WaitForMoreEvents puts the
// thread to sleep between events instead of spinning. When the single-shot timer fires, that is
// itself an event: it wakes the wait, and timeout.isActive() turns false.
template <typename Done> bool spinUntil(Done done)
{
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(TimeoutMs);
    // done() is checked before each wait, so a condition that already holds returns at once
    // without handling any event.
    while (!done() && timeout.isActive())
        loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    // done() is checked once more after the loop, so a condition met by the very last event
    // handled still counts as success.
    return done();
}

// Takes the vector by value, so sorting leaves the caller's samples in their recorded order. For
// {3, 1, 2} it returns 2; for {4, 1, 3, 2} it returns (2 + 3) / 2 = 2.5; for an empty vector it
// returns 0.
double median(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    const std::size_t n = ms.size();
    return n == 0 ? 0 : n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
}

// CPU time of the calling thread only, in milliseconds. For example, 2 s and 500,000 ns gives
// 2000.5. Time spent asleep in the event loop is not counted, and neither is work done on other
// threads or processes.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Wall time, and the CPU time of the window's thread, which the other work
// on a shared machine disturbs less.
struct Stopwatch
{
    QElapsedTimer wall;
    // The default member initialiser runs before the constructor body, so the CPU clock starts
    // just before the wall clock.
    double cpuStart = threadCpuMs();
    Stopwatch() { wall.start(); }
    // Nanoseconds converted to milliseconds as a double, so sub-millisecond spans keep their
    // fraction.
    double wallMs() const { return wall.nsecsElapsed() / 1e6; }
    double cpuMs() const { return threadCpuMs() - cpuStart; }
};

// Two parallel vectors with one entry per measured round: wall[i] and cpu[i] come from the same
// Stopwatch. Both clocks are read when add runs, so a measured span ends at that call.
struct Timings
{
    std::vector<double> wall, cpu;
    void add(const Stopwatch &w)
    {
        wall.push_back(w.wallMs());
        cpu.push_back(w.cpuMs());
    }
};

// Reports the median wall time, the slowest wall time from a sorted copy, the median CPU time and
// the number of measured rounds. With no rounds, every figure prints as 0.
void print(const char *what, const Timings &t)
{
    std::vector<double> sorted = t.wall;
    std::sort(sorted.begin(), sorted.end());
    std::printf("  %-56s wall %7.2f ms (max %7.2f)  CPU %7.2f ms  (n=%zu)\n", what, median(t.wall),
                sorted.empty() ? 0.0 : sorted.back(), median(t.cpu), t.wall.size());
}

// Members are destroyed in reverse order of declaration. The form therefore goes before the
// prompts, store and settings whose addresses it was given, and the temporary directory holding
// s.ini goes last.
struct Window
{
    QTemporaryDir dir;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<SettingsStore> store;
    ScriptedPrompts prompts;
    std::unique_ptr<TMainForm> form;

    explicit Window(const QString &sheet)
    {
        // The settings live in a new INI file inside a fresh temporary directory, so every window
        // starts with no stored values.
        settings = std::make_unique<QSettings>(dir.filePath(QStringLiteral("s.ini")),
                                               QSettings::IniFormat);
        store = std::make_unique<SettingsStore>(settings.get());
        form = std::make_unique<TMainForm>(store.get(), &prompts, QStringList{sheet});
        form->resize(1000, 700);
        form->show();
        // Pending show and layout events are handled here, so none of them fall inside the first
        // timed round.
        QCoreApplication::processEvents();
    }
    // Searches every child beneath the form by object name. A missing control stops the program,
    // so a renamed control fails loudly instead of leaving a benchmark that times nothing.
    template <typename T> T *find(const char *name) const
    {
        T *control = form->findChild<T *>(QLatin1String(name));
        if (!control)
            qFatal("no control %s", name);
        return control;
    }
};

// Every event waiting handled, the list laid out and painted.
void settle(QWidget *list)
{
    QCoreApplication::processEvents();
    // repaint() paints at once, unlike update(), so the cost of drawing falls inside the stopwatch
    // that calls settle.
    list->repaint();
}

// Builds a 10,000-style sheet with CRLF line ends, opens it in a real window and times single key
// presses into the filter field, from the press through to the list being drawn. There are rounds
// + 1 rounds; the first is a warm-up and is not recorded.
void benchFilter(int rounds)
{
    std::printf("Style filter, 10,000 styles (key typed to list drawn again):\n");
    QTemporaryDir dir;
    QByteArray sheet;
    // The colour is i in hex, zero-padded to six digits: i = 255 gives "Color: #0000ff".
    for (int i = 0; i < 10000; ++i)
        sheet += ".style-" + QByteArray::number(i) + " {\r\nColor: #" +
                 QByteArray::number(i % 0xFFFFFF, 16).rightJustified(6, '0') +
                 ";\r\nMargin-left: 2px;\r\n}\r\n";
    const QString path = dir.filePath(QStringLiteral("big.css"));
    writeFile(path, sheet);
    Window w(path);
    auto *field = w.find<QLineEdit>("StyleFilter");
    auto *list = w.find<StyleListView>("ListTag");
    field->setFocus();

    // "7" keeps about a tenth of the rows, "77" a hundredth, "777" ten.
    const QStringList names = w.form->sheet().StyleTable().allNames();
    Timings first, narrower, wider, escape, core;
    // Each round types 7 three times, removes two characters and presses Escape. The Escape label
    // counts on it showing all rows again, so the next round starts from the same full list.
    for (int round = 0; round < rounds + 1; ++round) {
        const auto key = [&](Qt::Key k, Timings &into) {
            const Stopwatch watch;
            QTest::keyClick(field, k);
            settle(list);
            // Round 0 is a warm-up, so first-time costs stay out of the medians.
            if (round > 0)
                into.add(watch);
        };
        key(Qt::Key_7, first);
        key(Qt::Key_7, narrower);
        key(Qt::Key_7, narrower);
        key(Qt::Key_Backspace, wider);
        key(Qt::Key_Backspace, wider);
        key(Qt::Key_Escape, escape);
        const Stopwatch watch;
        // Runs the matching rule alone over the same names, with no widgets involved, so it can be
        // set beside the full first-key figure.
        const QList<bool> shown = styleFilterMatches(names, u"7");
        if (round > 0)
            core.add(watch);
        // Among .style-0 to .style-9999, the numbers holding a 7 come to 10,000 − 9⁴ = 3,439,
        // since 6,561 four-digit strings avoid that digit. Any other count stops the run.
        if (shown.count(true) != 3439)
            qFatal("the filter shows %lld rows", qlonglong(shown.count(true)));
    }
    print("first key (\"7\": 10,000 rows to 3,439)", first);
    print("narrowing key (\"77\", \"777\")", narrower);
    print("Backspace (widening again)", wider);
    print("Esc (all 10,000 shown again)", escape);
    print("the filter's rule alone (core, \"7\" over 10,000 names)", core);
}

// A page of a few hundred elements in Bootstrap's own vocabulary.
QByteArray bootstrapPage()
{
    // A navbar followed by eight sections, each with three cards, an alert, a list group, a table,
    // a form and a pagination bar.
    QByteArray body =
        "<nav class=\"navbar navbar-expand-lg bg-body-tertiary\"><div class=\"container-fluid\">"
        "<a class=\"navbar-brand\" href=\"#\">Brand</a><ul class=\"navbar-nav me-auto\">"
        "<li class=\"nav-item\"><a class=\"nav-link active\" href=\"#\">Home</a></li>"
        "<li class=\"nav-item dropdown\"><a class=\"nav-link dropdown-toggle\" href=\"#\">More</a>"
        "<ul class=\"dropdown-menu\"><li><a class=\"dropdown-item\" href=\"#\">One</a></li></ul>"
        "</li></ul><form class=\"d-flex\"><input class=\"form-control me-2\" type=\"search\">"
        "<button class=\"btn btn-outline-success\" type=\"submit\">Go</button></form></div></nav>";
    for (int i = 0; i < 8; ++i) {
        body += "<div class=\"container my-4\"><div class=\"row g-3\">";
        for (int c = 0; c < 3; ++c)
            body += "<div class=\"col-md-4\"><div class=\"card h-100\"><img class=\"card-img-top\" "
                    "alt=\"\"><div class=\"card-body\"><h5 class=\"card-title\">Title</h5>"
                    "<p class=\"card-text text-muted\">Some text.</p><a href=\"#\" class=\"btn "
                    "btn-primary btn-sm\">Open</a> <span class=\"badge text-bg-secondary\">new"
                    "</span></div></div></div>";
        body += "</div><div class=\"alert alert-warning alert-dismissible\" role=\"alert\">Note "
                "<button type=\"button\" class=\"btn-close\"></button></div>"
                "<ul class=\"list-group\"><li class=\"list-group-item\">A</li>"
                "<li class=\"list-group-item active\">B</li></ul>"
                "<table class=\"table table-striped table-hover\"><thead><tr><th>#</th><th>Name"
                "</th></tr></thead><tbody><tr><td>1</td><td>Mark</td></tr><tr><td>2</td><td>Ann"
                "</td></tr></tbody></table>"
                "<form><div class=\"mb-3\"><label class=\"form-label\">Email</label>"
                "<input type=\"email\" class=\"form-control\"></div><div class=\"form-check\">"
                "<input class=\"form-check-input\" type=\"checkbox\"><label "
                "class=\"form-check-label\">Check</label></div><select class=\"form-select\">"
                "<option>1</option></select></form>"
                "<nav><ul class=\"pagination\"><li class=\"page-item\"><a class=\"page-link\" "
                "href=\"#\">1</a></li><li class=\"page-item active\"><a class=\"page-link\" "
                "href=\"#\">2</a></li></ul></nav></div>";
    }
    // The sheet is linked by a relative name, which is why benchUnused writes the page next to its
    // copy of the sheet.
    return "<!DOCTYPE html><html><head><link rel=\"stylesheet\" href=\"bootstrap.css\"></head>"
           "<body>" +
           body + "</body></html>";
}

// Copies the given sheet and writes the page into one temporary directory, opens the sheet in a
// real window and loads the page in the preview. It then times the unused-style command and a pick
// by mouse click.
void benchUnused(const QString &bootstrap, int rounds)
{
    std::printf("Unused styles, Bootstrap 5 (%s):\n", qPrintable(bootstrap));
    QTemporaryDir dir;
    const QString sheet = dir.filePath(QStringLiteral("bootstrap.css"));
    const QString page = dir.filePath(QStringLiteral("page.html"));
    QFile::copy(bootstrap, sheet);
    writeFile(page, bootstrapPage());
    Window w(sheet);
    PreviewPane *pane = w.form->preview();
    auto *browser = pane->findChild<QWebEngineView *>(QStringLiteral("PreBrowser"));
    bool loaded = false;
    // The loadFinished handler is connected before navigate is called, so the signal cannot arrive
    // before anything is listening for it.
    QObject::connect(browser, &QWebEngineView::loadFinished, [&] { loaded = true; });
    pane->navigate(page);
    if (!spinUntil([&] { return loaded; }))
        qFatal("the page did not load");
    QVariant elements;
    bool counted = false;
    // runJavaScript answers asynchronously through the callback, so the element count is only read
    // after spinning until counted is set.
    browser->page()->runJavaScript(QStringLiteral("document.getElementsByTagName('*').length"),
                                   [&](const QVariant &v) {
                                       elements = v;
                                       counted = true;
                                   });
    spinUntil([&] { return counted; });
    const HMassiv &table = w.form->sheet().StyleTable();
    const QList<SelectorProbe> probes = selectorProbes(table);
    std::printf("  %d styles, %lld selectors asked, a page of %d elements\n", table.Count(),
                qlonglong(probes.size()), elements.toInt());

    QStatusBar *status = w.form->statusBar();
    auto *list = w.find<StyleListView>("ListTag");
    Timings whole, probing, page_;
    QString message;
    for (int round = 0; round < rounds + 1; ++round) {
        // The status bar is cleared first, so the prefix check below can only match this round's
        // answer, not the one left over from the previous round.
        status->clearMessage();
        const Stopwatch all;
        pane->actions().CheckUnusedAction->trigger();
        // The answer is recognised by the status message beginning with "Не используются"; if no
        // such message appears before the timeout, the program stops.
        if (!spinUntil([&] { return status->currentMessage().startsWith("Не используются"); }))
            qFatal("no answer: %s", qPrintable(status->currentMessage()));
        settle(list);
        if (round > 0)
            whole.add(all);
        message = status->currentMessage();

        // Times only the building of the probes from the table and their JSON form.
        const Stopwatch making;
        const QByteArray json = probesJson(selectorProbes(table));
        if (round > 0)
            probing.add(making);
        bool answered = false;
        const Stopwatch asking;
        // The same JSON is sent straight to the page scripts, so this span holds the page's work
        // and the round trip alone; the callback ignores the result.
        pane->pageScripts()->checkSelectors(json, [&](auto) { answered = true; });
        spinUntil([&] { return answered; });
        if (round > 0)
            page_.add(asking);
    }
    std::printf("  %s\n", qPrintable(message));
    print("whole check (command to marks drawn)", whole);
    print("  of it: selectors made matchable, as JSON (core)", probing);
    print("  of it: the page's answer (script in its own world)", page_);

    // A pick: a real click on a card's title, to the style selected.
    QVariantList at;
    bool placed = false;
    // Evaluates to the centre of the first .card-title's bounding rectangle, as a two-element
    // array of x and y.
    browser->page()->runJavaScript(
        QStringLiteral("(r => [r.x + r.width / 2, r.y + r.height / 2])"
                       "(document.querySelector('.card-title').getBoundingClientRect())"),
        [&](const QVariant &v) {
            at = v.toList();
            placed = true;
        });
    spinUntil([&] { return placed; });
    if (at.size() != 2)
        qFatal("no card title on the page");
    // The coordinates are rounded to whole pixels for the synthetic click.
    const QPoint point(qRound(at.at(0).toDouble()), qRound(at.at(1).toDouble()));
    QAction *inspect = pane->actions().InspectAction;
    Timings picks;
    for (int round = 0; round < rounds + 1; ++round) {
        inspect->setChecked(true);
        // Events caused by checking the action are handled before the stopwatch starts, so they
        // stay out of the pick's timing.
        QCoreApplication::processEvents();
        const Stopwatch pick;
        // The click goes to the view's focus proxy, the child widget through which QWebEngineView
        // receives its input.
        QTest::mouseClick(browser->focusProxy(), Qt::LeftButton, {}, point);
        // The pick counts as finished when the inspect action is unchecked again; if that never
        // happens, the program stops.
        if (!spinUntil([&] { return !inspect->isChecked(); }))
            qFatal("the pick did not end");
        settle(list);
        if (round > 0)
            picks.add(pick);
    }
    std::printf("  %s\n", qPrintable(status->currentMessage()));
    print("a pick (real click to the style selected)", picks);
}

// Reads and decodes the sheet, repeats its lines twenty times and times two full colouring passes
// over them per round: one that collects runs and one that only carries the state.
void benchColouring(const QString &bootstrap, int rounds)
{
    const FileRead read = readWholeFile(bootstrap);
    const QStringList lines = decodeSheetBytes(read.bytes).lines();
    // Twenty copies: about 5.6 MB, a large sheet.
    QStringList big;
    for (int i = 0; i < 20; ++i)
        big += lines;
    // Total characters, used only for the printed size.
    qint64 chars = 0;
    for (const QString &l : std::as_const(big))
        chars += l.size();
    std::printf("CSS colouring, 20 x Bootstrap 5 (%lld lines, %.1f M characters):\n",
                qlonglong(big.size()), chars / 1e6);
    Timings withRuns, alone;
    QList<CssRun> runs;
    for (int round = 0; round < rounds + 1; ++round) {
        const Stopwatch both;
        CssLineState state = CssLineState::rules();
        qsizetype count = 0;
        // Each line is coloured from the state the previous line ended in, so the lines must be
        // visited in order.
        for (const QString &line : std::as_const(big)) {
            // Reusing one cleared list lets it keep its capacity from line to line; count adds up
            // every run found.
            runs.clear();
            state = colourCssLine(line, state, &runs);
            count += runs.size();
        }
        if (round > 0)
            withRuns.add(both);
        const Stopwatch stateOnly;
        CssLineState s2 = CssLineState::rules();
        for (const QString &line : std::as_const(big))
            s2 = colourCssLine(line, s2);
        if (round > 0)
            alone.add(stateOnly);
        // Both passes must end in the same state, and the first must have produced runs; otherwise
        // the program stops rather than printing timings of a pass that did no colouring.
        if (!(state == s2) || count == 0)
            qFatal("the two passes disagree");
    }
    print("every line with its runs", withRuns);
    print("every line, state only (the lines above a view)", alone);
    // Median CPU milliseconds × 1000 / line count. For example, 50 ms over 100,000 lines gives 0.5
    // µs per line, and 30 µs for a screen of 60 lines.
    const double perLineUs = median(withRuns.cpu) * 1000 / big.size();
    std::printf("  one line with its runs: %.3f us; a screen of 60 lines: %.1f us\n", perLineUs,
                perLineUs * 60);
}

} // namespace

int main(int argc, char *argv[])
{
    // Falls back to the offscreen platform only when none is set; this has to happen before the
    // QApplication is built.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt WebEngine needs this attribute set before the application object is created.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const QString bootstrap = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // An optional second argument gives the number of measured rounds. atoi yields 0 for
    // non-numbers and std::max raises that to 1; without the argument there are 9 rounds.
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 9;

    benchFilter(rounds);
    // The filter figures need no input file; the other two parts run only when the given sheet
    // exists.
    if (bootstrap.isEmpty() || !QFile::exists(bootstrap)) {
        std::printf("No Bootstrap sheet given: the unused check and colouring are left out.\n");
        return 0;
    }
    benchUnused(bootstrap, rounds);
    benchColouring(bootstrap, rounds);
    return 0;
}
