#include "core/panel/declarationgenerator.h"

#include <QtTest>

using namespace qm::core;

Q_DECLARE_METATYPE(PanelState)

namespace {
PanelState withLength(PanelState s, int row, const QString &text, const QString &unit = "px")
{
    s.lengths[row] = {true, text, unit, 0, 0};
    return s;
}
PanelState withCombo(PanelState s, int combo, const QString &text)
{
    s.fonts[combo] = {true, text, -1};
    return s;
}
PanelState withButton(PanelState s, int group, int button)
{
    s.down[group] = button;
    return s;
}
PanelState withColor(PanelState s, int pair, ColorValue c)
{
    s.colors[pair] = {true, c};
    return s;
}
PanelState withPicture(PanelState s, const QString &path)
{
    s.picture = {path, path, true, true};
    return s;
}
} // namespace

class tst_Generator : public QObject
{
    Q_OBJECT
private slots:
    void generatedLines_data();
    void generatedLines();
    void everyRowInOrder();
    void keywordSizeEmptiesUnit();
    void pressingButtons();
    void keptLines_data();
    void keptLines();
    void secondRunChangesNothing();
};

void tst_Generator::generatedLines_data()
{
    QTest::addColumn<PanelState>("state");
    QTest::addColumn<QStringList>("lines");
    const PanelState s;
    QTest::newRow("start state writes nothing") << s << QStringList{};
    QTest::newRow("two families") << withCombo(withCombo(s, FontFamily, "Arial"), FontFamily2,
                                               "san-serif")
                                  << QStringList{"; Font-Family: Arial, san-serif;"};
    QTest::newRow("second family alone writes nothing")
        << withCombo(s, FontFamily2, "serif") << QStringList{};
    QTest::newRow("size without weight")
        << withCombo(s, FontSize, "12") << QStringList{"; Font-size: 12px;"};
    QTest::newRow("weight and size share a line")
        << withCombo(withCombo(s, FontWeight, "bold"), FontSize, "12")
        << QStringList{"; Font-weight: bold; Font-size: 12px;"};
    QTest::newRow("white but empty field")
        << withLength(s, TextIndent, "") << QStringList{"; Text-indent: px;"};
    QTest::newRow("empty unit writes a bare number")
        << withLength(s, LineHeight, "1.5", "") << QStringList{"; Line-height: 1.5;"};
    QTest::newRow("top and right margin on one line")
        << withLength(withLength(s, MarginRight, "2", "em"), MarginTop, "1")
        << QStringList{"; Margin-top: 1px; Margin-right: 2em;"};
    QTest::newRow("only the left clip field")
        << withLength(s, ClipLeft, "5") << QStringList{"; clip: rect(auto, auto, auto, 5px);"};
    QTest::newRow("transparent wins over the colour") << [&] {
        PanelState t = withColor(s, BackGroundColorPair, 0x0000FF);
        t.transparent = true;
        return t;
    }() << QStringList{"; BackGround-color: transparent;"};
    QTest::newRow("picture buttons need the picture")
        << withButton(withButton(s, BgPositionGroup, 0), BgRepeatGroup, 3) << QStringList{};
    QTest::newRow("picture path keeps its letter case")
        << withButton(withPicture(s, "Img/Photo A.GIF"), BgRepeatGroup, 3)
        << QStringList{"; BackGround-Image: url(Img/Photo A.GIF);",
                       "; BackGround-Repeat: no-repeat;"};
    QTest::newRow("text and border colour")
        << withColor(withColor(s, BorderColorPair, 0x123456), FontColorPair, 0x0000FF)
        << QStringList{"; color: RED; Border-color: #563412;"};
    QTest::newRow("align and vertical align")
        << withButton(withButton(s, VerticalAlignGroup, 7), TextAlignGroup, 2)
        << QStringList{"; Text-align: center; Vertical-align: top;"};
}

void tst_Generator::generatedLines()
{
    QFETCH(PanelState, state);
    QFETCH(QStringList, lines);
    QCOMPARE(PanelToDeclarations(state, {}), lines);
}

void tst_Generator::everyRowInOrder()
{
    PanelState s;
    for (int row = 0; row < LengthFieldCount; ++row)
        s = withLength(s, row, QString::number(row + 1));
    s = withCombo(withCombo(s, FontFamily, "Verdana"), FontFamily2, "serif");
    s = withCombo(withCombo(s, FontWeight, "700"), FontSize, "14");
    for (int g = 0; g < ButtonGroupCount; ++g)
        s = withButton(s, g, 0);
    for (int c = 0; c < ColorPairCount; ++c)
        s = withColor(s, c, 0xFF0000);
    s = withPicture(s, "a.png");

    const QStringList expected = {
        "; Font-Family: Verdana, serif;",
        "; Font-weight: 700; Font-size: 14px;",
        "; Font-style: normal; Font-variant: normal;",
        "; Text-decoration: underline;",
        "; Text-indent: 1px; Line-height: 2px;",
        "; Word-spacing: 3px; Letter-spacing: 4px;",
        "; Text-align: left; Vertical-align: bottom;",
        "; Margin-top: 5px; Margin-right: 8px;",
        "; Margin-bottom: 6px; Margin-left: 7px;",
        "; Padding-top: 9px; Padding-right: 12px;",
        "; Padding-bottom: 10px; Padding-left: 11px;",
        "; color: BLUE; Border-color: BLUE;",
        "; Border-style: solid;",
        "; Border-width: 13px;",
        "; BackGround-color: BLUE;",
        "; BackGround-Image: url(a.png);",
        "; BackGround-position: left top;",
        "; BackGround-Attachment: fixed;",
        "; BackGround-Repeat: repeat;",
        "; Display: block;",
        "; Visibility: visible; Overflow: visible;",
        "; clip: rect(14px, 17px, 15px, 16px);",
        "; Position: static; Float: left;",
        "; Top: 18px; Left: 20px;",
        "; Right: 21px; Bottom: 19px;",
        "; Height: 22px; Width: 23px;",
        "; Scrollbar-base-color: BLUE; Scrollbar-face-color: BLUE;",
        "; Scrollbar-arrow-color: BLUE; Scrollbar-shadow-color: BLUE;",
    };
    QCOMPARE(PanelToDeclarations(s, {}), expected);
}

void tst_Generator::keywordSizeEmptiesUnit()
{
    PanelState s = withCombo(PanelState(), FontSize, "X-Large");
    QCOMPARE(PanelToDeclarations(s, {}), QStringList{"; Font-size: X-Large;"});
    QCOMPARE(s.fontSizeUnit, QString());
    // The emptied unit stays when a number replaces the keyword.
    s.fonts[FontSize].text = "12";
    QCOMPARE(PanelToDeclarations(s, {}), QStringList{"; Font-size: 12;"});
}

void tst_Generator::pressingButtons()
{
    PanelState s;
    int group = -1, center = -1, left = -1;
    QVERIFY(PanelState::findButton("Text_Align_Center", &group, &center));
    QVERIFY(PanelState::findButton("Text_Align_Left", &group, &left));
    QCOMPARE(group, int(TextAlignGroup));
    QVERIFY(!PanelState::findButton("Font_Size_Bold", &group, &left));

    s.pressButton(TextAlignGroup, center);
    QCOMPARE(PanelToDeclarations(s, {}), QStringList{"; Text-align: center;"});
    s.pressButton(TextAlignGroup, left); // another button replaces the value
    QCOMPARE(PanelToDeclarations(s, {}), QStringList{"; Text-align: left;"});
    s.pressButton(TextAlignGroup, left); // the down button comes up
    QCOMPARE(PanelToDeclarations(s, {}), QStringList{});
}

void tst_Generator::keptLines_data()
{
    QTest::addColumn<QStringList>("memo");
    QTest::addColumn<QStringList>("result");
    QTest::newRow("old generated lines and empty lines go")
        << QStringList{"; Display: block;", "", ";typed by hand", "COLOR: RED;"}
        << QStringList{"; Text-align: left;", "  COLOR: RED;"};
    QTest::newRow("one blank gets two more, two blanks stay")
        << QStringList{" a: b;", "  c: d;", "\te: f;"}
        << QStringList{"; Text-align: left;", "   a: b;", "  c: d;", "  \te: f;"};
    QTest::newRow("base page style is left alone")
        << QStringList{"", "; x", "LINK_HTML=C:/site/index.html"}
        << QStringList{"", "; x", "LINK_HTML=C:/site/index.html"};
}

void tst_Generator::keptLines()
{
    QFETCH(QStringList, memo);
    QFETCH(QStringList, result);
    PanelState s = withButton(PanelState(), TextAlignGroup, 0);
    QCOMPARE(PanelToDeclarations(s, memo), result);
}

void tst_Generator::secondRunChangesNothing()
{
    PanelState s = withCombo(withLength(PanelState(), BlockWidth, "50", "%"), FontSize, "small");
    const QStringList memo = {"/* note */", "FONT-STRETCH: WIDER;", ""};
    const QStringList once = PanelToDeclarations(s, memo);
    QCOMPARE(PanelToDeclarations(s, once), once);
}

QTEST_GUILESS_MAIN(tst_Generator)
#include "tst_generator.moc"
