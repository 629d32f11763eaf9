/*
 * Joins the style list view, the sheet and the style commands. The sheet's names and selection
 * flow into the view, and clicks go back to the sheet. Drops and the menu actions go to
 * StyleListCommands. Renaming uses a separate line edit laid over the current row. The event
 * filter turns Return, Enter, Escape and the field losing focus into accepting or cancelling, and
 * m_renaming keeps one decision from starting another. A new style needs a selector source set
 * with setSelectorSource first.
 */
#include "ui/mainwindow/stylelistcontroller.h"
#include "core/session/sheetcontroller.h"
#include "ui/mainwindow/mainactions.h"
#include "ui/mainwindow/stylelistview.h"

#include <QAction>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>

using namespace qm::core;

StyleListController::StyleListController(SheetController &sheet, Prompts *prompts,
                                         StyleListView *list, QLineEdit *renameField,
                                         const MainActions &actions, QObject *parent)
    : QObject(parent), m_sheet(sheet), m_commands(sheet, prompts), m_list(list),
      m_renameField(renameField)
{
    connect(&sheet, &SheetController::styleListChanged, list, &StyleListView::setNames);
    connect(&sheet, &SheetController::selectionChanged, list, &StyleListView::selectRow);
    connect(list, &StyleListView::rowClicked, &sheet, &SheetController::selectStyle);
    connect(list, &StyleListView::rowDropped, this, &StyleListController::ListTagDragDrop);
    connect(list, &QListWidget::itemDoubleClicked, this, &StyleListController::ListTagDblClick);

    connect(actions.NewStyle, &QAction::triggered, this, &StyleListController::NewStyleExecute);
    connect(actions.StyleRename, &QAction::triggered, this,
            &StyleListController::StyleRenameExecute);
    connect(actions.StyleDelete, &QAction::triggered, this,
            &StyleListController::StyleDeleteExecute);
    connect(actions.StyleUp, &QAction::triggered, this, &StyleListController::StyleUpExecute);
    connect(actions.StyleDown, &QAction::triggered, this, &StyleListController::StyleDownExecute);
    connect(actions.StyleSorted, &QAction::triggered, this,
            &StyleListController::StyleSortedExecute);

    renameField->hide();
    renameField->installEventFilter(this);
    list->installEventFilter(this);
}

void StyleListController::NewStyleExecute()
{
    // Until setSelectorSource is called, the command does nothing.
    if (!m_askSelector)
        return;
    m_commands.NewStyle(m_askSelector(m_sheet.StyleTable().allNames()));
}

void StyleListController::placeRenameField()
{
    QListWidgetItem *item = m_list->currentItem();
    if (!item)
        return;
    // Scrolling first makes the rectangle taken next the one where the row is actually visible.
    m_list->scrollToItem(item);
    QWidget *panel = m_renameField->parentWidget();
    const QRect itemRect = m_list->visualItemRect(item);
    const QPoint topLeft = m_list->viewport()->mapTo(panel, itemRect.topLeft());
    // The field is 6 px taller than the row (or the font, if that is taller) and starts 3 px above
    // it. For example, an 18 px row gives a 24 px field covering 3 px above and below. It is inset
    // 2 px from each side of the list.
    const int height = qMax(itemRect.height(), m_list->fontMetrics().height()) + 6;
    m_renameField->setGeometry(m_list->geometry().x() + 2, topLeft.y() - 3, m_list->width() - 4,
                               height);
}

void StyleListController::ListTagDblClick()
{
    // A statement has no selector to rename.
    if (!m_list->currentItem() || m_sheet.isStatement(m_list->currentRow()))
        return;
    m_renameField->setText(m_list->currentItem()->text());
    placeRenameField();
    m_renameField->show();
    m_renameField->raise();
    m_renameField->setFocus();
    // Selecting all lets typing replace the old selector at once.
    m_renameField->selectAll();
}

void StyleListController::RenameFieldEnter()
{
    // Hiding the field or a message box raised while checking the name can take the focus away and
    // send FocusOut, which would call this again mid-decision.
    if (m_renaming || m_renameField->isHidden())
        return;
    const QScopedValueRollback<bool> busy(m_renaming, true);
    const QString name = m_renameField->text();
    // A refused name leaves the field open and focused for another try.
    if (!m_commands.canRename(name)) {
        m_renameField->show();
        m_renameField->setFocus();
        return;
    }
    // The field is hidden and the focus is handed back while m_renaming is still set, so the
    // FocusOut this causes is ignored.
    m_renameField->hide();
    m_list->setFocus();
    m_commands.RenameSelected(name);
}

void StyleListController::RenameFieldEscape()
{
    // Set so the FocusOut from hiding the field does not accept the typed name.
    const QScopedValueRollback<bool> busy(m_renaming, true);
    m_renameField->hide();
    m_list->setFocus();
}

bool StyleListController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_renameField) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                RenameFieldEnter();
                return true;
            }
            if (key == Qt::Key_Escape) {
                RenameFieldEscape();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Leaving the field for another control counts as Enter; the
            // window losing the activation (another program, a pop-up) does not.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                RenameFieldEnter();
        }
    } else if (watched == m_list && event->type() == QEvent::Resize) {
        // PanelListCanResize: the field keeps the list's width.
        m_renameField->resize(m_list->width() - 4, m_renameField->height());
    }
    // Every event still goes on to the watched object, including the FocusOut and Resize handled
    // above.
    return QObject::eventFilter(watched, event);
}
