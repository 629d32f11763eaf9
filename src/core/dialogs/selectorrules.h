#pragma once
#include <QString>
#include <QStringList>

namespace qm::core {

// The composition rules of the selector constructor, apart from its widgets.
// The dialog reads its controls into these values, applies one rule and
// writes the values back.

// One simple selector being composed: the text of `CurrentSelector`, the id
// and class texts and the pseudo list selections ("[none]" when none).
struct SelectorDraft
{
    QString current;
    QString id;
    QString cls;
    QString pseudoElement;
    QString pseudoClass;
    bool pseudoClassEnabled = true;

    SelectorDraft();

    void chooseTag(const QString &tag);
    void setId(const QString &name);
    void setClass(const QString &name);
    void choosePseudoElement(const QString &item);
    void choosePseudoClass(const QString &item);

private:
    void setName(QChar marker, const QString &name);
    void reapplyPseudo();
};

// The result list `Itog` and its selected row (-1 for none).
struct ResultList
{
    QStringList items;
    int selected = -1;

    void addElement(const QString &current);
    void addDescendant(const QString &current);
    void addSibling(const QString &current);
    void deleteItem();
    void deleteDescendant();
    void deleteSibling();
    void moveUp();
    void moveDown();
    // The selector the dialog hands back: the items joined with ", ", or the
    // current selector when the list is empty.
    QString finalSelector(const QString &current) const;

private:
    void chain(QChar combinator, const QString &current);
    void unchain(QChar combinator);
    bool hasSelection() const { return selected >= 0 && selected < items.size(); }
};

namespace SelectorRules {

// `ExistingSelectors` for a list of style names: each name preceded by a blank.
QString existingSelectorsText(const QStringList &styleNames);

// Puts a typed name at the top of a drop-down list unless it is already
// there (exact comparison); an empty name is ignored.
void rememberName(QStringList &dropDown, const QString &name);

struct FoundNames
{
    QStringList ids;     // drop-down order: the last found on top
    QStringList classes; // likewise
};
// The ids and classes named in the existing selectors.
FoundNames collectNames(const QString &existingSelectors);

} // namespace SelectorRules

} // namespace qm::core
