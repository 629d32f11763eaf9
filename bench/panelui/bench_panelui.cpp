// Figures for the property panel on screen: selecting a style of a large
// real-world sheet (the memo goes back into the table, the new style is
// parsed and every widget of the panel follows the state), and one panel
// click applied to the whole sheet. A selection should stay within one
// frame (16 ms).
//
//   QT_QPA_PLATFORM=offscreen build/bench/panelui/bench_panelui
#include "core/panel/panelmodel.h"
#include "core/session/settingsstore.h"
#include "core/session/sheetcontroller.h"
#include "support/scriptedprompts.h"
#include "ui/panel/propertypanel.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QMainWindow>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include <memory>

using namespace qm::core;

namespace {

const char *const Sheets[] = {"pure.css", "bootstrap-reboot.css", "font-awesome.css"};

// The main window in miniature with a sheet of the corpus opened.
struct Window
{
    explicit Window(const char *sheet)
        : qsettings(dir.filePath("settings.ini"), QSettings::IniFormat), settings(&qsettings),
          controller(&prompts, &settings, &model)
    {
        QToolBar *bars[3];
        const char *names[3] = {"ToolBar4", "ToolBar3", "ToolBar2"};
        for (int i = 0; i < 3; ++i) {
            bars[i] = new QToolBar(&window);
            bars[i]->setObjectName(names[i]);
            window.addToolBar(bars[i]);
            window.addToolBarBreak();
        }
        auto *tabs = new QTabWidget(&window);
        window.setCentralWidget(tabs);
        panel = std::make_unique<PropertyPanel>(&model, &controller, &prompts, &window);
        panel->install(bars[0], bars[1], bars[2], tabs);
        window.resize(1000, 700);
        window.show();
        const QString path = dir.filePath(sheet);
        QFile::copy(QString(QM_CORPUS_DIR "/") + sheet, path);
        controller.OpenSheetFile(path);
        QApplication::processEvents();
    }

    QTemporaryDir dir;
    QSettings qsettings;
    SettingsStore settings;
    ScriptedPrompts prompts;
    PanelModel model;
    SheetController controller;
    QMainWindow window;
    std::unique_ptr<PropertyPanel> panel;
};

// Selecting each style of the sheet in turn; `paint` also lets the window
// repaint what changed before the next selection.
void selectStyles(benchmark::State &state, bool paint)
{
    Window w(Sheets[state.range(0)]);
    const int count = w.controller.StyleTable().Count();
    int next = 0;
    for (auto _ : state) {
        w.controller.selectStyle(next);
        if (paint)
            QApplication::processEvents();
        next = (next + 1) % count;
    }
    state.SetLabel(
        QStringLiteral("%1, %2 styles").arg(Sheets[state.range(0)]).arg(count).toStdString());
}

void BM_ListTagClick(benchmark::State &state)
{
    selectStyles(state, false);
}

void BM_ListTagClickPainted(benchmark::State &state)
{
    selectStyles(state, true);
}

// A speed-button click on a style of a large sheet: regenerate, rebuild the
// whole sheet text, push the history entry and parse the style back.
void BM_SpeedButtonClick(benchmark::State &state)
{
    Window w(Sheets[state.range(0)]);
    w.controller.selectStyle(w.controller.StyleTable().Count() / 2);
    auto *button = w.window.findChild<QToolButton *>("Text_Align_Center");
    for (auto _ : state)
        button->click();
    state.SetLabel(Sheets[state.range(0)]);
}

} // namespace

BENCHMARK(BM_ListTagClick)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListTagClickPainted)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpeedButtonClick)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
