/*
 * Creates the main window's actions, each with caption, shortcut, tool tip, status tip and icon,
 * all parented to the given owner, and then lays them out in the menu bar together with the
 * preview pane's actions. buildMenus only reads the pointers the constructor filled, so the object
 * must be constructed first. Several actions are placed in more than one menu, and because the
 * same QAction object is added, their checked and enabled states are shared wherever they appear.
 */
#include "ui/mainwindow/mainactions.h"
#include "ui/mainwindow/toolicons.h"
#include "ui/preview/previewpane.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>

using namespace qm::core;

namespace {

// A hint "short|long": the short part is the tool tip, the long part goes to
// the status bar.
QAction *makeAction(QObject *owner, const char *name, const QString &caption,
                    const QKeySequence &shortcut, const QString &shortHint, const QString &longHint)
{
    // The owner is the QObject parent, so the action lives as long as the owner does.
    auto *action = new QAction(caption, owner);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(shortcut);
    // An empty short hint falls back to the caption as tool tip.
    action->setToolTip(shortHint.isEmpty() ? caption : shortHint);
    // The status tip is set even when the long hint is empty.
    action->setStatusTip(longHint);
    return action;
}

// No shortcut, and the one hint serves as both tool tip and status tip; with no hint the tool tip
// becomes the caption through makeAction.
QAction *plain(QObject *owner, const char *name, const QString &caption, const QString &hint = {})
{
    return makeAction(owner, name, caption, {}, hint, hint);
}

} // namespace

MainActions::MainActions(QObject *owner)
{
    // File actions take the application style's standard icons; editing and style actions take
    // ToolIcons pictures.
    QStyle *style = QApplication::style();
    using ToolIcons::Picture;
    const auto icon = [](Picture p) { return ToolIcons::icon(p); };

    New = makeAction(owner, "New", QStringLiteral("Новый"), QKeySequence(Qt::CTRL | Qt::Key_N),
                     QStringLiteral("Новый"), QStringLiteral("Создание новой таблицы стилей"));
    New->setIcon(style->standardIcon(QStyle::SP_FileIcon));
    OpenFile = makeAction(owner, "OpenFile", QStringLiteral("Открыть..."),
                          QKeySequence(Qt::CTRL | Qt::Key_O), QStringLiteral("Открыть"),
                          QStringLiteral("Открыть файл на диске"));
    OpenFile->setIcon(style->standardIcon(QStyle::SP_DialogOpenButton));
    Save =
        makeAction(owner, "Save", QStringLiteral("Сохранить"), QKeySequence(Qt::CTRL | Qt::Key_S),
                   QStringLiteral("Сохранить CSS и HTML"),
                   QStringLiteral("Сохранение CSS (если активен редактор HTML, то код HTML также "
                                  "сохраняется)"));
    Save->setIcon(style->standardIcon(QStyle::SP_DialogSaveButton));
    SaveAs = makeAction(owner, "SaveAs", QStringLiteral("Сохранить как..."), {},
                        QStringLiteral("Сохранить как..."),
                        QStringLiteral("Сохранение данных в файле с новым именем и/или "
                                       "местоположением"));
    // Alt+Q with no hints at all.
    QuitQuillmere = makeAction(owner, "QuitQuillmere", QStringLiteral("Выход"),
                               QKeySequence(Qt::ALT | Qt::Key_Q), {}, {});
    // Without this the empty short hint would have made the caption the tool tip.
    QuitQuillmere->setToolTip(QString());

    const QString undoHint = QStringLiteral("Отменить последнюю операцию");
    BackEdit = plain(owner, "BackEdit", QStringLiteral("Отменить"), undoHint);
    BackEdit->setIcon(icon(Picture::Undo));
    const QString redoHint = QStringLiteral("Вернуть после отмены операцию");
    ForeEdit = plain(owner, "ForeEdit", QStringLiteral("Вернуть действие"), redoHint);
    ForeEdit->setIcon(icon(Picture::Redo));

    EditCut = makeAction(owner, "EditCut", QStringLiteral("Вырезать"),
                         QKeySequence(Qt::CTRL | Qt::Key_X), QStringLiteral("Вырезать"),
                         QStringLiteral("Вырезать выделенный фрагмент в буфер обмена"));
    EditCut->setIcon(icon(Picture::Cut));
    EditCopy = makeAction(owner, "EditCopy", QStringLiteral("Копировать"),
                          QKeySequence(Qt::CTRL | Qt::Key_C), QStringLiteral("Копировать"),
                          QStringLiteral("Копировать выделенный фрагмент в буфер обмена"));
    EditCopy->setIcon(icon(Picture::Copy));
    EditPaste = makeAction(owner, "EditPaste", QStringLiteral("Вставить"),
                           QKeySequence(Qt::CTRL | Qt::Key_V), QStringLiteral("Вставить"),
                           QStringLiteral("Вставить фрагмент из буфера обмена"));
    EditPaste->setIcon(icon(Picture::Paste));

    // The Insert key alone, with no modifier.
    NewStyle = makeAction(owner, "NewStyle", QStringLiteral("Новый стиль"),
                          QKeySequence(Qt::Key_Insert), QStringLiteral("Новый стиль"),
                          QStringLiteral("Вызов конструктора имени для нового стиля"));
    NewStyle->setIcon(icon(Picture::NewStyle));
    StyleRename =
        makeAction(owner, "StyleRename", QStringLiteral("Переименовать"), QKeySequence(Qt::Key_F2),
                   QStringLiteral("Переименовать"), QStringLiteral("Переименовать текущий стиль"));
    StyleRename->setIcon(icon(Picture::Rename));
    StyleDelete = makeAction(owner, "StyleDelete", QStringLiteral("Удалить"),
                             QKeySequence(Qt::CTRL | Qt::Key_Delete), QStringLiteral("Удалить"),
                             QStringLiteral("Удалить текущий стиль"));
    StyleDelete->setIcon(icon(Picture::Delete));
    // No shortcut; the tool tip is the short "Вверх" rather than the caption.
    StyleUp =
        makeAction(owner, "StyleUp", QStringLiteral("Стиль вверх"), {}, QStringLiteral("Вверх"),
                   QStringLiteral("Перемещение стиля вверх по списку. Можно просто "
                                  "перетащить."));
    StyleUp->setIcon(icon(Picture::Up));
    StyleDown =
        makeAction(owner, "StyleDown", QStringLiteral("Стиль вниз"), {}, QStringLiteral("Вниз"),
                   QStringLiteral("Перемещение стиля вниз по списку. Можно просто "
                                  "перетащить."));
    StyleDown->setIcon(icon(Picture::Down));
    // No shortcut; the warning text is both tool tip and status tip.
    StyleSorted = plain(owner, "StyleSorted", QStringLiteral("Сортировка"),
                        QStringLiteral("Сортировать по алфавиту (осторожно, смена порядка "
                                       "наследования)"));
    StyleSorted->setIcon(icon(Picture::Sort));

    FloatPanel = makeAction(owner, "FloatPanel", QStringLiteral("Подвижные панели"),
                            QKeySequence(Qt::Key_F11), QStringLiteral("Подвижные панели"),
                            QStringLiteral("Рабочая область занимает максимум площади окна, а "
                                           "панели становятся выдвижными"));
    // Checkable; its checked state is what LayoutSettings stores as FloatPanel and restores by
    // triggering it.
    FloatPanel->setCheckable(true);
    FloatPanel->setIcon(icon(Picture::FloatPanel));

    SendMailToAutor = makeAction(owner, "SendMailToAutor", QStringLiteral("Письмо автору"), {},
                                 QStringLiteral("Письмо автору"),
                                 QStringLiteral("Для разработчика обратная связь - лучший "
                                                "помощник и советчик. Пишите."));
    const QString about = QStringLiteral("О программе...");
    // F1, with the caption also used as both hints.
    HelpAbout = makeAction(owner, "HelpAbout", about, QKeySequence(Qt::Key_F1), about, about);

    // No hints, so makeAction sets each tool tip to the caption; the loop below clears them.
    N25 = plain(owner, "N25", QStringLiteral("Очистить стиль"));
    N32 = plain(owner, "N32", QStringLiteral("Домашняя страница"));
    N36 = plain(owner, "N36", QStringLiteral("Интеграция"));
    // These four then show no tool tip at all.
    for (QAction *item : {N25, N32, N36, QuitQuillmere})
        item->setToolTip(QString());
}

// pane must not be null; its actions are added by pointer, not copied.
void MainActions::buildMenus(QMenuBar *bar, PreviewPane *pane) const
{
    const PreviewActions &preview = pane->actions();
    QMenu *file = bar->addMenu(QStringLiteral("Файл"));
    file->setObjectName(QStringLiteral("MenuFile"));
    file->addAction(New);
    file->addSeparator();
    // OpenHomePage appears here and in the Browser menu as one shared action.
    file->addActions({OpenFile, Save, SaveAs, preview.OpenHomePage});
    file->addSeparator();
    file->addAction(QuitQuillmere);

    QMenu *edit = bar->addMenu(QStringLiteral("Правка"));
    edit->setObjectName(QStringLiteral("MenuEdit"));
    edit->addActions({BackEdit, ForeEdit});
    edit->addSeparator();
    edit->addActions({EditCut, EditCopy, EditPaste});
    edit->addSeparator();
    edit->addAction(N25);

    QMenu *browser = bar->addMenu(QStringLiteral("Браузер"));
    browser->setObjectName(QStringLiteral("MenuBrowser"));
    browser->addActions({preview.GotoBack, preview.GotoForward});
    browser->addSeparator();
    browser->addActions(
        {preview.OpenHomePage, preview.SaveHomePage, preview.GoNavigatorToLINK_HTML});
    browser->addSeparator();
    // The menu names this command differently from its tool button.
    QAction *toEditor = browser->addAction(QStringLiteral("Загрузить HTML для редактирования"));
    toEditor->setObjectName(QStringLiteral("ActionToEditorItem"));
    toEditor->setIcon(preview.ActionToEditor->icon());
    toEditor->setStatusTip(preview.ActionToEditor->statusTip());
    // Triggering the menu item triggers ActionToEditor, so that action's own handlers do the work.
    QObject::connect(toEditor, &QAction::triggered, preview.ActionToEditor, &QAction::trigger);
    browser->addAction(preview.ActionFormEditor);
    browser->addSeparator();
    browser->addActions({preview.RefreshView, preview.StopNavigate, preview.AutoRefreshAction});
    browser->addSeparator();
    browser->addActions({preview.InspectAction, preview.CheckUnusedAction});

    QMenu *view = bar->addMenu(QStringLiteral("Вид"));
    view->setObjectName(QStringLiteral("MenuView"));
    // AutoRefreshAction is the same action as in the Browser menu, so checking it in one menu
    // checks it in the other.
    view->addActions({FloatPanel, preview.AutoRefreshAction});
    view->addSeparator();
    view->addAction(preview.RefreshView);

    QMenu *style = bar->addMenu(QStringLiteral("Стиль"));
    style->setObjectName(QStringLiteral("MenuStyle"));
    style->addActions({NewStyle, StyleDelete, StyleRename});
    style->addSeparator();
    style->addActions({StyleUp, StyleDown, StyleSorted});

    // Added straight to the bar, N36 is a top-level item that runs a command instead of opening a
    // menu.
    bar->addAction(N36);

    QMenu *help = bar->addMenu(QStringLiteral("Помощь"));
    help->setObjectName(QStringLiteral("MenuHelp"));
    // N32 is created here but connected elsewhere; it has no shortcut or hint.
    help->addActions({SendMailToAutor, N32});
    help->addSeparator();
    help->addAction(HelpAbout);
}
