/*
 * Carries out the style list's commands on a SheetController: new, rename, delete, up, down, sort
 * and drop. Each command copies the controller's table and changes the copy. It then hands the
 * copy back through replaceTable with the new selection and the slot the memo belongs to, so the
 * memo follows its style or is dropped with it. Most commands then call ApplyPanelChange(true) to
 * commit and rebuild the sheet; a drop does not, and it leaves the sheet unmarked. The
 * StyleListRules helpers match names and build the message texts, which are shown only when a
 * Prompts object was given.
 */
#include "core/session/stylelist.h"
#include "core/session/prompts.h"
#include "core/session/sheetcontroller.h"

#include <algorithm>
#include <QCollator>

namespace qm::core {

namespace {
// The caption of every message box these commands show.
const QString Caption = QStringLiteral("Quillmere");
}

namespace StyleListRules {

// Only the first ampersand goes: "a&&b" becomes "a&b", and a name without one comes back as it
// was.
QString withoutFirstAmpersand(const QString &name)
{
    QString out = name;
    const qsizetype amp = out.indexOf(u'&');
    if (amp >= 0)
        out.remove(amp, 1);
    return out;
}

// Names are compared through upperLatin, scanning from the end, so among duplicates the last match
// is returned; -1 when none matches.
int findLastCaseBlind(const QStringList &names, const QString &name)
{
    const QString wanted = upperLatin(name);
    for (qsizetype i = names.size() - 1; i >= 0; --i) {
        if (upperLatin(names.at(i)) == wanted)
            return int(i);
    }
    return -1;
}

// Scans from the start and skips `except`, so renaming a style to its own name in another letter
// case is no clash.
int findOtherCaseBlind(const QStringList &names, int except, const QString &name)
{
    const QString wanted = upperLatin(name);
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i != except && upperLatin(names.at(i)) == wanted)
            return int(i);
    }
    return -1;
}

// Table indices in collator order with letter case ignored; stable_sort keeps names that compare
// equal in their old order. Example: ["b", "a", "C"] gives [1, 0, 2].
QList<int> sortedOrder(const QStringList &names)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QList<int> order(names.size());
    for (qsizetype i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return collator.compare(names.at(a), names.at(b)) < 0; });
    return order;
}

QString styleExistsText(const QString &name)
{
    return QStringLiteral("Стиль с именем ") + name + QStringLiteral(" уже существует.");
}

QString renameConflictText(const QString &name)
{
    return QStringLiteral("Секундочку! Такой селектор (стиль) уже существует.\nЗамените имя \"") +
           name + QStringLiteral("\" на другое.");
}

QString emptyNameText()
{
    return QStringLiteral("Имя стиля не может быть пустым.");
}

} // namespace StyleListRules

using namespace StyleListRules;

StyleListCommands::StyleListCommands(SheetController &sheet, Prompts *prompts)
    : m_sheet(sheet), m_prompts(prompts)
{
}

// An empty selector does nothing. A name already present, matched case blind, is only selected
// after a message. Otherwise an empty style is appended and selected. The memo still belongs to
// the current slot, which appending does not move, and ListTagClick then takes the new selection.
void StyleListCommands::NewStyle(const QString &selector)
{
    if (selector.isEmpty())
        return;
    const QString name = withoutFirstAmpersand(selector);
    const int found = findLastCaseBlind(m_sheet.StyleTable().allNames(), name);
    if (found < 0) {
        HMassiv table = m_sheet.StyleTable();
        table.styles.append(StyleEntry{name, {}, {}, false});
        m_sheet.replaceTable(table, table.Count() - 1, m_sheet.CurrentStyleIndex(),
                             SheetMark::Modified);
        m_sheet.ListTagClick();
    } else {
        if (m_prompts)
            m_prompts->inform(Caption, styleExistsText(name), Prompts::Icon::Information);
        m_sheet.selectStyle(found);
    }
    // Both branches commit and rebuild the sheet.
    m_sheet.ApplyPanelChange(true);
}

// Tests a new name for the selected entry and tells the user why it is refused; the entry itself
// is left out of the clash test.
bool StyleListCommands::canRename(const QString &name) const
{
    // A statement is its text; it has no selector to rename.
    if (m_sheet.isStatement(m_sheet.selectedIndex()))
        return false;
    // An empty selector would be written as " {" and end the reading of the
    // sheet there.
    if (name.trimmed().isEmpty()) {
        if (m_prompts)
            m_prompts->inform(Caption, emptyNameText(), Prompts::Icon::Error);
        return false;
    }
    if (findOtherCaseBlind(m_sheet.StyleTable().allNames(), m_sheet.selectedIndex(), name) >= 0) {
        if (m_prompts)
            m_prompts->inform(Caption, renameConflictText(name), Prompts::Icon::Error);
        return false;
    }
    return true;
}

// No name check is made here; that is canRename's task. A selection out of range does nothing.
void StyleListCommands::RenameSelected(const QString &name)
{
    const int selected = m_sheet.selectedIndex();
    if (selected < 0 || selected >= m_sheet.StyleTable().Count())
        return;
    HMassiv table = m_sheet.StyleTable();
    table.styles[selected].name = name;
    m_sheet.replaceTable(table, selected, m_sheet.CurrentStyleIndex(), SheetMark::Modified);
    m_sheet.ApplyPanelChange(true);
}

void StyleListCommands::Delete()
{
    const int count = m_sheet.StyleTable().Count();
    const int selected = m_sheet.selectedIndex();
    // A table of one entry is never emptied.
    if (count < 2 || selected < 0 || selected >= count)
        return;
    HMassiv table = m_sheet.StyleTable();
    table.styles.removeAt(selected);
    // The memo of the deleted style is dropped; one of another style follows it.
    int current = m_sheet.CurrentStyleIndex();
    // Example with five styles: deleting 1 while current is 3 gives current 2. Deleting the
    // current style gives -1, so its memo is written nowhere.
    if (current == selected)
        current = -1;
    else if (current > selected)
        --current;
    // The selection keeps its row, or moves to the new last row when the last one was deleted.
    m_sheet.replaceTable(table, std::min(selected, table.Count() - 1), current,
                         SheetMark::Modified);
    m_sheet.ApplyPanelChange(true);
}

// Moves the entry at `from` to `to`, the selection and the memo with it.
void StyleListCommands::move(int from, int to, SheetMark mark)
{
    HMassiv table = m_sheet.StyleTable();
    table.styles.move(from, to);
    // Maps an old index to its place after QList::move. Moving 1 to 3 puts the entry at 3 and
    // shifts 2 and 3 to 1 and 2; moving 3 to 1 shifts 1 and 2 to 2 and 3.
    const auto follow = [&](int index) {
        if (index == from)
            return to;
        if (from < index && index <= to)
            return index - 1;
        if (to <= index && index < from)
            return index + 1;
        return index;
    };
    const int current = m_sheet.CurrentStyleIndex();
    // The moved entry becomes the selection; a current of -1 stays -1.
    m_sheet.replaceTable(table, to, current < 0 ? -1 : follow(current), mark);
}

void StyleListCommands::Up()
{
    const int i = m_sheet.selectedIndex();
    // The first entry cannot go up.
    if (i <= 0 || i >= m_sheet.StyleTable().Count())
        return;
    move(i, i - 1, SheetMark::Modified);
    m_sheet.ApplyPanelChange(true);
}

void StyleListCommands::Down()
{
    const int i = m_sheet.selectedIndex();
    // The last entry cannot go down.
    if (i < 0 || i >= m_sheet.StyleTable().Count() - 1)
        return;
    move(i, i + 1, SheetMark::Modified);
    m_sheet.ApplyPanelChange(true);
}

void StyleListCommands::Sort()
{
    const HMassiv &before = m_sheet.StyleTable();
    // Statements keep their order in front (an @import after a rule is
    // ignored by browsers); the styles follow, sorted.
    QList<int> order;
    QList<int> styles;
    QStringList names;
    for (int i = 0; i < before.Count(); ++i) {
        if (before.styles.at(i).statement) {
            order.append(i);
        } else {
            styles.append(i);
            names.append(before.Names(i));
        }
    }
    // sortedOrder indexes `names`, so each result is turned back into its table index through
    // `styles`.
    for (const int k : sortedOrder(names))
        order.append(styles.at(k));
    HMassiv table = before;
    int selected = -1;
    int current = -1;
    // Finds where the selected and current entries landed; either stays -1 when it was -1.
    for (qsizetype to = 0; to < order.size(); ++to) {
        const int from = order.at(to);
        table.styles[to] = before.styles.at(from);
        if (from == m_sheet.selectedIndex())
            selected = int(to);
        if (from == m_sheet.CurrentStyleIndex())
            current = int(to);
    }
    m_sheet.replaceTable(table, selected, current, SheetMark::Modified);
    m_sheet.ApplyPanelChange(true);
}

// Moves the current style, not the selected one, to `row` without marking the sheet modified.
void StyleListCommands::Drop(int row)
{
    const int current = m_sheet.CurrentStyleIndex();
    const int count = m_sheet.StyleTable().Count();
    if (current < 0 || current >= count)
        return;
    if (row < 0 || row >= count) {
        // Below the last item: the dragged style stays where it was.
        m_sheet.replaceTable(m_sheet.StyleTable(), current, current);
        return;
    }
    move(current, row, SheetMark::Unchanged);
}

} // namespace qm::core
