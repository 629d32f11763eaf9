#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace qm::core {

class Prompts;
class SheetController;
enum class SheetMark;

// Name rules of the style list.
namespace StyleListRules {

// A selector from the constructor loses its first "&" (an accelerator mark).
QString withoutFirstAmpersand(const QString &name);
// The last name equal to `name` with the Latin letters a to z compared
// case-blind; -1 when none.
int findLastCaseBlind(const QStringList &names, const QString &name);
// The first name other than the one at `except` equal to `name` case-blind;
// -1 when none.
int findOtherCaseBlind(const QStringList &names, int except, const QString &name);
// The order in which the list shows the names when sorted: alphabetical in
// the user's locale, letter case ignored; equal names keep their order.
QList<int> sortedOrder(const QStringList &names);

QString styleExistsText(const QString &name);
QString renameConflictText(const QString &name);
QString emptyNameText();

} // namespace StyleListRules

// The commands on the style list. They move whole entries of the table, so a
// style never parts from its declarations, also when two styles share a
// selector; the memo of the current style follows the style it belongs to.
class StyleListCommands
{
public:
    StyleListCommands(SheetController &sheet, Prompts *prompts);

    // The end of NewStyleExecute, once the constructor returned `selector`
    // (empty when it was cancelled).
    void NewStyle(const QString &selector);

    // The Enter of the rename field: false, after telling the user why, when
    // the name is empty or belongs to another style.
    bool canRename(const QString &name) const;
    void RenameSelected(const QString &name);

    void Delete();
    void Up();
    void Down();
    void Sort();
    // A dragged style dropped on `row` (Count or more: below the last item).
    // Neither rebuilds the sheet nor marks it changed.
    void Drop(int row);

private:
    void move(int from, int to, SheetMark mark);

    SheetController &m_sheet;
    Prompts *m_prompts;
};

} // namespace qm::core
