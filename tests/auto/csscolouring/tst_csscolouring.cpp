#include "core/io/sheetfile.h"
#include "core/sheet/csscolouring.h"
#include "core/sheet/csslinestates.h"
#include "core/sheet/sheettext.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTest>

using namespace qm::core;

namespace {

// One letter per character: s selector, p property, v value, c comment,
// q string, a at-rule, m marker, "." plain.
QString letters(const QList<CssRun> &runs, qsizetype length)
{
    QString out(length, u'.');
    for (const CssRun &run : runs) {
        const char letter = ".spvcqam"[int(run.role)];
        for (qsizetype i = run.start; i < run.start + run.length; ++i)
            out[i] = QLatin1Char(letter);
    }
    return out;
}

// The letters of every line, joined by "\n" as the lines are.
QString colourText(const QString &text, CssLineState start)
{
    const QStringList lines = text.split(u'\n');
    const QList<QList<CssRun>> runs = colourCssLines(lines, start);
    QStringList out;
    for (qsizetype i = 0; i < lines.size(); ++i)
        out.append(letters(runs.at(i), lines.at(i).size()));
    return out.join(u'\n');
}

CssLineState stateAfter(const QStringList &lines, CssLineState state)
{
    for (const QString &line : lines)
        state = colourCssLine(line, state);
    return state;
}

} // namespace

class tst_CssColouring : public QObject
{
    Q_OBJECT

private slots:
    void roles_data();
    void roles();
    void stateAtLineEnd_data();
    void stateAtLineEnd();
    void realSheetsLineByLine();
    void linesInAnyOrderAsFromTheTop();
    void linesNearTheTopReadNoFurther();
};

void tst_CssColouring::roles_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("inDeclarations"); // the memo of a style
    QTest::addColumn<QString>("expected");

    QTest::newRow("rule") << "h1 { color: red; }" << false << "ss...ppppp..vvv...";
    QTest::newRow("selector list with combinators is one run")
        << "ul > li, a:hover {" << false << "ssssssssssssssss..";
    QTest::newRow("value of several words is one run")
        << "margin: 0 auto;" << true << "pppppp..vvvvvv.";
    QTest::newRow("function and !important in a value")
        << "width: calc(100% - 2px) !important;" << true << "ppppp..vvvvvvvvvvvvvvvvvvvvvvvvvvv.";
    QTest::newRow("comment inside a value")
        << "color: /* x */ red;" << true << "ppppp..ccccccc.vvv.";
    QTest::newRow("comment over two lines") << "/* a\nb */ p {" << false << "cccc\ncccc.s..";
    QTest::newRow("brace in a string opens nothing")
        << "a[title=\"{\"] { x: y }" << false << "ssssssssqqqs...p..v..";
    QTest::newRow("escaped colon stays in the class name")
        << ".hover\\:x:hover {" << false << "sssssssssssssss..";
    QTest::newRow("@media holds rules") << "@media screen {\n  a { color: red }\n}" << false
                                        << "aaaaaaaaaaaaa..\n..s...ppppp..vvv..\n.";
    QTest::newRow("@keyframes holds selectors")
        << "@keyframes spin { from { opacity: 0 } }" << false
        << "aaaaaaaaaaaaaaa...ssss...ppppppp..v....";
    QTest::newRow("@font-face holds declarations; unquoted url keeps its ;")
        << "@font-face { font-family: x; src: url(a;b.woff) }" << false
        << "aaaaaaaaaa...ppppppppppp..v..ppp..vvvvqqqqqqqqv..";
    QTest::newRow("@import ends at its ;")
        << "@import url(\"a.css\"); p {}" << false << "aaaaaaaaaaaaqqqqqqqa..s...";
    QTest::newRow("nested rule among declarations")
        << "&:hover { color: red }" << true << "sssssss...ppppp..vvv..";
    QTest::newRow("inner text of a block style") << "a{b:c}" << false << "s.p.v.";
    QTest::newRow("string going on after a backslash")
        << "a::after { content: \"x\\\ny\"; }" << false << "ssssssss...ppppppp..qqq\nqq...";
    QTest::newRow("string without a backslash ends with its line, the value goes on")
        << "content: \"abc\nb: c" << true << "ppppppp..qqqq\nvvvv";
    QTest::newRow("marker line") << "a: b;\n" + UnsupportedMarker << true
                                 << "p..v.\n" + QString(UnsupportedMarker.size(), u'm');
    QTest::newRow("marker line inside a comment is comment")
        << "/*\n" + UnsupportedMarker << true << "cc\n" + QString(UnsupportedMarker.size(), u'c');
}

void tst_CssColouring::roles()
{
    QFETCH(QString, text);
    QFETCH(bool, inDeclarations);
    QFETCH(QString, expected);
    const CssLineState start =
        inDeclarations ? CssLineState::declarations() : CssLineState::rules();
    QCOMPARE(colourText(text, start), expected);
}

void tst_CssColouring::stateAtLineEnd_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("backAtRules"); // the state is the sheet's start again

    QTest::newRow("rule over three lines") << QStringList{"h1,", "h2 {", "  color: red; }"} << true;
    QTest::newRow("declarations left open") << QStringList{"h1 {", "color: red"} << false;
    QTest::newRow("comment left open") << QStringList{"/* a {", "b }"} << false;
    QTest::newRow("braces in comments and strings")
        << QStringList{"a { content: '}' /* } */ }", "/* { */"} << true;
    QStringList deep;
    for (int i = 0; i < 25; ++i)
        deep.append(QStringLiteral("@media x {"));
    deep.append(QStringLiteral("a { b: c }"));
    for (int i = 0; i < 25; ++i)
        deep.append(QStringLiteral("}"));
    QTest::newRow("blocks nested deeper than the state keeps") << deep << true;
}

void tst_CssColouring::stateAtLineEnd()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, backAtRules);
    const CssLineState end = stateAfter(lines, CssLineState::rules());
    QCOMPARE(end == CssLineState::rules(), backAtRules);
    QVERIFY(end.toInt() >= 0);
    QCOMPARE(CssLineState::fromInt(end.toInt()), end);
}

// Real sheets coloured one line at a time, as a view colours the lines in
// sight from the state cached for each: the state alone (what the view
// computes for the lines above) agrees with the state found with the runs,
// every state fits a text block's state, the runs stay in their line in
// order, and each sheet ends where it began.
void tst_CssColouring::realSheetsLineByLine()
{
    const QDir corpus(QStringLiteral(QM_TEST_DATA_DIR "/corpus"));
    const QStringList files = corpus.entryList({QStringLiteral("*.css")}, QDir::Files);
    QVERIFY(!files.isEmpty());
    for (const QString &file : files) {
        const FileRead read = readWholeFile(corpus.filePath(file));
        QVERIFY2(read.ok, qPrintable(file));
        const QStringList lines = decodeSheetBytes(read.bytes).lines();
        CssLineState withRuns = CssLineState::rules();
        CssLineState alone = CssLineState::rules();
        for (qsizetype n = 0; n < lines.size(); ++n) {
            const QString &line = lines.at(n);
            QList<CssRun> runs;
            withRuns = colourCssLine(line, withRuns, &runs);
            alone = colourCssLine(line, alone);
            const QByteArray where = (file + u':' + QString::number(n + 1)).toUtf8();
            QVERIFY2(withRuns == alone, where);
            QVERIFY2(withRuns.toInt() >= 0, where);
            qsizetype end = 0;
            for (const CssRun &run : runs) {
                QVERIFY2(run.start >= end && run.length > 0, where);
                QVERIFY2(run.role != CssRole::Plain, where);
                end = run.start + run.length;
            }
            QVERIFY2(end <= line.size(), where);
        }
        QVERIFY2(withRuns == CssLineState::rules(), qPrintable(file));
    }
}

namespace {

// A sheet of a few hundred lines whose states reach across lines: comments
// and strings over several lines, @media and @supports blocks holding rules
// that hold nested rules, braces inside comments and strings.
QStringList mixedSheet(quint32 seed, int pieces)
{
    const QStringList kinds[] = {
        {"h1, h2 {", "  color: red; /* one", "  still comment { */ margin: 0 auto;", "}"},
        {"/* a comment", "   p { not: a rule }", "*/"},
        {"a::after {", "  content: \"x\\", "}{ still the string\";", "  top: 0 }"},
        {"@media screen and (min-width: 10px) {", "  .x { color: blue }",
         "  @supports (display: grid) {", "    .y {", "      &:hover { color: red }", "    }",
         "  }", "}"},
        {"div", ">", "span { background: url(\"a{b}.png\") }"},
        {"@import url(\"a.css\");", "p { /* } */ width: calc(100% - 2px) !important; }"},
        {"ul li {", "  margin:", "    0", "    1px;", "}"},
    };
    QRandomGenerator random(seed);
    QStringList lines;
    for (int i = 0; i < pieces; ++i)
        lines += kinds[random.bounded(int(std::size(kinds)))];
    return lines;
}

// The order lines are painted in: pages here and there, lines alone.
QList<qsizetype> randomOrder(qsizetype count, QRandomGenerator &random)
{
    QList<qsizetype> order;
    for (qsizetype line = 0; line < count; ++line)
        order.append(line);
    std::shuffle(order.begin(), order.end(), random);
    return order;
}

} // namespace

// The kept states colour each line as colouring the whole text from its top
// does, whatever order the lines are asked in, and still after edits above,
// inside and below the lines already coloured, each reported from its first
// changed line.
void tst_CssColouring::linesInAnyOrderAsFromTheTop()
{
    QStringList lines = mixedSheet(7, 220);
    QVERIFY(lines.size() > 6 * CssLineStates::Spacing);
    QRandomGenerator random(11);
    CssLineStates states;
    const CssLineStates::LineAt lineAt = [&lines](qsizetype l) { return lines.at(l); };

    // A page from `page` on, then every line in a random order.
    const auto checkAll = [&](const char *step, qsizetype page) {
        const QList<QList<CssRun>> expected = colourCssLines(lines, CssLineState::rules());
        QList<qsizetype> order;
        page = qBound<qsizetype>(0, page, lines.size() - 40);
        for (qsizetype l = page; l < page + 40; ++l)
            order.append(l);
        order += randomOrder(lines.size(), random);
        for (qsizetype line : std::as_const(order)) {
            QList<CssRun> runs;
            states.colour(line, lines.at(line), lineAt, &runs);
            if (runs != expected.at(line))
                return QString::fromLatin1("%1: line %2 %3")
                    .arg(step)
                    .arg(line)
                    .arg(lines.at(line));
        }
        return QString();
    };
    QString failure = checkAll("first", random.bounded(int(lines.size())));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    struct Edit
    {
        const char *name;
        qsizetype at; // -1: the last line
        int removed;
        QStringList added;
    };
    const Edit edits[] = {
        {"a comment opened near the top", 3, 0, {"/* opened"}},
        {"the comment closed again lower", 300, 0, {"*/"}},
        {"a block opened and left open", 2 * CssLineStates::Spacing, 0, {"@media print {"}},
        {"lines removed across a checkpoint", 3 * CssLineStates::Spacing - 2, 5, {}},
        {"a string left open at the last line", -1, 1, {"p { content: \"a\\"}},
        {"the first line changed", 0, 1, {"x {"}},
        {"a line changed on a checkpoint", CssLineStates::Spacing, 1, {"@supports (x) {"}},
    };
    for (const Edit &edit : edits) {
        const qsizetype at = edit.at < 0 ? lines.size() - 1 : edit.at;
        // The lines just below the edit were the last ones coloured.
        for (qsizetype l = at; l < qMin(at + 3, lines.size()); ++l)
            states.colour(l, lines.at(l), lineAt, nullptr);
        lines.remove(at, edit.removed);
        for (qsizetype i = 0; i < edit.added.size(); ++i)
            lines.insert(at + i, edit.added.at(i));
        states.linesChangedFrom(at);
        failure = checkAll(edit.name, at + 3);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // Another text altogether.
    lines = mixedSheet(8, 150);
    states.clear();
    failure = checkAll("another text", 0);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// A view showing the top of a long text reads only the lines above the ones
// it colours; after a jump to the end, the lines there and a page further up
// cost no more than the lines back to a kept state; an edit far below the
// lines in sight costs nothing at the top.
void tst_CssColouring::linesNearTheTopReadNoFurther()
{
    const QStringList lines = mixedSheet(3, 2000);
    qsizetype reads = 0;
    const CssLineStates::LineAt lineAt = [&](qsizetype l) {
        ++reads;
        return lines.at(l);
    };
    CssLineStates states;
    const auto paint = [&](qsizetype first, qsizetype count) {
        reads = 0;
        for (qsizetype l = first; l < first + count; ++l)
            states.colour(l, lines.at(l), lineAt, nullptr);
        return reads;
    };
    QCOMPARE(paint(0, 40), 0);
    QCOMPARE(paint(0, 40), 0);
    QVERIFY(states.linesKnown() <= CssLineStates::Spacing);
    const qsizetype last = lines.size() - 40;
    QCOMPARE(paint(last, 40), last - 40);
    QVERIFY(paint(last - 300, 40) <= CssLineStates::Spacing);
    QVERIFY(paint(last, 40) <= CssLineStates::Spacing);
    states.linesChangedFrom(lines.size() / 2);
    QCOMPARE(paint(0, 40), 0);
}

QTEST_GUILESS_MAIN(tst_CssColouring)
#include "tst_csscolouring.moc"
