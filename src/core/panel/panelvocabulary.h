#pragma once
#include <array>
#include <QList>
#include <QString>
#include <QStringList>

namespace qm::core {

// The property panel's vocabulary in one place: every control with its
// objectName, kind, place, caption and hint, the CSS text each control stands
// for, the groups, and the orders in which the generator writes and the parser
// looks for declarations. The generator, the parser and the widgets all read
// these tables; none of them spells a control or a declaration text itself.

enum class ControlKind
{
    LengthEdit,       // numeric length field: the edit
    UpDown,           // numeric length field: the up-down beside it
    UnitButton,       // flat button whose caption is the unit
    FontCombo,        // editable drop-down combo box
    SpeedButton,      // member of an exclusive group
    BoldToggle,       // Font_Size_Bold, mirrors the "bold" weight
    ColorCheck,       // check box of a colour pair
    ColorPanel,       // coloured panel of a colour pair (opens the picker)
    TransparentCheck, // BackGroundTransparent
    PictureCheck,     // BackGroundAttCheck
    PictureButton,    // OpenBackGround
    UnitChoice,       // a button of the unit chooser Z_Select
};

// Places: a tool bar's objectName or a page caption of TABPANEL.
namespace PanelPlace {
inline const QString ToolBar4 = QStringLiteral("ToolBar4");
inline const QString ToolBar3 = QStringLiteral("ToolBar3");
inline const QString ToolBar2 = QStringLiteral("ToolBar2");
inline const QString PageColor = QStringLiteral("Цвет");
inline const QString PageMargins = QStringLiteral("Отступы");
inline const QString PageBackground = QStringLiteral("Фон");
inline const QString PageBlock = QStringLiteral("Блок");
inline const QString PagePosition = QStringLiteral("Привязка и размеры");
inline const QString UnitChooser = QStringLiteral("Z_Select");
} // namespace PanelPlace

struct ControlInfo
{
    QString objectName;
    ControlKind kind;
    QString place; // tool bar or page (PanelPlace)
    QString box;   // caption of the group box on the page; empty on a tool bar
    QString caption;
    QString hint; // "short|long" or a single text; empty when none
};

// A group box of a property page, with its hint.
struct GroupBoxInfo
{
    QString page;
    QString caption;
    QString hint;
};

// Pages of TABPANEL in order, with their group boxes in order.
const QList<GroupBoxInfo> &PanelGroupBoxes();
QStringList PanelPages();

// Every control of the panel and of the unit chooser, in a stable order.
const QList<ControlInfo> &PanelControls();
// nullptr when no control has that name.
const ControlInfo *FindPanelControl(const QString &objectName);

// The toolTip and statusTip of a hint "short|long"; a hint without "|" is both.
QString HintShort(const QString &hint);
QString HintLong(const QString &hint);

// ---------------------------------------------------------------------------
// Numeric length fields

enum LengthRow
{
    TextIndent,
    LineHeight,
    WordSpacing,
    LetterSpacing,
    MarginTop,
    MarginBottom,
    MarginLeft,
    MarginRight,
    PaddingTop,
    PaddingBottom,
    PaddingLeft,
    PaddingRight,
    BorderWidth,
    ClipTop,
    ClipBottom,
    ClipLeft,
    ClipRight,
    BlockTop,
    BlockBottom,
    BlockLeft,
    BlockRight,
    BlockHeight,
    BlockWidth,
    LengthFieldCount
};

struct LengthFieldInfo
{
    QString edit;
    QString upDown;
    QString unitButton;
    QString place;
    QString box;
    QString label;       // caption of the label beside the field, if any
    QString declaration; // " Text-indent: "; for the clip fields " clip: rect("
    QString hint;        // of the edit
    QString upDownHint;
    QString labelHint; // of the label beside the field
};

// The 23 rows of LengthFields, in table order (rows 1 to 23).
const std::array<LengthFieldInfo, LengthFieldCount> &LengthFields();
// The 23 unit buttons of LengthFields followed by Font_Size_.
QStringList UnitButtons();
// Row of an edit, up-down or unit button name; -1 when none. Searched from
// the first row on, as the shared handlers do.
int LengthRowOf(const QString &objectName);

// ---------------------------------------------------------------------------
// Units of the chooser

struct UnitInfo
{
    QString button;  // Z_1 ... Z_12, Z_off
    QString caption; // the unit text; empty for Z_off
    QString hint;
    int row;    // 1..5 in the chooser
    int column; // 1..3
};

// The twelve units and Z_off, in the order of the chooser table.
const QList<UnitInfo> &Units();
// "%" and the letters of the unit names, upper case: "%CEHIMNPRTVWX".
const QString &UnitLetters();
inline const QString DefaultUnit = QStringLiteral("px");
inline const QString UnitCancelCaption = QStringLiteral("Отмена");

// ---------------------------------------------------------------------------
// Font combo boxes

enum FontCombo
{
    FontFamily,
    FontFamily2,
    FontWeight,
    FontSize,
    FontComboCount
};

struct FontComboInfo
{
    QString objectName;
    QStringList items; // fixed items; the family boxes append the installed fonts
    QString hint;
};

const std::array<FontComboInfo, FontComboCount> &FontCombos();
// Items of Font_Family and Font_Family2: the fixed items, then the fonts.
QStringList FontFamilyItems(const QStringList &installedFonts);
// The nine size words, upper case, that are written without a unit.
const QStringList &FontSizeKeywords();
inline const QString FontSizeUnitButton = QStringLiteral("Font_Size_");
inline const QString FontSizeOffText = QStringLiteral("Размер");
inline const QString FontSizeOffTypedText = QStringLiteral("Размер шрифта");
inline const QString BoldButton = QStringLiteral("Font_Size_Bold");
inline const int BoldWeightItem = 2; // "bold" in Font_Weight

// ---------------------------------------------------------------------------
// Exclusive speed-button groups. The enum value is the group's number minus 1.

enum ButtonGroup
{
    TextAlignGroup,      // 1
    TextDecorationGroup, // 2
    FontStyleGroup,      // 3
    FontVariantGroup,    // 4
    VerticalAlignGroup,  // 5
    BgPositionGroup,     // 6
    BgAttachmentGroup,   // 7
    BgRepeatGroup,       // 8
    BorderStyleGroup,    // 9
    DisplayGroup,        // 10
    VisibilityGroup,     // 11
    OverflowGroup,       // 12
    PositionGroup,       // 13
    FloatGroup,          // 14
    ButtonGroupCount
};

struct ButtonInfo
{
    QString objectName;
    QString word; // the value word written after the declaration text
    QString hint;
};

struct ButtonGroupInfo
{
    int number;
    QString place;
    QString box;
    QString declaration;       // " Text-align: "
    QList<ButtonInfo> buttons; // in the order the generator tests them
};

const std::array<ButtonGroupInfo, ButtonGroupCount> &ButtonGroups();
// True for the picture groups 6, 7 and 8, written only with a picture.
bool IsPictureGroup(int group);

// ---------------------------------------------------------------------------
// Colour pairs

enum ColorPair
{
    FontColorPair,
    BackGroundColorPair,
    BorderColorPair,
    ScrollBarBasePair,
    ScrollBarFacePair,
    ScrollBarArrowPair,
    ScrollBarShadowPair,
    ColorPairCount
};

struct ColorPairInfo
{
    QString check;
    QString panel;
    QString caption; // of the check box
    QString box;
    QString declaration; // " color: "
    QString defaultName; // colour of an absent declaration after parsing
    quint32 clearColor;  // colour after ClearPanel (0x00BBGGRR)
    QString hint;        // of both the check box and the panel
};

const std::array<ColorPairInfo, ColorPairCount> &ColorPairs();

// The system button-face colour, which ClearPanel gives BorderColor. The
// panel keeps colours as values, so it stands here as the usual face grey.
inline constexpr quint32 ButtonFaceColor = 0xF0F0F0;

inline const QString TransparentCheck = QStringLiteral("BackGroundTransparent");
inline const QString TransparentDeclaration = QStringLiteral(" BackGround-color: transparent;");

// ---------------------------------------------------------------------------
// Background picture

inline const QString PictureCheck = QStringLiteral("BackGroundAttCheck");
inline const QString PictureButton = QStringLiteral("OpenBackGround");
inline const QString PictureDeclaration = QStringLiteral(" BackGround-Image: url(");
inline const QString NoPictureCaption = QStringLiteral("Рисунок не выбран");
inline const QString PictureHint = QStringLiteral("Фоновый рисунок");
// The word-wrapped note of the page "Фон", line by line.
QStringList BackgroundNoteLines();

// ---------------------------------------------------------------------------
// Declaration texts that are not a single control

inline const QString FontFamilyDeclaration = QStringLiteral(" Font-Family: ");
inline const QString FontWeightDeclaration = QStringLiteral(" Font-weight: ");
inline const QString FontSizeDeclaration = QStringLiteral(" Font-size: ");
inline const QString ClipDeclaration = QStringLiteral(" clip: rect(");

// ---------------------------------------------------------------------------
// Order of emission (generator) and of patterns (parser)

struct PanelItem
{
    enum Kind
    {
        FontFamilyDecl, // Font_Family with Font_Family2
        FontWeightDecl,
        FontSizeDecl,
        Length,          // index: LengthRow
        Group,           // index: ButtonGroup
        Color,           // index: ColorPair
        BackgroundColor, // transparent or the background colour pair
        Picture,
        Clip, // the four clip fields
    };
    Kind kind;
    int index = 0;

    bool operator==(const PanelItem &) const = default;
};

// The generator's table: one entry per generated line, the declarations of
// the line in order.
const QList<QList<PanelItem>> &EmissionTable();
// The parser's order: each entry is looked for once, in this order. The font
// entries are looked for together by TakeFont.
const QList<PanelItem> &PatternOrder();

// The pattern of a declaration text as the parser looks for it in the
// normalised, upper-case text: " Text-align: " gives "TEXT-ALIGN:".
QString PatternOf(const QString &declaration);

} // namespace qm::core
