/*
 * Defines the panel's fixed vocabulary as function-local static tables, each built on its first
 * call and returned by reference afterwards: length fields, units, font combos, exclusive button
 * groups, colour pairs, group boxes, pages and two orderings of panel items. PanelControls
 * flattens the per-kind tables into one ControlInfo list, and FindPanelControl indexes that list
 * by objectName, so both follow the order and content of the tables above them. Other helpers
 * answer by scanning these tables instead of keeping copies. Hints are stored as short|long text
 * that HintShort and HintLong split at the first bar.
 */
#include "core/panel/panelvocabulary.h"

#include <QHash>

#include <algorithm>

namespace qm::core {

namespace {

// Starts with the bar, so shortHint + FieldHintTail in toolField forms a short|long hint whose
// long part is exactly this text; HintShort then gives the short hint and HintLong this tail. A
// second bar in this text would stay inside the long part, since only the first bar splits.
const QString FieldHintTail =
    QStringLiteral("|Установите кнопками или введите с клавиатуры любое число. Двойной щелчек "
                   "стирает параметр.");

// Group box captions.
const QString BoxColor = QStringLiteral("Управление цветом");
// Length fields, button groups, colour pairs and PanelGroupBoxes all take their box from these
// same constants, so a control's box text equals its group box caption character for character,
// BoxSize's trailing space included.
const QString BoxBorder = QStringLiteral("Управление границей");
const QString BoxScrollBar = QStringLiteral("Цвет полос прокрутки");
const QString BoxMargin = QStringLiteral("Отступ границ от края блока");
const QString BoxPadding = QStringLiteral("Отступ контента от границ");
const QString BoxPicture = QStringLiteral("Управление картинкой фона");
const QString BoxDisplay = QStringLiteral("Тип и видимость блока");
const QString BoxClip = QStringLiteral("Обрезка при переполнении");
const QString BoxFlow = QStringLiteral("Позиционирование в потоке");
const QString BoxSize = QStringLiteral("Положение и размер ");

// Serves as field hint, up-down hint and label hint of the four clip fields, except the up-down
// hint of ClipBottom.
const QString ClipHint = QStringLiteral("Параметры вырезания клипа из контента блока");
// Used only as the label hint of the four block side fields, which carry no edit or up-down hint.
const QString SideHint = QStringLiteral("Параметры отступов края блока от контейнера");

// Builds one row of LengthFields, deriving the two companion object names from the edit's:
// "MarginTop" gives up-down "MarginTopUpDown" and unit button "MarginTop_". LengthRowOf and
// PanelControls use these three names, so changing the name here renames all three controls.
// Omitted hints stay empty.
LengthFieldInfo field(const QString &name, const QString &place, const QString &box,
                      const QString &label, const QString &declaration, const QString &hint = {},
                      const QString &upDownHint = {}, const QString &labelHint = {})
{
    // The braces fill LengthFieldInfo positionally, so this value sequence is its member order;
    // swapping two QString arguments would still compile and swap the fields.
    return {name,
            name + QStringLiteral("UpDown"),
            name + QLatin1Char('_'),
            place,
            box,
            label,
            declaration,
            hint,
            upDownHint,
            labelHint};
}

// Rows on ToolBar3 get no group box and no label. The edit's hint is the short text followed by
// FieldHintTail, while the up-down gets the short text alone, so HintShort of the edit's hint
// equals the up-down hint.
LengthFieldInfo toolField(const QString &name, const QString &declaration, const QString &shortHint)
{
    return field(name, PanelPlace::ToolBar3, {}, {}, declaration, shortHint + FieldHintTail,
                 shortHint);
}

} // namespace

// A row's position here is the index LengthRowOf returns and the row number itemOfLength receives;
// the named row constants used in the item tables below must equal these positions. The array
// holds LengthFieldCount rows; an initializer list shorter than that would compile and leave empty
// rows at the end.
const std::array<LengthFieldInfo, LengthFieldCount> &LengthFields()
{
    using namespace PanelPlace;
    // Built once, on the first call. The four clip rows share ClipDeclaration as their
    // declaration. Margin, padding, clip and block rows are listed top, bottom, left, right,
    // unlike the item tables below, which name rows by constant rather than by position.
    static const std::array<LengthFieldInfo, LengthFieldCount> rows = {
        toolField(QStringLiteral("Text_Indent"), QStringLiteral(" Text-indent: "),
                  QStringLiteral("Отступ первой строки")),
        toolField(QStringLiteral("Line_Height"), QStringLiteral(" Line-height: "),
                  QStringLiteral("Расстояние между строками (интерлиньяж)")),
        toolField(QStringLiteral("Word_Spacing"), QStringLiteral(" Word-spacing: "),
                  QStringLiteral("Расстояние между словами")),
        toolField(QStringLiteral("Letter_Spacing"), QStringLiteral(" Letter-spacing: "),
                  QStringLiteral("Расстояние между буквами")),
        field(QStringLiteral("MarginTop"), PageMargins, BoxMargin, QStringLiteral("Сверху"),
              QStringLiteral(" Margin-top: ")),
        field(QStringLiteral("MarginBottom"), PageMargins, BoxMargin, QStringLiteral("Снизу"),
              QStringLiteral(" Margin-bottom: ")),
        field(QStringLiteral("MarginLeft"), PageMargins, BoxMargin, QStringLiteral("Слева"),
              QStringLiteral(" Margin-left: ")),
        field(QStringLiteral("MarginRight"), PageMargins, BoxMargin, QStringLiteral("Справа"),
              QStringLiteral(" Margin-right: ")),
        field(QStringLiteral("PaddingTop"), PageMargins, BoxPadding, QStringLiteral("Сверху"),
              QStringLiteral(" Padding-top: ")),
        field(QStringLiteral("PaddingBottom"), PageMargins, BoxPadding, QStringLiteral("Снизу"),
              QStringLiteral(" Padding-bottom: ")),
        field(QStringLiteral("PaddingLeft"), PageMargins, BoxPadding, QStringLiteral("Слева"),
              QStringLiteral(" Padding-left: ")),
        field(QStringLiteral("PaddingRight"), PageMargins, BoxPadding, QStringLiteral("Справа"),
              QStringLiteral(" Padding-right: ")),
        field(QStringLiteral("BorderWidth"), PageColor, BoxBorder, QStringLiteral("Толщина"),
              QStringLiteral(" Border-width: "), QStringLiteral("Толщина границ"),
              QStringLiteral("Толщина границ")),
        field(QStringLiteral("ClipTop"), PageBlock, BoxClip, QStringLiteral("Сверху"),
              ClipDeclaration, ClipHint, ClipHint, ClipHint),
        field(QStringLiteral("ClipBottom"), PageBlock, BoxClip, QStringLiteral("Снизу"),
              ClipDeclaration, ClipHint, QStringLiteral("Параметры обрезки от края блока"),
              ClipHint),
        field(QStringLiteral("ClipLeft"), PageBlock, BoxClip, QStringLiteral("Слева"),
              ClipDeclaration, ClipHint, ClipHint, ClipHint),
        field(QStringLiteral("ClipRight"), PageBlock, BoxClip, QStringLiteral("Справа"),
              ClipDeclaration, ClipHint, ClipHint, ClipHint),
        field(QStringLiteral("BlockTop"), PagePosition, BoxSize, QStringLiteral("Сверху"),
              QStringLiteral(" Top: "), {}, {}, SideHint),
        field(QStringLiteral("BlockBottom"), PagePosition, BoxSize, QStringLiteral("Снизу"),
              QStringLiteral(" Bottom: "), {}, {}, SideHint),
        field(QStringLiteral("BlockLeft"), PagePosition, BoxSize, QStringLiteral("Слева"),
              QStringLiteral(" Left: "), {}, {}, SideHint),
        field(QStringLiteral("BlockRight"), PagePosition, BoxSize, QStringLiteral("Справа"),
              QStringLiteral(" Right: "), {}, {}, SideHint),
        field(QStringLiteral("BlockHeight"), PagePosition, BoxSize, QStringLiteral("Высота"),
              QStringLiteral(" Height: "), QStringLiteral("Высота блока"),
              QStringLiteral("Высота блока")),
        field(QStringLiteral("BlockWidth"), PagePosition, BoxSize, QStringLiteral("Ширина"),
              QStringLiteral(" Width: "), QStringLiteral("Ширина блока"),
              QStringLiteral("Ширина блока")),
    };
    // The reference stays valid for the rest of the program, since the static table is never
    // changed.
    return rows;
}

// Lists the unit-button object names of all length rows in row order, then the font-size unit
// button last, giving LengthFieldCount + 1 names (24 with this table). Each call builds a new
// list.
QStringList UnitButtons()
{
    QStringList out;
    for (const LengthFieldInfo &row : LengthFields())
        out.append(row.unitButton);
    out.append(FontSizeUnitButton);
    return out;
}

// Resolves any of a row's three object names to that row: "MarginTop", "MarginTopUpDown" and
// "MarginTop_" all give 4. Names of other controls, including the font-size unit button, give -1.
// A linear scan in which the first match wins.
int LengthRowOf(const QString &objectName)
{
    const auto &rows = LengthFields();
    for (int i = 0; i < LengthFieldCount; ++i) {
        const LengthFieldInfo &r = rows[i];
        if (r.edit == objectName || r.upDown == objectName || r.unitButton == objectName)
            return i;
    }
    return -1;
}

// Each unit lists its chooser button, its caption, its hint and two integers. This order is the
// order of the unit choices in PanelControls; button names don't follow it (Z_3 is pt, Z_2 is in).
// Z_off has an empty caption, the same as a length field whose unit is empty.
const QList<UnitInfo> &Units()
{
    static const QList<UnitInfo> units = {
        {QStringLiteral("Z_1"), QStringLiteral("pc"), QStringLiteral("пики (12 pt)"), 1, 1},
        {QStringLiteral("Z_3"), QStringLiteral("pt"), QStringLiteral("точка (1/72 дюйма)"), 1, 2},
        {QStringLiteral("Z_2"), QStringLiteral("in"), QStringLiteral("дюйм (2.54 cm)"), 1, 3},
        {QStringLiteral("Z_4"), QStringLiteral("mm"), QStringLiteral("миллиметр"), 2, 1},
        {QStringLiteral("Z_5"), QStringLiteral("px"), QStringLiteral("пиксель (экранная точка)"), 2,
         2},
        {QStringLiteral("Z_6"), QStringLiteral("%"), QStringLiteral("процент"), 2, 3},
        {QStringLiteral("Z_7"), QStringLiteral("cm"), QStringLiteral("сантиметр"), 3, 1},
        {QStringLiteral("Z_8"), QStringLiteral("em"),
         QStringLiteral("коэффициент от текущего размера"), 3, 2},
        {QStringLiteral("Z_9"), QStringLiteral("ex"),
         QStringLiteral("коэффициент от единичного размера"), 3, 3},
        {QStringLiteral("Z_10"), QStringLiteral("rem"),
         QStringLiteral("коэффициент от размера шрифта страницы"), 4, 1},
        {QStringLiteral("Z_11"), QStringLiteral("vw"), QStringLiteral("сотая доля ширины окна"), 4,
         2},
        {QStringLiteral("Z_12"), QStringLiteral("vh"), QStringLiteral("сотая доля высоты окна"), 4,
         3},
        {QStringLiteral("Z_off"), QString(), QStringLiteral("без размера (не рекомендуется)"), 5,
         3},
    };
    return units;
}

// Collects every distinct character of all unit captions, upper-cased, then sorts them by UTF-16
// value. With this table the result is "%CEHIMNPRTVWX": '%' (0x25) sorts before the letters, and
// the empty Z_off caption adds nothing. Computed once and cached.
const QString &UnitLetters()
{
    static const QString letters = [] {
        QString out;
        for (const UnitInfo &u : Units()) {
            for (QChar c : u.caption) {
                const QChar up = c.toUpper();
                // The contains check drops repeats: the C of "cm" is already present from "pc", so
                // it is not added twice.
                if (!out.contains(up))
                    out.append(up);
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }();
    return letters;
}

// Font_Family and Font_Family2 share familyItems, so both offer the same entries. The first item
// of each list is the one PanelState's constructor shows by default at index 0. A combo's array
// position is its combo index, as FontFamily uses below.
const std::array<FontComboInfo, FontComboCount> &FontCombos()
{
    static const QStringList familyItems = {
        QStringLiteral("Шрифт выкл."), QStringLiteral("serif"),   QStringLiteral("sans-serif"),
        QStringLiteral("cursive"),     QStringLiteral("fantasy"), QStringLiteral("monospace")};
    static const std::array<FontComboInfo, FontComboCount> combos = {
        FontComboInfo{QStringLiteral("Font_Family"), familyItems,
                      QStringLiteral("Тип шрифта|Выбор используемой гарнитуры шрифта")},
        FontComboInfo{QStringLiteral("Font_Family2"), familyItems,
                      QStringLiteral("Альтернативый тип шрифта|Этот тип шрифта будет использован "
                                     "если первый тип недоступен")},
        FontComboInfo{
            QStringLiteral("Font_Weight"),
            {QStringLiteral("Толщина не задана"), QStringLiteral("normal"), QStringLiteral("bold"),
             QStringLiteral("bolder"), QStringLiteral("lighter"), QStringLiteral("100"),
             QStringLiteral("200"), QStringLiteral("300"), QStringLiteral("400"),
             QStringLiteral("500"), QStringLiteral("600"), QStringLiteral("700"),
             QStringLiteral("800"), QStringLiteral("900")},
            QStringLiteral("Толщина шрифта|Выбор \"жирности\" начертания шрифта. Только Normal и "
                           "Bold поддерживают все браузеры ")},
        FontComboInfo{QStringLiteral("Font_Size"),
                      {QStringLiteral("выкл."), QStringLiteral("8"), QStringLiteral("10"),
                       QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"),
                       QStringLiteral("18"), QStringLiteral("20"), QStringLiteral("24"),
                       QStringLiteral("xx-small"), QStringLiteral("x-small"),
                       QStringLiteral("small"), QStringLiteral("medium"), QStringLiteral("large"),
                       QStringLiteral("x-large"), QStringLiteral("xx-large"),
                       QStringLiteral("larger"), QStringLiteral("smaller")},
                      QStringLiteral("Размер шрифта|Выбор или ввод с клавиатуры размера шрифта")},
    };
    return combos;
}

// Installed fonts are appended after the generic items unchanged: duplicates are kept, and the
// generic list always comes first, so indices 0 to 5 mean the same in every result.
QStringList FontFamilyItems(const QStringList &installedFonts)
{
    return FontCombos()[FontFamily].items + installedFonts;
}

// The keyword items of Font_Size in the same order, upper-cased; the off item and the numeric
// sizes are not included.
const QStringList &FontSizeKeywords()
{
    static const QStringList words = {
        QStringLiteral("XX-SMALL"), QStringLiteral("X-SMALL"), QStringLiteral("SMALL"),
        QStringLiteral("MEDIUM"),   QStringLiteral("LARGE"),   QStringLiteral("X-LARGE"),
        QStringLiteral("XX-LARGE"), QStringLiteral("LARGER"),  QStringLiteral("SMALLER")};
    return words;
}

// A group's array position is its group number for PanelState::down, pressButton and findButton,
// and a button's position in its list is the index down stores, so reordering buttons changes
// which button an existing index names. The leading integer of each entry is a separate field from
// that position.
const std::array<ButtonGroupInfo, ButtonGroupCount> &ButtonGroups()
{
    using namespace PanelPlace;
    // A local rebuilt on every call, but read only while the static below is initialized on the
    // first call.
    const QString posHint = QStringLiteral("Положение фонового рисунка");
    // Groups on ToolBar2 have no box; the others name the box constant under which PanelGroupBoxes
    // lists them.
    static const std::array<ButtonGroupInfo, ButtonGroupCount> groups = {
        ButtonGroupInfo{1,
                        ToolBar2,
                        {},
                        QStringLiteral(" Text-align: "),
                        {{QStringLiteral("Text_Align_Left"), QStringLiteral("left"),
                          QStringLiteral("Выравнивание \"влево\"")},
                         {QStringLiteral("Text_Align_Right"), QStringLiteral("right"),
                          QStringLiteral("Выравнивание \"вправо\"")},
                         {QStringLiteral("Text_Align_Center"), QStringLiteral("center"),
                          QStringLiteral("Выравнивание \"по центру\"")},
                         {QStringLiteral("Text_Align_Justify"), QStringLiteral("justify"),
                          QStringLiteral("Выравнивание \"по ширине\"")}}},
        ButtonGroupInfo{2,
                        ToolBar2,
                        {},
                        QStringLiteral(" Text-decoration: "),
                        {{QStringLiteral("Text_decoration_UnderLine"), QStringLiteral("underline"),
                          QStringLiteral("Подчеркивание")},
                         {QStringLiteral("Text_decoration_LineThrough"),
                          QStringLiteral("line-through"), QStringLiteral("Зачеркивание")},
                         {QStringLiteral("Text_decoration_OverLine"), QStringLiteral("overline"),
                          QStringLiteral("Надчеркивание")},
                         {QStringLiteral("Text_decoration_Blink"), QStringLiteral("blink"),
                          QStringLiteral("Мигание (не рекомендуется)")},
                         {QStringLiteral("Text_decoration_None"), QStringLiteral("none"),
                          QStringLiteral("Нет декорации шрифта")}}},
        ButtonGroupInfo{3,
                        ToolBar2,
                        {},
                        QStringLiteral(" Font-style: "),
                        {{QStringLiteral("Font_Style_Normal"), QStringLiteral("normal"),
                          QStringLiteral("Прямое начертание шрифта")},
                         {QStringLiteral("Font_Style_Italic"), QStringLiteral("italic"),
                          QStringLiteral("Курсив")}}},
        ButtonGroupInfo{4,
                        ToolBar2,
                        {},
                        QStringLiteral(" Font-variant: "),
                        {{QStringLiteral("Font_Variant_Normal"), QStringLiteral("normal"),
                          QStringLiteral("Обычный вариант шрифта")},
                         {QStringLiteral("Font_Variant_SmallCaps"), QStringLiteral("small-caps"),
                          QStringLiteral("вариант \"капитель\" (уменьшенные прописные буквы)")}}},
        ButtonGroupInfo{
            5,
            ToolBar2,
            {},
            QStringLiteral(" Vertical-align: "),
            {{QStringLiteral("Vertical_Align_Bottom"), QStringLiteral("bottom"),
              QStringLiteral("Выровнять по низу линейный блок")},
             {QStringLiteral("Vertical_Align_TextBottom"), QStringLiteral("text-bottom"),
              QStringLiteral("Выровнять по низу текста")},
             {QStringLiteral("Vertical_Align_Sub"), QStringLiteral("sub"),
              QStringLiteral("Нижний индекс")},
             {QStringLiteral("Vertical_Align_Baseline"), QStringLiteral("baseline"),
              QStringLiteral("Выровнять по базовой линии (рекомендуется)")},
             {QStringLiteral("Vertical_Align_Middle"), QStringLiteral("middle"),
              QStringLiteral("Выровнять по центру (вертикально)")},
             {QStringLiteral("Vertical_Align_Super"), QStringLiteral("super"),
              QStringLiteral("Верхний индекс")},
             {QStringLiteral("Vertical_Align_TextTop"), QStringLiteral("text-top"),
              QStringLiteral("Выровнять по верху текста")},
             {QStringLiteral("Vertical_Align_Top"), QStringLiteral("top"),
              QStringLiteral("Выровнять по верху линейный блок")}}},
        ButtonGroupInfo{6,
                        PageBackground,
                        BoxPicture,
                        QStringLiteral(" BackGround-position: "),
                        {{QStringLiteral("BGrPosLT"), QStringLiteral("left top"), posHint + u' '},
                         {QStringLiteral("BGrPosCT"), QStringLiteral("center top"), posHint},
                         {QStringLiteral("BGrPosRT"), QStringLiteral("right top"), posHint},
                         {QStringLiteral("BGrPosRC"), QStringLiteral("right center"), posHint},
                         {QStringLiteral("BGrPosRB"), QStringLiteral("right bottom"), posHint},
                         {QStringLiteral("BGrPosCB"), QStringLiteral("center bottom"), posHint},
                         {QStringLiteral("BGrPosLB"), QStringLiteral("left bottom"), posHint},
                         {QStringLiteral("BGrPosLC"), QStringLiteral("left center"), posHint},
                         {QStringLiteral("BGrPosCC"), QStringLiteral("center center"), posHint}}},
        ButtonGroupInfo{7,
                        PageBackground,
                        BoxPicture,
                        QStringLiteral(" BackGround-Attachment: "),
                        {{QStringLiteral("BGrAttFixed"), QStringLiteral("fixed"),
                          QStringLiteral("Неподвижный фоновый рисунок")},
                         {QStringLiteral("BGrAttScroll"), QStringLiteral("scroll"),
                          QStringLiteral("Подвижный фоновый рисунок")}}},
        ButtonGroupInfo{8,
                        PageBackground,
                        BoxPicture,
                        QStringLiteral(" BackGround-Repeat: "),
                        {{QStringLiteral("BGrRepXY"), QStringLiteral("repeat"),
                          QStringLiteral("Копирование фонового рисунка во все направления")},
                         {QStringLiteral("BGrRepX"), QStringLiteral("repeat-x"),
                          QStringLiteral("Копирование фонового рисунка по горизонтали")},
                         {QStringLiteral("BGrRepY"), QStringLiteral("repeat-y"),
                          QStringLiteral("Копирование фонового рисунка по вертикали")},
                         {QStringLiteral("BGrRepNone"), QStringLiteral("no-repeat"),
                          QStringLiteral("Нет копирования фонового рисунка")}}},
        ButtonGroupInfo{9,
                        PageColor,
                        BoxBorder,
                        QStringLiteral(" Border-style: "),
                        {{QStringLiteral("BorderSolid"), QStringLiteral("solid"),
                          QStringLiteral("Непрерывная граница")},
                         {QStringLiteral("BorderDotted"), QStringLiteral("dotted"),
                          QStringLiteral("Пунктирная граница")},
                         {QStringLiteral("BorderDashed"), QStringLiteral("dashed"),
                          QStringLiteral("Штрих-пунктирная граница")},
                         {QStringLiteral("BorderOutSet"), QStringLiteral("outset"),
                          QStringLiteral("Выпуклый блок")},
                         {QStringLiteral("BorderRidge"), QStringLiteral("ridge"),
                          QStringLiteral("Выпуклая граница")},
                         {QStringLiteral("BorderDouble"), QStringLiteral("double"),
                          QStringLiteral("Двойная граница")},
                         {QStringLiteral("BorderInSet"), QStringLiteral("inset"),
                          QStringLiteral("Вдавленный блок")},
                         {QStringLiteral("BorderGroove"), QStringLiteral("groove"),
                          QStringLiteral("Вдавленная граница")},
                         {QStringLiteral("BorderNone"), QStringLiteral("none"),
                          QStringLiteral("Нет границы")}}},
        ButtonGroupInfo{
            10,
            PageBlock,
            BoxDisplay,
            QStringLiteral(" Display: "),
            {{QStringLiteral("DisplayBlock"), QStringLiteral("block"),
              QStringLiteral("Главный структурный блок")},
             {QStringLiteral("DisplayInLine"), QStringLiteral("inline"),
              QStringLiteral("Строковый блок")},
             {QStringLiteral("DisplayListItem"), QStringLiteral("list-item"),
              QStringLiteral("Список в главном структурном блоке")},
             {QStringLiteral("DisplayMarker"), QStringLiteral("marker"), QStringLiteral("Маркер")},
             {QStringLiteral("DisplayNone"), QStringLiteral("none"),
              QStringLiteral("Блок и его потомки НЕ СОЗДАЮТСЯ")},
             {QStringLiteral("DisplayTable"), QStringLiteral("table"),
              QStringLiteral("Таблица уровня блока")},
             {QStringLiteral("DisplayInLineTable"), QStringLiteral("inline-table"),
              QStringLiteral("Таблица уровня строки")},
             {QStringLiteral("DisplayTableCaption"), QStringLiteral("table-caption"),
              QStringLiteral("Заголовок таблицы")},
             {QStringLiteral("DisplayTableHeaderGroup"), QStringLiteral("table-header-group"),
              QStringLiteral("Верхняя шапка таблицы")},
             {QStringLiteral("DisplayTableFooterGroup"), QStringLiteral("table-footer-group"),
              QStringLiteral("Нижняя шапка таблицы")},
             {QStringLiteral("DisplayTableCell"), QStringLiteral("table-cell"),
              QStringLiteral("Ячейка таблицы")},
             {QStringLiteral("DisplayTableRow"), QStringLiteral("table-row"),
              QStringLiteral("Строка таблицы")},
             {QStringLiteral("DisplayTableRowGroup"), QStringLiteral("table-row-group"),
              QStringLiteral("Группа строк таблицы")},
             {QStringLiteral("DisplayTableColumn"), QStringLiteral("table-column"),
              QStringLiteral("Столбец таблицы")},
             {QStringLiteral("DisplayTableColumnGroup"), QStringLiteral("table-column-group"),
              QStringLiteral("Группа столбцов таблицы")}}},
        ButtonGroupInfo{11,
                        PageBlock,
                        BoxDisplay,
                        QStringLiteral(" Visibility: "),
                        {{QStringLiteral("VisibilityVisible"), QStringLiteral("visible"),
                          QStringLiteral("Блок видим")},
                         {QStringLiteral("VisibilityHidden"), QStringLiteral("hidden"),
                          QStringLiteral("Блок невидим, но существует")},
                         {QStringLiteral("VisibilityCollapse"), QStringLiteral("collapse"),
                          QStringLiteral("Элемент таблицы невидим")}}},
        ButtonGroupInfo{12,
                        PageBlock,
                        BoxClip,
                        QStringLiteral(" Overflow: "),
                        {{QStringLiteral("OverflowVisible"), QStringLiteral("visible"),
                          QStringLiteral("Обрезание блока запрещено")},
                         {QStringLiteral("OverflowHidden"), QStringLiteral("hidden"),
                          QStringLiteral("Обрезание блока разрешено")},
                         {QStringLiteral("OverflowScroll"), QStringLiteral("scroll"),
                          QStringLiteral("Обрезание блока разрешено и включен скроллинг")},
                         {QStringLiteral("OverflowAuto"), QStringLiteral("auto"),
                          QStringLiteral("Авто (решение принимает браузер)")}}},
        ButtonGroupInfo{13,
                        PagePosition,
                        BoxFlow,
                        QStringLiteral(" Position: "),
                        {{QStringLiteral("PositionStatic"), QStringLiteral("static"),
                          QStringLiteral("Обычное положение в блока потоке")},
                         {QStringLiteral("PositionRelative"), QStringLiteral("relative"),
                          QStringLiteral("Блок смещен в потоке")},
                         {QStringLiteral("PositionAbsolute"), QStringLiteral("absolute"),
                          QStringLiteral("Абсолютное положение блока")},
                         {QStringLiteral("PositionFixed"), QStringLiteral("fixed"),
                          QStringLiteral("Абсолютное положение и фиксация блока")}}},
        ButtonGroupInfo{14,
                        PagePosition,
                        BoxFlow,
                        QStringLiteral(" Float: "),
                        {{QStringLiteral("FloatLeft"), QStringLiteral("left"),
                          QStringLiteral("Выравнивание \"влево\"")},
                         {QStringLiteral("FloatRight"), QStringLiteral("right"),
                          QStringLiteral("Выравнивание \"вправо\"")}}},
    };
    return groups;
}

// True only for the background position, attachment and repeat groups, the three whose buttons sit
// in BoxPicture on PageBackground.
bool IsPictureGroup(int group)
{
    return group == BgPositionGroup || group == BgAttachmentGroup || group == BgRepeatGroup;
}

// Each pair names its check box and colour panel, caption, box, declaration, a colour name, a
// colour value and a hint. PanelControls puts every pair on PageColor, whatever its box. The four
// scroll bar pairs have an empty hint, so their check and panel controls get none. The border pair
// takes ButtonFaceColor rather than a literal.
const std::array<ColorPairInfo, ColorPairCount> &ColorPairs()
{
    using namespace PanelPlace;
    static const std::array<ColorPairInfo, ColorPairCount> pairs = {
        ColorPairInfo{QStringLiteral("FontColorCheck"), QStringLiteral("FontColor"),
                      QStringLiteral("Цвет текста"), BoxColor, QStringLiteral(" color: "),
                      QStringLiteral("BLACK"), 0x000000, QStringLiteral("Цвет текста")},
        ColorPairInfo{QStringLiteral("BackGroundColorCheck"), QStringLiteral("BackGroundColor"),
                      QStringLiteral("Фон цветной"), BoxColor,
                      QStringLiteral(" BackGround-color: "), QStringLiteral("WHITE"), 0xFFFFFF,
                      QStringLiteral("Цвет фона")},
        ColorPairInfo{QStringLiteral("BorderColorCheck"), QStringLiteral("BorderColor"),
                      QStringLiteral("Цвет границы"), BoxColor, QStringLiteral(" Border-color: "),
                      QStringLiteral("GRAY"), ButtonFaceColor, QStringLiteral("Цвет границ")},
        ColorPairInfo{QStringLiteral("ScrollBarBaseColorCheck"),
                      QStringLiteral("ScrollBarBaseColor"), QStringLiteral("Фон"), BoxScrollBar,
                      QStringLiteral(" Scrollbar-base-color: "), QStringLiteral("WHITE"), 0xC0C0C0,
                      QString()},
        ColorPairInfo{QStringLiteral("ScrollBarFaceColorCheck"),
                      QStringLiteral("ScrollBarFaceColor"), QStringLiteral("Бегунок"), BoxScrollBar,
                      QStringLiteral(" Scrollbar-face-color: "), QStringLiteral("SILVER"), 0xFFFFFF,
                      QString()},
        ColorPairInfo{QStringLiteral("ScrollBarArrowColorCheck"),
                      QStringLiteral("ScrollBarArrowColor"), QStringLiteral("Стрелки"),
                      BoxScrollBar, QStringLiteral(" Scrollbar-arrow-color: "),
                      QStringLiteral("BLACK"), 0x000000, QString()},
        ColorPairInfo{QStringLiteral("ScrollBarShadowColorCheck"),
                      QStringLiteral("ScrollBarShadowColor"), QStringLiteral("Тень"), BoxScrollBar,
                      QStringLiteral(" Scrollbar-shadow-color: "), QStringLiteral("GRAY"), 0x808080,
                      QString()},
    };
    return pairs;
}

// Returns three lines as a fresh list on each call; the first two are one sentence split across
// lines.
QStringList BackgroundNoteLines()
{
    return {QStringLiteral("Обратите внимание, что при выборе рисунка фона имеет "),
            QStringLiteral("значение как файл рисунка будет расположен на сервере."),
            QStringLiteral("Для корректной работы рекомендуется на вкладке редактора "
                           "откорректировать путь. Например, указать его от корня сайта.")};
}

// Each box gives page, caption and hint. Captions are the same constants the fields, groups and
// colour pairs name as their box, so every box a control names appears here. Only the scroll bar,
// margin, padding and size boxes carry a hint.
const QList<GroupBoxInfo> &PanelGroupBoxes()
{
    using namespace PanelPlace;
    static const QList<GroupBoxInfo> boxes = {
        {PageColor, BoxColor, {}},
        {PageColor, BoxBorder, {}},
        {PageColor, BoxScrollBar,
         QStringLiteral("Применяется для селектора BODY и работает только в MSIE 6.0 и выше")},
        {PageMargins, BoxMargin, QStringLiteral("Отступы границ от края блока (средние отступы)")},
        {PageMargins, BoxPadding, QStringLiteral("Отступ контента от границ (самые внутренние)")},
        {PageBackground, BoxPicture, {}},
        {PageBlock, BoxDisplay, {}},
        {PageBlock, BoxClip, {}},
        {PagePosition, BoxFlow, {}},
        {PagePosition, BoxSize,
         QStringLiteral("Параметры отступов края блока от контейнера (внешние отступы)")},
    };
    return boxes;
}

// The five pages in order; every page named in PanelGroupBoxes is among them, while the toolbars
// and UnitChooser are not.
QStringList PanelPages()
{
    using namespace PanelPlace;
    return {PageColor, PageMargins, PageBackground, PageBlock, PagePosition};
}

// Flattens the vocabulary into one list, built once, in this order: font combos, font-size unit
// button, bold button, three controls per length row, every speed button, check and panel of each
// colour pair, transparent check, picture button, picture check, unit choices and Z_cancel. With
// these tables that is 4 + 1 + 1 + 69 + 73 + 14 + 3 + 13 + 1 = 179 entries. Every unit button
// starts with DefaultUnit as its caption.
const QList<ControlInfo> &PanelControls()
{
    static const QList<ControlInfo> controls = [] {
        using namespace PanelPlace;
        QList<ControlInfo> out;
        for (const FontComboInfo &c : FontCombos())
            out.append({c.objectName, ControlKind::FontCombo, ToolBar4, {}, {}, c.hint});
        out.append({FontSizeUnitButton, ControlKind::UnitButton, ToolBar4, {}, DefaultUnit, {}});
        out.append(
            {BoldButton,
             ControlKind::BoldToggle,
             ToolBar2,
             {},
             {},
             QStringLiteral("Полужирный|Полужирное начертание шрифт    (Font-weight: bold;)")});
        // Each row adds three controls in the order edit, up-down, unit button, and only the unit
        // button has a caption.
        for (const LengthFieldInfo &r : LengthFields()) {
            out.append({r.edit, ControlKind::LengthEdit, r.place, r.box, {}, r.hint});
            out.append({r.upDown, ControlKind::UpDown, r.place, r.box, {}, r.upDownHint});
            out.append({r.unitButton, ControlKind::UnitButton, r.place, r.box, DefaultUnit, {}});
        }
        for (const ButtonGroupInfo &g : ButtonGroups())
            for (const ButtonInfo &b : g.buttons)
                out.append({b.objectName, ControlKind::SpeedButton, g.place, g.box, {}, b.hint});
        // Colour checks take the pair's caption; panels have none. Both get PageColor as their
        // page.
        for (const ColorPairInfo &p : ColorPairs()) {
            out.append({p.check, ControlKind::ColorCheck, PageColor, p.box, p.caption, p.hint});
            out.append({p.panel, ControlKind::ColorPanel, PageColor, p.box, {}, p.hint});
        }
        out.append({TransparentCheck, ControlKind::TransparentCheck, PageColor, BoxColor,
                    QStringLiteral("Фон прозрачный"), QStringLiteral("Прозрачный фон")});
        out.append({PictureButton, ControlKind::PictureButton, PageBackground, BoxPicture,
                    QStringLiteral("Выбрать"), QStringLiteral("Выбор фонового рисунка")});
        out.append({PictureCheck, ControlKind::PictureCheck, PageBackground, BoxPicture,
                    NoPictureCaption, PictureHint});
        // Unit choices follow Units() order and go to UnitChooser with no box; Z_cancel is
        // appended last with its own caption.
        for (const UnitInfo &u : Units())
            out.append({u.button, ControlKind::UnitChoice, UnitChooser, {}, u.caption, u.hint});
        out.append({QStringLiteral("Z_cancel"),
                    ControlKind::UnitChoice,
                    UnitChooser,
                    {},
                    UnitCancelCaption,
                    QStringLiteral("Оставить старую единицу")});
        return out;
    }();
    return controls;
}

// Maps each objectName to its position in PanelControls once, then answers by hash lookup; an
// unknown name gives nullptr. QHash::insert replaces a repeated key, so if two controls shared a
// name the later one would be found. The returned pointer refers into the static list, which is
// never changed after it is built.
const ControlInfo *FindPanelControl(const QString &objectName)
{
    static const QHash<QString, qsizetype> index = [] {
        QHash<QString, qsizetype> h;
        const QList<ControlInfo> &all = PanelControls();
        for (qsizetype i = 0; i < all.size(); ++i)
            h.insert(all[i].objectName, i);
        return h;
    }();
    const auto it = index.constFind(objectName);
    return it == index.cend() ? nullptr : &PanelControls()[*it];
}

// Text before the first bar, or the whole hint if it has none: "a|b|c" gives "a".
QString HintShort(const QString &hint)
{
    const qsizetype bar = hint.indexOf(u'|');
    return bar < 0 ? hint : hint.left(bar);
}

// Text after the first bar: "a|b|c" gives "b|c". A hint without a bar comes back unchanged, the
// same as HintShort returns for it.
QString HintLong(const QString &hint)
{
    const qsizetype bar = hint.indexOf(u'|');
    return bar < 0 ? hint : hint.mid(bar + 1);
}

// Groups the panel items into rows of one or two, each item being one declaration the panel
// writes, as ControlOverride::item uses them. It holds the same 45 items as PatternOrder, arranged
// differently: margins and paddings run top, right, bottom, left, and block sides top, left then
// right, bottom. Length rows and groups are named by constant, so reordering LengthFields or
// ButtonGroups requires those constants to follow.
const QList<QList<PanelItem>> &EmissionTable()
{
    using K = PanelItem::Kind;
    static const QList<QList<PanelItem>> table = {
        {{K::FontFamilyDecl}},
        {{K::FontWeightDecl}, {K::FontSizeDecl}},
        {{K::Group, FontStyleGroup}, {K::Group, FontVariantGroup}},
        {{K::Group, TextDecorationGroup}},
        {{K::Length, TextIndent}, {K::Length, LineHeight}},
        {{K::Length, WordSpacing}, {K::Length, LetterSpacing}},
        {{K::Group, TextAlignGroup}, {K::Group, VerticalAlignGroup}},
        {{K::Length, MarginTop}, {K::Length, MarginRight}},
        {{K::Length, MarginBottom}, {K::Length, MarginLeft}},
        {{K::Length, PaddingTop}, {K::Length, PaddingRight}},
        {{K::Length, PaddingBottom}, {K::Length, PaddingLeft}},
        {{K::Color, FontColorPair}, {K::Color, BorderColorPair}},
        {{K::Group, BorderStyleGroup}},
        {{K::Length, BorderWidth}},
        {{K::BackgroundColor}},
        {{K::Picture}},
        {{K::Group, BgPositionGroup}},
        {{K::Group, BgAttachmentGroup}},
        {{K::Group, BgRepeatGroup}},
        {{K::Group, DisplayGroup}},
        {{K::Group, VisibilityGroup}, {K::Group, OverflowGroup}},
        {{K::Clip}},
        {{K::Group, PositionGroup}, {K::Group, FloatGroup}},
        {{K::Length, BlockTop}, {K::Length, BlockLeft}},
        {{K::Length, BlockRight}, {K::Length, BlockBottom}},
        {{K::Length, BlockHeight}, {K::Length, BlockWidth}},
        {{K::Color, ScrollBarBasePair}, {K::Color, ScrollBarFacePair}},
        {{K::Color, ScrollBarArrowPair}, {K::Color, ScrollBarShadowPair}},
    };
    return table;
}

// A flat list of the same 45 items in another order: font declarations, text lengths, margins and
// paddings, then the text and border groups, the colours with the font colour last among them,
// picture and background groups, block groups, clip, positioning and the block sides top, right,
// bottom, left.
const QList<PanelItem> &PatternOrder()
{
    using K = PanelItem::Kind;
    static const QList<PanelItem> order = {
        {K::FontFamilyDecl},
        {K::FontWeightDecl},
        {K::FontSizeDecl},
        {K::Length, TextIndent},
        {K::Length, LineHeight},
        {K::Length, WordSpacing},
        {K::Length, LetterSpacing},
        {K::Length, MarginTop},
        {K::Length, MarginRight},
        {K::Length, MarginBottom},
        {K::Length, MarginLeft},
        {K::Length, PaddingTop},
        {K::Length, PaddingRight},
        {K::Length, PaddingBottom},
        {K::Length, PaddingLeft},
        {K::Group, FontStyleGroup},
        {K::Group, TextDecorationGroup},
        {K::Group, FontVariantGroup},
        {K::Group, TextAlignGroup},
        {K::Group, VerticalAlignGroup},
        {K::Group, BorderStyleGroup},
        {K::Length, BorderWidth},
        {K::BackgroundColor},
        {K::Color, BorderColorPair},
        {K::Color, ScrollBarBasePair},
        {K::Color, ScrollBarFacePair},
        {K::Color, ScrollBarArrowPair},
        {K::Color, ScrollBarShadowPair},
        {K::Color, FontColorPair},
        {K::Picture},
        {K::Group, BgPositionGroup},
        {K::Group, BgAttachmentGroup},
        {K::Group, BgRepeatGroup},
        {K::Group, DisplayGroup},
        {K::Group, VisibilityGroup},
        {K::Group, OverflowGroup},
        {K::Clip},
        {K::Group, PositionGroup},
        {K::Group, FloatGroup},
        {K::Length, BlockTop},
        {K::Length, BlockRight},
        {K::Length, BlockBottom},
        {K::Length, BlockLeft},
        {K::Length, BlockHeight},
        {K::Length, BlockWidth},
    };
    return order;
}

// Strips every space and upper-cases ASCII a to z only, leaving digits, punctuation, tabs and
// non-ASCII letters as they are: " Margin-top: " gives "MARGIN-TOP:". Reserves the input length
// once, which the result never exceeds.
QString PatternOf(const QString &declaration)
{
    QString out;
    out.reserve(declaration.size());
    for (QChar c : declaration) {
        const char16_t u = c.unicode();
        if (u == u' ')
            continue;
        // Subtracting 32 turns a lowercase ASCII letter into its capital, e.g. 'a' (97) into 'A'
        // (65).
        out.append(u >= u'a' && u <= u'z' ? QChar(u - 32) : c);
    }
    return out;
}

} // namespace qm::core
