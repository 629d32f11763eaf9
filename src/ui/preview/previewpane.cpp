/*
 * Builds the preview tab: a tool bar of browser actions with an editable address box above a
 * vertical splitter that holds a web view over the HTML source editor. The view runs on a profile
 * of its own. Load progress drives the editor's progress bar, and each finished load records the
 * page, updates the list of addresses and emits addressCompleted. The editor side tracks one file.
 * LoadHtmlForEditing reads it, keeps its format and takes a snapshot of the editor's text.
 * htmlEdited compares the editor against that snapshot. saveHtml writes the file back and renews
 * the format and the snapshot on success. Messages and questions go through the Prompts object
 * passed in, and the current sheet's file name comes from a callback set later.
 */
#include "ui/preview/previewpane.h"
#include "core/preview/addresslist.h"
#include "core/preview/addresstolocalpath.h"
#include "core/session/prompts.h"
#include "ui/flowtoolbar.h"
#include "ui/preview/htmlsourceeditor.h"
#include "ui/preview/pagescripts.h"
#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QSplitter>
#include <QStyle>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

using namespace qm::core;

namespace {

// The title of every message and question shown by this pane.
const QString caption = QStringLiteral("Quillmere");
const QString cannotOpenReason =
    QStringLiteral("Вероятные причины: файл на сервере или неверное имя файла.");

// The grip right of the address box: dragging it sets the box's width.
class WidthGrip : public QWidget
{
public:
    // The target is the widget whose width the grip sets. The grip itself only needs to sit beside
    // it in a layout.
    WidthGrip(QWidget *target, QWidget *parent) : QWidget(parent), m_target(target)
    {
        setObjectName(QStringLiteral("Splitter2"));
        setFixedWidth(5);
        setCursor(Qt::SplitHCursor);
    }

protected:
    // Records where the drag began and how wide the target was then; each move is measured from
    // these two values.
    void mousePressEvent(QMouseEvent *event) override
    {
        m_pressX = event->globalPosition().x();
        m_startWidth = m_target->width();
    }
    // The grip sits right of the box and moves as the box widens. Global coordinates keep the
    // distance measured from a fixed origin. Example: width 258, dragged 40 px left, gives 218.
    // Dragging further than 208 px left stops at 50, the box's minimum.
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (event->buttons() & Qt::LeftButton) {
            const int width = m_startWidth + int(event->globalPosition().x() - m_pressX);
            m_target->setFixedWidth(qMax(width, 50));
        }
    }

private:
    QWidget *m_target;
    qreal m_pressX = 0;
    int m_startWidth = 0;
};

// Enter in the address box goes to the typed address; the box itself adds
// nothing to its list, which only lists pages that finished loading.
class EnterFilter : public QObject
{
public:
    // The callback runs on each Return or Enter. Returning true keeps the key from the combo box
    // and its line edit; every other event passes on.
    EnterFilter(std::function<void()> onEnter, QObject *parent)
        : QObject(parent), m_onEnter(std::move(onEnter))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_onEnter();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onEnter;
};

} // namespace

// The editor is made before buildToolBar because that method puts the load and save actions on the
// editor's tool bar. The snapshot taken right after construction makes the welcome text count as
// unedited, so it never prompts for saving.
PreviewPane::PreviewPane(Prompts &prompts, QWidget *parent) : QWidget(parent), m_prompts(prompts)
{
    setObjectName(QStringLiteral("PreView"));
    setToolTip(QStringLiteral("На этой вкладе встроено окно IE для просмотра HTML"));

    // A profile of its own that keeps nothing on disk and caches nothing, so
    // a reload always reads the sheet file just written.
    m_profile = new QWebEngineProfile(this);
    m_profile->setHttpCacheType(QWebEngineProfile::NoCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);

    PreBrowser = new QWebEngineView(this);
    PreBrowser->setObjectName(QStringLiteral("PreBrowser"));
    // The page is a child of the view but uses m_profile; the destructor depends on this pairing.
    PreBrowser->setPage(new QWebEnginePage(m_profile, PreBrowser));
    // PageScripts follows this view's load signals from now on.
    m_pageScripts = new PageScripts(PreBrowser, this);

    PHTML = new HtmlSourceEditor(this);
    // A second handle on the editor's own text edit, not a separate widget.
    HTML = PHTML->HTML;
    m_uneditedHtml = PHTML->sourceText();

    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->addWidget(PreBrowser);
    Splitter1->addWidget(PHTML);
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    Splitter1->setCollapsible(0, false);
    Splitter1->setCollapsible(1, false);
    // Neither pane can be collapsed, and the editor keeps at least 3 px.
    PHTML->setMinimumHeight(3);

    buildToolBar();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar6);
    layout->addWidget(Splitter1, 1);
    // Before the first layout the splitter's sizes may still be zero. Then the total is 0 and the
    // sizes become {1, 100}.
    setPhtmlHeight(100);

    // Each load starts the bar again from zero. The lambdas use the bar as their context, so the
    // connections end with it.
    connect(PreBrowser, &QWebEngineView::loadStarted, PHTML->ProgressBar,
            [bar = PHTML->ProgressBar] { bar->setValue(0); });
    connect(PreBrowser, &QWebEngineView::loadProgress, PHTML->ProgressBar,
            [bar = PHTML->ProgressBar](int progress) {
                bar->setMaximum(100);
                bar->setValue(progress);
            });
    connect(PreBrowser, &QWebEngineView::loadFinished, this,
            &PreviewPane::PreBrowserDownloadComplete);

    // The browser's own actions know when going back or forward is possible.
    const auto followBrowser = [this](QAction *ours, QWebEnginePage::WebAction action) {
        QAction *browsers = PreBrowser->pageAction(action);
        ours->setEnabled(browsers->isEnabled());
        connect(browsers, &QAction::changed, ours,
                [ours, browsers] { ours->setEnabled(browsers->isEnabled()); });
    };
    followBrowser(m_actions.GotoBack, QWebEnginePage::Back);
    followBrowser(m_actions.GotoForward, QWebEnginePage::Forward);
    connect(m_actions.GotoBack, &QAction::triggered, PreBrowser, &QWebEngineView::back);
    connect(m_actions.GotoForward, &QAction::triggered, PreBrowser, &QWebEngineView::forward);
    connect(m_actions.StopNavigate, &QAction::triggered, PreBrowser, &QWebEngineView::stop);
    connect(m_actions.OpenHomePage, &QAction::triggered, this, &PreviewPane::OpenHomePageExecute);
    connect(m_actions.ActionToEditor, &QAction::triggered, this, &PreviewPane::LoadHtmlForEditing);
    connect(m_actions.ActionFormEditor, &QAction::triggered, this, &PreviewPane::SaveHTMLClick);
    connect(m_actions.VisualEditHTML, &QAction::triggered, this,
            &PreviewPane::VisualEditHTMLExecute);
}

// QObject deletes children in the order they were added, and m_profile was added before
// PreBrowser. Deleting the view here first keeps the page from outliving its profile.
PreviewPane::~PreviewPane()
{
    // The page must go before the profile it was made with.
    delete PreBrowser;
}

// The action is a child of the pane, so it lives as long as the pane does. The object name lets it
// be found by name.
QAction *PreviewPane::makeAction(const char *name, const QString &text, const QString &hint,
                                 const QString &status)
{
    auto *action = new QAction(text, this);
    action->setObjectName(QLatin1String(name));
    action->setToolTip(hint);
    action->setStatusTip(status);
    return action;
}

// The actions are made before the tool bar. Only the actions added below appear on ToolBar6, in
// the order they are added.
void PreviewPane::buildToolBar()
{
    QStyle *style = this->style();
    m_actions.GotoBack = makeAction("GotoBack", QStringLiteral("Назад"), QStringLiteral("Назад"),
                                    QStringLiteral("Переход к предыдущей странице"));
    m_actions.GotoBack->setIcon(style->standardIcon(QStyle::SP_ArrowBack));
    m_actions.GotoForward =
        makeAction("GotoForward", QStringLiteral("Вперед"), QStringLiteral("Вперед"),
                   QStringLiteral("Переход к следующей странице"));
    m_actions.GotoForward->setIcon(style->standardIcon(QStyle::SP_ArrowForward));
    m_actions.StopNavigate = makeAction("StopNavigate", QStringLiteral("Остановить"),
                                        QStringLiteral("Остановить"), QStringLiteral("Остановить"));
    m_actions.StopNavigate->setIcon(style->standardIcon(QStyle::SP_BrowserStop));
    m_actions.RefreshView =
        makeAction("RefreshView", QStringLiteral("Обновить"), QStringLiteral("Обновить"),
                   QStringLiteral("Обновить окно просмотра и состояние панелей "
                                  "инструментов"));
    m_actions.RefreshView->setIcon(style->standardIcon(QStyle::SP_BrowserReload));
    m_actions.RefreshView->setShortcut(QKeySequence(Qt::Key_F5));
    m_actions.AutoRefreshAction = makeAction(
        "AutoRefreshAction", QStringLiteral("Автообновление"), QStringLiteral("Автообновление !!!"),
        QStringLiteral("Окно просмотра обновляется сразу после изменения стиля !!!"));
    m_actions.AutoRefreshAction->setCheckable(true);
    const QString openHtml = QStringLiteral("Открыть HTML");
    m_actions.OpenHomePage = makeAction("OpenHomePage", openHtml, openHtml, openHtml);
    m_actions.OpenHomePage->setIcon(style->standardIcon(QStyle::SP_DialogOpenButton));
    const QString saveHint =
        QStringLiteral("Записать текущую страницу как базовую в стиль (LINK_HTML)");
    m_actions.SaveHomePage =
        makeAction("SaveHomePage", QStringLiteral("Запомнить HTML в стиле"), saveHint, saveHint);
    m_actions.SaveHomePage->setIcon(style->standardIcon(QStyle::SP_DialogSaveButton));
    const QString baseHint =
        QStringLiteral("Перейти к базовой странице HTML (см. стиль LINK_HTML)");
    m_actions.GoNavigatorToLINK_HTML = makeAction(
        "GoNavigatorToLINK_HTML", QStringLiteral("Переход на базовый адрес"), baseHint, baseHint);
    m_actions.GoNavigatorToLINK_HTML->setIcon(style->standardIcon(QStyle::SP_DirHomeIcon));
    const QString toEditor = QStringLiteral("Открыть HTML для редактирования");
    m_actions.ActionToEditor =
        makeAction("ActionToEditor", toEditor,
                   QStringLiteral("Открыть HTML для редактирования или просмотра кода"),
                   QStringLiteral("Открыть HTML для редактирования или просмотра кода"));
    m_actions.ActionToEditor->setIcon(style->standardIcon(QStyle::SP_FileIcon));
    const QString formEditor = QStringLiteral("Сохранить HTML и открыть его в браузере");
    m_actions.ActionFormEditor = makeAction("ActionFormEditor", formEditor, formEditor, formEditor);
    m_actions.ActionFormEditor->setIcon(style->standardIcon(QStyle::SP_DialogSaveButton));
    m_actions.VisualEditHTML =
        makeAction("VisualEditHTML", QStringLiteral("Редактировать HTML"), QString(), QString());
    // Load and save go on the editor's own tool bar, next to its progress bar, not on ToolBar6.
    PHTML->addFileActions(m_actions.ActionToEditor, m_actions.ActionFormEditor);
    const QString inspect = QStringLiteral("Найти стили элемента");
    m_actions.InspectAction =
        makeAction("InspectAction", inspect, inspect,
                   QStringLiteral("Щелчок по элементу страницы выбирает в списке его стили"));
    m_actions.InspectAction->setCheckable(true);
    m_actions.InspectAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    m_actions.InspectAction->setIcon(QIcon(QStringLiteral(":/icons/tool/inspect.svg")));
    m_actions.CheckUnusedAction =
        makeAction("CheckUnusedAction", QStringLiteral("Неиспользуемые стили"),
                   QStringLiteral("Неиспользуемые стили"),
                   QStringLiteral("Отметить серым стили, для которых на странице нет элементов"));
    m_actions.CheckUnusedAction->setIcon(QIcon(QStringLiteral(":/icons/tool/unused.svg")));

    ToolBar6 = new FlowToolBar(this);
    ToolBar6->setObjectName(QStringLiteral("ToolBar6"));
    ToolBar6->setToolTip(QStringLiteral("Панель минибраузера"));
    ToolBar6->setIconSize(QSize(16, 16));
    ToolBar6->addAction(m_actions.GotoBack);
    ToolBar6->addAction(m_actions.GotoForward);
    ToolBar6->addSeparator();
    ToolBar6->addAction(m_actions.OpenHomePage);
    ToolBar6->addAction(m_actions.SaveHomePage);
    ToolBar6->addSeparator();
    ToolBar6->addAction(m_actions.GoNavigatorToLINK_HTML);
    ToolBar6->addAction(m_actions.RefreshView);
    ToolBar6->addAction(m_actions.StopNavigate);
    ToolBar6->addAction(m_actions.InspectAction);
    ToolBar6->addSeparator();

    LocationView = new QComboBox(ToolBar6);
    LocationView->setObjectName(QStringLiteral("LocationView"));
    LocationView->setEditable(true);
    // Typing never adds to the list; PreBrowserDownloadComplete alone fills it, from m_addresses.
    LocationView->setInsertPolicy(QComboBox::NoInsert);
    LocationView->setMinimumWidth(50);
    LocationView->setFixedWidth(258);
    // LoadHtmlForEditing treats this text as no page to edit.
    LocationView->setEditText(QStringLiteral("about:blank"));
    // The combo box is the line edit's focus proxy: a key typed by the user
    // is delivered to the combo box, which hands it to the line edit without
    // passing its event filters. Watch both.
    auto *enter = new EnterFilter([this] { navigate(LocationView->currentText()); }, LocationView);
    LocationView->installEventFilter(enter);
    LocationView->lineEdit()->installEventFilter(enter);
    // Picking an entry from the drop-down list goes to that address at once.
    connect(LocationView, &QComboBox::activated, this,
            [this](int index) { navigate(LocationView->itemText(index)); });
    ToolBar6->addWidget(LocationView);
    ToolBar6->addWidget(new WidthGrip(LocationView, ToolBar6));
    // setFloatPanelAction inserts before this action, which puts the float panel between the grip
    // and the auto-refresh button.
    ToolBar6->addAction(m_actions.AutoRefreshAction);
    // Design mode has neither a menu item nor a visible button; it is there
    // to be triggered.
    m_actions.VisualEditHTML->setVisible(false);
    ToolBar6->addAction(m_actions.VisualEditHTML);
}

// Until a source is set, currentFileName gives an empty string, and file dialogs and address
// mapping then work without a sheet folder.
void PreviewPane::setCurrentFileNameSource(std::function<QString()> source)
{
    m_currentFileName = std::move(source);
}

QString PreviewPane::currentFileName() const
{
    return m_currentFileName ? m_currentFileName() : QString();
}

void PreviewPane::setFloatPanelAction(QAction *floatPanel)
{
    ToolBar6->insertAction(m_actions.AutoRefreshAction, floatPanel);
}

// Blank or whitespace-only input is ignored. QUrl::fromUserInput turns a local path into a file
// URL and a bare host name into an http URL.
void PreviewPane::navigate(const QString &address)
{
    if (address.trimmed().isEmpty())
        return;
    PreBrowser->setUrl(QUrl::fromUserInput(address));
}

QString PreviewPane::currentAddress() const
{
    return PreBrowser->url().toString();
}

QString PreviewPane::locationText() const
{
    return LocationView->currentText();
}

QStringList PreviewPane::completedAddresses() const
{
    return m_addresses;
}

// Does nothing while the address box is empty. Otherwise the page is read again past any cache.
void PreviewPane::reloadPreview()
{
    if (!locationText().isEmpty())
        PreBrowser->triggerPageAction(QWebEnginePage::ReloadAndBypassCache);
}

// The page is recorded even after a failed load, so design mode can still be switched on for an
// error page.
void PreviewPane::PreBrowserDownloadComplete(bool ok)
{
    m_lastCompletedPage = PreBrowser->page();
    const QString address = currentAddress();
    // A failed load shows the browser's error page: its address is shown but
    // not offered again.
    if (ok && rememberCompletedAddress(m_addresses, address)) {
        const QSignalBlocker blocker(LocationView);
        LocationView->clear();
        LocationView->addItems(m_addresses);
    }
    LocationView->setEditText(address);
    emit addressCompleted(address);
}

// Gives the base address from the sheet's lines, or nothing. While m_baseMessageSuppressed is set,
// a missing address shows no message. Every call clears the flag, so only one call can be silent.
std::optional<QString> PreviewPane::GoNavigatorToLINK_HTMLExecute(const QStringList &sheetLines)
{
    const std::optional<QString> address = baseAddressFromSheet(sheetLines);
    if (address) {
        LocationView->setEditText(*address);
        navigate(*address);
    } else if (!m_baseMessageSuppressed) {
        m_prompts.inform(caption,
                         QStringLiteral("В текущем стиле не объявлена его базовая страница "
                                        "(LINK_HTML)"),
                         Prompts::Icon::None);
    }
    // The first run is the one made while the last sheet reopens at start-up.
    m_baseMessageSuppressed = false;
    return address;
}

// The dialog opens in the folder of the current sheet, when there is one. An empty path means the
// dialog was cancelled, and false is returned. After navigating, an editor squeezed to 30 px or
// less is given 80 px again.
bool PreviewPane::OpenHomePageExecute()
{
    const QString sheet = currentFileName();
    const QString folder = sheet.isEmpty() ? QString() : QFileInfo(sheet).absolutePath();
    const QString path =
        m_prompts.openFileName(QStringLiteral("Открыть HTML"), folder,
                               QStringLiteral("HTML файлы (*.htm*);;XML файлы (*.xml*);;"
                                              "Все файлы (*.*)"));
    if (path.isEmpty())
        return false;
    LocationView->setEditText(path);
    navigate(path);
    emit previewRequested();
    if (HTML->height() <= 30)
        setPhtmlHeight(80);
    return true;
}

void PreviewPane::LoadHtmlForEditing()
{
    // The address in the box is mapped to a local file, with the sheet's name also passed in.
    // Without a page, the target is still recorded and marked as not loaded, so saving refuses to
    // write.
    const QString target = AddressToLocalPath(locationText(), currentFileName());
    if (target.isEmpty() || target == QLatin1String("about:blank")) {
        m_htmlFileName = target;
        m_htmlLoaded = false;
        m_prompts.inform(caption, QStringLiteral("Сначала нужно Открыть HTML (меню-Браузер)"),
                         Prompts::Icon::None);
        return;
    }
    // The file is read before the question, so a file that cannot be read never triggers the save
    // prompt.
    const HtmlReadResult read = readHtmlFile(target);
    // The page read replaces the editor's text: edits go to the file they
    // were made in first, if the user wants them. Asked while that file is
    // still the one saving writes.
    if (read.status == HtmlReadResult::Status::Ok && !askSaveHtmlChanges())
        return;
    m_htmlFileName = target;
    // From here until a successful load, saving refuses to overwrite the new target with the
    // editor's text.
    m_htmlLoaded = false;
    // Taken after the question: when the user has just saved, the text counts as unedited.
    const bool edited = htmlEdited();
    switch (read.status) {
    case HtmlReadResult::Status::NotFound: {
        const QStringList lines = {
            m_htmlFileName, QStringLiteral("Файл HTML с указанным именем открыть не удалось."),
            cannotOpenReason};
        // A failed load never replaces typed text: the message goes below it.
        if (edited) {
            PHTML->appendLines(lines);
        } else {
            PHTML->replaceLines(lines);
            m_uneditedHtml = PHTML->sourceText();
        }
        return;
    }
    // The message is always appended. The snapshot is renewed only when there were no edits, so
    // unsaved work still shows as edited.
    case HtmlReadResult::Status::ReadFailed:
        // What the editor holds stays: it may be unsaved work.
        PHTML->appendLines(
            {QStringLiteral("Файл HTML с именем \"%1\" открыть не удалось.").arg(m_htmlFileName),
             cannotOpenReason});
        if (!edited)
            m_uneditedHtml = PHTML->sourceText();
        return;
    case HtmlReadResult::Status::Ok:
        break;
    }
    HTML->setToolTip(m_htmlFileName);
    HTML->setStatusTip(m_htmlFileName);
    // The snapshot is taken from the editor after loading, not from the text read, so htmlEdited
    // compares two readings of the same editor.
    PHTML->loadSource(read.html.text);
    m_uneditedHtml = PHTML->sourceText();
    // The format read is kept so that saving writes the file back in it.
    m_htmlFormat = read.html.format;
    m_htmlLoaded = true;
}

// A plain text comparison: typing a character and deleting it again leaves the text unedited.
bool PreviewPane::htmlEdited() const
{
    return PHTML->sourceText() != m_uneditedHtml;
}

// Yes is true only when the save worked, No is true and drops the edits, and Cancel is false.
bool PreviewPane::askSaveHtmlChanges()
{
    if (!htmlEdited())
        return true;
    switch (m_prompts.askYesNoCancel(caption, QStringLiteral("Сохранить изменения в HTML?"))) {
    case Prompts::Answer::Yes:
        // Saved on the way: the browser stays on the page it shows.
        return saveHtml(false);
    case Prompts::Answer::No:
        return true;
    case Prompts::Answer::Cancel:
        break;
    }
    return false;
}

bool PreviewPane::SaveHTMLClick()
{
    return saveHtml(true);
}

// Refuses when no file was loaded, including after any failed load, so a file is only overwritten
// by a text that was loaded from it.
bool PreviewPane::saveHtml(bool showPage)
{
    const QString cannotOverwrite = QStringLiteral("Невозможно перезаписать ") + m_htmlFileName;
    if (!m_htmlLoaded) {
        m_prompts.inform(caption, cannotOverwrite, Prompts::Icon::None);
        HTML->setFocus();
        return false;
    }
    const QString text = PHTML->sourceText();
    const HtmlWriteResult written = writeHtmlFile(m_htmlFileName, text, m_htmlFormat);
    switch (written.status) {
    case HtmlWriteResult::Status::NotFound:
        m_prompts.inform(caption, cannotOverwrite, Prompts::Icon::None);
        break;
    case HtmlWriteResult::Status::WriteFailed:
        m_prompts.inform(caption,
                         QStringLiteral("Не удалось записать файл HTML \"%1\":\n%2")
                             .arg(m_htmlFileName, written.error),
                         Prompts::Icon::Error);
        break;
    case HtmlWriteResult::Status::Ok:
        // The writer may report a format other than the one it was given, such as a fallback to
        // UTF-8; later saves use the new one.
        m_htmlFormat = written.format;
        m_uneditedHtml = text;
        emit htmlSaved(written.fellBackToUtf8
                           ? QStringLiteral("HTML сохранён в кодировке UTF-8: в прежней кодировке "
                                            "нет некоторых знаков текста (%1)")
                                 .arg(m_htmlFileName)
                           : QStringLiteral("HTML сохранён: %1").arg(m_htmlFileName));
        // When showPage is false, the file is written but the browser is left alone.
        if (!showPage)
            break;
        if (locationText().startsWith(QLatin1String("http://")))
            PreBrowser->triggerPageAction(QWebEnginePage::ReloadAndBypassCache);
        else
            navigate(m_htmlFileName);
        break;
    }
    // Focus goes back to the editor on every outcome.
    HTML->setFocus();
    return written.status == HtmlWriteResult::Status::Ok;
}

QWebEnginePage *PreviewPane::lastCompletedPage() const
{
    return m_lastCompletedPage;
}

// Switches on design mode in the last finished page. The document is shared across script worlds,
// so the page becomes editable. Nothing happens before a first load has finished.
void PreviewPane::VisualEditHTMLExecute()
{
    if (m_lastCompletedPage)
        m_lastCompletedPage->runJavaScript(QStringLiteral("document.designMode = 'on';"),
                                           QWebEngineScript::ApplicationWorld);
}

bool PreviewPane::htmlEditorHasFocus() const
{
    return PHTML->editorHasFocus();
}

// The height of the whole source panel, tool bar included, not just of the text edit.
int PreviewPane::phtmlHeight() const
{
    return PHTML->height();
}

QWidget *PreviewPane::editorSplitter() const
{
    return Splitter1;
}

QWidget *PreviewPane::htmlEdit() const
{
    return HTML;
}

// The splitter's total height is kept, and the browser gets the rest, at least 1 px. Example:
// sizes 300 and 120 give a total of 420; a height of 100 then gives {320, 100}.
void PreviewPane::setPhtmlHeight(int height)
{
    const QList<int> sizes = Splitter1->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    Splitter1->setSizes({qMax(total - height, 1), height});
}
