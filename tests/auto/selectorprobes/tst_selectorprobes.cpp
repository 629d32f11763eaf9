/*
 * Tests the helpers that turn a style table into selector probes and fold probe answers back into
 * one result per style. matchableSelector takes out dynamic states and pseudo-elements,
 * splitSelectorList cuts a selector list at top-level commas, and selectorProbes pairs each part
 * with the index of its style. probesJson sends only the probe texts, in probe order, so the
 * answers are read back by position, and styleMatches combines them per style index.
 * styleFilterMatches is the case-insensitive text filter over style names.
 */
#include "core/preview/selectorprobes.h"
#include "core/session/stylefilter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace qm::core;

// QTest data columns of these list types need them registered as metatypes.
Q_DECLARE_METATYPE(QList<ProbeAnswer>)
Q_DECLARE_METATYPE(QList<StyleMatch>)

class tst_SelectorProbes : public QObject
{
    Q_OBJECT

private slots:
    void matchable_data();
    void matchable();
    void split_data();
    void split();
    void probesOfATable();
    void answersPerStyle_data();
    void answersPerStyle();
    void filter_data();
    void filter();
};

void tst_SelectorProbes::matchable_data()
{
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QString>("expected");

    QTest::newRow("state taken out") << "a:hover"
                                     << "a";
    // Only the listed states are removed; structural pseudo-classes such as :first-child and
    // :checked stay, as the next rows show.
    QTest::newRow("every state of the list")
        << "a:focus:focus-within:focus-visible:active:visited:link"
        << "a";
    QTest::newRow("letter case of the state") << "A:HOVER"
                                              << "A";
    QTest::newRow("other pseudo-classes kept") << "li:first-child:checked"
                                               << "li:first-child:checked";
    QTest::newRow("pseudo-element taken out") << ".icon::before"
                                              << ".icon";
    // The one-colon forms :first-line and :after are treated as pseudo-elements too, and each list
    // part is handled on its own.
    QTest::newRow("old one-colon pseudo-elements") << "p:first-line, p:after"
                                                   << "p, p";
    // Everything after a pseudo-element up to the end of its compound goes with it, so :active
    // here goes even though it is a state.
    QTest::newRow("what follows a pseudo-element goes with it")
        << ".range::-webkit-slider-thumb:active"
        << ".range";
    QTest::newRow("functional pseudo-element") << "x-card::part(label)"
                                               << "x-card";
    // A compound left empty becomes * so that the combinators around it still have something to
    // join.
    QTest::newRow("empty compound becomes *") << ":hover"
                                              << "*";
    QTest::newRow("empty compound between combinators") << ".a :focus-within > b"
                                                        << ".a * > b";
    QTest::newRow("empty compound before a child combinator without blanks") << "::selection>b"
                                                                             << "*>b";
    // Arguments of :not() and :is() are copied unchanged, because removing a state inside them
    // would change what the outer selector matches.
    QTest::newRow("inside :not() as written") << "a:not(:hover)"
                                              << "a:not(:hover)";
    QTest::newRow("inside :is() as written") << ":is(a:hover, b::after)"
                                             << ":is(a:hover, b::after)";
    QTest::newRow("state after :not() taken out") << "a:not([href]):not([class]):hover"
                                                  << "a:not([href]):not([class])";
    // An escaped colon, a colon in a quoted attribute value and a plus inside brackets are skipped
    // by the scan, so they are neither states nor combinators.
    QTest::newRow("escaped colon in a class name") << ".hover\\:underline:hover"
                                                   << ".hover\\:underline";
    QTest::newRow("hex escape with its blank") << ".\\31 0:hover"
                                               << ".\\31 0";
    QTest::newRow("colon inside an attribute value") << "[title=\":hover\"]:hover"
                                                     << "[title=\":hover\"]";
    QTest::newRow("plus inside :nth-child is no combinator") << "li:nth-child(2n+1):hover"
                                                             << "li:nth-child(2n+1)";
    QTest::newRow("sibling combinators") << ".a:checked + .b:focus ~ c"
                                         << ".a:checked + .b ~ c";
}

void tst_SelectorProbes::matchable()
{
    QFETCH(QString, selector);
    QFETCH(QString, expected);
    QCOMPARE(matchableSelector(selector), expected);
}

void tst_SelectorProbes::split_data()
{
    QTest::addColumn<QString>("selectors");
    QTest::addColumn<QStringList>("parts");

    QTest::newRow("one") << " h1 " << QStringList{"h1"};
    QTest::newRow("list") << "h1, h2 ,h3" << QStringList{"h1", "h2", "h3"};
    QTest::newRow("commas inside brackets, strings and escapes")
        << ":is(a, b), [title=\"x,y\"], .a\\,b"
        << QStringList{":is(a, b)", "[title=\"x,y\"]", ".a\\,b"};
    // Parts that are empty after trimming are dropped, so "a,, b," gives two parts.
    QTest::newRow("empty parts left out") << "a,, b," << QStringList{"a", "b"};
}

void tst_SelectorProbes::split()
{
    QFETCH(QString, selectors);
    QFETCH(QStringList, parts);
    QCOMPARE(splitSelectorList(selectors), parts);
}

void tst_SelectorProbes::probesOfATable()
{
    HMassiv table;
    const auto add = [&](const QString &name, bool block = false) {
        table.styles.append(StyleEntry{name, {}, {}, block});
    };
    add("LINK_HTML");
    add("a:hover, p::after");
    add("@media screen", true);
    add("@font-face");
    add("");
    add("Link_Html");
    add(".card");
    const QList<SelectorProbe> probes = selectorProbes(table);
    // Style 1 gives two probes, one per part, both with index 1; index 0 and 5 (LINK_HTML in
    // either letter case), the block at 2, the @font-face at 3 and the empty name at 4 give none.
    const QList<SelectorProbe> expected = {{1, "a"}, {1, "p"}, {6, ".card"}};
    QCOMPARE(probes, expected);

    const QJsonArray json = QJsonDocument::fromJson(probesJson(probes)).array();
    // The JSON holds the matchable texts only, without style indexes.
    QCOMPARE(json, (QJsonArray{"a", "p", ".card"}));
}

void tst_SelectorProbes::answersPerStyle_data()
{
    QTest::addColumn<QList<ProbeAnswer>>("answers"); // for a, b (style 0), c (style 2)
    QTest::addColumn<QList<StyleMatch>>("expected");

    using A = ProbeAnswer;
    using M = StyleMatch;
    // Style 1 has no probe and so is always Unchecked; a style with any Match is Match, otherwise
    // any Rejected makes it Unchecked, and only all NoMatch gives NoMatch.
    QTest::newRow("one part matching is enough") << QList<A>{A::NoMatch, A::Match, A::NoMatch}
                                                 << QList<M>{M::Match, M::Unchecked, M::NoMatch};
    QTest::newRow("no part matching") << QList<A>{A::NoMatch, A::NoMatch, A::Match}
                                      << QList<M>{M::NoMatch, M::Unchecked, M::Match};
    QTest::newRow("a rejected part leaves the style unchecked")
        << QList<A>{A::Rejected, A::NoMatch, A::Rejected}
        << QList<M>{M::Unchecked, M::Unchecked, M::Unchecked};
    QTest::newRow("a rejected part and a match") << QList<A>{A::Match, A::Rejected, A::NoMatch}
                                                 << QList<M>{M::Match, M::Unchecked, M::NoMatch};
    // With one answer, b and c have none; b's missing answer makes style 0 Unchecked despite a's
    // NoMatch.
    QTest::newRow("missing answers count as rejected")
        << QList<A>{A::NoMatch} << QList<M>{M::Unchecked, M::Unchecked, M::Unchecked};
}

void tst_SelectorProbes::answersPerStyle()
{
    QFETCH(QList<ProbeAnswer>, answers);
    QFETCH(QList<StyleMatch>, expected);
    const QList<SelectorProbe> probes = {{0, "a"}, {0, "b"}, {2, "c"}};
    QCOMPARE(styleMatches(3, probes, answers), expected);
}

void tst_SelectorProbes::filter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<bool>>("shown"); // of .Card, h1, .кнопка:hover, #nav a

    QTest::newRow("empty shows all") << "" << QList<bool>{true, true, true, true};
    QTest::newRow("letter case ignored") << "CARD" << QList<bool>{true, false, false, false};
    // Latin a matches .Card and #nav a but not .кнопка:hover, whose а is a Cyrillic letter.
    QTest::newRow("anywhere in the selector") << "a" << QList<bool>{true, false, false, true};
    QTest::newRow("Cyrillic letter case ignored")
        << "КНОП" << QList<bool>{false, false, true, false};
    // The text is matched as one substring, blank included, not as separate words.
    QTest::newRow("blank and punctuation are text")
        << "v a" << QList<bool>{false, false, false, true};
}

void tst_SelectorProbes::filter()
{
    QFETCH(QString, text);
    QFETCH(QList<bool>, shown);
    const QStringList names = {".Card", "h1", ".кнопка:hover", "#nav a"};
    QCOMPARE(styleFilterMatches(names, text), shown);
}

QTEST_GUILESS_MAIN(tst_SelectorProbes)
#include "tst_selectorprobes.moc"
