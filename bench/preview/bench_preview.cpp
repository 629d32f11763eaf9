// Colouring the HTML editor's text: the runs of a whole 1 MB page, their
// character formats in a QTextDocument, and the editor's load of such a page.
// Run: QT_QPA_PLATFORM=offscreen <build>/bench/preview/bench_preview
// (a Release build gives the figures)
#include "core/preview/tagcolouring.h"
#include "ui/preview/htmlsourceeditor.h"
#include "ui/preview/tagcolourformat.h"
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

using namespace qm::core;

namespace {

// Argument 0: a page of ordinary density (about as many colour runs per
// megabyte as large generated documentation pages). Argument 1: markup only,
// short tags with quoted attributes and almost no text.
QString megabytePage(int kind)
{
    const QString typical = QString::fromUtf8(
        "<h2 id=\"s\">Раздел</h2>\n<p class=\"text\">Съешь же ещё этих мягких французских булок, "
        "да выпей чаю. The quick brown fox jumps over the lazy dog, again and again, until "
        "the page is long enough. Съешь же ещё этих мягких французских булок. A page of "
        "documentation mostly holds prose like this, with a tag here and there.</p>\n"
        "<p>See <a href=\"page.html#top\" title=\"Ссылка\">the next page</a> or "
        "<code>body { margin: 0 }</code> for details.</p>\n");
    const QString dense = QString::fromUtf8(
        "<div class=\"item\" id=\"n\"><a href=\"page.html#top\" title=\"Ссылка\">Пункт</a>"
        "<img src=\"pic.png\" alt=\"\"><br></div>\n"
        "<style>.item { margin: 0 } .item a { color: #800000 }</style>\n");
    const QString &chunk = kind == 0 ? typical : dense;
    QString page;
    page.reserve((1 << 20) + chunk.size());
    while (page.size() < (1 << 20))
        page += chunk;
    return page;
}

void BM_TagColourRuns(benchmark::State &state)
{
    const QString page = megabytePage(int(state.range(0)));
    qsizetype runCount = 0;
    for (auto _ : state) {
        const QList<TagColourRun> runs = tagColourRuns(page, 0, page.size());
        runCount = runs.size();
        benchmark::DoNotOptimize(runs.constData());
    }
    state.counters["runs"] = double(runCount);
}
BENCHMARK(BM_TagColourRuns)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Times `measure` on a new document readied by `prepare` in every iteration;
// making the document and tearing a large one down are left out.
template <typename Prepare, typename Measure>
void timeOnNewDocuments(benchmark::State &state, Prepare prepare, Measure measure)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTextDocument document;
        prepare(document);
        state.ResumeTiming();

        measure(document);

        state.PauseTiming();
        document.clear();
        state.ResumeTiming();
    }
}

void withoutUndo(QTextDocument &document)
{
    document.setUndoRedoEnabled(false);
}

// Colouring a page after setPlainText (the editor loaded this way before it
// filled the document from the runs): the runs of the whole text and their
// formats in a freshly filled document, without undo.
void BM_ColourLoadedPage(benchmark::State &state)
{
    const QString page = megabytePage(int(state.range(0)));
    timeOnNewDocuments(
        state,
        [&page](QTextDocument &document) {
            withoutUndo(document);
            document.setPlainText(page);
        },
        [&page](QTextDocument &document) {
            applyTagColourRuns(&document, tagColourRuns(page, 0, page.size()));
        });
}
BENCHMARK(BM_ColourLoadedPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// For comparison with the load below: the text alone, without colours.
void BM_FillPlainPage(benchmark::State &state)
{
    const QString page = megabytePage(int(state.range(0)));
    timeOnNewDocuments(state, withoutUndo,
                       [&page](QTextDocument &document) { document.setPlainText(page); });
}
BENCHMARK(BM_FillPlainPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The editor's load: the text and its colours put into the document together.
void BM_FillColouredPage(benchmark::State &state)
{
    const QString page = megabytePage(int(state.range(0)));
    timeOnNewDocuments(state, withoutUndo,
                       [&page](QTextDocument &document) { setColouredPlainText(&document, page); });
}
BENCHMARK(BM_FillColouredPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The worst case: every character has a colour other than its new one, and
// the colouring is recorded for undo.
void BM_ColourRecolouredPage(benchmark::State &state)
{
    const QString page = megabytePage(int(state.range(0)));
    timeOnNewDocuments(
        state,
        [&page](QTextDocument &document) {
            QTextCharFormat grey;
            grey.setForeground(QColor(128, 128, 128));
            document.setPlainText(page);
            QTextCursor all(&document);
            all.select(QTextCursor::Document);
            all.mergeCharFormat(grey);
        },
        [&page](QTextDocument &document) {
            applyTagColourRuns(&document, tagColourRuns(page, 0, page.size()), true);
        });
}
BENCHMARK(BM_ColourRecolouredPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The "<>" button on a page already coloured: nothing changes.
void BM_RecolourColouredPage(benchmark::State &state)
{
    const QString page = megabytePage(int(state.range(0)));
    QTextDocument document;
    document.setPlainText(page);
    applyTagColourRuns(&document, tagColourRuns(page, 0, page.size()));
    for (auto _ : state)
        applyTagColourRuns(&document, tagColourRuns(page, 0, page.size()), true);
}
BENCHMARK(BM_RecolourColouredPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The whole load in the real editor widget: the text set, coloured, and the
// caret put back (the widget lays the text out later, while it paints).
void BM_LoadPageIntoEditor(benchmark::State &state)
{
    const QString page = megabytePage(int(state.range(0)));
    HtmlSourceEditor editor;
    editor.resize(800, 400);
    for (auto _ : state)
        editor.loadSource(page);
}
BENCHMARK(BM_LoadPageIntoEditor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
