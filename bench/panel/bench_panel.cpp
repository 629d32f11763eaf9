// Showing a style in the panel and writing it back happens on every style
// selection and every panel click; a style of 60 declarations should take
// well under 50 microseconds.
#include "core/panel/declarationgenerator.h"
#include "core/panel/declarationparser.h"

#include <benchmark/benchmark.h>

using namespace qm::core;

namespace {

// 60 declarations: 36 the panel shows, the rest (shorthands, modern values,
// prefixed and unknown properties) stay below the marker.
QStringList style60()
{
    // The last entries put a semicolon inside a quoted string, a comment before a declaration, a
    // custom property and an !important value through the parser.
    return {"font-family: Verdana, Arial, sans-serif;",
            "font-weight: bold;",
            "font-size: 12px;",
            "font-style: italic;",
            "font-variant: small-caps;",
            "text-decoration: underline;",
            "text-indent: 1.5em;",
            "line-height: 1.4;",
            "word-spacing: 2px;",
            "letter-spacing: -1px;",
            "text-align: center;",
            "vertical-align: middle;",
            "margin-top: 10px;",
            "margin-right: 5%;",
            "margin-bottom: 0;",
            "margin-left: auto;",
            "padding-top: 4px;",
            "padding-right: 8px;",
            "padding-bottom: 4px;",
            "padding-left: 8px;",
            "color: #336699;",
            "border-color: navy;",
            "border-style: dashed;",
            "border-width: 2px;",
            "background-color: #FFFFEE;",
            "background-image: url(Images/Back.gif);",
            "background-position: center top;",
            "background-attachment: fixed;",
            "background-repeat: repeat-x;",
            "display: block;",
            "visibility: visible;",
            "overflow: hidden;",
            "clip: rect(0px, 100px, 50px, auto);",
            "position: relative;",
            "float: left;",
            "top: -3px;",
            "left: 0;",
            "width: 50%;",
            "height: auto;",
            "scrollbar-face-color: silver;",
            "box-sizing: border-box;",
            "border-radius: 4px;",
            "box-shadow: 0 1px 2px rgba(0, 0, 0, .2);",
            "transition: color .15s ease-in-out;",
            "-webkit-appearance: none;",
            "cursor: pointer;",
            "user-select: none;",
            "min-width: 10rem;",
            "max-width: calc(100% - 2rem);",
            "z-index: 10;",
            "opacity: .9;",
            "white-space: nowrap;",
            "text-overflow: ellipsis;",
            "outline: 0;",
            "list-style: none;",
            "content: \"a; b\";",
            "/* hover colour */ fill: currentColor;",
            "color-scheme: light dark;",
            "--bs-gutter-x: 1.5rem;",
            "zoom: 1 !important;"};
}

// Built once at static initialisation, outside every timed loop, and shared by all three
// benchmarks.
const QStringList Fonts =
    FontFamilyItems({"Arial", "Georgia", "Tahoma", "Times New Roman", "Verdana"});

void BM_ShowStyle(benchmark::State &state)
{
    // The memo is built once outside the loop, so only DeclarationsToPanel is timed, starting each
    // iteration from a default PanelState.
    const QStringList memo = style60();
    for (auto _ : state)
        benchmark::DoNotOptimize(DeclarationsToPanel(PanelState(), memo, Fonts));
}
BENCHMARK(BM_ShowStyle)->Unit(benchmark::kMicrosecond);

void BM_RegenerateStyle(benchmark::State &state)
{
    // The parse is done once outside the loop, so each iteration times only the writing back.
    const PanelResult shown = DeclarationsToPanel(PanelState(), style60(), Fonts);
    for (auto _ : state) {
        // Each iteration works on a fresh copy of the shown state, so nothing PanelToDeclarations
        // does to its state argument carries into the next iteration.
        PanelState s = shown.state;
        benchmark::DoNotOptimize(PanelToDeclarations(s, shown.lines));
    }
}
BENCHMARK(BM_RegenerateStyle)->Unit(benchmark::kMicrosecond);

// Showing a style and writing it back from the panel, as on a panel click.
void BM_ShowAndRegenerate(benchmark::State &state)
{
    const QStringList memo = style60();
    for (auto _ : state) {
        // r is new in each iteration, so its state can be passed directly without copying.
        PanelResult r = DeclarationsToPanel(PanelState(), memo, Fonts);
        benchmark::DoNotOptimize(PanelToDeclarations(r.state, r.lines));
    }
}
BENCHMARK(BM_ShowAndRegenerate)->Unit(benchmark::kMicrosecond);

} // namespace

// Supplies main, which reads the benchmark library's command-line options and runs the three
// benchmarks.
BENCHMARK_MAIN();
