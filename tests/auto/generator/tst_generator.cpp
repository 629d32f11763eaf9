/*
 * Checks the generator that turns a PanelState into "; property: value;" lines and merges them
 * with the user's own lines, passed in here as the memo. The tests pin down exact output and
 * order, which memo lines are kept, that a second run changes nothing, and that every written
 * declaration matches a regex grammar of CSS values. Small helpers build states by copying and
 * setting one field each. A local parser splits the output back into declarations for that
 * grammar. The last test first runs DeclarationsToPanel on a memo, then checks that the generator
 * edits the declarations below UnsupportedMarker in place.
 */
#include "core/panel/declarationgenerator.h"
#include "core/panel/declarationparser.h"
#include "core/panel/lengths.h"
#include "core/sheet/sheettext.h"

#include <QHash>
#include <QRegularExpression>
#include <QtTest>

using namespace qm::core;

// Lets PanelState be a QTest data column that QFETCH can copy out.
Q_DECLARE_METATYPE(PanelState)

namespace {
// Each helper takes the state by value and returns the changed copy, so calls nest, as in
// withCombo(withCombo(s, A, ...), B, ...); this one ticks the row and sets its text and unit,
// leaving the last two fields at zero.
PanelState withLength(PanelState s, int row, const QString &text, const QString &unit = "px")
{
    s.lengths[row] = {true, text, unit, 0, 0};
    return s;
}
PanelState withCombo(PanelState s, int combo, const QString &text)
{
    // Ticks the combo and sets its text; the third field is set to -1.
    s.fonts[combo] = {true, text, -1};
    return s;
}
PanelState withButton(PanelState s, int group, int button)
{
    // Stores the button index as down directly, with no toggling; pressButton, tested below, is
    // the path that toggles.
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
    // The same path goes into both string fields, and both flags are set.
    s.picture = {path, path, true, true, {}};
    return s;
}

// What a browser takes for each property the panel writes, as a grammar of
// our own: the property in lower case and the forms of its value. It knows
// nothing of the generator; a declaration outside it is one a browser drops.
const QHash<QString, QRegularExpression> &cssGrammar()
{
    // The static local is built once, on the first call, by the lambda, and every later call
    // returns the same table.
    static const QHash<QString, QRegularExpression> grammar = [] {
        const QString num = R"(-?(?:\d+|\d*\.\d+))";
        const QString nonNegative = R"((?:\d+|\d*\.\d+))";
        const QString unit = "(?:px|pt|pc|in|mm|cm|em|ex|rem|vw|vh)";
        // A zero may stand without a unit, so "0" and "-.0" pass as a length but "1" does not.
        const QString zero = R"(-?(?:0+|0*\.0+))";
        const QString length = "(?:" + num + unit + "|" + zero + ")";
        // Despite the name this allows zero and refuses a minus sign, except on a zero.
        const QString positiveLength = "(?:" + nonNegative + unit + "|" + zero + ")";
        const QString percent = num + "%";
        const QString positivePercent = nonNegative + "%";
        const QString colour = "(?:black|silver|gray|white|maroon|red|purple|fuchsia|green|lime|"
                               "olive|yellow|navy|blue|teal|aqua|#[0-9a-f]{3}|#[0-9a-f]{6})";
        // A double- or single-quoted string with backslash escapes and no raw newline.
        const QString string = R"((?:"(?:[^"\\\n]|\\.)*"|'(?:[^'\\\n]|\\.)*'))";
        // Negative lookahead: a CSS-wide keyword is refused as an identifier only as a whole word,
        // so "inherit" fails but "inheritance" passes.
        const QString wide = "(?!(?:inherit|initial|unset|revert|revert-layer|default)"
                             "(?![a-z0-9_\\-]))";
        const QString ident =
            wide + R"((?:--|-?[a-z_]|-?[^\x00-\x7f])(?:[a-z0-9_\-]|[^\x00-\x7f])*)";
        // A family is a quoted string or identifiers split by single blanks, so "Times  New Roman"
        // (two blanks) and "3D Font" (leading digit) fail unquoted.
        const QString family = "(?:" + string + "|" + ident + "(?: " + ident + ")*)";
        const QString families = family + "(?: ?, ?" + family + ")*";
        // url() holds either an unquoted run with no whitespace, quote, bracket or backslash, or a
        // quoted string.
        const QString url = R"(url\((?:[^\s"'()\\]+|)" + string + R"()\))";
        const QString side = "(?:" + length + "|auto)";
        auto any = [](std::initializer_list<QString> forms) {
            QStringList all(forms);
            // The forms are joined by "|" and anchored at both ends, and matching ignores case, so
            // "1.3EM" and "X-Large" pass.
            return QRegularExpression("^(?:" + all.join('|') + ")$",
                                      QRegularExpression::CaseInsensitiveOption);
        };
        QHash<QString, QRegularExpression> g;
        g["font-family"] = any({families});
        g["font-weight"] = any({"normal|bold|bolder|lighter|[1-9]00"});
        g["font-size"] = any({"xx-small|x-small|small|medium|large|x-large|xx-large|larger|smaller",
                              positiveLength, positivePercent});
        g["font-style"] = any({"normal|italic|oblique"});
        g["font-variant"] = any({"normal|small-caps"});
        g["text-decoration"] = any({"none|underline|overline|line-through|blink"});
        g["text-indent"] = any({length, percent});
        g["line-height"] = any({"normal", nonNegative, positiveLength, positivePercent});
        g["word-spacing"] = g["letter-spacing"] = any({"normal", length});
        g["text-align"] = any({"left|right|center|justify"});
        g["vertical-align"] =
            any({"baseline|sub|super|top|text-top|middle|bottom|text-bottom", length, percent});
        // One loop covers the margin and padding sides and the bare top/right/bottom/left
        // positioning properties.
        for (const char *s : {"top", "right", "bottom", "left"}) {
            g[QString("margin-") + s] = any({length, percent, "auto"});
            g[QString("padding-") + s] = any({positiveLength, positivePercent});
            g[s] = any({length, percent, "auto"});
        }
        g["height"] = g["width"] = any({positiveLength, positivePercent, "auto"});
        g["color"] = g["border-color"] = any({colour});
        g["background-color"] = any({colour, "transparent"});
        g["border-style"] =
            any({"none|hidden|dotted|dashed|solid|double|groove|ridge|inset|outset"});
        g["border-width"] = any({"thin|medium|thick", positiveLength});
        g["background-image"] = any({"none", url});
        // Only a horizontal keyword, one blank, then a vertical keyword is accepted.
        g["background-position"] = any({"(?:left|center|right) (?:top|center|bottom)"});
        g["background-attachment"] = any({"scroll|fixed"});
        g["background-repeat"] = any({"repeat|repeat-x|repeat-y|no-repeat"});
        g["display"] = any({"none|block|inline|list-item|inline-block|table|inline-table|"
                            "table-caption|table-header-group|table-footer-group|table-row|"
                            "table-row-group|table-cell|table-column|table-column-group"});
        g["visibility"] = any({"visible|hidden|collapse"});
        g["overflow"] = any({"visible|hidden|scroll|auto"});
        // The four sides must be separated by exactly ", ".
        g["clip"] =
            any({"auto", "rect\\(" + side + ", " + side + ", " + side + ", " + side + "\\)"});
        g["position"] = any({"static|relative|absolute|fixed"});
        g["float"] = any({"left|right|none"});
        return g;
    }();
    return grammar;
}

// Kept for old browsers on purpose; a browser of today skips them harmlessly.
bool oldBrowserOnly(const QString &property, const QString &value)
{
    // These two cases are the only exceptions everyValueIsValidCss allows besides the grammar.
    return (property == "display" && value.compare("marker", Qt::CaseInsensitive) == 0) ||
           QRegularExpression("^scrollbar-(base|face|arrow|shadow)-color$")
               .match(property)
               .hasMatch();
}

// One parsed "property: value" piece from a generated line.
struct Declaration
{
    QString property; // lower case
    QString value;
};

// The declarations of generated lines: each line starts with ";" and holds
// "property: value;" pieces; a ";" inside quotes or brackets is the value's.
QList<Declaration> declarationsOf(const QStringList &lines)
{
    QList<Declaration> out;
    for (const QString &line : lines) {
        QString piece;
        QChar quote;
        int depth = 0;
        // Starts at 1 to skip the ";" each generated line begins with.
        for (qsizetype i = 1; i < line.size(); ++i) {
            const QChar c = line[i];
            if (!quote.isNull()) {
                // A backslash inside quotes is copied and skipped past; the escaped character is
                // then added at the bottom of the loop, so an escaped quote does not end the
                // string.
                if (c == '\\')
                    piece += line[i++];
                else if (c == quote)
                    quote = QChar();
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '(') {
                ++depth;
            } else if (c == ')') {
                // Brackets only guard ";" while depth is zero; an unbalanced ")" makes depth
                // negative, and no later ";" on that line splits.
                --depth;
            } else if (c == ';' && depth == 0) {
                // Without a colon, indexOf gives -1, so left(-1) and mid(0) both return the whole
                // piece.
                const qsizetype colon = piece.indexOf(':');
                out.append({piece.left(colon).trimmed().toLower(), piece.mid(colon + 1).trimmed()});
                piece.clear();
                // Skips adding the ";" itself to the next piece.
                continue;
            }
            if (i < line.size())
                piece += line[i];
        }
        // Text left without a closing ";" is kept under "<unended>", which has no grammar entry,
        // so validCss refuses it.
        if (!piece.trimmed().isEmpty())
            out.append({"<unended>", piece});
    }
    return out;
}

// True only when the property has a grammar entry and the whole value matches it.
bool validCss(const Declaration &d)
{
    const auto it = cssGrammar().constFind(d.property);
    return it != cssGrammar().cend() && it->match(d.value).hasMatch();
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
    void everyValueIsValidCss_data();
    void everyValueIsValidCss();
    void overriddenControlEditsTheWinner_data();
    void overriddenControlEditsTheWinner();
};

void tst_Generator::generatedLines_data()
{
    QTest::addColumn<PanelState>("state");
    QTest::addColumn<QStringList>("lines");
    const PanelState s;
    QTest::newRow("start state writes nothing") << s << QStringList{};
    // Two families are joined by ", " on one line.
    QTest::newRow("two families") << withCombo(withCombo(s, FontFamily, "Arial"), FontFamily2,
                                               "san-serif")
                                  << QStringList{"; Font-Family: Arial, san-serif;"};
    QTest::newRow("second family alone writes nothing")
        << withCombo(s, FontFamily2, "serif") << QStringList{};
    // A bare number in the size combo is written with px.
    QTest::newRow("size without weight")
        << withCombo(s, FontSize, "12") << QStringList{"; Font-size: 12px;"};
    QTest::newRow("weight and size share a line")
        << withCombo(withCombo(s, FontWeight, "bold"), FontSize, "12")
        << QStringList{"; Font-weight: bold; Font-size: 12px;"};
    // A ticked row with empty text writes nothing.
    QTest::newRow("white but empty field writes nothing")
        << withLength(s, TextIndent, "") << QStringList{};
    QTest::newRow("empty unit writes a bare number")
        << withLength(s, LineHeight, "1.5", "") << QStringList{"; Line-height: 1.5;"};
    QTest::newRow("top and right margin on one line")
        << withLength(withLength(s, MarginRight, "2", "em"), MarginTop, "1")
        << QStringList{"; Margin-top: 1px; Margin-right: 2em;"};
    // Clip sides that are not set are written as auto; the set left side lands in the fourth place
    // of rect().
    QTest::newRow("only the left clip field")
        << withLength(s, ClipLeft, "5") << QStringList{"; clip: rect(auto, auto, auto, 5px);"};
    // The lambda builds a state with both a colour and the transparent flag; transparent is what
    // gets written.
    QTest::newRow("transparent wins over the colour") << [&] {
        PanelState t = withColor(s, BackGroundColorPair, 0x0000FF);
        t.transparent = true;
        return t;
    }() << QStringList{"; BackGround-color: transparent;"};
    // Position and repeat buttons write nothing while no picture is set.
    QTest::newRow("picture buttons need the picture")
        << withButton(withButton(s, BgPositionGroup, 0), BgRepeatGroup, 3) << QStringList{};
    QTest::newRow("picture path keeps its letter case")
        << withButton(withPicture(s, "Img/Photo.GIF"), BgRepeatGroup, 3)
        << QStringList{"; BackGround-Image: url(Img/Photo.GIF);",
                       "; BackGround-Repeat: no-repeat;"};
    // A path with a blank is written inside double quotes in url().
    QTest::newRow("picture path with a blank is quoted")
        << withPicture(s, "Img/Photo A.GIF")
        << QStringList{"; BackGround-Image: url(\"Img/Photo A.GIF\");"};
    // Per these expectations 0x0000FF is written as RED and 0x123456 as #563412, with the text
    // colour first whatever order the helpers ran in.
    QTest::newRow("text and border colour")
        << withColor(withColor(s, BorderColorPair, 0x123456), FontColorPair, 0x0000FF)
        << QStringList{"; color: RED; Border-color: #563412;"};
    // Index 2 of the text-align group writes center; index 7 of the vertical-align group writes
    // top.
    QTest::newRow("align and vertical align")
        << withButton(withButton(s, VerticalAlignGroup, 7), TextAlignGroup, 2)
        << QStringList{"; Text-align: center; Vertical-align: top;"};
}

void tst_Generator::generatedLines()
{
    QFETCH(PanelState, state);
    QFETCH(QStringList, lines);
    // An empty memo, so only generated lines come out.
    QCOMPARE(PanelToDeclarations(state, {}), lines);
}

// Each length row gets row+1, so every written number shows which row it came from; the expected
// list shows the output order is not row order, e.g. Margin-right (8) shares a line with
// Margin-top (5), and rect() gets 14, 17, 15, 16.
void tst_Generator::everyRowInOrder()
{
    PanelState s;
    for (int row = 0; row < LengthFieldCount; ++row)
        s = withLength(s, row, QString::number(row + 1));
    s = withCombo(withCombo(s, FontFamily, "Verdana"), FontFamily2, "serif");
    s = withCombo(withCombo(s, FontWeight, "700"), FontSize, "14");
    for (int g = 0; g < ButtonGroupCount; ++g)
        s = withButton(s, g, 0);
    // Every colour pair gets 0xFF0000, which is written as BLUE.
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
    // Also fixes which properties share a line, two at most.
    QCOMPARE(PanelToDeclarations(s, {}), expected);
}

void tst_Generator::keywordSizeEmptiesUnit()
{
    // The checks on s after each call show that the generator writes fontSizeUnit back into the
    // state it is given.
    PanelState s = withCombo(PanelState(), FontSize, "X-Large");
    QCOMPARE(PanelToDeclarations(s, {}), QStringList{"; Font-size: X-Large;"});
    QCOMPARE(s.fontSizeUnit, QString());
    // A number that replaces the keyword gets a unit again: px, as the
    // caption then shows.
    s.fonts[FontSize].text = "12";
    QCOMPARE(PanelToDeclarations(s, {}), QStringList{"; Font-size: 12px;"});
    QCOMPARE(s.fontSizeUnit, QString("px"));
}

void tst_Generator::pressingButtons()
{
    PanelState s;
    int group = -1, center = -1, left = -1;
    // findButton maps an object name to its group and index and returns false for a name it does
    // not know.
    QVERIFY(PanelState::findButton("Text_Align_Center", &group, &center));
    QVERIFY(PanelState::findButton("Text_Align_Left", &group, &left));
    QCOMPARE(group, int(TextAlignGroup));
    QVERIFY(!PanelState::findButton("Font_Size_Bold", &group, &left));

    // pressButton toggles: pressing another button replaces the value, and pressing the down
    // button again clears it.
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
    // Old generated lines (leading ";") and empty lines are dropped; the others are kept after the
    // generated lines, with "  " added in front.
    QTest::newRow("old generated lines and empty lines go")
        << QStringList{"; Display: block;", "", ";typed by hand", "COLOR: RED;"}
        << QStringList{"; Text-align: left;", "  COLOR: RED;"};
    // A line gets two more blanks unless it already starts with two, so " a: b;" gets three and
    // "\te: f;" becomes "  \te: f;".
    QTest::newRow("one blank gets two more, two blanks stay")
        << QStringList{" a: b;", "  c: d;", "\te: f;"}
        << QStringList{"; Text-align: left;", "   a: b;", "  c: d;", "  \te: f;"};
    // With a LINK_HTML= line in the memo, the memo comes back unchanged and no declaration is
    // added, though a button is down.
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
    // The output of one run, fed back as the memo, must give the same output.
    PanelState s = withCombo(withLength(PanelState(), BlockWidth, "50", "%"), FontSize, "small");
    const QStringList memo = {"/* note */", "FONT-STRETCH: WIDER;", ""};
    const QStringList once = PanelToDeclarations(s, memo);
    QCOMPARE(PanelToDeclarations(s, once), once);
}

// Each control with each value it can be given: whatever the generator
// writes is CSS a browser takes (the two old-browser declarations aside), and
// a value typed as valid CSS is written as typed.
void tst_Generator::everyValueIsValidCss_data()
{
    QTest::addColumn<PanelState>("state");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("typed"); // the value as the user gave it

    const PanelState s;
    // Malformed numbers ("", "-", ".", "1.2.3") are included, and whatever the generator writes
    // for them must still match the grammar.
    const QStringList numbers = {"0", "1", "-1", "2.5", ".5", "-.5", "1.", "", "-", ".", "1.2.3"};
    // The empty caption stands for a bare number with no unit.
    QStringList captions = {QString()};
    for (const UnitInfo &u : Units())
        if (!u.caption.isEmpty())
            captions.append(u.caption);
    for (int row = 0; row < LengthFieldCount; ++row) {
        const QString name = LengthFields()[row].edit;
        // The property is the part of the row's declaration pattern before ":", in lower case.
        QString property = PatternOf(LengthFields()[row].declaration).toLower();
        property = property.left(property.indexOf(':'));
        for (const QString &unit : captions) {
            // A unit the chooser does not offer reaches a field only as an
            // empty caption (from a parsed "0"); the others it offers.
            if (!unit.isEmpty() && !OffersUnit(row, unit))
                continue;
            for (const QString &n : numbers) {
                // Clip is written as rect(...), never as the number typed, so its typed value is
                // left empty, which turns off the as-typed check.
                const QString typed = property == "clip" ? QString() : n + unit;
                QTest::addRow("%s %s %s", qPrintable(name), qPrintable(n), qPrintable(unit))
                    << withLength(s, row, n, unit) << property << typed;
            }
        }
    }
    // Every size item after the first, with every unit caption.
    for (const QString &item : FontCombos()[FontSize].items.mid(1)) {
        for (const QString &unit : captions) {
            PanelState size = withCombo(s, FontSize, item);
            size.fontSizeUnit = unit;
            QTest::addRow("Font_Size %s %s", qPrintable(item), qPrintable(unit))
                << size << "font-size" << QString();
        }
    }
    // Only entries the grammar accepts, such as "1.3EM", must come out as typed; "12" and "1.3e"
    // are not valid font sizes, so for them the rows check only the grammar.
    for (const QString typed : {"1.3em", "120%", "2rem", "1.3EM", "-2px", "1.3e", "12", "x-Large"})
        QTest::addRow("Font_Size typed %s", qPrintable(typed))
            << withCombo(s, FontSize, typed) << "font-size" << typed;
    for (int combo : {FontFamily, FontFamily2}) {
        QStringList names = FontCombos()[combo].items.mid(1);
        // Besides the combo items: names the grammar refuses unquoted, a CSS-wide keyword,
        // embedded quotes, a list, a quoted name and non-ASCII text.
        names << "Roboto"
              << "Roboto Condensed"
              << "3D Font"
              << "inherit"
              << "Font \"A\""
              << "Arial, serif"
              << "'Segoe UI'"
              << "Тахома"
              << "Times  New Roman";
        for (const QString &name : names) {
            // The second family is tested with "serif" in the first, since the second alone writes
            // nothing.
            PanelState f = withCombo(s, FontFamily, combo == FontFamily ? name : "serif");
            if (combo == FontFamily2)
                f = withCombo(f, FontFamily2, name);
            QTest::addRow("%s %s", qPrintable(FontCombos()[combo].objectName), qPrintable(name))
                << f << "font-family" << (combo == FontFamily ? name : "serif, " + name);
        }
    }
    for (const QString &weight : FontCombos()[FontWeight].items.mid(1))
        QTest::addRow("Font_Weight %s", qPrintable(weight))
            << withCombo(s, FontWeight, weight) << "font-weight" << weight;
    for (int g = 0; g < ButtonGroupCount; ++g) {
        const ButtonGroupInfo &group = ButtonGroups()[g];
        QString property = PatternOf(group.declaration).toLower();
        // Drops the pattern's last character to leave the property name.
        property.chop(1);
        for (int b = 0; b < group.buttons.size(); ++b)
            QTest::addRow("%s", qPrintable(group.buttons[b].objectName))
                << withButton(withPicture(s, "a.gif"), g, b) << property << group.buttons[b].word;
    }
    for (int pair = 0; pair < ColorPairCount; ++pair) {
        QString property = PatternOf(ColorPairs()[pair].declaration).toLower();
        property.chop(1);
        // The typed value is left empty because the colour is written as a word or hex, not as the
        // number given.
        for (ColorValue c : {0x000000u, 0xFFFFFFu, 0x00FF00u, 0x123456u, 0xABCDEFu})
            QTest::addRow("%s %06x", qPrintable(ColorPairs()[pair].check), c)
                << withColor(s, pair, c) << property << QString();
    }
    PanelState transparent = s;
    transparent.transparent = true;
    QTest::newRow("BackGroundTransparent") << transparent << "background-color"
                                           << "transparent";
    // Paths with blanks, quotes, brackets, a backslash and non-ASCII letters; url(path) must
    // appear as typed only where it already matches the grammar.
    for (const QString path : {"a.gif", "pics/My Pic.gif", "it's.gif", "a(1).gif", "dir\\a.gif",
                               "Фон/Небо.png", "say \"hi\".gif", "C:/Web Site/a b.png"})
        QTest::addRow("picture %s", qPrintable(path)) << withPicture(s, path) << "background-image"
                                                      << "url(" + path + ")";
}

void tst_Generator::everyValueIsValidCss()
{
    QFETCH(PanelState, state);
    QFETCH(QString, property);
    QFETCH(QString, typed);
    // Every piece of the output must pass, not only the declaration for the property under test.
    const QList<Declaration> written = declarationsOf(PanelToDeclarations(state, {}));
    bool typedWritten = false;
    for (const Declaration &d : written) {
        QVERIFY2(validCss(d) || oldBrowserOnly(d.property, d.value),
                 qPrintable(d.property + ": " + d.value));
        typedWritten = typedWritten || (d.property == property && d.value == typed);
    }
    // The as-typed check runs only when a typed value is given and it is itself valid CSS.
    if (!typed.isEmpty() && validCss({property, typed}))
        QVERIFY2(typedWritten, qPrintable(property + ": " + typed + " is not written as typed"));
}

// A control whose property a declaration below the marker decides edits that
// declaration in place; nothing is written that could never apply.
void tst_Generator::overriddenControlEditsTheWinner_data()
{
    QTest::addColumn<QStringList>("memo");
    QTest::addColumn<PanelState>("state"); // the panel after the change
    QTest::addColumn<QStringList>("lines");

    const QStringList fonts = FontFamilyItems({});
    // The panel state DeclarationsToPanel reads from a memo, before the row's change is applied.
    auto shown = [&](const QStringList &memo) {
        return DeclarationsToPanel(PanelState(), memo, fonts).state;
    };
    // The expected form below the marker: the marker line, then each declaration, each indented by
    // two blanks.
    auto below = [](const QStringList &lines) {
        QStringList out = {"  " + UnsupportedMarker};
        for (const QString &l : lines)
            out.append("  " + l);
        return out;
    };

    QStringList memo = {"color: red; color: blue"};
    PanelState s = shown(memo);
    // With two color declarations, only the later one takes the new colour, written as LIME.
    s.colors[FontColorPair].color = 0x00FF00;
    QTest::newRow("doubled: the later gets the colour")
        << memo << s << below({"color:red;", "color:LIME;"});
    // Unticking drops both declarations and the marker, so no line is left.
    s.colors[FontColorPair].ticked = false;
    QTest::newRow("doubled: unticking removes both") << memo << s << QStringList{};

    memo = {"margin-top: 1px !important"};
    s = shown(memo);
    s.lengths[MarginTop].text = "2";
    QTest::newRow("important: the value goes in, the flag stays")
        << memo << s << below({"margin-top:2px !important;"});

    memo = {"margin: 0"};
    s = shown(memo);
    s.lengths[MarginTop].text = "5";
    // Setting the top side rewrites "margin: 0" as the three-value form "5px 0 0".
    QTest::newRow("margin shorthand: the side is set inside")
        << memo << s << below({"margin:5px 0 0;"});
    // A second side of the same shorthand forces the four-value form.
    s.lengths[MarginLeft] = {true, "1", "em", 1, 1};
    QTest::newRow("two sides of one shorthand") << memo << s << below({"margin:5px 0 0 1em;"});
    s = shown(memo);
    // Clearing a side leaves the shorthand as it was.
    s.lengths[MarginTop] = {};
    QTest::newRow("a side cannot be cleared from the shorthand")
        << memo << s << below({"margin:0;"});

    memo = {"padding: 1px 2px !important"};
    s = shown(memo);
    s.lengths[PaddingBottom] = {true, "3", "px", 3, 3};
    QTest::newRow("padding keeps its flag")
        << memo << s << below({"padding:1px 2px 3px !important;"});

    memo = {"display: flex"};
    s = shown(memo);
    s.pressButton(DisplayGroup, 0);
    QTest::newRow("a value the panel cannot show is replaced")
        << memo << s << below({"display:block;"});

    memo = {"font: 12px serif"};
    s = shown(memo);
    // A size change under a font shorthand leaves the shorthand as it was, since the shorthand is
    // never rewritten.
    s.fonts[FontSize] = {true, "14", 4};
    QTest::newRow("another shorthand is never written over")
        << memo << s << below({"font:12px serif;"});

    // The text-align change is written as a generated line, while the unchanged colours stay below
    // the marker, one declaration per line.
    memo = {"text-align: left;", "color: red; color: blue"};
    s = shown(memo);
    s.pressButton(TextAlignGroup, 2);
    QTest::newRow("an unchanged overridden control stays as it was")
        << memo << s << QStringList{"; Text-align: center;"} + below({"color:red;", "color:blue;"});
}

void tst_Generator::overriddenControlEditsTheWinner()
{
    QFETCH(QStringList, memo);
    QFETCH(PanelState, state);
    QFETCH(QStringList, lines);
    // The memo goes through DeclarationsToPanel first, so the generator sees the lines as the
    // panel shows them.
    const QStringList shown = DeclarationsToPanel(PanelState(), memo, FontFamilyItems({})).lines;
    const QStringList once = PanelToDeclarations(state, shown);
    QCOMPARE(once, lines);
    // The next run finds the edited declaration as it now stands.
    QCOMPARE(PanelToDeclarations(state, once), lines);
}

// Runs the tests with a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(tst_Generator)
#include "tst_generator.moc"
