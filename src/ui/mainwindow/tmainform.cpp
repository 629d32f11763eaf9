/*
 * Builds the main window's widget tree, hands the widgets to controllers that carry the behaviour,
 * and runs the start-up and close sequence. The constructor calls buildWidgets (the controls, with
 * buildPanelList for the left column), then connectCommands (signal wiring, and the controllers
 * made from the widgets already built), then FormCreate (a new sheet, the last or given file, the
 * layout settings). connectCommands reads pointers such as PreView, ListTag, TABPANEL and
 * m_panelLayout, so it must follow buildWidgets. The window also watches the preview's editor
 * splitter so that the HTML editor's height is applied once the browser tab first gets a real
 * layout. Before closing, it asks about unsaved HTML changes and then about unsaved sheet changes.
 */
#include "ui/mainwindow/tmainform.h"
#include "core/panel/panelmodel.h"
#include "core/panel/panelvocabulary.h"
#include "core/session/settingsstore.h"
#include "core/session/sheetcontroller.h"
#include "ui/dialogs/hint.h"
#include "ui/dialogs/tcreateselector.h"
#include "ui/flowtoolbar.h"
#include "ui/integration/integration.h"
#include "ui/integration/taboutbox.h"
#include "ui/mainwindow/csshighlighter.h"
#include "ui/mainwindow/layoutsettings.h"
#include "ui/mainwindow/pagecontrol.h"
#include "ui/mainwindow/pagestylescontroller.h"
#include "ui/mainwindow/panellayout.h"
#include "ui/mainwindow/previewbinder.h"
#include "ui/mainwindow/sheetcolours.h"
#include "ui/mainwindow/sheetview.h"
#include "ui/mainwindow/stylefiltercontroller.h"
#include "ui/mainwindow/stylelistcontroller.h"
#include "ui/mainwindow/stylelistview.h"
#include "ui/mainwindow/texteditingcontroller.h"
#include "ui/messageboxprompts.h"
#include "ui/panel/propertypanel.h"
#include "ui/preview/previewpane.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

using namespace qm::core;

namespace {

// Keeps a widget at the lower right corner of its parent.
class CornerAnchor : public QObject
{
public:
    // The anchor is a child of the widget, so it is deleted with it. The widget must already have
    // a parent widget here, because that parent is the one whose events are watched.
    CornerAnchor(QWidget *widget, int margin) : QObject(widget), m_widget(widget), m_margin(margin)
    {
        widget->parentWidget()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // On each resize of the parent, the widget takes its size hint and is moved so its lower
        // right corner sits m_margin pixels inside the parent's. For example, a 800 by 600 parent,
        // a 200 by 30 widget and a margin of 20 give the position (580, 550).
        if (event->type() == QEvent::Resize) {
            const QWidget *parent = static_cast<QWidget *>(watched);
            m_widget->adjustSize();
            m_widget->move(parent->width() - m_widget->width() - m_margin,
                           parent->height() - m_widget->height() - m_margin);
        }
        // Passing the event on means the parent still handles its own resize as usual.
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_widget;
    int m_margin;
};

// The bars wrap onto further rows where the window is too narrow for them.
QToolBar *makeToolBar(const char *name, QWidget *parent)
{
    // Each bar is made with 16 by 16 icons and is found later through the object name given here.
    auto *bar = new FlowToolBar(parent);
    bar->setObjectName(QLatin1String(name));
    bar->setIconSize(QSize(16, 16));
    return bar;
}

QPlainTextEdit *makeMemo(const char *name, bool readOnly, QWidget *parent)
{
    // The parent may be null; wrap gives the memo its page later. Lines never wrap, and the scroll
    // bars show only when needed unless a caller overrides them, as CSSMemo does.
    auto *memo = new QPlainTextEdit(parent);
    memo->setObjectName(QLatin1String(name));
    memo->setReadOnly(readOnly);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return memo;
}

// A whole-sheet view: read-only, fixed pitch, both scroll bars as needed.
SheetView *makeSheetView(const char *name)
{
    // The view has no parent until wrap places it on a tab page. The SheetColours object is
    // parented to the view, so it lives and dies with it.
    auto *view = new SheetView;
    view->setObjectName(QLatin1String(name));
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // CSS in the memo's colours.
    new SheetColours(view);
    return view;
}

QWidget *wrap(const char *name, QWidget *content)
{
    // With zero margins the content fills the whole tab page. The content is reparented onto the
    // page, so the page owns it from here on.
    auto *page = new QWidget;
    page->setObjectName(QLatin1String(name));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    content->setParent(page);
    layout->addWidget(content);
    return page;
}

} // namespace

// Members are initialised in declaration order: m_ownPrompts first, then m_prompts, which reads
// it, then the panel model and the sheet controller, which use both. A MessageBoxPrompts is made
// only when no prompts are passed in; otherwise m_ownPrompts stays empty and the caller's object
// is used.
TMainForm::TMainForm(SettingsStore *settings, Prompts *prompts, const QStringList &arguments,
                     QWidget *parent)
    : QMainWindow(parent), m_settings(settings),
      m_ownPrompts(prompts ? nullptr : std::make_unique<MessageBoxPrompts>(this)),
      m_prompts(prompts ? prompts : m_ownPrompts.get()), m_panel(std::make_unique<PanelModel>()),
      m_sheet(std::make_unique<SheetController>(m_prompts, settings, m_panel.get())),
      m_actions(this)
{
    setObjectName(QStringLiteral("MainForm"));
    // The order matters: the widgets first, then the wiring that needs them, then the start-up
    // steps that emit signals the wiring must already catch.
    buildWidgets();
    connectCommands();
    FormCreate(arguments);
}

// Defined where the parts' types are complete; the members go in reverse order.
TMainForm::~TMainForm() = default;

void TMainForm::buildWidgets()
{
    // buildPanelList parents its column to centralWidget(), so the central widget has to be set
    // before that call.
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);
    statusBar()->setObjectName(QStringLiteral("StatusBar"));

    PanelALL = new QWidget(client);
    PanelALL->setObjectName(QStringLiteral("PanelALL"));

    Viewer = new QTabWidget(PanelALL);
    Viewer->setObjectName(QStringLiteral("Viewer"));
    // The memo starts without a parent and is placed on its tab page by wrap. Its scroll bars are
    // then switched to always on, overriding makeMemo's as-needed setting.
    CSSMemo = makeMemo("CSSMemo", false, nullptr);
    QFont memoFont(QStringLiteral("Verdana"));
    memoFont.setStyleHint(QFont::SansSerif);
    memoFont.setPixelSize(13);
    CSSMemo->setFont(memoFont);
    CSSMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    CSSMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QWidget *memoPage = wrap("CssMemoView", CSSMemo);
    // The button is a child of the memo page but not part of its layout, so it floats over the
    // memo. It starts hidden, is shown by other code, and CornerAnchor keeps it 20 pixels in from
    // the page's lower right corner. With tab focus only, a mouse click on it does not take focus
    // from the memo.
    BtnStyleUpdate = new QPushButton(QStringLiteral("Обновить панели инструменов >>>"), memoPage);
    BtnStyleUpdate->setObjectName(QStringLiteral("BtnStyleUpdate"));
    BtnStyleUpdate->setStyleSheet(
        QStringLiteral("QPushButton { font-weight: bold; color: blue; }"));
    BtnStyleUpdate->setFocusPolicy(Qt::TabFocus);
    BtnStyleUpdate->hide();
    new CornerAnchor(BtnStyleUpdate, 20);
    Viewer->addTab(memoPage, QStringLiteral("Редактор"));
    // The tab order is: the editor, the current CSS, the CSS as read from disk, then the browser.
    HCSSMemo = makeSheetView("HCSSMemo");
    Viewer->addTab(wrap("CSSView", HCSSMemo), QStringLiteral("Текущий CSS"));
    HCssInDiskMemo = makeSheetView("HCssInDiskMemo");
    Viewer->addTab(wrap("CssDiskView", HCssInDiskMemo), QStringLiteral("Исходный CSS"));
    // The lambda reads m_sheet at the moment it is called, so the pane always gets the sheet's
    // current file name, not the name from start-up.
    PreView = new PreviewPane(*m_prompts);
    PreView->setCurrentFileNameSource([this] { return m_sheet->CurrentFileName(); });
    PreView->setFloatPanelAction(m_actions.FloatPanel);
    Viewer->addTab(PreView, QStringLiteral("Браузер"));
    // This window's eventFilter watches the splitter's resizes so it can apply the stored PHTML
    // height later.
    PreView->editorSplitter()->installEventFilter(this);
    Viewer->setTabToolTip(PreviewBinder::PreView, PreView->toolTip());

    PanelToolStyle = new QWidget(PanelALL);
    PanelToolStyle->setObjectName(QStringLiteral("PanelToolStyle"));
    PanelToolStyle->setAutoFillBackground(true);
    auto *tools = new QVBoxLayout(PanelToolStyle);
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(0);
    // Three bars are stacked top to bottom in the order 4, 3, 2, each ending with a separator. The
    // property panel is installed into them later, and setPanelEnabled walks the same three bars.
    ToolBar4 = makeToolBar("ToolBar4", PanelToolStyle);
    ToolBar4->addActions({m_actions.New, m_actions.OpenFile, m_actions.Save});
    ToolBar4->addSeparator();
    ToolBar3 = makeToolBar("ToolBar3", PanelToolStyle);
    ToolBar3->addActions({m_actions.EditCut, m_actions.EditCopy, m_actions.EditPaste});
    ToolBar3->addSeparator();
    ToolBar2 = makeToolBar("ToolBar2", PanelToolStyle);
    ToolBar2->addActions({m_actions.BackEdit, m_actions.ForeEdit});
    ToolBar2->addSeparator();
    for (QToolBar *bar : {ToolBar4, ToolBar3, ToolBar2})
        tools->addWidget(bar);

    // ZF is a flat button that accepts focus by both click and tab. It is the target that
    // aboutToCommit and the property panel move focus to.
    ZF = new QPushButton(PanelALL);
    ZF->setObjectName(QStringLiteral("ZF"));
    ZF->setFocusPolicy(Qt::StrongFocus);
    ZF->setFlat(true);

    // The splitter is built before the panel list; both are handed to PanelLayout together with
    // the other parts below.
    SplitterList = new SplitterHandle(client);
    SplitterList->setObjectName(QStringLiteral("SplitterList"));
    buildPanelList();

    m_actions.buildMenus(menuBar(), PreView);

    m_panelLayout = std::make_unique<PanelLayout>(
        PanelLayout::Parts{client, PanelALL, PanelToolStyle, Viewer, SplitterList, PanelList, ZF,
                           m_actions.FloatPanel});

    // Client area of 792 by 594 pixels, centred on the desktop.
    resize(792, 594 + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    // screen() can be null, and then the window keeps its default position. Otherwise the frame is
    // centred in the screen's available area, for example 792 wide on a 1920-wide screen puts its
    // left edge at 564.
    if (const QScreen *screen = this->screen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TMainForm::buildPanelList()
{
    // This relies on buildWidgets having already set the central widget.
    PanelList = new QWidget(centralWidget());
    PanelList->setObjectName(QStringLiteral("PanelList"));
    PanelList->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(PanelList);
    // The column is narrow: the property pages need every pixel of it.
    layout->setContentsMargins(1, 0, 1, 2);
    layout->setSpacing(2);

    // These are the style list's commands: new, rename, delete, up, down and sort.
    ToolBar5 = makeToolBar("ToolBar5", PanelList);
    ToolBar5->addActions({m_actions.NewStyle, m_actions.StyleRename, m_actions.StyleDelete,
                          m_actions.StyleUp, m_actions.StyleDown, m_actions.StyleSorted});
    layout->addWidget(ToolBar5);

    StyleFilter = new QLineEdit(PanelList);
    StyleFilter->setObjectName(QStringLiteral("StyleFilter"));
    layout->addWidget(StyleFilter);

    // The list has stretch 2 and the page control has stretch 3, so spare height is split between
    // them 2 to 3. For example, 500 spare pixels give 200 to the list and 300 to the pages.
    ListTag = new StyleListView(PanelList);
    QFont listFont = ListTag->font();
    listFont.setPixelSize(11);
    ListTag->setFont(listFont);
    setHint(ListTag, QStringLiteral("Список созданных селекторов (стилей)|Щелчок-открыть, двойной "
                                    "щелчек-переименовать, перетаскивание-изменение номера в "
                                    "списке"));
    layout->addWidget(ListTag, 2);

    // The rename field lies over the top of the column at a fixed geometry, outside the layout,
    // and stays hidden until StyleListController uses it.
    RenameField = new QLineEdit(PanelList);
    RenameField->setObjectName(QStringLiteral("RenameField"));
    setHint(RenameField, QStringLiteral("Переименование стиля"));
    RenameField->setGeometry(4, 0, 96, 19);
    RenameField->hide();

    TABPANEL = new PageControl(PanelList);
    TABPANEL->setObjectName(QStringLiteral("TABPANEL"));
    // One page is made for each caption. value(i) returns an empty string for any page beyond
    // pageNames, so such a page gets no object name.
    const QStringList pageNames = {QStringLiteral("ColorBox"), QStringLiteral("MarginPadding"),
                                   QStringLiteral("BackGroundBox"), QStringLiteral("DisplayVis"),
                                   QStringLiteral("PositionFloat")};
    const QStringList captions = PanelPages();
    for (int i = 0; i < captions.size(); ++i) {
        auto *page = new QWidget;
        page->setObjectName(pageNames.value(i));
        TABPANEL->addPage(page, captions.at(i));
    }
    layout->addWidget(TABPANEL, 3);
}

void TMainForm::connectCommands()
{
    SheetController &s = *m_sheet;
    // The connection runs directly, so focus moves to ZF before the commit goes on, and the
    // control that had focus gets its focus-out first.
    connect(&s, &SheetController::aboutToCommit, this, [this] { ZF->setFocus(); });
    connect(&s, &SheetController::titleChanged, this, &QWidget::setWindowTitle);
    connect(&s, &SheetController::historyStateChanged, this, [this](bool undo, bool redo) {
        m_actions.BackEdit->setEnabled(undo);
        m_actions.ForeEdit->setEnabled(redo);
    });
    // The status bar is the context object: the connection ends when the status bar is deleted.
    connect(&s, &SheetController::statusMessage, statusBar(),
            [this](const QString &text) { statusBar()->showMessage(text); });
    // A read-only sheet says so for as long as it is open, whatever the
    // hints write over the status bar's message.
    auto *readOnly = new QLabel(statusBar());
    readOnly->setObjectName(QStringLiteral("ReadOnlyLabel"));
    readOnly->hide();
    statusBar()->addPermanentWidget(readOnly);
    // The text is rewritten on every change, including when the label is being hidden.
    connect(&s, &SheetController::readOnlyChanged, readOnly,
            [readOnly](bool on, const QString &reason) {
                readOnly->setText(QStringLiteral("Только чтение: ") + reason);
                readOnly->setVisible(on);
            });
    // Another program's change to the file is offered only while no dialog
    // is open.
    s.setIdleCheck(
        [] { return !QApplication::activeModalWidget() && !QApplication::activePopupWidget(); });
    // A text-only sheet disables the property pages and the panel controls on the tool bars, not
    // the whole window.
    connect(&s, &SheetController::panelTextOnly, this,
            [this](bool textOnly) { setPanelEnabled(!textOnly); });
    connect(PreView, &PreviewPane::htmlSaved, statusBar(),
            [this](const QString &text) { statusBar()->showMessage(text); });

    connect(m_actions.New, &QAction::triggered, &s, &SheetController::NewAction);
    // Opening another sheet leaves the HTML editor's page behind as well.
    connect(m_actions.OpenFile, &QAction::triggered, this, [this] {
        if (PreView->askSaveHtmlChanges())
            m_sheet->OpenFileAction();
    });
    connect(m_actions.Save, &QAction::triggered, this, &TMainForm::SaveExecute);
    connect(m_actions.SaveAs, &QAction::triggered, &s, &SheetController::SaveAsAction);
    connect(m_actions.QuitQuillmere, &QAction::triggered, this, &QWidget::close);
    connect(m_actions.BackEdit, &QAction::triggered, &s, &SheetController::BackEditExecute);
    connect(m_actions.ForeEdit, &QAction::triggered, &s, &SheetController::ForeEditExecute);
    connect(m_actions.FloatPanel, &QAction::triggered, m_panelLayout.get(),
            &PanelLayout::FloatPanelExecute);
    connect(m_actions.SendMailToAutor, &QAction::triggered, this, &Integration::MailToAuthor);
    connect(m_actions.N32, &QAction::triggered, this, &Integration::OpenAuthorSite);
    connect(m_actions.N36, &QAction::triggered, this,
            [this] { Integration::N36Click(*m_prompts); });
    // The about box is created on first use as a child of the window and kept for later uses,
    // unless setForms has supplied one.
    connect(m_actions.HelpAbout, &QAction::triggered, this, [this] {
        if (!m_aboutBox)
            m_aboutBox = new TAboutBox(this);
        m_aboutBox->exec();
    });

    m_styleList =
        std::make_unique<StyleListController>(s, m_prompts, ListTag, RenameField, m_actions);
    // The lambda runs only when a selector is asked for, after connectCommands has finished, so
    // m_propertyPanel, made further down, exists by then. The first call creates the dialog and
    // points the panel's hints at it.
    m_styleList->setSelectorSource([this](const QStringList &names) {
        if (!m_createSelector) {
            m_createSelector = new TCreateSelector(this);
            m_propertyPanel->setHintTargets(statusBar(), m_createSelector);
        }
        return m_createSelector->askSelector(names);
    });
    // Enter keeps its own meaning in the list and in the rename field; the HTML editor and the
    // filter field are added to these below.
    m_textEditing = std::make_unique<TextEditingController>(
        s,
        TextEditingController::Parts{
            this, CSSMemo, BtnStyleUpdate, HCSSMemo, TABPANEL, ZF, {ListTag, RenameField}},
        m_actions);
    m_textEditing->addEnterKeeper(PreView->htmlEdit());

    // The panel's parent is the window, which its colour form opens on; the
    // member still deletes the panel before Qt would.
    m_propertyPanel = std::make_unique<PropertyPanel>(m_panel.get(), &s, m_prompts, this);
    // The pages are passed in TABPANEL's order, alongside the three tool bars built in
    // buildWidgets.
    QList<QWidget *> pages;
    for (int i = 0; i < TABPANEL->count(); ++i)
        pages.append(TABPANEL->widget(i));
    m_propertyPanel->install(ToolBar4, ToolBar3, ToolBar2, pages);
    m_propertyPanel->setFocusTarget(ZF);
    // No selector dialog exists yet, so the second hint target is null until one is created or
    // handed in.
    m_propertyPanel->setHintTargets(statusBar(), nullptr);
    connect(m_propertyPanel.get(), &PropertyPanel::declarationsRegenerated, m_textEditing.get(),
            &TextEditingController::showMemo);
    // The binder is given the viewer and the disk view, and opens the viewer on the browser tab.
    m_previewBinder =
        std::make_unique<PreviewBinder>(s, m_prompts, PreView, Viewer, HCssInDiskMemo);
    m_previewBinder->setViewerTab(PreviewBinder::PreView);

    m_styleFilter = std::make_unique<StyleFilterController>(s, ListTag, StyleFilter, m_actions);
    m_textEditing->addEnterKeeper(StyleFilter);
    // The page-styles controller shows the preview through the binder, which switches the viewer
    // to the browser tab.
    m_pageStyles = std::make_unique<PageStylesController>(s, ListTag, PreView, statusBar());
    m_pageStyles->setPreviewShower(
        [this] { m_previewBinder->setViewerTab(PreviewBinder::PreView); });
    // The memo holds a style's declarations, or a block style's rules.
    m_memoColouring = new CssHighlighter(CSSMemo->document());
    // The bounds check covers -1 (no selection) and any index past the table's end. Both of these,
    // and any non-block style, start the highlighter in the declarations state; only a block style
    // starts it in the rules state.
    connect(&s, &SheetController::selectionChanged, this, [this](int index) {
        const bool rules = index >= 0 && index < m_sheet->StyleTable().Count() &&
                           m_sheet->StyleTable().styles.at(index).block;
        m_memoColouring->setStartState(rules ? CssLineState::rules()
                                             : CssLineState::declarations());
    });
}

// Dialogs handed in here replace any held so far, and the property panel's hint targets now
// include the selector dialog.
void TMainForm::setForms(TCreateSelector *createSelector, TAboutBox *aboutBox,
                         TColorForm *colorForm)
{
    m_createSelector = createSelector;
    m_aboutBox = aboutBox;
    m_colorForm = colorForm;
    m_propertyPanel->setColorForm(colorForm);
    m_propertyPanel->setHintTargets(statusBar(), createSelector);
}

void TMainForm::setSelectorSource(std::function<QString(const QStringList &)> source)
{
    // This replaces the lambda set in connectCommands, so no selector dialog is created.
    m_styleList->setSelectorSource(std::move(source));
}

int TMainForm::viewerTab() const
{
    return Viewer->currentIndex();
}

int TMainForm::panelTab() const
{
    return TABPANEL->currentIndex();
}

int TMainForm::phtmlHeight() const
{
    // Before the first real layout, the pane's own value is not meaningful, so the stored value is
    // returned.
    return m_phtmlLaidOut ? PreView->phtmlHeight() : m_phtmlHeight;
}

void TMainForm::setPhtmlHeight(int height)
{
    // The value is stored so that eventFilter can apply it again once the splitter has its real
    // size.
    m_phtmlHeight = height;
    PreView->setPhtmlHeight(height);
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    // The first real layout of the browser tab squeezes whatever the editor
    // was given before; it gets its height again then.
    const QWidget *splitter = PreView->editorSplitter();
    // The height is applied only once: on the first resize that happens while the splitter is
    // visible. After the flag is set, later resizes leave the user's height alone.
    if (watched == splitter && event->type() == QEvent::Resize && !m_phtmlLaidOut &&
        splitter->isVisible()) {
        m_phtmlLaidOut = true;
        PreView->setPhtmlHeight(m_phtmlHeight);
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::FormCreate(const QStringList &arguments)
{
    // Start-up order: clear the unset length fields, start a new sheet, then open the last file or
    // the one named in the arguments. After that the title is set, the stored layout applied (if
    // there is a store), and the preview's location becomes the sheet's home page address.
    emptyUnsetLengthEdits();
    m_sheet->NewSheet();
    m_sheet->OpenLastFileCSS(arguments);
    setWindowTitle(m_sheet->windowTitle());
    if (m_settings)
        LayoutSettings::apply(*this, *m_settings);
    m_sheet->setHomePageAddress(PreView->locationText());
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // FormShow runs on the first show only; later shows, such as restoring from minimised, skip
    // it.
    if (!m_shownOnce) {
        m_shownOnce = true;
        FormShow();
    }
}

void TMainForm::FormShow()
{
    emptyUnsetLengthEdits();
}

// A length field that is not set shows no number.
void TMainForm::emptyUnsetLengthEdits()
{
    // The fields and the panel state's lengths are matched by the same row index. An edit that
    // cannot be found by its object name is skipped.
    const auto &fields = LengthFields();
    for (std::size_t row = 0; row < fields.size(); ++row) {
        auto *edit = findChild<QLineEdit *>(fields[row].edit);
        if (edit && !m_panel->state().lengths[row].set)
            edit->clear();
    }
}

void TMainForm::setPanelEnabled(bool enabled)
{
    // Every property page is switched. On the tool bars, only controls whose object name is a
    // panel control are switched, so commands such as New or Save stay usable.
    for (int i = 0; i < TABPANEL->count(); ++i)
        TABPANEL->widget(i)->setEnabled(enabled);
    for (QToolBar *bar : {ToolBar4, ToolBar3, ToolBar2}) {
        for (QWidget *control : bar->findChildren<QWidget *>()) {
            if (FindPanelControl(control->objectName()))
                control->setEnabled(enabled);
        }
    }
}

void TMainForm::SaveExecute()
{
    // When the HTML editor has focus, the HTML is saved first; the sheet is saved in every case.
    if (PreView->htmlEditorHasFocus())
        PreView->SaveHTMLClick();
    m_sheet->SaveAction();
}

bool TMainForm::FormClose()
{
    // The HTML question comes first; if it is cancelled the sheet is not asked about at all. Any
    // refusal keeps the window open without storing the layout.
    if (!PreView->askSaveHtmlChanges() || !m_sheet->AskSaveChanges())
        return false;
    if (m_settings)
        LayoutSettings::store(*this, *m_settings);
    return true;
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // An ignored close event leaves the window open.
    if (FormClose())
        event->accept();
    else
        event->ignore();
}
