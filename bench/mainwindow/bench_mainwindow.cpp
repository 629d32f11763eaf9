// One panel change on a sheet of 10,000 styles, through the real window:
// the memo rewritten from the panel, the rebuild, the change check and the
// history push, the "Текущий CSS" view brought up to date, and (second
// figure) the repaint that follows.
//
//   QTWEBENGINE_DISABLE_SANDBOX=1 build/bench/mainwindow/bench_mainwindow
//
// Runs offscreen unless a display platform is asked for.
#include "core/panel/panelvocabulary.h"
#include "core/session/settingsstore.h"
#include "core/session/sheetcontroller.h"
#include "support/scriptedprompts.h"
#include "ui/mainwindow/previewbinder.h"
#include "ui/mainwindow/tmainform.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

using namespace qm::core;

namespace {

constexpr int StyleCount = 10000;

struct Window
{
    QTemporaryDir dir;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<SettingsStore> store;
    ScriptedPrompts prompts;
    std::unique_ptr<TMainForm> form;

    Window()
    {
        // As the editor writes a sheet: generated lines without their "; ".
        QByteArray sheet;
        for (int i = 0; i < StyleCount; ++i)
            sheet += ".style-" + QByteArray::number(i) + " {\r\nColor: #" +
                     QByteArray::number(i % 0xFFFFFF, 16).rightJustified(6, '0') +
                     ";\r\nMargin-left: 2px;\r\n}\r\n";
        const QString path = dir.filePath(QStringLiteral("big.css"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(sheet) != sheet.size())
            qFatal("cannot write the sheet");
        f.close();
        settings = std::make_unique<QSettings>(dir.filePath(QStringLiteral("s.ini")),
                                               QSettings::IniFormat);
        store = std::make_unique<SettingsStore>(settings.get());
        form = std::make_unique<TMainForm>(store.get(), &prompts, QStringList{path});
        form->resize(1000, 700);
        form->show();
        form->sheet().selectStyle(StyleCount / 2);
        QCoreApplication::processEvents();
    }

    // A click on a speed button of the panel: its handler sets the state,
    // rewrites the memo and applies it. A second click releases the button.
    void panelChange()
    {
        static const QString name = ButtonGroups()[TextAlignGroup].buttons.at(1).objectName;
        auto *button = form->findChild<QToolButton *>(name);
        if (!button)
            qFatal("no speed button %s", qPrintable(name));
        button->click();
    }
};

Window *g_window = nullptr;

void BM_PanelChange(benchmark::State &state)
{
    g_window->form->previewBinder()->setViewerTab(int(state.range(0)));
    QCoreApplication::processEvents();
    for (auto _ : state)
        g_window->panelChange();
    if (state.range(0) == PreviewBinder::CSSView &&
        g_window->form->findChild<QPlainTextEdit *>(QStringLiteral("HCSSMemo"))->toPlainText() !=
            g_window->form->sheet().SheetLines().join(u'\n'))
        state.SkipWithError("the sheet view did not follow");
}

void BM_PanelChangeAndRepaint(benchmark::State &state)
{
    g_window->form->previewBinder()->setViewerTab(PreviewBinder::CSSView);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        g_window->panelChange();
        QCoreApplication::processEvents();
    }
}

// With "Текущий CSS" in sight, then with the browser tab in front.
BENCHMARK(BM_PanelChange)
    ->Arg(PreviewBinder::CSSView)
    ->Arg(PreviewBinder::PreView)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);
BENCHMARK(BM_PanelChangeAndRepaint)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Window window;
    g_window = &window;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_window = nullptr;
    return 0;
}
