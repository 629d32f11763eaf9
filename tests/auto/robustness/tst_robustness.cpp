// Inputs the fuzz targets in fuzz/ found to break a property, each reduced to
// its smallest form: nothing of a sheet is lost, a sheet written and read
// again stays the same, the panel's round trip is a fixed point, and a file
// is written back byte for byte or refused with a message.
#include "core/io/sheetfile.h"
#include "core/panel/declarationgenerator.h"
#include "core/panel/declarationparser.h"
#include "core/panel/panelvocabulary.h"
#include "core/sheet/sheetreader.h"
#include "core/sheet/sheettext.h"

#include <QTest>

using namespace qm::core;

class tst_Robustness : public QObject
{
    Q_OBJECT
private slots:
    void sheetSurvivesRoundTrips_data();
    void sheetSurvivesRoundTrips();
    void memoEditsKeepTheStylesAfterThem_data();
    void memoEditsKeepTheStylesAfterThem();
    void panelRoundTripIsAFixedPoint_data();
    void panelRoundTripIsAFixedPoint();
    void fileBytes_data();
    void fileBytes();
};

void tst_Robustness::sheetSurvivesRoundTrips_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("mustKeep"); // in the written text

    QTest::newRow("slash in an import")
        << QStringList{"@import url(css/base.css);", "P { }"} << "@import url(css/base.css);";
    QTest::newRow("backslash ending a selector line") << QStringList{"A\\", "B { }"} << "A\\";
    QTest::newRow("comment left open in the last body") << QStringList{"A { /* x"} << "/* x";
    QTest::newRow("comment left open, then a blank line")
        << QStringList{" {", "/*", "", "}"} << "/*";
    QTest::newRow("braces left open") << QStringList{"{{{"} << "{";
    QTest::newRow("quote left open in a selector") << QStringList{"'", "{{"} << "'";
    QTest::newRow("control character between slash and star")
        << QStringList{QStringLiteral("a/\x01*b {}")} << "a/";
}

void tst_Robustness::sheetSurvivesRoundTrips()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, mustKeep);
    const QStringList once = RebuildSheetLines(LoadSheetIntoTable(lines));
    QVERIFY2(once.join(u'\n').contains(mustKeep), qPrintable(once.join(u'|')));
    // After one more round (which settles the empty last lines of bodies)
    // the editor reads what it wrote into the same table and writes it again
    // unchanged: nothing piles up from save to save.
    const HMassiv read = LoadSheetIntoTable(RebuildSheetLines(LoadSheetIntoTable(once)));
    const QStringList settled = RebuildSheetLines(read);
    QCOMPARE(LoadSheetIntoTable(settled), read);
    QCOMPARE(RebuildSheetLines(LoadSheetIntoTable(settled)), settled);
}

void tst_Robustness::memoEditsKeepTheStylesAfterThem_data()
{
    QTest::addColumn<QStringList>("memo");
    QTest::newRow("comment not closed yet") << QStringList{"color: red; /* to do"};
    QTest::newRow("brace typed") << QStringList{"{", "color: red;"};
    QTest::newRow("marker line closing an earlier comment")
        << QStringList{"/* old", UnsupportedMarker, "color: red;"};
}

void tst_Robustness::memoEditsKeepTheStylesAfterThem()
{
    // Half-typed text in one style must not take the styles after it when
    // the sheet is read again (undo, redo, reopening the saved file).
    QFETCH(QStringList, memo);
    HMassiv table;
    table.styles = {StyleEntry{"Body", memo, {}, false},
                    StyleEntry{"H1", {"margin: 0;", ""}, {}, false},
                    StyleEntry{"P", {"color: blue;", ""}, {}, false}};
    const QStringList written = RebuildSheetLines(table);
    const HMassiv read = LoadSheetIntoTable(written);
    QCOMPARE(read.allNames(), (QStringList{"Body", "H1", "P"}));
    QCOMPARE(read.styles.at(2).declarations(), (QStringList{"color: blue;", ""}));
    const QStringList again = RebuildSheetLines(read);
    QCOMPARE(RebuildSheetLines(LoadSheetIntoTable(again)), again);
}

void tst_Robustness::panelRoundTripIsAFixedPoint_data()
{
    QTest::addColumn<QStringList>("memo");
    QTest::addColumn<QString>("mustKeep"); // in the lines shown

    QTest::newRow("comment over two lines")
        << QStringList{"color: red; /* two", "lines */"} << "/* two\nlines */";
    QTest::newRow("comment line starting with a semicolon")
        << QStringList{"/* note:", ";old value", "*/"} << "/* note:\n;old value\n*/";
    QTest::newRow("empty line inside a comment")
        << QStringList{"/* a", "", "b */"} << "/* a\n\nb */";
    QTest::newRow("comment left open") << QStringList{"/*", ""} << "/*";
    QTest::newRow("brace left open") << QStringList{"{"} << "{";
    QTest::newRow("bracket left open after a semicolon line") << QStringList{"(\"", ";"} << "(\"";
    QTest::newRow("escape before the line end") << QStringList{"\\", "t"} << "\\";
    QTest::newRow("escape and control character") << QStringList{QStringLiteral("\\\x01")} << "\\";
    QTest::newRow("string ended by the line, then a shorthand")
        << QStringList{"\"", ";font:;font-size:0"} << "font:;";
    QTest::newRow("string going on after a backslash") << QStringList{"'\\", "\\", "}"} << "'\\";
    QTest::newRow("comment mark inside a continued string")
        << QStringList{"'\\", "/*", ";"} << "/*";
    QTest::newRow("semicolon line inside a continued string")
        << QStringList{"content: '\\", ";a'"} << "'\\\n;a'";
    QTest::newRow("family left open") << QStringList{"font-family:("} << "font-family:(";
    QTest::newRow("family string ended by the line")
        << QStringList{"font-family:'", ",e"} << "font-family:'";
}

void tst_Robustness::panelRoundTripIsAFixedPoint()
{
    QFETCH(QStringList, memo);
    QFETCH(QString, mustKeep);
    const QStringList fonts = FontFamilyItems({"Arial", "Times New Roman"});

    const PanelResult shown = DeclarationsToPanel(PanelState(), memo, fonts);
    QVERIFY2(shown.lines.join(u'\n').contains(mustKeep), qPrintable(shown.lines.join(u'|')));
    // A click on the panel regenerates the lines; showing them again
    // changes neither the panel nor the lines.
    PanelState state = shown.state;
    const QStringList generated = PanelToDeclarations(state, shown.lines);
    const PanelResult again = DeclarationsToPanel(shown.state, generated, fonts);
    QCOMPARE(again.lines, shown.lines);
    QVERIFY(again.state == shown.state);
}

void tst_Robustness::fileBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("opens");

    QTest::newRow("utf-8 mark before bytes that are no utf-8")
        << QByteArray("\xEF\xBB\xBF/* \xCF\xF0\xE8\xEC\xE5\xF0 */\r\nA {\r\n}\r\n") << false;
    QTest::newRow("utf-16 with half a character at the end") << QByteArray("\xFF\xFE"
                                                                           "A\0{\0}\0\r\0\n\0\x20",
                                                                           13)
                                                             << false;
    QTest::newRow("utf-16 starting with a second mark")
        << QByteArray("\xFE\xFF\xFE\xFF\0A\0\r\0\n", 10) << true;
    QTest::newRow("utf-8 starting with a second mark") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                                                                     "A {\n}\n")
                                                       << true;
}

void tst_Robustness::fileBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, opens);
    const DecodedText d = decodeSheetBytes(bytes);
    QCOMPARE(d.ok, opens);
    if (!opens) {
        // Refused rather than opened with characters that a save would lose.
        QVERIFY(d.error.startsWith(QStringLiteral("Файл повреждён")));
        return;
    }
    TextFormat format = d.format;
    QCOMPARE(encodeSheetLines(d.lines(), &format), bytes);
}

QTEST_GUILESS_MAIN(tst_Robustness)
#include "tst_robustness.moc"
