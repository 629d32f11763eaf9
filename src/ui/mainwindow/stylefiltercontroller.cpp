/*
 * Keeps the style list's filter in step with a line edit: each change of the field's text is
 * handed to the list, which hides the rows that do not match, and the move commands stay disabled
 * while the list reports a filter. When a filter change hides the selected style, the sheet's
 * selection moves to the first row still shown. When the list drops its own filter, the field is
 * emptied quietly and the moves come back.
 */
#include "ui/mainwindow/stylefiltercontroller.h"
#include "core/session/sheetcontroller.h"
#include "ui/mainwindow/mainactions.h"
#include "ui/mainwindow/stylelistview.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

using namespace qm::core;

namespace {

const QString MovesWaitHint = QStringLiteral(
    "Недоступно, пока список стилей отфильтрован: порядок стилей меняется только в полном "
    "списке. Esc в поле фильтра покажет все стили.");

} // namespace

StyleFilterController::StyleFilterController(SheetController &sheet, StyleListView *list,
                                             QLineEdit *field, const MainActions &actions,
                                             QObject *parent)
    : QObject(parent), m_sheet(sheet), m_list(list), m_field(field)
{
    field->setPlaceholderText(QStringLiteral("Фильтр стилей"));
    field->setClearButtonEnabled(true);
    field->setToolTip(QStringLiteral("Фильтр стилей"));
    field->setStatusTip(
        QStringLiteral("Показывать только стили, в селекторе которых есть этот текст (без учёта "
                       "регистра); пока он задан, стили не перемещаются. Esc - показать все"));
    // The actions' own hints are saved once here, before setMovesEnabled ever changes them, so
    // they can be put back when the filter is cleared.
    for (QAction *move : {actions.StyleUp, actions.StyleDown, actions.StyleSorted})
        m_moves.append(Hint{move, move->toolTip(), move->statusTip()});

    connect(field, &QLineEdit::textChanged, this, &StyleFilterController::StyleFilterChange);
    connect(list, &StyleListView::filterCleared, this, [this] {
        // Blocking the field's signals keeps textChanged from running StyleFilterChange again; the
        // list has already cleared its filter by the time it emits filterCleared.
        const QSignalBlocker quiet(m_field);
        m_field->clear();
        setMovesEnabled(true);
    });
    field->installEventFilter(this);
}

void StyleFilterController::StyleFilterChange(const QString &text)
{
    m_list->setFilterText(text);
    setMovesEnabled(!m_list->isFiltered());
    // The memo and the panel follow a style the user can see in the list.
    const int selected = m_sheet.selectedIndex();
    const int first = m_list->firstShownRow();
    // Nothing changes when no row is shown (first is -1) or no style is selected (selected is -1).
    if (first >= 0 && selected >= 0 && m_list->isRowHidden(selected))
        m_sheet.selectStyle(first);
}

void StyleFilterController::setMovesEnabled(bool enabled)
{
    for (const Hint &move : std::as_const(m_moves)) {
        move.action->setEnabled(enabled);
        // Each call builds the tip from the saved original, so disabling twice never appends the
        // suffix twice.
        move.action->setToolTip(
            enabled ? move.toolTip : move.toolTip + QStringLiteral(" (при фильтре недоступно)"));
        move.action->setStatusTip(enabled ? move.statusTip : MovesWaitHint);
    }
}

bool StyleFilterController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape) {
            // clear() emits textChanged with an empty text, which runs StyleFilterChange and shows
            // every row again; returning true keeps Esc from going further.
            m_field->clear();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
            // On to the rows found.
            m_list->setFocus();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
