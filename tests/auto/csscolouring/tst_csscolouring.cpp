#include "core/io/sheetfile.h"
#include "core/sheet/csscolouring.h"
#include "core/sheet/sheettext.h"

#include <QDir>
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

QTEST_GUILESS_MAIN(tst_CssColouring)
#include "tst_csscolouring.moc"
