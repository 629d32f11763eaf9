/*
 * Carries out the selector constructor's editing steps on plain values. SelectorDraft rebuilds one
 * simple selector from a tag, an id or class, and one pseudo item. ResultList keeps the finished
 * selectors and the selected row. collectNames gathers the ids and classes that are already used.
 * Steps rebuild `current` from its pieces instead of editing it in place, so the tag stays first,
 * then the name, then the pseudo part.
 */
#include "core/dialogs/selectorrules.h"
#include "core/dialogs/selectortags.h"

namespace qm::core {

using SelectorTags::NoneItem;

namespace {

QString cutBefore(const QString &text, QChar c)
{
    const qsizetype at = text.indexOf(c);
    return at < 0 ? text : text.left(at);
}

// A character that continues a CSS name: "main-menu", "top_bar" and Cyrillic
// class names are single names, not a name cut short at the first odd letter.
bool isNameChar(QChar c)
{
    // ASCII is checked by hand so that '#', '.', ':' and blanks end a name; beyond ASCII, any
    // letter or digit continues it.
    if (c.unicode() < 0x80)
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
               c == u'-' || c == u'_';
    return c.isLetterOrNumber();
}

} // namespace

SelectorDraft::SelectorDraft() : pseudoElement(NoneItem), pseudoClass(NoneItem) {}

void SelectorDraft::chooseTag(const QString &tag)
{
    // A new tag starts over: id, class and both pseudo choices are reset, and pseudo-classes stay
    // enabled only for the A tag.
    pseudoClassEnabled = tag == QLatin1String("A");
    current = tag == NoneItem ? QString() : tag;
    id.clear();
    cls.clear();
    pseudoElement = NoneItem;
    pseudoClass = NoneItem;
}

void SelectorDraft::setId(const QString &name)
{
    id = name;
    // Id and class exclude each other; a non-empty name clears the other one, and an empty one
    // leaves it as it is.
    if (!name.isEmpty())
        cls.clear();
    setName(u'#', name);
}

void SelectorDraft::setClass(const QString &name)
{
    cls = name;
    if (!name.isEmpty())
        id.clear();
    setName(u'.', name);
}

void SelectorDraft::setName(QChar marker, const QString &name)
{
    // The pseudo part is cut first, then the class, then the id. For example, "A#main:hover"
    // becomes "A"; setClass("wide") then gives "A.wide", and reapplyPseudo turns that into
    // "A.wide:hover".
    const QString base = cutBefore(cutBefore(cutBefore(current, u':'), u'.'), u'#');
    current = name.isEmpty() ? base : base + marker + name;
    reapplyPseudo();
}

void SelectorDraft::reapplyPseudo()
{
    if (pseudoElement != NoneItem)
        choosePseudoElement(pseudoElement);
    else if (pseudoClass != NoneItem && pseudoClassEnabled)
        choosePseudoClass(pseudoClass);
}

void SelectorDraft::choosePseudoElement(const QString &item)
{
    pseudoElement = item;
    pseudoClass = NoneItem;
    const QString base = cutBefore(current, u':');
    // A pseudo-element and a pseudo-class exclude each other. With no tag or name, the item is
    // kept as the choice but left out of the text.
    current = item != NoneItem && !base.isEmpty() ? base + item : base;
}

void SelectorDraft::choosePseudoClass(const QString &item)
{
    pseudoClass = item;
    pseudoElement = NoneItem;
    const QString base = cutBefore(current, u':');
    current = item != NoneItem && !base.isEmpty() ? base + item : base;
}

void ResultList::addElement(const QString &current)
{
    if (current.isEmpty())
        return;
    items.append(current);
    // The new item becomes the selected row, so later chaining extends it.
    selected = int(items.size()) - 1;
}

void ResultList::addDescendant(const QString &current)
{
    chain(u' ', current);
}

void ResultList::addSibling(const QString &current)
{
    chain(u'+', current);
}

// Chaining an empty selector would leave a dangling combinator ("DIV+"),
// which makes browsers drop the whole rule; so it does nothing.
void ResultList::chain(QChar combinator, const QString &current)
{
    if (hasSelection() && !current.isEmpty())
        items[selected] += combinator + current;
}

void ResultList::deleteItem()
{
    if (!hasSelection())
        return;
    items.removeAt(selected);
    // The selection moves to the row above, or stays on row 0 when row 0 was deleted. For example,
    // with three items and row 0 selected, the old row 1 ends up selected.
    selected = items.isEmpty() ? -1 : qMax(selected - 1, 0);
}

void ResultList::deleteDescendant()
{
    unchain(u' ');
}

void ResultList::deleteSibling()
{
    unchain(u'+');
}

void ResultList::unchain(QChar combinator)
{
    if (!hasSelection())
        return;
    // The text is cut at the last combinator of its kind: "DIV P+A" loses "+A" on deleteSibling,
    // then " P" on deleteDescendant. With no such combinator, nothing changes.
    const qsizetype at = items[selected].lastIndexOf(combinator);
    if (at >= 0)
        items[selected].truncate(at);
}

void ResultList::moveUp()
{
    if (!hasSelection() || selected == 0)
        return;
    items.swapItemsAt(selected, selected - 1);
    --selected;
}

void ResultList::moveDown()
{
    if (!hasSelection() || selected == items.size() - 1)
        return;
    items.swapItemsAt(selected, selected + 1);
    ++selected;
}

QString ResultList::finalSelector(const QString &current) const
{
    return items.isEmpty() ? current : items.join(QStringLiteral(", "));
}

namespace SelectorRules {

QString existingSelectorsText(const QStringList &styleNames)
{
    QString text;
    for (const QString &name : styleNames)
        text += u' ' + name;
    return text;
}

void rememberName(QStringList &dropDown, const QString &name)
{
    // Prepending puts the newest name on top; a name that is already listed keeps its place.
    if (!name.isEmpty() && !dropDown.contains(name))
        dropDown.prepend(name);
}

FoundNames collectNames(const QString &existingSelectors)
{
    struct Collector
    {
        bool active = false;
        QString name;
    };
    FoundNames found;
    Collector id, cls;
    auto offer = [](Collector &c, QStringList &dropDown) {
        if (c.active)
            rememberName(dropDown, c.name);
        c = {};
    };
    // The appended ';' ends a name that runs to the end of the text, so that name is offered too.
    for (const QChar c : existingSelectors + u';') {
        if (isNameChar(c)) {
            if (id.active)
                id.name += c;
            if (cls.active)
                cls.name += c;
            continue;
        }
        // Any other character ends both names; a class right after an id
        // ("P#main.wide") is a name of its own.
        offer(id, found.ids);
        // Both collectors are reset on every non-name character. Because rememberName skips
        // duplicates, a name found twice stays where it was first put, and names found later land
        // above it.
        offer(cls, found.classes);
        if (c == u'#')
            id.active = true;
        else if (c == u'.')
            cls.active = true;
    }
    return found;
}

} // namespace SelectorRules

} // namespace qm::core
