#pragma once
#include <QObject>

class PreviewPane;
class Prompts;
class QPlainTextEdit;
class QTabWidget;
class SheetController;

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

    PreviewBinder(SheetController &sheet, Prompts *prompts, PreviewPane *pane, QTabWidget *viewer,
                  QPlainTextEdit *diskMemo, QObject *parent = nullptr);

    void RefreshViewExecute();
    void ViewerChange(int tab);
    void GoNavigatorToLINK_HTMLExecute();
    void SaveHomePageExecute();
    // Makes a tab active as the program does: ViewerChange does not run.
    void setViewerTab(int tab);

private:
    SheetController &m_sheet;
    Prompts *m_prompts;
    PreviewPane *m_pane;
    QTabWidget *m_viewer;
    QPlainTextEdit *m_diskMemo;
    bool m_settingTab = false;
};
