/*
 * Tests the selector-building rules of the selector dialog, each through static functions or a
 * fresh local object, so no state passes between slots. It checks the tag pages and the help line
 * for each tag, and the id and class names gathered from the selectors of existing styles. It
 * checks how a SelectorDraft builds the current selector from a tag, id, class and pseudo parts,
 * and how a ResultList chains, reorders and deletes the selectors it holds. Each slot ending in
 * _data fills a row table that its matching slot reads one row at a time with QFETCH.
 */
#include "core/dialogs/selectorrules.h"
#include "core/dialogs/selectortags.h"
#include <QSet>
#include <QtTest>

using namespace qm::core;

using SelectorTags::NoneItem;

class tst_SelectorRules : public QObject
{
    Q_OBJECT

private slots:
    void tagData();
    void tagHelp_data();
    void tagHelp();
    void collectNames_data();
    void collectNames();
    void rememberName();
    void composition_data();
    void composition();
    void pseudoClassOnlyForAnchors();
    void resultList();
    void resultListWithoutSelection();
    void chainingNothingChangesNothing();
    void finalSelector();
};

// Every tag offered on a page must be explainable, or hovering it shows "Нет справки".
void tst_SelectorRules::tagData()
{
    const QStringList &source = SelectorTags::tagSource();
    const QList<SelectorTags::TagPage> &pages = SelectorTags::tagPages();
    // The source list has one entry more than the first page because it begins with the NoneItem
    // entry, which no page shows.
    QCOMPARE(pages.size(), 6);
    QCOMPARE(pages.first().tags.size(), 91);
    QCOMPARE(source.size(), 92);
    // Each source entry has the form "name=explanation", so the text before the first "=" is the
    // tag name.
    QCOMPARE(source.first().section(u'=', 0, 0), NoneItem);
    // The source entries after the first follow the first page in the same order, so source entry
    // i + 1 belongs to tag i of that page.
    for (qsizetype i = 0; i < pages.first().tags.size(); ++i)
        QCOMPARE(source.at(i + 1).section(u'=', 0, 0), pages.first().tags.at(i));

    // The first page serves as the full tag list: every tag on any other page must also be on it,
    // because help is looked up in the source, which mirrors the first page.
    const QSet<QString> all(pages.first().tags.cbegin(), pages.first().tags.cend());
    for (const SelectorTags::TagPage &page : pages) {
        for (const QString &tag : page.tags)
            QVERIFY2(all.contains(tag), qPrintable(page.listName + u' ' + tag));
    }
    QCOMPARE(pages.at(1).caption, QStringLiteral("Текст"));
    QCOMPARE(pages.at(1).tags.size(), 31);
}

void tst_SelectorRules::tagHelp_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("hint");
    // Each row pairs an item with the exact tooltip text; the hint joins a fixed prefix to the
    // explanation.
    QTest::newRow("table row") << "TR"
                               << "Назначение тега в HTML: строка таблицы";
    QTest::newRow("none item") << "[none]"
                               << "Назначение тега в HTML: селектор не выбран, выбирайте для "
                                  "\"чистых\" классов или ID";
    // Only the first "=" splits name from explanation, so an "=" inside the explanation stays in
    // the hint.
    QTest::newRow("explanation holding =")
        << "CENTER"
        << "Назначение тега в HTML: сокращение для DIV align=center";
    // "B" must not take the line of "BODY" or "BR".
    QTest::newRow("prefix of other tags") << "B"
                                          << "Назначение тега в HTML: полужирный текст";
    // An item with no source entry still gets the prefix, followed by the fallback text.
    QTest::newRow("unknown") << "BLINK"
                             << "Назначение тега в HTML: Нет справки";
}

void tst_SelectorRules::tagHelp()
{
    QFETCH(QString, item);
    QFETCH(QString, hint);
    QCOMPARE(SelectorTags::tagHint(SelectorTags::tagSource(), item), hint);
}

void tst_SelectorRules::collectNames_data()
{
    QTest::addColumn<QStringList>("styles");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QStringList>("classes");
    // Names are listed most recent first: "intro" is found before "nav" in the text, so the
    // classes come out as {"nav", "intro"}.
    QTest::newRow("last found on top") << QStringList{"BODY", "P.intro", "#menu", "A.nav:hover"}
                                       << QStringList{"menu"} << QStringList{"nav", "intro"};
    // A name found twice is kept once: "note" appears in two selectors and "a" appears as an id
    // twice.
    QTest::newRow("each name once") << QStringList{"P.note", "DIV.note", "#a", "SPAN#a"}
                                    << QStringList{"a"} << QStringList{"note"};
    // A CSS name runs on through "-", "_" and non-ASCII letters.
    QTest::newRow("hyphenated class")
        << QStringList{"DIV.main-menu"} << QStringList{} << QStringList{"main-menu"};
    QTest::newRow("underscore and Cyrillic")
        << QStringList{"#top_bar", ".меню"} << QStringList{"top_bar"} << QStringList{"меню"};
    QTest::newRow("id then class")
        << QStringList{"P#main.wide"} << QStringList{"main"} << QStringList{"wide"};
    QTest::newRow("class then id")
        << QStringList{"P.wide#main"} << QStringList{"main"} << QStringList{"wide"};
    QTest::newRow("pseudo ends the name") << QStringList{"A.nav:hover", "P.x::first-line"}
                                          << QStringList{} << QStringList{"x", "nav"};
    // Group commas and the descendant and sibling combinators all end a name, so t, u, a and b are
    // found left to right and listed in reverse.
    QTest::newRow("groups and chains") << QStringList{"H1.t, H2.u", "DIV.a P+SPAN.b"}
                                       << QStringList{} << QStringList{"b", "a", "u", "t"};
    // A "#" or "." with no name character right after it, as in "P. x", yields no name.
    QTest::newRow("lone markers offer nothing")
        << QStringList{"#", ".", "P. x"} << QStringList{} << QStringList{};
    // ".Nav" and ".nav" count as different names, so both are kept, newest first.
    QTest::newRow("case-sensitive")
        << QStringList{".Nav", ".nav"} << QStringList{} << QStringList{"nav", "Nav"};
    QTest::newRow("no styles") << QStringList{} << QStringList{} << QStringList{};
}

void tst_SelectorRules::collectNames()
{
    QFETCH(QStringList, styles);
    QFETCH(QStringList, ids);
    QFETCH(QStringList, classes);
    // Names come from the single text that existingSelectorsText builds from the style list, not
    // from the list directly.
    const SelectorRules::FoundNames found =
        SelectorRules::collectNames(SelectorRules::existingSelectorsText(styles));
    QCOMPARE(found.ids, ids);
    QCOMPARE(found.classes, classes);
}

void tst_SelectorRules::rememberName()
{
    // Trace: {"b"} becomes {"a","b"}; adding "b" again leaves the list as it is; "" is ignored;
    // "B" differs in case and goes on top, giving {"B","a","b"}.
    QStringList list{"b"};
    SelectorRules::rememberName(list, "a");
    SelectorRules::rememberName(list, "b");
    SelectorRules::rememberName(list, "");
    SelectorRules::rememberName(list, "B");
    QCOMPARE(list, (QStringList{"B", "a", "b"}));
    // Each selector gets a leading space, so two selectors give " BODY P.intro".
    QCOMPARE(SelectorRules::existingSelectorsText({"BODY", "P.intro"}), " BODY P.intro");
}

// Each step is one user action on the draft, applied in order; the table
// checks `CurrentSelector` after the last one.
void tst_SelectorRules::composition_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("pseudoClass");
    // Each class step replaces the previous class, so typing "i" and then "intro" leaves only
    // ".intro".
    QTest::newRow("tag, class, pseudo-element")
        << QStringList{"tag P", "class i", "class intro", "element :first-line"}
        << "P.intro:first-line" << NoneItem;
    // Setting an id drops the class, while the pseudo-element stays at the end.
    QTest::newRow("id replaces class, pseudo-element kept")
        << QStringList{"tag P", "class intro", "element :first-line", "id i", "id id"}
        << "P#id:first-line" << NoneItem;
    // An empty id argument removes the id and leaves the tag alone.
    QTest::newRow("emptying the id keeps the tag")
        << QStringList{"tag DIV", "id x", "id "} << "DIV" << NoneItem;
    // A chosen pseudo-class is kept in the draft's pseudoClass as well as in the selector text.
    QTest::newRow("A:hover") << QStringList{"tag A", "pclass :hover"} << "A:hover"
                             << ":hover";
    // A pseudo-element replaces the pseudo-class and resets pseudoClass to NoneItem.
    QTest::newRow("pseudo-element replaces pseudo-class")
        << QStringList{"tag A", "pclass :hover", "element :first-letter"} << "A:first-letter"
        << NoneItem;
    // The pseudo-class is appended again after a later class, giving "A.ext:visited".
    QTest::newRow("pseudo-class follows a new class")
        << QStringList{"tag A", "pclass :visited", "class ext"} << "A.ext:visited"
        << ":visited";
    // With no tag, id or class, a pseudo-element alone leaves the selector empty.
    QTest::newRow("pseudo-element on nothing")
        << QStringList{"tag [none]", "element :before"} << "" << NoneItem;
    QTest::newRow("class alone") << QStringList{"tag [none]", "class note", "element :after"}
                                 << ".note:after" << NoneItem;
    // Choosing NoneItem as the pseudo-element removes the one already there.
    QTest::newRow("[none] pseudo-element removes it")
        << QStringList{"tag P", "element :after", "element [none]"} << "P" << NoneItem;
    // Choosing a new tag clears the class and the pseudo-element added before it.
    QTest::newRow("new tag starts afresh")
        << QStringList{"tag P", "class x", "element :after", "tag H1"} << "H1" << NoneItem;
}

void tst_SelectorRules::composition()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, current);
    QFETCH(QString, pseudoClass);
    SelectorDraft draft;
    for (const QString &step : steps) {
        // The verb is the text before the first space; the argument is everything after it and may
        // be empty, as in "id ".
        const QString verb = step.section(u' ', 0, 0);
        const QString arg = step.section(u' ', 1);
        // Any verb other than tag, id, class or element, such as "pclass", is treated as a
        // pseudo-class choice.
        if (verb == "tag")
            draft.chooseTag(arg);
        else if (verb == "id")
            draft.setId(arg);
        else if (verb == "class")
            draft.setClass(arg);
        else if (verb == "element")
            draft.choosePseudoElement(arg);
        else
            draft.choosePseudoClass(arg);
    }
    QCOMPARE(draft.current, current);
    QCOMPARE(draft.pseudoClass, pseudoClass);
}

void tst_SelectorRules::pseudoClassOnlyForAnchors()
{
    SelectorDraft draft;
    draft.chooseTag("A");
    // The pseudo-class list is enabled for the "A" tag; the next checks show it disabled for "P"
    // and for NoneItem.
    QVERIFY(draft.pseudoClassEnabled);
    draft.choosePseudoClass(":hover");
    // With the list disabled a selected pseudo-class is not applied again.
    draft.chooseTag("P");
    QVERIFY(!draft.pseudoClassEnabled);
    // The field is set directly to stand for a selection left over while the list is disabled;
    // setClass must then leave it out.
    draft.pseudoClass = ":hover";
    draft.setClass("x");
    QCOMPARE(draft.current, "P.x");
    // Choosing NoneItem as the tag also clears the id and the class.
    draft.chooseTag(NoneItem);
    QVERIFY(!draft.pseudoClassEnabled);
    QVERIFY(draft.id.isEmpty() && draft.cls.isEmpty());
}

void tst_SelectorRules::resultList()
{
    ResultList list;
    // addElement appends a new item and selects it; addDescendant adds " P" and addSibling adds
    // "+SPAN" to the selected item.
    list.addElement("DIV");
    list.addDescendant("P");
    list.addSibling("SPAN");
    QCOMPARE(list.items, QStringList{"DIV P+SPAN"});
    // deleteSibling removes the last "+" part and deleteDescendant removes the last " " part, in
    // that order here.
    list.deleteSibling();
    QCOMPARE(list.items, QStringList{"DIV P"});
    list.deleteDescendant();
    QCOMPARE(list.items, QStringList{"DIV"});
    list.deleteDescendant(); // no blank left: unchanged
    list.deleteSibling();
    QCOMPARE(list.items, QStringList{"DIV"});

    list.addElement("H1");
    list.addElement("H2");
    // After three elements have been added, the last one, at index 2, is selected.
    QCOMPARE(list.selected, 2);
    // moveUp swaps the selected item with the one before it, and the selection follows the item.
    list.moveUp();
    QCOMPARE(list.items, (QStringList{"DIV", "H2", "H1"}));
    QCOMPARE(list.selected, 1);
    list.moveUp();
    list.moveUp(); // already first
    QCOMPARE(list.items, (QStringList{"H2", "DIV", "H1"}));
    QCOMPARE(list.selected, 0);
    list.selected = 2;
    list.moveDown(); // already last
    QCOMPARE(list.selected, 2);

    list.selected = 1;
    // Deleting selects the item before the deleted one, or the new first item when the first was
    // deleted; an empty list selects -1.
    list.deleteItem();
    QCOMPARE(list.items, (QStringList{"H2", "H1"}));
    QCOMPARE(list.selected, 0); // the one before the deleted item
    list.deleteItem();
    QCOMPARE(list.selected, 0); // the first was deleted: the new first
    list.deleteItem();
    QVERIFY(list.items.isEmpty());
    QCOMPARE(list.selected, -1);
}

void tst_SelectorRules::resultListWithoutSelection()
{
    ResultList list;
    // An empty element is not added.
    list.addElement("");
    QVERIFY(list.items.isEmpty());
    list.items = {"A", "B"};
    // With no selection, every chaining, moving and deleting call must leave the items untouched.
    list.selected = -1;
    list.addDescendant("P");
    list.addSibling("P");
    list.deleteDescendant();
    list.moveUp();
    list.moveDown();
    list.deleteItem();
    QCOMPARE(list.items, (QStringList{"A", "B"}));
    QCOMPARE(list.selected, -1);
}

// "DIV+" is not a selector; browsers would drop the whole rule.
void tst_SelectorRules::chainingNothingChangesNothing()
{
    ResultList list;
    list.addElement("DIV");
    // Chaining an empty part must leave the item unchanged rather than produce an incomplete
    // selector.
    list.addDescendant("");
    list.addSibling("");
    QCOMPARE(list.items, QStringList{"DIV"});
}

void tst_SelectorRules::finalSelector()
{
    ResultList list;
    // An empty list returns the draft selector it is given; a list with items joins them with ", "
    // and ignores the argument.
    QCOMPARE(list.finalSelector("P.x"), "P.x");
    list.items = {"H1", "H2"};
    QCOMPARE(list.finalSelector("P.x"), "H1, H2");
}

// QTEST_GUILESS_MAIN creates a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(tst_SelectorRules)
#include "tst_selectorrules.moc"
