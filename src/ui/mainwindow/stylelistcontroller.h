#pragma once
#include "core/session/stylelist.h"
#include <functional>
#include <QObject>

class QAction;
class QLineEdit;
namespace qm::core {
class SheetController;
}
class StyleListView;
struct MainActions;

// The style list's side of the main window: the list mirrors the sheet, the
// commands of the menu "Стиль" and of ToolBar5 act on it, and RenameField
// renames the selected style in place.
class StyleListController : public QObject
{
    Q_OBJECT

public:
    StyleListController(qm::core::SheetController &sheet, qm::core::Prompts *prompts,
                        StyleListView *list, QLineEdit *renameField, const MainActions &actions,
                        QObject *parent = nullptr);

    // What asks the user for a new selector (the constructor dialog): it gets
    // the style names and returns an empty text when cancelled.
    using SelectorSource = std::function<QString(const QStringList &styleNames)>;
    void setSelectorSource(SelectorSource source) { m_askSelector = std::move(source); }

    void NewStyleExecute();
    void ListTagDblClick();
    void StyleRenameExecute() { ListTagDblClick(); }
    void RenameFieldEnter();
    void RenameFieldEscape();
    void StyleDeleteExecute() { m_commands.Delete(); }
    void StyleUpExecute() { m_commands.Up(); }
    void StyleDownExecute() { m_commands.Down(); }
    void StyleSortedExecute() { m_commands.Sort(); }
    void ListTagDragDrop(int row) { m_commands.Drop(row); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeRenameField();

    qm::core::SheetController &m_sheet;
    qm::core::StyleListCommands m_commands;
    StyleListView *m_list;
    QLineEdit *m_renameField;
    SelectorSource m_askSelector;
    // Set while a rename is being decided: the field losing the focus to a
    // message box, or being hidden, must not start another one.
    bool m_renaming = false;
};
