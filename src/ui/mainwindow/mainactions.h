#pragma once
#include <QObject>

class PreviewPane;
class QAction;
class QMenuBar;

// The main window's own actions, with their captions, shortcuts and hints.
// The browser's actions belong to the preview pane; the menus take both.
struct MainActions
{
    explicit MainActions(QObject *owner);

    QAction *New;
    QAction *OpenFile;
    QAction *Save;
    QAction *SaveAs;
    QAction *QuitQuillmere;
    QAction *BackEdit;
    QAction *ForeEdit;
    QAction *EditCut;
    QAction *EditCopy;
    QAction *EditPaste;
    QAction *NewStyle;
    QAction *StyleRename;
    QAction *StyleDelete;
    QAction *StyleUp;
    QAction *StyleDown;
    QAction *StyleSorted;
    QAction *FloatPanel;
    QAction *SendMailToAutor;
    QAction *HelpAbout;
    // Menu items without an action of their own.
    QAction *N25; // "Очистить стиль"
    QAction *N32; // "Домашняя страница"
    QAction *N36; // "Интеграция": a menu title that runs a command

    // Fills the menu bar in the documented order.
    void buildMenus(QMenuBar *bar, PreviewPane *pane) const;
};
