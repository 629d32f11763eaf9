#pragma once
#include <QObject>

class PreviewPane;
namespace qm::core {
class Prompts;
class SheetController;
} // namespace qm::core
class SheetView;
class QTabWidget;

// Between the sheet and the "Браузер" tab: the refresh that writes the
// sheet's file and reloads the page, auto refresh, what each tab of Viewer
// does when the user opens it, and the sheet's base page.
class PreviewBinder : public QObject
{
    Q_OBJECT

public:
    // The tabs of Viewer, in order.
    enum Tab
    {
        CssMemoView,
        CSSView,
        CssDiskView,
        PreView
    };

    PreviewBinder(qm::core::SheetController &sheet, qm::core::Prompts *prompts, PreviewPane *pane,
                  QTabWidget *viewer, SheetView *diskMemo, QObject *parent = nullptr);

    void RefreshViewExecute();
    void ViewerChange(int tab);
    void GoNavigatorToLINK_HTMLExecute();
    void SaveHomePageExecute();
    // Makes a tab active as the program does: ViewerChange does not run.
    void setViewerTab(int tab);
    // The tab stored from the last run, shown with its content at start-up
    // and without asking anything.
    void showStoredTab(int tab);

private:
    // Shows the sheet as last opened or saved (its backup copy); false when
    // there is none to show.
    bool showDiskCopy();

    qm::core::SheetController &m_sheet;
    qm::core::Prompts *m_prompts;
    PreviewPane *m_pane;
    QTabWidget *m_viewer;
    SheetView *m_diskMemo;
    bool m_settingTab = false;
};
