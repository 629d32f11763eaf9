/*
 * Checks the fixed vocabulary the panel is built from: controls with their names, kinds, places,
 * boxes, captions and hints; the length rows and unit buttons; the units and font combos; the
 * button groups; and the tables that write and read declarations. It runs without a GUI and
 * reaches the data only through lookups such as FindPanelControl, LengthRowOf, HintShort, HintLong
 * and PatternOf.
 */
#include "core/panel/panelvocabulary.h"

#include <QSet>
#include <QtTest>

using namespace qm::core;

class tst_PanelVocabulary : public QObject
{
    Q_OBJECT
private slots:
    void namesAreUniqueAndFound();
    void lengthFieldsAndUnitButtons();
    void groups();
    void hints_data();
    void hints();
    void everyControlWrittenAndReadOnce();
    void patterns_data();
    void patterns();
};

void tst_PanelVocabulary::namesAreUniqueAndFound()
{
    QSet<QString> seen;
    // Each name is non-empty and unique, and FindPanelControl returns the table entry itself, as
    // the address comparison shows.
    for (const ControlInfo &c : PanelControls()) {
        QVERIFY2(!c.objectName.isEmpty(), "every control has a name");
        QVERIFY2(!seen.contains(c.objectName), qPrintable(c.objectName));
        seen.insert(c.objectName);
        QCOMPARE(FindPanelControl(c.objectName), &c);
    }
    // 23 trios, 4 combos and Font_Size_, the bold toggle, 73 group buttons,
    // 7 colour pairs, transparent, picture check and button, 14 chooser buttons.
    QCOMPARE(PanelControls().size(), 69 + 5 + 1 + 73 + 14 + 3 + 14);
    QCOMPARE(FindPanelControl("NoSuchControl"), nullptr);
    QCOMPARE(FindPanelControl("BGrRepNone")->kind, ControlKind::SpeedButton);
    QCOMPARE(FindPanelControl("BGrRepNone")->place, PanelPlace::PageBackground);
    QCOMPARE(FindPanelControl("ClipLeft_")->box, QString("Обрезка при переполнении"));
    QCOMPARE(FindPanelControl("BackGroundAttCheck")->caption, QString("Рисунок не выбран"));
    QCOMPARE(PanelPages(), (QStringList{"Цвет", "Отступы", "Фон", "Блок", "Привязка и размеры"}));
}

void tst_PanelVocabulary::lengthFieldsAndUnitButtons()
{
    // Rows 0, 13 and 22 fix the order; there are 23 rows.
    const auto &rows = LengthFields();
    QCOMPARE(rows[0].edit, QString("Text_Indent"));
    QCOMPARE(rows[13].edit, QString("ClipTop"));
    QCOMPARE(rows[22].edit, QString("BlockWidth"));
    // Each row's up-down and unit button are named after its edit, and LengthRowOf maps both names
    // back to the row index.
    for (int i = 0; i < LengthFieldCount; ++i) {
        QCOMPARE(rows[i].upDown, rows[i].edit + "UpDown");
        QCOMPARE(rows[i].unitButton, rows[i].edit + "_");
        QCOMPARE(LengthRowOf(rows[i].upDown), i);
        QCOMPARE(LengthRowOf(rows[i].unitButton), i);
    }
    QCOMPARE(rows[BlockTop].label, QString("Сверху"));
    QCOMPARE(rows[BlockTop].labelHint, QString("Параметры отступов края блока от контейнера"));
    QCOMPARE(rows[ClipLeft].labelHint, QString("Параметры вырезания клипа из контента блока"));
    QCOMPARE(rows[MarginTop].labelHint, QString());
    QCOMPARE(rows[BlockWidth].label, QString("Ширина"));
    // 24 unit buttons: one per length row plus Font_Size_ last, which belongs to no row, so
    // LengthRowOf gives -1 for it.
    const QStringList units = UnitButtons();
    QCOMPARE(units.size(), 24);
    QCOMPARE(units.last(), QString("Font_Size_"));
    QCOMPARE(LengthRowOf("Font_Size_"), -1);
    // One character per unit: both counts are 13, and the last unit has an empty caption.
    QCOMPARE(UnitLetters(), QString("%CEHIMNPRTVWX"));
    QCOMPARE(Units().size(), 13);
    QCOMPARE(Units().last().caption, QString());
    QCOMPARE(FontCombos()[FontFamily].items.size(), 6);
    QCOMPARE(FontCombos()[FontWeight].items.size(), 14);
    QCOMPARE(FontCombos()[FontSize].items.size(), 18);
    // FontFamilyItems appends the given names after the six fixed items, so from index 5 come
    // monospace, the last fixed item, and then Arial.
    QCOMPARE(FontFamilyItems({"Arial"}).mid(5), (QStringList{"monospace", "Arial"}));
}

void tst_PanelVocabulary::groups()
{
    // Group sizes in table order; they add up to 73, the number of distinct button names checked
    // below.
    const QList<int> sizes = {4, 5, 2, 2, 8, 9, 2, 4, 9, 15, 3, 4, 4, 2};
    QSet<QString> buttons;
    for (int g = 0; g < ButtonGroupCount; ++g) {
        const ButtonGroupInfo &info = ButtonGroups()[g];
        // Groups are numbered from 1, and each declaration starts with a blank and ends with ": ",
        // so a value can be appended after it.
        QCOMPARE(info.number, g + 1);
        QCOMPARE(info.buttons.size(), sizes[g]);
        QVERIFY(info.declaration.startsWith(' ') && info.declaration.endsWith(": "));
        for (const ButtonInfo &b : info.buttons)
            buttons.insert(b.objectName);
    }
    QCOMPARE(buttons.size(), 73);
    QVERIFY(IsPictureGroup(BgPositionGroup) && IsPictureGroup(BgRepeatGroup));
    QVERIFY(!IsPictureGroup(DisplayGroup));
}

void tst_PanelVocabulary::hints_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("statusTip");
    // Hint texts must come back exactly, trailing blanks and the four blanks before the bracket
    // included.
    QTest::newRow("weight keeps its trailing blank")
        << "Font_Weight"
        << "Толщина шрифта"
        << "Выбор \"жирности\" начертания шрифта. Только Normal и Bold поддерживают все браузеры ";
    QTest::newRow("bold: four blanks") << "Font_Size_Bold"
                                       << "Полужирный"
                                       << "Полужирное начертание шрифт    (Font-weight: bold;)";
    QTest::newRow("tool bar field")
        << "Line_Height"
        << "Расстояние между строками (интерлиньяж)"
        << "Установите кнопками или введите с клавиатуры любое число. Двойной щелчек стирает "
           "параметр.";
    // An up-down shows the short part of its row's hint as both tool tip and status tip.
    QTest::newRow("its up-down: short text only") << "Line_HeightUpDown"
                                                  << "Расстояние между строками (интерлиньяж)"
                                                  << "Расстояние между строками (интерлиньяж)";
    QTest::newRow("first position button: trailing blank") << "BGrPosLT"
                                                           << "Положение фонового рисунка "
                                                           << "Положение фонового рисунка ";
    QTest::newRow("clip bottom up-down differs") << "ClipBottomUpDown"
                                                 << "Параметры обрезки от края блока"
                                                 << "Параметры обрезки от края блока";
    QTest::newRow("float shares the align hint") << "FloatRight"
                                                 << "Выравнивание \"вправо\""
                                                 << "Выравнивание \"вправо\"";
    // A control without a hint gives empty strings for both parts.
    QTest::newRow("scroll-bar pair has none") << "ScrollBarFaceColorCheck"
                                              << ""
                                              << "";
    QTest::newRow("unit chooser") << "Z_off"
                                  << "без размера (не рекомендуется)"
                                  << "без размера (не рекомендуется)";
}

void tst_PanelVocabulary::hints()
{
    QFETCH(QString, name);
    QFETCH(QString, toolTip);
    QFETCH(QString, statusTip);
    const ControlInfo *c = FindPanelControl(name);
    QVERIFY(c);
    QCOMPARE(HintShort(c->hint), toolTip);
    QCOMPARE(HintLong(c->hint), statusTip);
}

void tst_PanelVocabulary::everyControlWrittenAndReadOnce()
{
    // Every length row, group and colour pair appears exactly once in the
    // generator's table and in the parser's order.
    for (const bool emission : {true, false}) {
        QList<PanelItem> items;
        // The generator's table is read line by line and flattened; the parser's order is already
        // flat.
        if (emission) {
            for (const QList<PanelItem> &line : EmissionTable())
                items += line;
        } else {
            items = PatternOrder();
        }
        QMap<std::pair<int, int>, int> count;
        for (const PanelItem &i : items) {
            // A clip item stands for the four clip rows and a background colour item for the
            // background colour pair, so each table must cover these once in one of the two forms.
            if (i.kind == PanelItem::Clip) {
                for (int row : {ClipTop, ClipRight, ClipBottom, ClipLeft})
                    ++count[{PanelItem::Length, row}];
            } else if (i.kind == PanelItem::BackgroundColor) {
                ++count[{PanelItem::Color, BackGroundColorPair}];
            } else {
                ++count[{int(i.kind), i.index}];
            }
        }
        // With 23 rows, 14 groups and 7 colour pairs this is 48 keys, each counted exactly once.
        const int expected = 3 + LengthFieldCount + ButtonGroupCount + ColorPairCount + 1;
        QCOMPARE(count.size(), expected);
        for (auto it = count.cbegin(); it != count.cend(); ++it)
            QCOMPARE(it.value(), 1);
    }
    // The generator writes 28 lines.
    QCOMPARE(EmissionTable().size(), 28);
}

void tst_PanelVocabulary::patterns_data()
{
    QTest::addColumn<QString>("declaration");
    QTest::addColumn<QString>("pattern");
    // The pattern is the declaration in capitals without blanks, up to where the value starts, or
    // up to the opening bracket of url( and rect(.
    QTest::newRow("length") << LengthFields()[TextIndent].declaration << "TEXT-INDENT:";
    QTest::newRow("group") << ButtonGroups()[BgPositionGroup].declaration << "BACKGROUND-POSITION:";
    QTest::newRow("picture") << PictureDeclaration << "BACKGROUND-IMAGE:URL(";
    QTest::newRow("clip") << ClipDeclaration << "CLIP:RECT(";
    QTest::newRow("colour") << ColorPairs()[ScrollBarArrowPair].declaration
                            << "SCROLLBAR-ARROW-COLOR:";
}

void tst_PanelVocabulary::patterns()
{
    QFETCH(QString, declaration);
    QFETCH(QString, pattern);
    QCOMPARE(PatternOf(declaration), pattern);
}

QTEST_GUILESS_MAIN(tst_PanelVocabulary)
#include "tst_panelvocabulary.moc"
