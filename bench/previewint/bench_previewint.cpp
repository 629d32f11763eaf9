// From a click on a speed button of the panel to the moment the page in the
// "Браузер" tab draws the change: the real window with auto refresh on, a page
// that links the open sheet, and the real browser. Each round is the panel
// change, the rebuild, the write of the sheet file, the reload, and the
// browser's answer to getComputedStyle; the clicks alternate between two
// text-align buttons so that every click changes the page.
//
//   QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 \
//       build/bench/previewint/bench_previewint [rounds]
//
// Runs offscreen unless a display platform is asked for.
#include "core/session/settingsstore.h"
#include "core/session/sheetcontroller.h"
#include "support/scriptedprompts.h"
#include "ui/mainwindow/previewbinder.h"
#include "ui/mainwindow/tmainform.h"
#include "ui/preview/previewpane.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace qm::core;

namespace {

constexpr int WarmUpRounds = 2;
constexpr int TimeoutMs = 30000;

// Asked while the page reloads too, when the heading may not be there yet.
const QString Script =
    QStringLiteral("(h => h ? getComputedStyle(h).textAlign : '')(document.querySelector('h1'))");

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Runs the event loop until `done` holds; false after the time-out.
template <typename Done> bool spinUntil(Done done)
{
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(TimeoutMs);
    while (!done() && timeout.isActive())
        loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    return done();
}

// Asks the page for the heading's alignment until it reads `expected`: one
// question at a time, a new one as soon as the answer is in, and one right
// after each finished load.
class Poller : public QObject
{
public:
    explicit Poller(QWebEngineView *view) : m_view(view)
    {
        connect(view, &QWebEngineView::loadFinished, this, [this] {
            ++loads;
            ask();
        });
        m_tick.setInterval(1);
        connect(&m_tick, &QTimer::timeout, this, &Poller::ask);
    }

    bool waitFor(const QString &expected)
    {
        m_expected = expected;
        m_seen = false;
        m_tick.start();
        ask();
        const bool ok = spinUntil([this] { return m_seen; });
        m_tick.stop();
        return ok;
    }

    int loads = 0;

private:
    void ask()
    {
        if (m_pending || m_seen || m_expected.isEmpty())
            return;
        m_pending = true;
        m_view->page()->runJavaScript(Script, [this](const QVariant &value) {
            m_pending = false;
            if (value.toString() == m_expected)
                m_seen = true;
        });
    }

    QWebEngineView *m_view;
    QTimer m_tick;
    QString m_expected;
    bool m_pending = false;
    bool m_seen = false;
};

struct Figures
{
    double median, min, max;
};

Figures figures(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    const std::size_t n = ms.size();
    const double median = n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
    return {median, ms.front(), ms.back()};
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;

    QTemporaryDir dir;
    const QString sheet = dir.filePath(QStringLiteral("site.css"));
    const QString page = dir.filePath(QStringLiteral("page.html"));
    writeFile(sheet, "Body {\r\nmargin: 8px;\r\n}\r\nH1 {\r\n}\r\n");
    writeFile(page, "<!DOCTYPE html><html><head><link rel=\"stylesheet\" href=\"site.css\">"
                    "</head><body><h1>Заголовок</h1><p>Текст страницы.</p></body></html>");
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    SettingsStore store(&settings);
    ScriptedPrompts prompts;
    auto form = std::make_unique<TMainForm>(&store, &prompts, QStringList{sheet});
    form->resize(1000, 700);
    form->show();

    PreviewPane *pane = form->preview();
    auto *browser = pane->findChild<QWebEngineView *>(QStringLiteral("PreBrowser"));
    Poller poller(browser);
    pane->navigate(page);
    if (!spinUntil([&] { return poller.loads >= 1; }))
        qFatal("the page did not load");
    form->sheet().selectStyle(1); // H1
    pane->actions().AutoRefreshAction->trigger();
    if (!spinUntil([&] { return poller.loads >= 2; }))
        qFatal("switching auto refresh on did not reload the page");

    const struct
    {
        const char *button;
        QString value;
    } alternate[] = {{"Text_Align_Center", QStringLiteral("center")},
                     {"Text_Align_Right", QStringLiteral("right")}};

    std::vector<double> toValue, toLoad;
    for (int round = 0; round < WarmUpRounds + rounds; ++round) {
        const auto &step = alternate[round % 2];
        auto *button = form->findChild<QToolButton *>(QLatin1String(step.button));
        if (!button || !button->isVisible())
            qFatal("%s is not on screen", step.button);
        const int loadsBefore = poller.loads;
        double loadMs = -1;
        QElapsedTimer clock;
        const QMetaObject::Connection timing =
            QObject::connect(browser, &QWebEngineView::loadFinished, [&] {
                if (loadMs < 0)
                    loadMs = clock.nsecsElapsed() / 1e6;
            });
        clock.start();
        button->click();
        if (!poller.waitFor(step.value))
            qFatal("round %d: the page never showed %s", round, qPrintable(step.value));
        const double valueMs = clock.nsecsElapsed() / 1e6;
        // The new style is drawn before the load reports its end; the next
        // click waits for that end, so that rounds never overlap.
        if (!spinUntil([&] { return poller.loads > loadsBefore; }))
            qFatal("round %d: the reload never finished", round);
        QObject::disconnect(timing);
        if (poller.loads != loadsBefore + 1)
            qWarning("round %d: %d loads for one click", round, poller.loads - loadsBefore);
        if (round >= WarmUpRounds) {
            toValue.push_back(valueMs);
            toLoad.push_back(loadMs);
        }
    }

    const Figures value = figures(toValue);
    const Figures load = figures(toLoad);
    std::printf("preview refresh, %d clicks (after %d warm-up clicks), ms:\n", rounds,
                WarmUpRounds);
    std::printf("  click to new computed style:  median %7.1f  min %7.1f  max %7.1f\n",
                value.median, value.min, value.max);
    std::printf("  click to reload finished:     median %7.1f  min %7.1f  max %7.1f\n", load.median,
                load.min, load.max);
    form.reset();
    return 0;
}
