#include "ui/mainwindow/previewbinder.h"
#include "core/io/backupfile.h"
#include "core/io/sheetfile.h"
#include "core/session/prompts.h"
#include "core/session/sheetcontroller.h"
#include "ui/mainwindow/sheetview.h"
#include "ui/preview/previewpane.h"

#include <QAction>
#include <QScopedValueRollback>
#include <QTabWidget>

using namespace qm::core;

PreviewBinder::PreviewBinder(SheetController &sheet, Prompts *prompts, PreviewPane *pane,
                             QTabWidget *viewer, SheetView *diskMemo, QObject *parent)
    : QObject(parent), m_sheet(sheet), m_prompts(prompts), m_pane(pane), m_viewer(viewer),
      m_diskMemo(diskMemo)
{
    connect(pane->actions().RefreshView, &QAction::triggered, this,
            &PreviewBinder::RefreshViewExecute);
    connect(pane->actions().AutoRefreshAction, &QAction::toggled, this,
            [this](bool on) { m_sheet.setAutoRefresh(on); });
    connect(pane->actions().AutoRefreshAction, &QAction::triggered, this, [this](bool on) {
        if (on)
            RefreshViewExecute();
    });
    connect(&sheet, &SheetController::refreshRequested, this, &PreviewBinder::RefreshViewExecute);
    connect(&sheet, &SheetController::basePageRequested, this,
            &PreviewBinder::GoNavigatorToLINK_HTMLExecute);
    connect(pane->actions().GoNavigatorToLINK_HTML, &QAction::triggered, this,
            &PreviewBinder::GoNavigatorToLINK_HTMLExecute);
    connect(pane->actions().SaveHomePage, &QAction::triggered, this,
            &PreviewBinder::SaveHomePageExecute);
    connect(pane, &PreviewPane::previewRequested, this, [this] { setViewerTab(PreView); });
    connect(viewer, &QTabWidget::currentChanged, this, [this](int tab) {
        if (!m_settingTab)
            ViewerChange(tab);
    });
}

void PreviewBinder::setViewerTab(int tab)
{
    const QScopedValueRollback<bool> quiet(m_settingTab, true);
    m_viewer->setCurrentIndex(tab);
}

void PreviewBinder::RefreshViewExecute()
{
    // A failed write is reported by the sheet; the page then keeps what it showed.
    if (!m_sheet.writeWorkingCopy())
        return;
    if (m_viewer->currentIndex() == PreView && !m_pane->locationText().isEmpty())
        m_pane->reloadPreview();
}

void PreviewBinder::ViewerChange(int tab)
{
    switch (tab) {
    case PreView:
        RefreshViewExecute();
        break;
    case CSSView:
        m_sheet.RebuildSheet();
        m_sheet.ShowCurrentSheet();
        break;
    case CssDiskView: {
        if (showDiskCopy())
            break;
        if (m_prompts)
            m_prompts->inform(QStringLiteral("Quillmere"),
                              QStringLiteral("Для возможности просмотра файл должен быть \n"
                                             "предварительно сохранен на диске.\n"
                                             "Используйте команду меню \"Файл-Сохранить\""),
                              Prompts::Icon::Error);
        break;
    }
    default:
        break;
    }
}

bool PreviewBinder::showDiskCopy()
{
    // The sheet as opened or last saved: its backup copy, or for a read-only
    // sheet (which has none) the bytes kept in memory.
    QByteArray bytes;
    bool have = false;
    if (m_sheet.isReadOnly() && !m_sheet.CurrentFileName().isEmpty()) {
        bytes = m_sheet.savedBytes();
        have = true;
    } else if (const QString backup = m_sheet.backupPath(); !backup.isEmpty()) {
        have = readBackupFile(backup, &bytes, nullptr);
    }
    // The copy on disk is most often the state the sheet was opened or saved
    // in, which is held already; the view decodes the lines it shows from
    // the bytes.
    if (have && bytes == m_sheet.savedBytes())
        bytes = m_sheet.savedBytes();
    SheetFileLines lines = have ? SheetFileLines(bytes) : SheetFileLines();
    if (!lines.ok())
        return false;
    m_diskMemo->setText(std::move(lines));
    return true;
}

void PreviewBinder::showStoredTab(int tab)
{
    setViewerTab(tab);
    switch (tab) {
    case CSSView:
        m_sheet.RebuildSheet();
        m_sheet.ShowCurrentSheet();
        break;
    case CssDiskView:
        // A sheet never saved has no copy on disk: the tab stays empty, and
        // start-up is no time for the message about it.
        showDiskCopy();
        break;
    default:
        // The page: opening the sheet already went to its base page.
        break;
    }
}

void PreviewBinder::GoNavigatorToLINK_HTMLExecute()
{
    setViewerTab(PreView);
    m_sheet.RebuildSheet();
    if (const auto address = m_pane->GoNavigatorToLINK_HTMLExecute(m_sheet.SheetLines()))
        m_sheet.setHomePageAddress(*address);
}

void PreviewBinder::SaveHomePageExecute()
{
    m_sheet.SaveHomePage(m_pane->locationText());
}
