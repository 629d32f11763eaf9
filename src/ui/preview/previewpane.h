#pragma once
#include "core/preview/htmlfile.h"
#include <functional>
#include <optional>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class HtmlSourceEditor;
class PageScripts;
namespace qm::core {
class Prompts;
}
class QAction;
class QComboBox;
class QSplitter;
class QTextEdit;
class QToolBar;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

// The browser's actions: on the pane's tool bar and in the main window's menus.
struct PreviewActions
{
    // Handled by the pane.
    QAction *GotoBack = nullptr;
    QAction *GotoForward = nullptr;
    QAction *StopNavigate = nullptr;
    QAction *OpenHomePage = nullptr;
    QAction *ActionToEditor = nullptr;
    QAction *ActionFormEditor = nullptr;
    QAction *VisualEditHTML = nullptr;
    // Triggered here, handled by the main window.
    QAction *RefreshView = nullptr;
    QAction *AutoRefreshAction = nullptr;
    QAction *SaveHomePage = nullptr;
    QAction *GoNavigatorToLINK_HTML = nullptr;
    QAction *InspectAction = nullptr;     // "Найти стили элемента", checkable
    QAction *CheckUnusedAction = nullptr; // "Неиспользуемые стили"
};

// The "Браузер" tab: the browser tool bar with the address box, the preview
// browser, and below a splitter the HTML source editor.
//
// The page shows the sheet because it links the sheet file; the pane never
// injects anything into it. The commands that need the sheet (refresh, auto
// refresh, storing and finding the base page) belong to the main window; the
// pane owns their actions so that they sit on its tool bar, and offers the
// browser side of each as a method.
class PreviewPane : public QWidget
{
    Q_OBJECT

public:
    explicit PreviewPane(qm::core::Prompts &prompts, QWidget *parent = nullptr);
    ~PreviewPane() override;

    // The open sheet's full path (empty for an unsaved sheet): the HTML editor
    // looks beside it for the page's file, and the page dialog starts there.
    void setCurrentFileNameSource(std::function<QString()> source);

    // Puts the main window's panel switch on the tool bar, in its place.
    void setFloatPanelAction(QAction *floatPanel);

    // Address box and browser.
    void navigate(const QString &address);
    QString locationText() const; // the text of the address box
    QStringList completedAddresses() const;
    // The last step of a refresh, after the sheet file was written: reloads the
    // page and everything it links, bypassing every cache. Does nothing while
    // the address box is empty.
    void reloadPreview();

    // The browser side of going to the sheet's base page: navigates to the
    // address of the last "LINK_HTML=" line of the sheet and returns it. With
    // no such line it says so, except the first time after start-up.
    std::optional<QString> GoNavigatorToLINK_HTMLExecute(const QStringList &sheetLines);
    // Lets the user choose a local page and shows it. Returns false when the
    // dialog was cancelled. The caller then makes this tab the active one.
    bool OpenHomePageExecute();

    // HTML editor (loading it and design mode are the actions' work).
    // True when the file was written.
    bool SaveHTMLClick();
    QString HtmlFileName() const { return m_htmlFileName; }
    // The editor holds text the user changed since it was loaded or saved.
    bool htmlEdited() const;
    // Before a command that would leave such text behind (leaving the
    // program, opening another sheet, loading another page): "Сохранить
    // изменения в HTML?" with Yes, No and Cancel. False when the command
    // must not go on: Cancel, or Yes and the text could not be written.
    bool askSaveHtmlChanges();
    bool htmlEditorHasFocus() const;

    int phtmlHeight() const;
    void setPhtmlHeight(int height);
    // The splitter above the HTML editor: its first real layout is when the
    // editor's height can be set.
    QWidget *editorSplitter() const;
    // The editor's rich edit, where Enter keeps its own meaning.
    QWidget *htmlEdit() const;

    const PreviewActions &actions() const { return m_actions; }
    // The page of the last completed load, whose document design mode edits.
    QWebEnginePage *lastCompletedPage() const;
    // Questions to the page shown, in the program's own script world.
    PageScripts *pageScripts() const { return m_pageScripts; }

signals:
    // A page finished loading; the address box now shows `address`.
    void addressCompleted(const QString &address);
    // The HTML editor wrote its file; `message` is for the status bar.
    void htmlSaved(const QString &message);
    // A local page was chosen to be shown: the main window shows this tab.
    void previewRequested();

private:
    QAction *makeAction(const char *name, const QString &text, const QString &hint,
                        const QString &status);
    void buildToolBar();
    void PreBrowserDownloadComplete(bool ok);
    QString currentAddress() const; // the page shown, as the browser reports it
    void LoadHtmlForEditing();
    // Writes the editor's text over the page loaded; with showPage the
    // browser shows it again.
    bool saveHtml(bool showPage);
    void VisualEditHTMLExecute();
    QString currentFileName() const;

    qm::core::Prompts &m_prompts;
    QWebEngineProfile *m_profile = nullptr;
    PreviewActions m_actions;
    // Controls, named as the program documents them (their object names).
    QToolBar *ToolBar6 = nullptr;
    QComboBox *LocationView = nullptr;
    QWebEngineView *PreBrowser = nullptr;
    QSplitter *Splitter1 = nullptr;
    HtmlSourceEditor *PHTML = nullptr;
    QTextEdit *HTML = nullptr;
    QPointer<QWebEnginePage> m_lastCompletedPage;
    PageScripts *m_pageScripts = nullptr;
    std::function<QString()> m_currentFileName;
    QStringList m_addresses;
    bool m_baseMessageSuppressed = true;

    QString m_htmlFileName;
    // Saving writes only a file that was read in full: a failed load leaves
    // nothing that may be written over the file.
    bool m_htmlLoaded = false;
    // The editor's text as last loaded, saved or replaced by a message.
    QString m_uneditedHtml;
    qm::core::HtmlTextFormat m_htmlFormat;
};
