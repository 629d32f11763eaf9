#pragma once
#include "core/preview/selectorprobes.h"
#include <functional>
#include <optional>
#include <QObject>
#include <QPointer>

class QTimer;
class QWebEngineView;

// Questions to the page in the preview, asked by scripts in a script world of
// the program's own: the page's scripts see neither them nor what they keep,
// and nothing of the page's document is changed.
//
// Picking an element: while armed, a listener in that world catches every
// mouse button event on the page before the page's own handlers, so the next
// click neither follows a link nor runs the page's code; the element it hit
// is kept for readPick. The listener is there only while armed (and put back
// when the page loads again meanwhile).
class PageScripts : public QObject
{
    Q_OBJECT

public:
    explicit PageScripts(QWebEngineView *view, QObject *parent = nullptr);
    ~PageScripts() override;

    // Why the page cannot be asked now (empty when it can): nothing shown,
    // its load failed, or (unless `loadingIsFine`) it is still loading.
    QString unavailableReason(bool loadingIsFine = false) const;

    void armPick();
    void disarmPick();
    bool armed() const { return m_armed; }

    // What a pick gives: the element's path ("html > body > div.card > a#go")
    // and, per selector, whether the element matches it.
    struct Pick
    {
        QString path;
        QList<qm::core::ProbeAnswer> answers;
    };
    // Per selector: does some element of the page match it.
    using Answers = QList<qm::core::ProbeAnswer>;

    // Asks every selector of the JSON array about the element picked, once
    // the click reached the page; `done` gets nothing when no element was
    // picked in time (the click hit no element) or the page went away.
    void readPick(const QByteArray &selectorsJson, std::function<void(std::optional<Pick>)> done);
    // Asks every selector of the JSON array about the whole page; `done` gets
    // nothing when the page did not answer or went away meanwhile.
    void checkSelectors(const QByteArray &selectorsJson,
                        std::function<void(std::optional<Answers>)> done);

signals:
    // A real left click on the page while armed (the element is read by
    // readPick).
    void clicked();
    // Another page, or the same page again, began to load: answers about the
    // one before are void.
    void pageChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // `done` learns whether the page answering is still the one asked.
    void run(const QString &script, std::function<void(bool current, const QVariant &)> done);
    void installListener();
    void pollPick(const QByteArray &selectorsJson, int triesLeft,
                  std::function<void(std::optional<Pick>)> done);

    QWebEngineView *m_view;
    bool m_armed = false;
    bool m_loading = false;
    bool m_loadFailed = false;
    // Counts the loads begun: an answer is taken only from the page it was
    // asked of.
    int m_generation = 0;
};
