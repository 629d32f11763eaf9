/*
 * Tests the parser that turns a rule's memo lines into panel state plus rewritten lines, and the
 * helpers it is built on. parse() wraps DeclarationsToPanel with a fixed font list. The memoLines
 * rows check which declarations the panel takes and rewrites in the generator's spelling, and
 * which stay as written below UnsupportedMarker. The other tests read the resulting PanelState:
 * length fields, fonts, colours, picture and clip, what ClearedPanel keeps, the TakePattern and
 * TakeValue primitives and the override records of controls whose property a declaration below the
 * marker decides.
 */
#include "core/panel/declarationgenerator.h"
#include "core/panel/declarationparser.h"
#include "core/sheet/sheettext.h"

#include <QtTest>

using namespace qm::core;

namespace {
// The fixed families plus Arial and Verdana; Arial lands at index 6, right after the six fixed
// items.
const QStringList Fonts = FontFamilyItems({"Arial", "Verdana"});

// previous is the state before parsing; tags and the font size unit can be carried over from it,
// as lengthFields and fonts show.
PanelResult parse(const QStringList &memo, const PanelState &previous = PanelState())
{
    return DeclarationsToPanel(previous, memo, Fonts);
}

// The remainder block as the parser writes it.
QStringList rest(const QStringList &lines)
{
    // The marker line, the kept declarations, then one empty line that closes the block.
    return QStringList{UnsupportedMarker} + lines + QStringList{QString()};
}
} // namespace

class tst_Parser : public QObject
{
    Q_OBJECT
private slots:
    void memoLines_data();
    void memoLines();
    void lengthFields_data();
    void lengthFields();
    void fonts();
    void colours();
    void picture();
    void clip();
    void clearPanelKeepsUnitsTagsAndPath();
    void takePatternPrimitives();
    void overriddenControls_data();
    void overriddenControls();
};

void tst_Parser::memoLines_data()
{
    QTest::addColumn<QStringList>("memo");
    QTest::addColumn<QStringList>("lines");

    // A taken declaration comes back in the generator's spelling, "; Name: value;", with a colour
    // name in capitals.
    QTest::newRow("empty memo") << QStringList{} << QStringList{};
    QTest::newRow("last declaration without ;")
        << QStringList{"color: red"} << QStringList{"; color: RED;"};
    QTest::newRow("blanks around : and ;")
        << QStringList{"margin-top : 10px ;"} << QStringList{"; Margin-top: 10px;"};
    QTest::newRow("capitals") << QStringList{"MARGIN-TOP:10PX;"}
                              << QStringList{"; Margin-top: 10px;"};
    // A declaration below the marker loses the blanks around its colon and gets a closing
    // semicolon, but keeps its letter case.
    QTest::newRow("unknown property below the marker")
        << QStringList{"font-stretch: wider;"} << rest({"font-stretch:wider;"});
    // A marker already in the memo is read as such and written only once.
    QTest::newRow("marker not doubled")
        << QStringList{"; Display: block;", UnsupportedMarker, "font-stretch:wider;", ""}
        << QStringList{"; Display: block;"} + rest({"font-stretch:wider;"});
    QTest::newRow("indented marker from the generator")
        << QStringList{"  " + UnsupportedMarker, "  FONT-STRETCH:WIDER;"}
        << rest({"FONT-STRETCH:WIDER;"});
    QTest::newRow("remainder keeps its letter case")
        << QStringList{"Width: Auto;", "Content: \"Abc  Def\";"}
        << rest({"Width:Auto;", "Content:\"Abc  Def\";"});

    // Values the panel cannot write back exactly stay as they are.
    QTest::newRow("calc") << QStringList{"width: calc(100% - 2px)"}
                          << rest({"width:calc(100% - 2px);"});
    // rem is taken as a length, vmin is not.
    QTest::newRow("rem") << QStringList{"margin-top: 1.2rem"}
                         << QStringList{"; Margin-top: 1.2rem;"};
    QTest::newRow("vmin") << QStringList{"margin-top: 1.2vmin"} << rest({"margin-top:1.2vmin;"});
    QTest::newRow("two values") << QStringList{"border-width: 1px 2px"}
                                << rest({"border-width:1px 2px;"});
    QTest::newRow("line-height normal")
        << QStringList{"line-height: normal"} << rest({"line-height:normal;"});
    QTest::newRow("important") << QStringList{"color: red !important"}
                               << rest({"color:red !important;"});
    QTest::newRow("unknown colour name") << QStringList{"color: orange"} << rest({"color:orange;"});
    QTest::newRow("rgb colour") << QStringList{"color: rgb(1, 2, 3)"}
                                << rest({"color:rgb(1, 2, 3);"});
    QTest::newRow("hex digits without #")
        << QStringList{"color: ff0000"} << rest({"color:ff0000;"});
    QTest::newRow("oblique is no italic")
        << QStringList{"font-style: oblique"} << rest({"font-style:oblique;"});
    QTest::newRow("weight not in the list")
        << QStringList{"font-weight: 350"} << rest({"font-weight:350;"});
    // An all-auto clip and a clip without commas both stay below the marker.
    QTest::newRow("all-auto clip") << QStringList{"clip: rect(auto, auto, auto, auto)"}
                                   << rest({"clip:rect(auto, auto, auto, auto);"});
    QTest::newRow("clip without commas")
        << QStringList{"clip: rect(0 0 0 0)"} << rest({"clip:rect(0 0 0 0);"});

    // Nothing taken jumps over a declaration that sets the same property.
    QTest::newRow("border then border-color") << QStringList{"border: 1px solid; border-color: red"}
                                              << rest({"border:1px solid;", "border-color:red;"});
    QTest::newRow("margin then margin-top")
        << QStringList{"margin: 0; margin-top: 5px"} << rest({"margin:0;", "margin-top:5px;"});
    QTest::newRow("font then font-weight") << QStringList{"font: 12px serif; font-weight: bold"}
                                           << rest({"font:12px serif;", "font-weight:bold;"});
    QTest::newRow("prefixed logical margin")
        << QStringList{"-webkit-margin-before: 0; margin-top: 5px"}
        << rest({"-webkit-margin-before:0;", "margin-top:5px;"});
    QTest::newRow("all resets everything")
        << QStringList{"all: unset; color: red"} << rest({"all:unset;", "color:red;"});
    QTest::newRow("old underscore hack")
        << QStringList{"_height: 1px; height: 5px"} << rest({"_height:1px;", "height:5px;"});
    QTest::newRow("nested rule") << QStringList{"& > a { color: blue }", "color: red"}
                                 << rest({"& > a { color: blue }", "color:red;"});
    // A declaration that stays and comes later decides the property: the
    // earlier one is not taken either, or the panel would show what the
    // browser does not use.
    QTest::newRow("a later shorthand overrides")
        << QStringList{"margin-top: 5px; margin: 0"} << rest({"margin-top:5px;", "margin:0;"});
    QTest::newRow("a later important overrides")
        << QStringList{"color: red; color: blue !important"}
        << rest({"color:red;", "color:blue !important;"});
    QTest::newRow("an old hack after overrides nothing")
        << QStringList{"height: 5px; _height: 1px"}
        << QStringList{"; Height: 5px;"} + rest({"_height:1px;"});
    QTest::newRow("custom property overlaps nothing")
        << QStringList{"--x: 1; color: red"} << QStringList{"; color: RED;"} + rest({"--x:1;"});
    QTest::newRow("unrelated border longhand before")
        << QStringList{"border-radius: 3px; border-color: red"}
        << QStringList{"; Border-color: RED;"} + rest({"border-radius:3px;"});

    // A property standing twice: the browser applies the later one.
    QTest::newRow("doubled property takes neither")
        << QStringList{"text-align: center; text-align: left;"}
        << rest({"text-align:center;", "text-align:left;"});
    // color first appears inside border-top-color, which stays, so the later color stays too;
    // compare "real name first" below.
    QTest::newRow("first mention inside a longer name")
        << QStringList{"border-top-color: red; color: blue;"}
        << rest({"border-top-color:red;", "color:blue;"});
    // Longer names are taken before color can match inside them, and the lines follow the
    // generator's table: font and border colour on one line, background colour on the next.
    QTest::newRow("longer names are taken before the short one")
        << QStringList{"background-color: #fff; border-color: navy; color: blue"}
        << QStringList{"; color: BLUE; Border-color: NAVY;", "; BackGround-color: WHITE;"};
    // rgba() is no colour the panel takes, so background-color stays, and with it color.
    QTest::newRow("a longer name left behind hides the short one")
        << QStringList{"background-color: rgba(0,0,0,0); color: blue"}
        << rest({"background-color:rgba(0,0,0,0);", "color:blue;"});
    QTest::newRow("real name first")
        << QStringList{"color: blue; border-top-color: red"}
        << QStringList{"; color: BLUE;"} + rest({"border-top-color:red;"});

    // Comments and strings.
    QTest::newRow("declaration inside a comment")
        << QStringList{"/* color: red; */ display: block"}
        << QStringList{"; Display: block;"} + rest({"/* color: red; */"});
    QTest::newRow("comment over lines")
        << QStringList{"/* first", "   second */", "display: none"}
        << QStringList{"; Display: none;"} + rest({"/* first", "   second */"});
    QTest::newRow("comment inside a declaration")
        << QStringList{"color: red /* main */;"} << rest({"color:red /* main */;"});
    QTest::newRow("declaration inside a string")
        << QStringList{"content: \"a; color: red\"; display: inline"}
        << QStringList{"; Display: inline;"} + rest({"content:\"a; color: red\";"});
    QTest::newRow("semicolon inside url()")
        << QStringList{"background: url(data:image/png;base64,AAA) no-repeat"}
        << rest({"background:url(data:image/png;base64,AAA) no-repeat;"});
    // Without a semicolon, the line break joins the two lines into one value that is no colour.
    QTest::newRow("a line break is white space")
        << QStringList{"color: red", "text-align: left;"} << rest({"color:red text-align: left;"});

    // The picture and its position are taken together, and the path keeps its capitals.
    QTest::newRow("picture with position, path case kept")
        << QStringList{"background-position: left top;", "background-image: url(img/A.gif);"}
        << QStringList{"; BackGround-Image: url(img/A.gif);", "; BackGround-position: left top;"};
    // A position with no picture to go with it stays below the marker.
    QTest::newRow("position without a picture")
        << QStringList{"background-position: left top;"} << rest({"background-position:left top;"});
    QTest::newRow("transparent background") << QStringList{"background-color: Transparent"}
                                            << QStringList{"; BackGround-color: transparent;"};
    QTest::newRow("short hex colour") << QStringList{"color: #f00"} << QStringList{"; color: RED;"};
    QTest::newRow("comma inside a quoted family name")
        << QStringList{"font-family: \"Foo,Bar\",serif"}
        << QStringList{"; Font-Family: \"Foo,Bar\", serif;"};
    QTest::newRow("quoted picture path with a blank")
        << QStringList{"background-image: url(\"Img/My Pic.gif\")"}
        << QStringList{"; BackGround-Image: url(\"Img/My Pic.gif\");"};
    QTest::newRow("picture keeps its single quotes")
        << QStringList{"background-image: url('a.gif')"}
        << QStringList{"; BackGround-Image: url('a.gif');"};
    QTest::newRow("unquoted blank in url()") << QStringList{"background-image: url(My Pic.gif)"}
                                             << rest({"background-image:url(My Pic.gif);"});
    // CSS reads a name starting with a digit as no family name, so the declaration stays.
    QTest::newRow("family that CSS reads as no name")
        << QStringList{"font-family: 3D Font"} << rest({"font-family:3D Font;"});
    // Found by fuzz_declarations: U+0085 is a letter of a CSS name, though
    // QString::trimmed takes it for white space.
    QTest::newRow("family starting with U+0085")
        << QStringList{QString::fromUtf8(";font-family:\u0085Araal;")}
        << QStringList{QString::fromUtf8("; Font-Family: \u0085Araal;")};
    // A keyword inside a family list keeps the whole list below the marker.
    QTest::newRow("family list with a keyword")
        << QStringList{"font-family: Arial, inherit"} << rest({"font-family:Arial, inherit;"});
    // Negative padding and a percentage border width are not taken.
    QTest::newRow("negative padding is no value")
        << QStringList{"padding-top: -1px"} << rest({"padding-top:-1px;"});
    QTest::newRow("percent border width is no value")
        << QStringList{"border-width: 10%"} << rest({"border-width:10%;"});
    QTest::newRow("bare number where a unit is needed")
        << QStringList{"margin-top: 5"} << rest({"margin-top:5;"});
    // Zero needs no unit; any other bare number stays below the marker.
    QTest::newRow("bare zero is a length")
        << QStringList{"margin-top: 0"} << QStringList{"; Margin-top: 0;"};
    QTest::newRow("bare font size") << QStringList{"font-size: 12"} << rest({"font-size:12;"});
    // Output follows the generator's table, not the memo's order: text-decoration, display, then
    // float, each on its own line.
    QTest::newRow("groups in emission order")
        << QStringList{"float: right; display: list-item; text-decoration: NONE"}
        << QStringList{"; Text-decoration: none;", "; Display: list-item;", "; Float: right;"};
}

void tst_Parser::memoLines()
{
    QFETCH(QStringList, memo);
    QFETCH(QStringList, lines);
    // Only the rewritten lines are compared here.
    QCOMPARE(parse(memo).lines, lines);
}

void tst_Parser::lengthFields_data()
{
    QTest::addColumn<QString>("memo");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("tag");
    // The previous tag is 7; a decimal value leaves it.
    QTest::newRow("pixels") << "margin-top : 10px ;" << int(MarginTop) << "10"
                            << "px" << 10;
    // Values 10, 50, 2 and 3 become the tag; 1.5 and -1.5 are decimals, so the tag stays 7.
    QTest::newRow("bare decimal") << "line-height: 1.5" << int(LineHeight) << "1.5"
                                  << "" << 7;
    QTest::newRow("negative em") << "text-indent: -1.5em" << int(TextIndent) << "-1.5"
                                 << "em" << 7;
    QTest::newRow("percent") << "width: 50%" << int(BlockWidth) << "50"
                             << "%" << 50;
    QTest::newRow("border width") << "border-width: 2PT" << int(BorderWidth) << "2"
                                  << "pt" << 2;
    // left also matches at the end of margin-left, so margin-left must be taken first for 3mm to
    // reach BlockLeft.
    QTest::newRow("short name after longer ones")
        << "margin-left: 1px; left: 3mm" << int(BlockLeft) << "3"
        << "mm" << 3;
}

void tst_Parser::lengthFields()
{
    QFETCH(QString, memo);
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(QString, unit);
    QFETCH(int, tag);
    PanelState previous;
    // Every tag starts at 7, so a kept tag can be told apart from a new one.
    for (LengthFieldState &f : previous.lengths)
        f.tag = 7;
    // The unit comes back in lower case, so 2PT gives pt.
    const LengthFieldState f = parse({memo}, previous).state.lengths[row];
    QVERIFY(f.set);
    QCOMPARE(f.text, text);
    QCOMPARE(f.unit, unit);
    QCOMPARE(f.tag, tag);
}

void tst_Parser::fonts()
{
    // The first family is matched to the list without regard to case and shown in the list's
    // spelling; the rest of the list goes as text, index -1, into the second field, which gets
    // enabled.
    PanelState s = parse({"font-family: arial, verdana, serif; font-weight: bold"}).state;
    QCOMPARE(s.fonts[FontFamily], (FontComboState{true, "Arial", 6}));
    QCOMPARE(s.fonts[FontFamily2], (FontComboState{true, "verdana, serif", -1}));
    QVERIFY(s.family2Enabled);
    // bold is item 2 of the weight list and also puts the bold toggle down; 700 below is kept as
    // text and leaves the toggle up.
    QCOMPARE(s.fonts[FontWeight], (FontComboState{true, "bold", 2}));
    QVERIFY(s.bold);

    // Tahoma is not in the list, so it is kept with index -1 and the second field stays unset.
    s = parse({"font-family: Tahoma; font-weight: 700"}).state;
    QCOMPARE(s.fonts[FontFamily], (FontComboState{true, "Tahoma", -1}));
    QVERIFY(!s.fonts[FontFamily2].set);
    QCOMPARE(s.fonts[FontWeight].text, QString("700"));
    QVERIFY(!s.bold);

    // A keyword size is lower-cased, found at index 14, and has no unit.
    s = parse({"font-size: X-LARGE"}).state;
    QCOMPARE(s.fonts[FontSize], (FontComboState{true, "x-large", 14}));
    QCOMPARE(s.fontSizeUnit, QString());
    // Parsed on top of the keyword state: 12pt gives "12" at index 3 and the unit pt.
    s = parse({"font-size: 12pt"}, s).state;
    QCOMPARE(s.fonts[FontSize], (FontComboState{true, "12", 3}));
    QCOMPARE(s.fontSizeUnit, QString("pt"));
}

void tst_Parser::colours()
{
    // Absent colours get the parser's defaults, not ClearedPanel's.
    PanelState s = parse({}).state;
    // The parser's defaults for absent colours: 808080 for the border, FFFFFF and C0C0C0 for the
    // scroll-bar pairs.
    QCOMPARE(s.colors[BorderColorPair], (ColorPairState{false, 0x808080}));
    QCOMPARE(s.colors[ScrollBarBasePair], (ColorPairState{false, 0xFFFFFF}));
    QCOMPARE(s.colors[ScrollBarFacePair], (ColorPairState{false, 0xC0C0C0}));
    // ClearedPanel uses other defaults for the same pairs, as the comment above says.
    QCOMPARE(ClearedPanel(PanelState()).colors[BorderColorPair].color, ButtonFaceColor);
    QCOMPARE(ClearedPanel(PanelState()).colors[ScrollBarBasePair].color, 0xC0C0C0u);

    // All four spellings of red give 0x0000FF: the stored value keeps red in its lowest byte, as
    // #123456 becoming 0x563412 below shows.
    const QStringList forms = {"#f00", "#FF0000", "red", "Red"};
    for (const QString &form : forms)
        QCOMPARE(parse({"color: " + form}).state.colors[FontColorPair],
                 (ColorPairState{true, 0x0000FF}));
    // lime is 00FF00 in CSS, the same value either way round.
    QCOMPARE(parse({"color: lime"}).state.colors[FontColorPair].color, 0x00FF00u);

    // Transparent sets its flag and leaves the background colour pair unticked, with white and
    // disabled.
    s = parse({"background-color: transparent"}).state;
    QVERIFY(s.transparent);
    QVERIFY(!s.backgroundColorEnabled());
    QCOMPARE(s.colors[BackGroundColorPair], (ColorPairState{false, 0xFFFFFF}));

    // navy is #000080 in CSS, so red's byte comes last: 0x800000.
    s = parse({"scrollbar-face-color: #123456; border-color: navy"}).state;
    QCOMPARE(s.colors[ScrollBarFacePair], (ColorPairState{true, 0x563412}));
    QCOMPARE(s.colors[BorderColorPair], (ColorPairState{true, 0x800000}));
}

void tst_Parser::picture()
{
    PanelState s =
        parse({"background-image: url(Pics/Sky.JPG); background-repeat: repeat-x"}).state;
    // Path and caption both hold the path as written, and both flags are set; repeat-x puts button
    // 1 of the repeat group down.
    QCOMPARE(s.picture, (PictureState{"Pics/Sky.JPG", "Pics/Sky.JPG", true, true}));
    QVERIFY(s.isDown(BgRepeatGroup, 1));
    QVERIFY(s.pictureButtonsEnabled());
    // The caption keeps only the part from "//" on.
    s = parse({"background-image: url(http://host/a.gif)"}).state;
    QCOMPARE(s.picture.caption, QString("//host/a.gif"));

    // ClearedPanel unticks and disables, and keeps the path.
    s = ClearedPanel(s);
    QCOMPARE(s.picture, (PictureState{"http://host/a.gif", NoPictureCaption, false, false}));
}

void tst_Parser::clip()
{
    // rect() sides are top, right, bottom, left: the auto sides stay unset, and 5PX gives unit px.
    const PanelState s = parse({"clip: rect(auto, 10px, auto, 5PX)"}).state;
    QVERIFY(!s.lengths[ClipTop].set);
    QVERIFY(!s.lengths[ClipBottom].set);
    QCOMPARE(s.lengths[ClipRight].text, QString("10"));
    QCOMPARE(s.lengths[ClipLeft].unit, QString("px"));
    QVERIFY(s.lengths[ClipLeft].set);
    // ClipIsExact reads the text after "rect(": four comma-separated values, no blank between
    // number and unit, and nothing after the closing bracket.
    QVERIFY(ClipIsExact("1px, auto, -2.5em, 0)"));
    QVERIFY(!ClipIsExact("1 px, auto, auto, auto)"));
    QVERIFY(!ClipIsExact("1px, auto, auto, auto) x"));
    QVERIFY(!ClipIsExact("1px, auto, auto)"));
}

void tst_Parser::clearPanelKeepsUnitsTagsAndPath()
{
    PanelState s = parse({"font-family: serif; margin-top: 4em; display: none; color: red;",
                          "background-image: url(a.png); font-size: small"})
                       .state;
    // Set by hand, to check that ClearedPanel keeps it.
    s.lengths[MarginTop].upDown = 3;
    const PanelState c = ClearedPanel(s);
    // MarginTop loses its value and its set flag but keeps unit em, tag 4 and up-down 3.
    QCOMPARE(c.lengths[MarginTop], (LengthFieldState{false, "", "em", 4, 3}));
    QCOMPARE(c.fontSizeUnit, QString());
    // The size box keeps its list index; the family box goes to index 0 with its off caption.
    QCOMPARE(c.fonts[FontSize], (FontComboState{false, "выкл.", s.fonts[FontSize].index}));
    QCOMPARE(c.fonts[FontFamily], (FontComboState{false, "Шрифт выкл.", 0}));
    QVERIFY(!c.family2Enabled);
    QCOMPARE(c.down[DisplayGroup], -1);
    // The font colour is unticked and reset to 0.
    QCOMPARE(c.colors[FontColorPair], (ColorPairState{false, 0}));
    QCOMPARE(c.picture.path, QString("a.png"));
}

void tst_Parser::takePatternPrimitives()
{
    // Split on semicolons into three items; the empty piece after the last "; " gives none.
    WorkingText w = JoinDeclarations({"Text-Align: Left; margin-top: 1px 2px; ", "x: y"});
    QCOMPARE(w.items.size(), 3);
    // The pattern is matched against each item in capitals without blanks; a match returns the
    // item's index and removes the item, so a second call gives -1.
    QCOMPARE(TakePattern(w, "TEXT-ALIGN:RIGHT;"), -1);
    QCOMPARE(TakePattern(w, "TEXT-ALIGN:LEFT;"), 0);
    QCOMPARE(TakePattern(w, "TEXT-ALIGN:LEFT;"), -1); // taken once
    // The value keeps its text, "1px 2px", and the unit of its first number comes in capitals.
    const ValueEndRazmer r =
        TakeValue(w, "MARGIN-TOP:", [](const ValueEndRazmer &v) { return v.Number == "12"; });
    QVERIFY(r.Found);
    QCOMPARE(r.Value, QString("1px 2px"));
    QCOMPARE(r.Unit, QString("PX"));
    // Only the untaken item is left, written without blanks and with a semicolon.
    QCOMPARE(w.remainderLines(), QStringList{"x:y;"});
    QVERIFY(!TakeValue(w, "X:", [](const ValueEndRazmer &) { return false; }).Found);
    QVERIFY(!w.isEmpty());
}

// What decides a control's property below the marker: the control shows it
// (as far as it can) and says which declaration wins, and of what kind.
void tst_Parser::overriddenControls_data()
{
    QTest::addColumn<QStringList>("memo");
    QTest::addColumn<int>("kind"); // PanelItem::Kind
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("override"); // OverrideKind, -1: none
    QTest::addColumn<QString>("winner");
    QTest::addColumn<QString>("shows"); // what the controls write, as the generator would

    using K = PanelItem::Kind;
    // -1 in the override column means overrideOf returns null.
    const int same = int(OverrideKind::Same), side = int(OverrideKind::BoxSide),
              other = int(OverrideKind::Other);
    QTest::newRow("taken: nothing overrides")
        << QStringList{"color: red"} << int(K::Color) << int(FontColorPair) << -1 << ""
        << " color: RED;";
    QTest::newRow("doubled: the later shows")
        << QStringList{"color: red; color: blue"} << int(K::Color) << int(FontColorPair) << same
        << "color:blue"
        << " color: BLUE;";
    // !important beats the later plain declaration; the control shows the value without
    // !important.
    QTest::newRow("important wins over a later one")
        << QStringList{"margin-top: 1px !important; margin-top: 2px"} << int(K::Length)
        << int(MarginTop) << same << "margin-top:1px !important"
        << " Margin-top: 1px;";
    // A later margin shorthand decides margin-top; its top value 0 is shown.
    QTest::newRow("a later shorthand: its side shows")
        << QStringList{"margin-top: 5px; margin: 0 auto"} << int(K::Length) << int(MarginTop)
        << side << "margin:0 auto"
        << " Margin-top: 0;";
    // The right side is auto, which the field cannot show, so nothing is written.
    QTest::newRow("a side the panel cannot show") << QStringList{"margin: 0 auto"} << int(K::Length)
                                                  << int(MarginRight) << side << "margin:0 auto"
                                                  << "";
    // Four values are top, right, bottom, left, so the left padding is 4px.
    QTest::newRow("four padding sides") << QStringList{"padding: 1px 2px 3px 4px"} << int(K::Length)
                                        << int(PaddingLeft) << side << "padding:1px 2px 3px 4px"
                                        << " Padding-left: 4px;";
    // inherit and var() name no single side, so these are Other and show nothing.
    QTest::newRow("inherit is no side") << QStringList{"padding: inherit"} << int(K::Length)
                                        << int(PaddingTop) << other << "padding:inherit"
                                        << "";
    QTest::newRow("a variable may be several sides")
        << QStringList{"margin: var(--m)"} << int(K::Length) << int(MarginTop) << other
        << "margin:var(--m)"
        << "";
    // The font shorthand decides the size, but shows nothing in the panel.
    QTest::newRow("font shorthand") << QStringList{"font: 12px serif"} << int(K::FontSizeDecl) << 0
                                    << other << "font:12px serif"
                                    << "";
    QTest::newRow("background shorthand")
        << QStringList{"background: url(a.gif)"} << int(K::Picture) << 0 << other
        << "background:url(a.gif)"
        << "";
    QTest::newRow("a logical side")
        << QStringList{"margin-top: 1px; margin-block-start: 2px"} << int(K::Length)
        << int(MarginTop) << other << "margin-block-start:2px"
        << "";
    // flex is no button of the display group, so nothing is shown.
    QTest::newRow("a value the panel cannot show") << QStringList{"display: flex"} << int(K::Group)
                                                   << int(DisplayGroup) << same << "display:flex"
                                                   << "";
    // A comment inside the value makes the declaration Other, so it is never rewritten.
    QTest::newRow("a comment inside: not replaced")
        << QStringList{"color: red /* brand */"} << int(K::Color) << int(FontColorPair) << other
        << "color:red /* brand */"
        << "";
    // Even below the marker, the red value is shown on the background colour control.
    QTest::newRow("transparent below")
        << QStringList{"background-color: red !important"} << int(K::BackgroundColor) << 0 << same
        << "background-color:red !important"
        << " BackGround-color: RED;";
    QTest::newRow("doubled picture")
        << QStringList{"background-image: url(a.gif);", "background-image: url(\"b c.gif\")"}
        << int(K::Picture) << 0 << same << "background-image:url(\"b c.gif\")"
        << " BackGround-Image: url(\"b c.gif\");";
    QTest::newRow("clip important")
        << QStringList{"clip: rect(1px, auto, auto, 2px) !important"} << int(K::Clip) << 0 << same
        << "clip:rect(1px, auto, auto, 2px) !important"
        << " clip: rect(1px, auto, auto, 2px);";
    QTest::newRow("families doubled")
        << QStringList{"font-family: serif; font-family: Arial, serif"} << int(K::FontFamilyDecl)
        << 0 << same << "font-family:Arial, serif"
        << " Font-Family: Arial, serif;";
    QTest::newRow("an old hack decides nothing") << QStringList{"color: red; _color: blue"}
                                                 << int(K::Color) << int(FontColorPair) << -1 << ""
                                                 << " color: RED;";
}

void tst_Parser::overriddenControls()
{
    QFETCH(QStringList, memo);
    QFETCH(int, kind);
    QFETCH(int, index);
    QFETCH(int, override);
    QFETCH(QString, winner);
    QFETCH(QString, shows);
    // The control under test; overrideOf returns null when nothing below the marker decides its
    // property.
    const PanelItem item{PanelItem::Kind(kind), index};
    const PanelResult r = parse(memo);
    PanelState state = r.state;
    const ControlOverride *o = state.overrideOf(item);
    QCOMPARE(o ? int(o->kind) : -1, override);
    if (o) {
        QCOMPARE(o->winner, winner);
        QCOMPARE(o->shown, shows);
        // The winner stays below the marker as written; nothing is generated for it.
        QVERIFY(r.lines.contains(winner + ';'));
    }
    // ItemText writes the item as the generator would; it gives the same text as the override
    // record, or empty where nothing is shown.
    QCOMPARE(ItemText(item, state), shows);
}

QTEST_GUILESS_MAIN(tst_Parser)
#include "tst_parser.moc"
