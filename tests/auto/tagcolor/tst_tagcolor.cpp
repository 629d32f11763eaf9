/*
 * Tests the preview editor's tag colouring functions, called directly on strings and positions
 * without any widget. tagColourRuns splits text into black, maroon and blue runs;
 * tagRangeAroundCaret picks the span to recolour around a caret; deletionNeedsRecolouring decides
 * whether a deletion forces a recolour; typedCharacterColour chooses the colour of a newly typed
 * character; hyperlinkSkeleton and caretAfterInsertion build a link around a selection. The
 * letters helper renders runs as one letter per character, so expectations read as strings.
 */
#include "core/preview/tagcolouring.h"
#include <QTest>

using namespace qm::core;

// Registers DeleteKey so it can be used as a QTest data column.
Q_DECLARE_METATYPE(DeleteKey)

namespace {

// One letter per character: k black, m maroon, b blue; "." outside the range.
QString letters(const QList<TagColourRun> &runs, qsizetype textLength)
{
    // Starts with every position as '.', so characters no run covers keep the dot. Any colour
    // other than Black or Maroon is shown as 'b'.
    QString out(textLength, QLatin1Char('.'));
    for (const TagColourRun &run : runs) {
        const QChar letter = run.colour == TagColour::Black    ? QLatin1Char('k')
                             : run.colour == TagColour::Maroon ? QLatin1Char('m')
                                                               : QLatin1Char('b');
        for (qsizetype i = run.start; i < run.start + run.length; ++i)
            out[i] = letter;
    }
    return out;
}

} // namespace

class tst_TagColor : public QObject
{
    Q_OBJECT

private slots:
    void colouringRule_data();
    void colouringRule();
    void runsAreMaximal();
    void rangeAroundCaret_data();
    void rangeAroundCaret();
    void deletion_data();
    void deletion();
    void typedColour_data();
    void typedColour();
    void hyperlinkSkeletonLeavesCaretInHref();
};

void tst_TagColor::colouringRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("expected");

    // The end is far past any text, and the function clamps it to the text length.
    const int all = 9999999;
    QTest::newRow("plain text") << "abc" << 0 << all << "kkk";
    // In the expected string, the tag and both quotes are maroon, only the quoted "u" is blue, and
    // the "t" after '>' is black.
    QTest::newRow("anchor with a quoted value")
        << R"(<a href="u">t)" << 0 << all << "mmmmmmmmmbmmk";
    QTest::newRow("braces count as tags") << "p{c:r}x" << 0 << all << "kmmmmmk";
    QTest::newRow("quote outside a tag is text") << R"(a"b<i>)" << 0 << all << "kkkmmm";
    // The '>' inside the quotes is coloured blue yet still ends the tag, so everything after it,
    // including the later quote, is black.
    QTest::newRow("> inside a quoted value ends the tag")
        << R"(<a "x>y"z>w)" << 0 << all << "mmmmbbkkkkk";
    QTest::newRow("odd quotes turn the next tag blue up to its quote")
        << R"(<a "x>y<b "z>)" << 0 << all << "mmmmbbkbbbmmm";
    QTest::newRow("empty value") << R"(<a b="">)" << 0 << all << "mmmmmmmm";
    // Colouring begins afresh at position 3 as if outside a tag, so 'c' and '>' come out black.
    // Positions 3 and 4 are both coloured, which makes the end inclusive.
    QTest::newRow("range starts outside any tag") << "ab<c>d" << 3 << 4 << "...kk.";
    QTest::newRow("both ends included") << "<a>b" << 0 << 2 << "mmm.";
    // The start -5 becomes 0, and the inclusive end 1 colours two characters.
    QTest::newRow("negative start clamped") << "<a>b" << -5 << 1 << "mm..";
    QTest::newRow("end beyond the text clamped") << "x<" << 1 << 50 << ".m";
    QTest::newRow("end before start colours nothing") << "<a>" << 2 << 1 << "...";
    QTest::newRow("empty text") << "" << 0 << all << "";
}

void tst_TagColor::colouringRule()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, expected);
    QCOMPARE(letters(tagColourRuns(text, from, to), text.size()), expected);
}

// The runs must tile the whole text from position 0 without gaps. Each run must be non-empty, and
// neighbouring runs must differ in colour.
void tst_TagColor::runsAreMaximal()
{
    const QString text = R"(<p class="a">Hi <b>there</b></p> {x:"y"})";
    const QList<TagColourRun> runs = tagColourRuns(text, 0, text.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        QCOMPARE(runs[i].start, next);
        QVERIFY(runs[i].length > 0);
        if (i > 0)
            QVERIFY(runs[i].colour != runs[i - 1].colour);
        next += runs[i].length;
    }
    QCOMPARE(next, text.size());
}

void tst_TagColor::rangeAroundCaret_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");

    // 'from' is the position of '<' and 'to' is one past '>'. For "x<ab>y" that gives 1 and 5.
    // When there is no tag, the range is the whole text.
    QTest::newRow("inside a tag") << "x<ab>y" << 3 << 1 << 5;
    QTest::newRow("just typed > at the end") << "x<ab>" << 5 << 1 << 5;
    QTest::newRow("unclosed tag runs to the end") << "x<ab c" << 3 << 1 << 6;
    QTest::newRow("no tags: whole text") << "abc" << 1 << 0 << 3;
    QTest::newRow("brace block") << "a{b}c" << 2 << 1 << 4;
    // The first tag is unclosed, so it runs into the second tag and the range covers all 7
    // characters.
    QTest::newRow("deleted > joins two tags") << "<a b<c>" << 2 << 0 << 7;
}

void tst_TagColor::rangeAroundCaret()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(int, from);
    QFETCH(int, to);
    const TagRange range = tagRangeAroundCaret(text, caret);
    QCOMPARE(range.from, from);
    QCOMPARE(range.to, to);
}

void tst_TagColor::deletion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("selection");
    QTest::addColumn<DeleteKey>("key");
    QTest::addColumn<bool>("recolour");

    // Backspace at caret 3 removes the '>' at index 2, which changes tag boundaries. Removing a
    // letter does not.
    QTest::newRow("backspace over >") << "<a>" << 3 << 0 << DeleteKey::Backspace << true;
    QTest::newRow("backspace over a letter") << "<ab>" << 3 << 0 << DeleteKey::Backspace << false;
    QTest::newRow("backspace at the start") << "<a>" << 0 << 0 << DeleteKey::Backspace << false;
    // Delete at caret 1 removes the quote at index 1. At the end of the text nothing is removed,
    // and any selection always needs a recolour.
    QTest::newRow("delete before a quote") << R"(a"b)" << 1 << 0 << DeleteKey::Delete << true;
    QTest::newRow("delete at the end") << "<a>" << 3 << 0 << DeleteKey::Delete << false;
    QTest::newRow("any selection") << "abc" << 1 << 1 << DeleteKey::Delete << true;
}

void tst_TagColor::deletion()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(int, selection);
    QFETCH(DeleteKey, key);
    QFETCH(bool, recolour);
    QCOMPARE(deletionNeedsRecolouring(text, caret, selection, key), recolour);
}

void tst_TagColor::typedColour_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("colourBeforeQuote");
    // colourBeforeQuote is passed as the third argument.
    QTest::addColumn<int>("expected"); // -1: keep the colour before the caret

    const int keep = -1;
    const int black = int(TagColour::Black);
    const int maroon = int(TagColour::Maroon);
    const int blue = int(TagColour::Blue);
    QTest::newRow("start of text") << "<a>" << 0 << black << keep;
    QTest::newRow("after >") << "<a>" << 3 << black << black;
    QTest::newRow("after }") << "p{}" << 3 << black << black;
    QTest::newRow("after <") << "x<" << 2 << black << maroon;
    QTest::newRow("after {") << "p{" << 2 << black << maroon;
    QTest::newRow("after an ordinary letter") << "<ab" << 3 << black << keep;
    // An opening quote inside a tag turns the next character blue. A closing quote, or a quote
    // outside a tag, keeps the colour before the caret.
    QTest::newRow("after an opening quote in a tag") << R"(<a href=")" << 9 << maroon << blue;
    QTest::newRow("after a closing quote") << R"(<a href="u")" << 11 << blue << keep;
    QTest::newRow("after a quote outside a tag") << R"(<a> say ")" << 9 << black << keep;
    QTest::newRow("after a quote, tag opened at the first character")
        << R"(<")" << 2 << maroon << blue;
}

void tst_TagColor::typedColour()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(int, colourBeforeQuote);
    QFETCH(int, expected);
    const std::optional<TagColour> colour =
        typedCharacterColour(text, caret, TagColour(colourBeforeQuote));
    // An empty optional is mapped to -1, matching the keep value in the data.
    QCOMPARE(colour ? int(*colour) : -1, expected);
}

void tst_TagColor::hyperlinkSkeletonLeavesCaretInHref()
{
    // Replace the selected "word" in "a word b" the way the editor does.
    QString text = "a word b";
    qsizetype start = 2;
    qsizetype selection = 4;
    qsizetype caret = 0;
    // Each skeleton piece replaces the current selection. The caret then goes where
    // caretAfterInsertion puts it, and the next piece is inserted at that caret with an empty
    // selection.
    for (const ColouredInsertion &insertion : hyperlinkSkeleton()) {
        text.replace(start, selection, insertion.text);
        caret =
            caretAfterInsertion(start, insertion.text.size(), insertion.caretOffset, text.size());
        start = caret;
        selection = 0;
    }
    QCOMPARE(text, R"(a <a href="">  </a> b)");
    QCOMPARE(text.left(caret), R"(a <a href=")");
    // A caret offset that points before the start of the text is clamped to 0.
    QCOMPARE(caretAfterInsertion(1, 2, -10, 5), 0);
}

QTEST_GUILESS_MAIN(tst_TagColor)
#include "tst_tagcolor.moc"
