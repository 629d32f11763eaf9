/*
 * Runs scripts in the program's own script world of a web view and hands each result to a
 * callback, together with whether the page that answered is still the one asked. The load signals
 * keep three pieces of shared state: the loading flag, the failure flag and a generation count,
 * which every run captures. Picking follows a fixed order. armPick installs an application-wide
 * event filter and the page listener. eventFilter emits clicked on a left-button release over the
 * view. The caller then calls readPick, which polls the page until it reports the element, the
 * listener is gone or the tries run out. disarmPick takes the filter and the listener away again.
 */
#include "ui/preview/pagescripts.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

using namespace qm::core;

namespace {

// The world the scripts run in: the page's own scripts live in another.
constexpr quint32 World = QWebEngineScript::ApplicationWorld;

// Catches every mouse button event at the window before the page's own
// listeners (capturing, so it comes first down the tree) and keeps the
// element of the first left click. Idempotent.
const QString InstallListener = QStringLiteral(R"JS(
(() => {
  if (window.qmPick) return true;
  const pick = { element: null };
  const swallow = e => { e.preventDefault(); e.stopImmediatePropagation(); };
  const take = e => {
    swallow(e);
    if (e.button === 0 && !pick.element && e.target instanceof Element) pick.element = e.target;
  };
  const types = ['pointerdown', 'mousedown', 'pointerup', 'mouseup', 'dblclick', 'auxclick',
                 'contextmenu'];
  for (const t of types) window.addEventListener(t, swallow, true);
  window.addEventListener('click', take, true);
  pick.remove = () => {
    for (const t of types) window.removeEventListener(t, swallow, true);
    window.removeEventListener('click', take, true);
    delete window.qmPick;
  };
  window.qmPick = pick;
  return true;
})()
)JS");

// Harmless when no listener is there; it answers true either way, and its answer is not read.
const QString RemoveListener =
    QStringLiteral("(() => { if (window.qmPick) window.qmPick.remove(); return true; })()");

// null while the click has not reached the page, false when no listener is
// there (the page was loaded again), else the element's path and answers.
const QString ReadPick = QStringLiteral(R"JS(
((selectors) => {
  const pick = window.qmPick;
  if (!pick) return false;
  if (!pick.element) return null;
  const element = pick.element;
  pick.remove();
  const step = e => {
    let s = e.localName;
    if (e.id) s += '#' + e.id;
    for (const c of e.classList) s += '.' + c;
    return s;
  };
  const path = [];
  for (let e = element; e; e = e.parentElement) path.unshift(step(e));
  const answers = selectors.map(s => {
    try { return element.matches(s) ? 1 : 0; } catch (x) { return -1; }
  });
  return { path: path.join(' > '), answers: answers };
})(%1)
)JS");

// For each selector: 1 when some element of the document matches it, 0 when none does, -1 when
// querySelector throws on it. The JSON array text goes into the script literally at %1.
const QString CheckSelectors = QStringLiteral(R"JS(
((selectors) => selectors.map(s => {
  try { return document.querySelector(s) ? 1 : 0; } catch (x) { return -1; }
}))(%1)
)JS");

// Tries, 25 ms apart, for the click to reach the page after the mouse
// button was let go.
constexpr int PickTries = 40;
// With 40 tries this waits about one second in all before giving up.
constexpr int PickRetryMs = 25;

// Turns the page's numbers into answers: positive is Match, zero is NoMatch, negative is Rejected.
// For example [1, 0, -1] gives Match, NoMatch, Rejected. A value that is not a list gives an empty
// list, and an entry that is not a number reads as 0.
QList<ProbeAnswer> toAnswers(const QVariant &value)
{
    QList<ProbeAnswer> answers;
    const QVariantList list = value.toList();
    answers.reserve(list.size());
    for (const QVariant &v : list) {
        const int a = v.toInt();
        answers.append(a > 0    ? ProbeAnswer::Match
                       : a == 0 ? ProbeAnswer::NoMatch
                                : ProbeAnswer::Rejected);
    }
    return answers;
}

} // namespace

// The generation goes up as soon as a load begins. A script still in flight then answers with
// current set to false, even if its reply arrives after the new page is shown.
PageScripts::PageScripts(QWebEngineView *view, QObject *parent) : QObject(parent), m_view(view)
{
    connect(view, &QWebEngineView::loadStarted, this, [this] {
        m_loading = true;
        ++m_generation;
        emit pageChanged();
    });
    // A new document comes without the listener, so it is put back while armed. This does not
    // happen after a failed load.
    connect(view, &QWebEngineView::loadFinished, this, [this](bool ok) {
        m_loading = false;
        m_loadFailed = !ok;
        if (m_armed && ok)
            installListener();
    });
}

// The application-wide filter exists only while armed, so it is removed only then.
PageScripts::~PageScripts()
{
    if (m_armed)
        qApp->removeEventFilter(this);
}

// Checks run in this order: no page, then loading, then failure. A failure of an earlier load is
// not reported while a new load is under way, which matters when loadingIsFine is true.
QString PageScripts::unavailableReason(bool loadingIsFine) const
{
    const QUrl url = m_view->url();
    if (url.isEmpty() || url.toString() == QLatin1String("about:blank"))
        return QStringLiteral("В окне просмотра нет страницы: откройте HTML");
    if (m_loading && !loadingIsFine)
        return QStringLiteral("Страница в окне просмотра ещё загружается");
    if (m_loadFailed && !m_loading)
        return QStringLiteral("Страница не загрузилась: %1").arg(url.toDisplayString());
    return QString();
}

// The QPointer drops the answer altogether when this object is gone before the page replies: done
// is then never called. The generation is taken at call time, not at answer time.
void PageScripts::run(const QString &script, std::function<void(bool, const QVariant &)> done)
{
    const QPointer<PageScripts> self(this);
    const int generation = m_generation;
    m_view->page()->runJavaScript(script, World, [self, generation, done](const QVariant &v) {
        // An answer of a page that has gone since is no answer.
        if (self)
            done(self->m_generation == generation, v);
    });
}

// The answer is ignored. The script returns early when its listener is already there, so arming on
// a page that already has it adds no second set.
void PageScripts::installListener()
{
    run(InstallListener, [](bool, const QVariant &) {});
}

// Repeated arming does nothing, so the application filter is installed only once.
void PageScripts::armPick()
{
    if (m_armed)
        return;
    m_armed = true;
    qApp->installEventFilter(this);
    installListener();
}

// The removal script is sent even if the page changed meanwhile; on a fresh page it finds nothing
// to remove.
void PageScripts::disarmPick()
{
    if (!m_armed)
        return;
    m_armed = false;
    qApp->removeEventFilter(this);
    run(RemoveListener, [](bool, const QVariant &) {});
}

// The filter only watches and never eats an event. The view renders into child widgets, so a
// release on any descendant counts. The release, not the press, is taken because the page's click
// is dispatched only after the button goes up, which is why readPick polls.
bool PageScripts::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && (widget == m_view || m_view->isAncestorOf(widget)))
            emit clicked();
    }
    return QObject::eventFilter(watched, event);
}

// Each read starts with the full number of tries.
void PageScripts::readPick(const QByteArray &selectorsJson,
                           std::function<void(std::optional<Pick>)> done)
{
    pollPick(selectorsJson, PickTries, std::move(done));
}

void PageScripts::pollPick(const QByteArray &selectorsJson, int triesLeft,
                           std::function<void(std::optional<Pick>)> done)
{
    const QString script = ReadPick.arg(QString::fromUtf8(selectorsJson));
    run(script, [this, selectorsJson, triesLeft, done](bool current, const QVariant &value) {
        // A map means the element was taken. The script has already removed the listener by then,
        // so later clicks reach the page again. An answer from a page that has gone since is not
        // used.
        if (current && value.typeId() == QMetaType::QVariantMap) {
            const QVariantMap map = value.toMap();
            done(Pick{map.value(QStringLiteral("path")).toString(),
                      toAnswers(map.value(QStringLiteral("answers")))});
            return;
        }
        // Nothing yet (null) while the click is on its way; false when the
        // listener is not there.
        const bool waiting = current && !value.isValid();
        // Polling also stops when the pick is disarmed meanwhile. With 40 tries, the 40th answer
        // that is still null ends it.
        if (!waiting || triesLeft <= 1 || !m_armed) {
            done(std::nullopt);
            return;
        }
        // The timer's context is this object, so no retry runs after the object is destroyed.
        QTimer::singleShot(PickRetryMs, this, [this, selectorsJson, triesLeft, done] {
            pollPick(selectorsJson, triesLeft - 1, done);
        });
    });
}

// A single try with no retry. A stale answer or one that is not a list gives nothing.
void PageScripts::checkSelectors(const QByteArray &selectorsJson,
                                 std::function<void(std::optional<Answers>)> done)
{
    run(CheckSelectors.arg(QString::fromUtf8(selectorsJson)),
        [done](bool current, const QVariant &value) {
            if (!current || value.typeId() != QMetaType::QVariantList) {
                done(std::nullopt);
                return;
            }
            done(toAnswers(value));
        });
}
