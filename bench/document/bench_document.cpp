// Figures for the sheet document: opening large sheets, one edit cycle on a
// sheet of 10,000 styles, and the memory of a long edit history.
//
//   build/bench/document/bench_document [path/to/real-world.css]
//
// Without an argument the 1 MB sheet is generated from a mix of real-world
// rule shapes.
#include "../support/generated.h"
#include "core/io/sheetfile.h"
#include "core/session/sheetcontroller.h"
#include "core/sheet/edithistory.h"
#include "core/sheet/sheetreader.h"
#include "core/sheet/sheettext.h"

#include <benchmark/benchmark.h>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

using namespace qm::core;

namespace {

QString g_realWorldPath;

QByteArray realWorldSheet()
{
    if (!g_realWorldPath.isEmpty()) {
        QFile f(g_realWorldPath);
        if (f.open(QIODevice::ReadOnly))
            return f.readAll();
    }
    // Shapes seen in framework sheets: selector lists, media blocks,
    // comments, vendor prefixes, long values.
    QByteArray out;
    int i = 0;
    while (out.size() < 1024 * 1024) {
        out += "/* Section " + QByteArray::number(i) + " */\n";
        out += ".btn-" + QByteArray::number(i) + ", .btn-" + QByteArray::number(i) +
               ":hover,\n.nav > li > a.item-" + QByteArray::number(i) + " {\n";
        out += "  display: inline-block;\n  padding: 6px 12px;\n  margin-bottom: 0;\n"
               "  font-size: 14px;\n  line-height: 1.42857143;\n  text-align: center;\n"
               "  -webkit-user-select: none;\n  background-image: url(\"img/x.png\");\n"
               "  border: 1px solid transparent;\n  border-radius: 4px;\n}\n";
        if (i % 10 == 0)
            out += "@media (min-width: 768px) {\n  .col-" + QByteArray::number(i) +
                   " { float: left; width: 8.33333333%; }\n}\n";
        ++i;
    }
    return out;
}

HMassiv manyStyles(int n)
{
    HMassiv t;
    for (int i = 0; i < n; ++i)
        t.styles.append({QStringLiteral(".style-%1").arg(i),
                         {QStringLiteral("color: #%1;").arg(i % 0xFFFFFF, 6, 16, QChar(u'0')),
                          QStringLiteral("margin: 0px;"), QString()},
                         {},
                         false});
    return t;
}

// What the memo going into its slot does to a style.
void setFirstDeclaration(StyleEntry &style, const QString &line)
{
    QStringList lines = style.declarations();
    lines[0] = line;
    style.setDeclarations(lines);
}

// Opening is timed up to the finished table. Freeing the table is what
// replacing this sheet by another one costs later; it is timed on its own
// (BM_FreeTable1MB) and kept out of the open figures.
template <typename Open> int timeOpen(benchmark::State &state, Open open)
{
    int styles = 0;
    for (auto _ : state) {
        HMassiv t = open();
        styles = t.Count();
        benchmark::DoNotOptimize(styles);
        state.PauseTiming();
        t = HMassiv();
        state.ResumeTiming();
    }
    return styles;
}

void BM_OpenRealWorld1MB(benchmark::State &state)
{
    const QByteArray bytes = realWorldSheet();
    state.counters["styles"] = timeOpen(state, [&] {
        const DecodedText text = decodeSheetBytes(bytes);
        return LoadSheetIntoTable(text);
    });
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_OpenRealWorld1MB)->Unit(benchmark::kMillisecond);

void BM_DecodeOnly1MB(benchmark::State &state)
{
    const QByteArray bytes = realWorldSheet();
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeSheetBytes(bytes).lineCount());
}
BENCHMARK(BM_DecodeOnly1MB)->Unit(benchmark::kMillisecond);

void BM_ReadOnly1MB(benchmark::State &state)
{
    const DecodedText text = decodeSheetBytes(realWorldSheet());
    timeOpen(state, [&] { return LoadSheetIntoTable(text); });
}
BENCHMARK(BM_ReadOnly1MB)->Unit(benchmark::kMillisecond);

void BM_FreeTable1MB(benchmark::State &state)
{
    const DecodedText text = decodeSheetBytes(realWorldSheet());
    for (auto _ : state) {
        state.PauseTiming();
        HMassiv t = LoadSheetIntoTable(text);
        state.ResumeTiming();
        t = HMassiv();
    }
}
BENCHMARK(BM_FreeTable1MB)->Unit(benchmark::kMillisecond);

void BM_Open10000Styles(benchmark::State &state)
{
    TextFormat f;
    const QByteArray bytes = encodeSheetLines(RebuildSheetLines(manyStyles(10000)), &f);
    timeOpen(state, [&] {
        const DecodedText text = decodeSheetBytes(bytes);
        return LoadSheetIntoTable(text);
    });
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_Open10000Styles)->Unit(benchmark::kMillisecond);

// What opening a file does before the window shows it: decode, read, write
// the sheet's lines from the table and store the first history snapshot.
void BM_OpenAndRebuild1MB(benchmark::State &state)
{
    const QByteArray bytes = realWorldSheet();
    for (auto _ : state) {
        const DecodedText text = decodeSheetBytes(bytes);
        HMassiv t = LoadSheetIntoTable(text);
        QStringList lines = RebuildSheetLines(t);
        EditHistory h;
        h.PushHistory(lines, 0);
        benchmark::DoNotOptimize(lines.size());
        state.PauseTiming();
        t = HMassiv();
        lines = QStringList();
        h = EditHistory();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenAndRebuild1MB)->Unit(benchmark::kMillisecond);

// One edit: the memo goes into its slot, the sheet is rebuilt, compared with
// the history and pushed.
void editCycle(benchmark::State &state, HMassiv &t)
{
    EditHistory h;
    h.PushHistory(RebuildSheetLines(t), 0);
    int k = 0;
    for (auto _ : state) {
        setFirstDeclaration(t.styles[5000], QStringLiteral("color: #%1;").arg(++k));
        const QStringList lines = RebuildSheetLines(t);
        if (h.SheetChanged(lines))
            h.PushHistory(lines, 5000);
    }
}

void BM_EditCycle10000Styles(benchmark::State &state)
{
    HMassiv t = manyStyles(10000);
    editCycle(state, t);
}
BENCHMARK(BM_EditCycle10000Styles)->Unit(benchmark::kMillisecond);

// The same edit on a sheet opened from a file: the other styles are written
// as they were read.
void BM_EditCycle10000StylesRead(benchmark::State &state)
{
    TextFormat f;
    HMassiv t = LoadSheetIntoTable(
        decodeSheetBytes(encodeSheetLines(RebuildSheetLines(manyStyles(10000)), &f)));
    editCycle(state, t);
}
BENCHMARK(BM_EditCycle10000StylesRead)->Unit(benchmark::kMillisecond);

// One edit of a generated framework-like sheet of 1 MB or 20 MB through the
// sheet controller: the memo goes into the table, the sheet text is brought
// up to date, compared with the history and pushed.
void BM_ControllerEdit(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.css"));
    QFile f(path);
    const QByteArray bytes = bench::bootstrapLikeSheet(state.range(0) << 20);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return state.SkipWithError("cannot write the sheet");
    f.close();
    SheetController sheet(nullptr, nullptr);
    if (!sheet.LoadSheetFile(path))
        return state.SkipWithError("cannot open the sheet");
    int middle = sheet.StyleTable().Count() / 2;
    while (sheet.isTextOnly(middle))
        ++middle;
    sheet.selectStyle(middle);
    const QStringList memo = sheet.memoLines();
    int k = 0;
    for (auto _ : state) {
        QStringList lines = memo;
        lines.append(QStringLiteral("x-edit: %1;").arg(++k));
        sheet.setMemoLines(lines);
        sheet.ApplyPanelChange(true);
    }
    state.counters["styles"] = sheet.StyleTable().Count();
    state.counters["lines"] = double(sheet.SheetLines().size());
}
BENCHMARK(BM_ControllerEdit)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);

long residentKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Not a timing: prints what a thousand edits of a 300 KB sheet keep alive.
void historyMemory()
{
    HMassiv t = manyStyles(1);
    t.styles.clear();
    QRandomGenerator rng(1);
    while (RebuildSheetLines(t).join(u'\n').size() < 300 * 1024)
        t.styles.append(manyStyles(1).styles.first()),
            t.styles.last().name = QStringLiteral(".s%1").arg(t.styles.size());
    const long before = residentKiB();
    EditHistory h;
    h.PushHistory(RebuildSheetLines(t), 0);
    for (int i = 0; i < 1000; ++i) {
        setFirstDeclaration(t.styles[rng.bounded(t.Count())], QStringLiteral("color: #%1;").arg(i));
        h.PushHistory(RebuildSheetLines(t), 0);
    }
    const long after = residentKiB();
    std::printf("history of 1000 edits of a %lld KB sheet (%d styles): resident +%ld KiB, "
                "stored %lld KiB\n",
                (long long)(RebuildSheetLines(t).join(u'\n').size() / 1024), t.Count(),
                after - before, (long long)(h.storedBytes() / 1024));
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] != '-')
            g_realWorldPath = QString::fromLocal8Bit(argv[i]);
    if (!qEnvironmentVariableIsSet("QM_BENCH_NO_MEMORY"))
        historyMemory();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
