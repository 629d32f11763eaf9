#pragma once
#include "core/preview/selectorprobes.h"
#include <functional>
#include <QObject>
#include <QStringList>

class PreviewPane;
class QAction;
class QStatusBar;
namespace qm::core {
class SheetController;
}
class StyleListView;

// Between the page in the preview and the style list: "Найти стили элемента"
// picks an element with a real click and selects the last style (in sheet
// order) that matches it, with every matching style in bold; "Неиспользуемые
// стили" greys the styles whose selector matches no element of the page. The
// page's own engine decides every match. Nothing is written to the sheet; a
// page that cannot answer leaves the list as it was, and the status bar says
// what happened.
class PageStylesController : public QObject
{
    Q_OBJECT

public:
    PageStylesController(qm::core::SheetController &sheet, StyleListView *list, PreviewPane *pane,
                         QStatusBar *statusBar, QObject *parent = nullptr);

    // Brings the browser tab to the front when the user is to pick there.
    void setPreviewShower(std::function<void()> show) { m_showPreview = std::move(show); }

    void InspectActionExecute(bool on);
    void CheckUnusedActionExecute();

    static QString unusedToolTip();

private:
    void PreBrowserClick();
    void clearUnusedMarks();
    void say(const QString &text);

    qm::core::SheetController &m_sheet;
    StyleListView *m_list;
    PreviewPane *m_pane;
    QStatusBar *m_statusBar;
    QAction *m_inspect;
    std::function<void()> m_showPreview;
    bool m_readingPick = false;
    // Counts the checks asked: only the answer to the last one is shown.
    int m_check = 0;
    bool m_unusedMarked = false;
};
