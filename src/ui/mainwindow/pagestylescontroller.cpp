/*
 * Links the preview page to the style list for two actions. Inspect arms a pick, and the next
 * click on the page selects and bolds the styles whose selectors match the clicked element. Check
 * unused asks the page which selectors match anything and greys the rows that match nothing. Both
 * send probes built from the style table to PageScripts and get answers in callbacks guarded by a
 * QPointer and by the style names captured before the request. Grey marks are cleared when the
 * page changes or the sheet's history takes a new state.
 */
#include "ui/mainwindow/pagestylescontroller.h"
#include "core/session/sheetcontroller.h"
#include "ui/mainwindow/stylelistview.h"
#include "ui/preview/pagescripts.h"
#include "ui/preview/previewpane.h"

#include <QAction>
#include <QPointer>
#include <QSignalBlocker>
#include <QStatusBar>

using namespace qm::core;

PageStylesController::PageStylesController(SheetController &sheet, StyleListView *list,
                                           PreviewPane *pane, QStatusBar *statusBar,
                                           QObject *parent)
    : QObject(parent), m_sheet(sheet), m_list(list), m_pane(pane), m_statusBar(statusBar),
      m_inspect(pane->actions().InspectAction)
{
    PageScripts *scripts = pane->pageScripts();
    connect(m_inspect, &QAction::toggled, this, &PageStylesController::InspectActionExecute);
    connect(pane->actions().CheckUnusedAction, &QAction::triggered, this,
            &PageStylesController::CheckUnusedActionExecute);
    connect(scripts, &PageScripts::clicked, this, &PageStylesController::PreBrowserClick);
    connect(scripts, &PageScripts::pageChanged, this, &PageStylesController::clearUnusedMarks);
    // The sheet changed when its history took a new state (the history's
    // own comparison: looking at a style is no change).
    connect(&sheet, &SheetController::historyStateChanged, this,
            &PageStylesController::clearUnusedMarks);
}

QString PageStylesController::unusedToolTip()
{
    return QStringLiteral("На странице нет элементов для этого стиля");
}

void PageStylesController::say(const QString &text)
{
    m_statusBar->showMessage(text);
}

void PageStylesController::InspectActionExecute(bool on)
{
    PageScripts *scripts = m_pane->pageScripts();
    // Unchecking the action disarms any pending pick.
    if (!on) {
        scripts->disarmPick();
        return;
    }
    // A page still loading is fine: the pick waits for it.
    const QString reason = scripts->unavailableReason(true);
    // A non-empty reason means the page cannot take a pick now.
    if (!reason.isEmpty()) {
        say(reason);
        // The blocker keeps setChecked(false) from calling this slot again through toggled.
        const QSignalBlocker quiet(m_inspect);
        m_inspect->setChecked(false);
        return;
    }
    // Optional callback, called only when it is set.
    if (m_showPreview)
        m_showPreview();
    scripts->armPick();
    say(QStringLiteral("Щёлкните элемент страницы: в списке будут выбраны его стили"));
}

void PageStylesController::PreBrowserClick()
{
    // A click is ignored while an earlier pick is still being read, or when Inspect is off.
    if (m_readingPick || !m_inspect->isChecked())
        return;
    m_readingPick = true;
    // Names and probes are captured now, so the answer can be checked against the table as it was
    // when asked.
    const QStringList names = m_sheet.StyleTable().allNames();
    const QList<SelectorProbe> probes = selectorProbes(m_sheet.StyleTable());
    // The callback may run after this controller is gone; self is null then.
    const QPointer<PageStylesController> self(this);
    m_pane->pageScripts()->readPick(probesJson(probes), [self, names, probes](
                                                            std::optional<PageScripts::Pick> pick) {
        if (!self)
            return;
        PageStylesController &c = *self;
        // Reset before the early returns, so a click that reached no element lets the next click
        // be read.
        c.m_readingPick = false;
        // No element reached (a click on the scroll bar): still picking.
        if (!pick || !c.m_inspect->isChecked())
            return;
        // A pick ends Inspect; through toggled this also calls InspectActionExecute(false), which
        // disarms the pick.
        c.m_inspect->setChecked(false);
        // If the names differ, the answers index an older list, so nothing is selected or bolded.
        if (c.m_sheet.StyleTable().allNames() != names) {
            c.say(QStringLiteral("Список стилей изменился: щёлкните элемент ещё раз"));
            return;
        }
        // One result per style row, in sheet order.
        const QList<StyleMatch> matches = styleMatches(int(names.size()), probes, pick->answers);
        QList<int> rows;
        for (int i = 0; i < matches.size(); ++i) {
            if (matches.at(i) == StyleMatch::Match)
                rows.append(i);
        }
        // The last one in sheet order wins the cascade among equals.
        if (!rows.isEmpty())
            c.m_sheet.selectStyle(rows.last());
        // An empty list is passed when nothing matches, so no row stays bold.
        c.m_list->setBoldRows(rows);
        c.say(rows.isEmpty()
                  ? pick->path + QStringLiteral(" — к этому элементу не относится ни один стиль")
                  : pick->path + QStringLiteral(" — стилей: %1").arg(rows.size()));
    });
}

void PageStylesController::CheckUnusedActionExecute()
{
    PageScripts *scripts = m_pane->pageScripts();
    const QString reason = scripts->unavailableReason();
    if (!reason.isEmpty()) {
        say(reason + QStringLiteral(": стили не проверены"));
        return;
    }
    // Each check takes a new number; the callback drops answers from any earlier one, e.g. two
    // quick runs give 1 and 2, and only check 2's answer is shown.
    const int check = ++m_check;
    const QStringList names = m_sheet.StyleTable().allNames();
    const QList<SelectorProbe> probes = selectorProbes(m_sheet.StyleTable());
    say(QStringLiteral("Проверка стилей на странице..."));
    const QPointer<PageStylesController> self(this);
    scripts->checkSelectors(probesJson(probes), [self, check, names, probes](
                                                    std::optional<PageScripts::Answers> answers) {
        if (!self || check != self->m_check)
            return;
        PageStylesController &c = *self;
        // No answers means the page did not reply.
        if (!answers) {
            c.say(QStringLiteral("Страница не ответила (загружается заново?): стили не проверены"));
            return;
        }
        if (c.m_sheet.StyleTable().allNames() != names) {
            c.say(QStringLiteral("Список стилей изменился во время проверки: стили не проверены"));
            return;
        }
        const QList<StyleMatch> matches = styleMatches(int(names.size()), probes, *answers);
        QList<int> unused;
        int unchecked = 0;
        // NoMatch rows are greyed, Unchecked rows are only counted, and Match rows are left alone.
        for (int i = 0; i < matches.size(); ++i) {
            if (matches.at(i) == StyleMatch::NoMatch)
                unused.append(i);
            else if (matches.at(i) == StyleMatch::Unchecked)
                ++unchecked;
        }
        // This result replaces any earlier grey rows.
        c.m_list->setGreyRows(unused, unusedToolTip());
        // The flag lets clearUnusedMarks skip the list when nothing is greyed.
        c.m_unusedMarked = true;
        QString text =
            QStringLiteral("Не используются: %1 из %2").arg(unused.size()).arg(names.size());
        if (unchecked > 0)
            text += QStringLiteral(" (не проверены: %1)").arg(unchecked);
        c.say(text);
    });
}

void PageStylesController::clearUnusedMarks()
{
    // Returns early on each page change or history step when nothing is marked.
    if (!m_unusedMarked)
        return;
    m_unusedMarked = false;
    m_list->setGreyRows({}, QString());
}
