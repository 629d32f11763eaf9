#pragma once
#include "ui/mainwindow/mainactions.h"
#include <functional>
#include <memory>
#include <QMainWindow>

class CssHighlighter;
class PageControl;
class PageStylesController;
class PanelLayout;
namespace qm::core {
class PanelModel;
class Prompts;
class SettingsStore;
class SheetController;
} // namespace qm::core
class PreviewBinder;
class PreviewPane;
class PropertyPanel;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolBar;
class SplitterHandle;
class StyleFilterController;
class StyleListController;
class StyleListView;
class TAboutBox;
class TCreateSelector;
class TColorForm;
class TextEditingController;

// The main window: the sheet's views and commands, composed of small parts
// (the sheet controller, the style list, text editing, the preview, the
// panel layout, the settings). Constructing it runs the start-up sequence.
class TMainForm : public QMainWindow
{
    Q_OBJECT

public:
    // `prompts` answers every question (message boxes, file dialogs); without
    // one the window asks the user. `arguments` is the command line without
    // the program: a sheet to open.
    TMainForm(qm::core::SettingsStore *settings, qm::core::Prompts *prompts = nullptr,
              const QStringList &arguments = {}, QWidget *parent = nullptr);
    ~TMainForm() override;

    // The forms created after this one at start-up.
    void setForms(TCreateSelector *createSelector, TAboutBox *aboutBox, TColorForm *colorForm);
    TCreateSelector *CreateSelector() const { return m_createSelector; }
    TColorForm *ColorForm() const { return m_colorForm; }
    // Stands in for the selector constructor (tests).
    void setSelectorSource(std::function<QString(const QStringList &)> source);

    qm::core::SheetController &sheet() { return *m_sheet; }
    qm::core::PanelModel &panel() { return *m_panel; }
    const MainActions &actions() const { return m_actions; }
    PreviewPane *preview() const { return PreView; }
    PreviewBinder *previewBinder() const { return m_previewBinder.get(); }
    PanelLayout *panelLayout() const { return m_panelLayout.get(); }
    StyleListController *styleList() const { return m_styleList.get(); }
    TextEditingController *textEditing() const { return m_textEditing.get(); }
    PropertyPanel *propertyPanel() const { return m_propertyPanel.get(); }

    // The open tabs of Viewer and of TABPANEL, kept in the layout settings.
    int viewerTab() const;
    int panelTab() const;

    // The height of the HTML editor's panel PHTML. Until the browser tab has
    // been shown its widgets have no real sizes: the height asked for stands.
    int phtmlHeight() const;
    void setPhtmlHeight(int height);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWidgets();
    void buildPanelList();
    void connectCommands();
    void FormCreate(const QStringList &arguments);
    void FormShow();
    bool FormClose();
    void SaveExecute();
    void setPanelEnabled(bool enabled);
    void emptyUnsetLengthEdits();

    // Ownership, one way: widgets and actions belong to their Qt parent, this
    // window, whose QWidget destructor deletes them after every member. All
    // other parts are members (unique_ptr where made after the widgets),
    // declared after what they use, so the compiler destroys them in reverse:
    // the controllers first, then the sheet, the panel model, the prompts.
    qm::core::SettingsStore *m_settings;
    std::unique_ptr<qm::core::Prompts> m_ownPrompts;
    qm::core::Prompts *m_prompts;
    std::unique_ptr<qm::core::PanelModel> m_panel;
    std::unique_ptr<qm::core::SheetController> m_sheet;
    MainActions m_actions;
    std::unique_ptr<PanelLayout> m_panelLayout;
    std::unique_ptr<PropertyPanel> m_propertyPanel;
    std::unique_ptr<StyleListController> m_styleList;
    std::unique_ptr<TextEditingController> m_textEditing;
    std::unique_ptr<PreviewBinder> m_previewBinder;
    std::unique_ptr<StyleFilterController> m_styleFilter;
    std::unique_ptr<PageStylesController> m_pageStyles;
    // Dialogs: handed in by setForms (the caller's), or made on first use as
    // children of this window.
    TCreateSelector *m_createSelector = nullptr;
    TAboutBox *m_aboutBox = nullptr;
    TColorForm *m_colorForm = nullptr;

    // Controls, named as the program documents them (their object names).
    QWidget *PanelALL = nullptr;
    QWidget *PanelToolStyle = nullptr;
    QToolBar *ToolBar4 = nullptr;
    QToolBar *ToolBar3 = nullptr;
    QToolBar *ToolBar2 = nullptr;
    QTabWidget *Viewer = nullptr;
    QPlainTextEdit *CSSMemo = nullptr;
    QPushButton *BtnStyleUpdate = nullptr;
    QPlainTextEdit *HCSSMemo = nullptr;
    QPlainTextEdit *HCssInDiskMemo = nullptr;
    PreviewPane *PreView = nullptr;
    SplitterHandle *SplitterList = nullptr;
    QWidget *PanelList = nullptr;
    QToolBar *ToolBar5 = nullptr;
    QLineEdit *StyleFilter = nullptr;
    StyleListView *ListTag = nullptr;
    QLineEdit *RenameField = nullptr;
    PageControl *TABPANEL = nullptr;
    QPushButton *ZF = nullptr;
    CssHighlighter *m_memoColouring = nullptr; // belongs to the memo's document

    bool m_shownOnce = false;
    int m_phtmlHeight = 100;
    bool m_phtmlLaidOut = false;
};
