#pragma once
#include "core/panel/csscolors.h"
#include "core/panel/panelvocabulary.h"

#include <array>
#include <QList>
#include <QString>

namespace qm::core {

// The state of one numeric length field: edit, up-down and unit button.
struct LengthFieldState
{
    bool set = false;           // the edit is white
    QString text;               // the edit's text
    QString unit = DefaultUnit; // caption of the unit button; empty: no unit
    int tag = 0;                // the edit's integer value (rounded at key release)
    int upDown = 0;             // position of the up-down, -10000 to 10000

    bool operator==(const LengthFieldState &) const = default;
};

struct FontComboState
{
    bool set = false; // the combo box is white
    QString text;     // as displayed
    int index = 0;    // selected item; -1 when the text matches no item

    bool operator==(const FontComboState &) const = default;
};

struct ColorPairState
{
    bool ticked = false;
    ColorValue color = 0;

    bool operator==(const ColorPairState &) const = default;
};

struct PictureState
{
    QString path;                       // the hint of BackGroundAttCheck once a picture is chosen
    QString caption = NoPictureCaption; // the check box's caption
    bool enabled = false;
    bool ticked = false;
    // The quote the path stood in when read (null: none); a path that needs
    // quotes gets '"' when it has none.
    QChar quote;

    bool operator==(const PictureState &) const = default;
};

// How a declaration the panel could not take decides the property of a
// control: it stands below the marker, so it wins over what the panel writes.
enum class OverrideKind
{
    Same,    // the same property, later or !important: a change replaces its value
    BoxSide, // a later margin or padding shorthand: a change sets the side in it
    Other,   // another shorthand or related property: the controls are disabled
};

struct ControlOverride
{
    PanelItem item; // the controls of one declaration of the emission table
    OverrideKind kind = OverrideKind::Other;
    QString winner; // the declaration that wins, as the memo holds it ("margin:0")
    // The item's declaration text when the style was shown (empty when it
    // wrote nothing); the controls have changed when they write another.
    QString shown;

    bool operator==(const ControlOverride &) const = default;
};

// The complete state of every property control of the panel. Default
// constructed, it is the panel of a fresh window after ClearPanel.
struct PanelState
{
    PanelState();

    std::array<LengthFieldState, LengthFieldCount> lengths;
    std::array<FontComboState, FontComboCount> fonts;
    QString fontSizeUnit = DefaultUnit; // caption of Font_Size_
    bool family2Enabled = false;        // Font_Family2 enabled
    // For each exclusive group the index of its down button in
    // ButtonGroups()[group].buttons, or -1 when every button is up.
    std::array<int, ButtonGroupCount> down;
    bool bold = false; // Font_Size_Bold down
    std::array<ColorPairState, ColorPairCount> colors;
    bool transparent = false; // BackGroundTransparent ticked
    PictureState picture;
    // The items whose property a declaration below the marker decides; the
    // controls show its value (when they can) and a change edits it in place.
    QList<ControlOverride> overrides;

    bool operator==(const PanelState &) const = default;

    const ControlOverride *overrideOf(const PanelItem &item) const;
    // The item of the emission table a length field belongs to (the four
    // clip fields share one).
    static PanelItem itemOfLength(int row);

    // Puts a button down, releasing the others of its group; pressing the
    // down button again releases it, as a click does. For both: `group` is a
    // ButtonGroup and `button` an index into its buttons.
    void pressButton(int group, int button);
    bool isDown(int group, int button) const
    {
        Q_ASSERT(group >= 0 && group < ButtonGroupCount);
        return down[group] == button;
    }
    // Group and button index of a speed button's objectName; false if none.
    static bool findButton(const QString &objectName, int *group, int *button);

    // BackGroundColorCheck is enabled and BackGroundColor visible exactly
    // while the transparent box is not ticked.
    bool backgroundColorEnabled() const { return !transparent; }
    // The fifteen picture buttons are enabled exactly while the picture box
    // is ticked.
    bool pictureButtonsEnabled() const { return picture.ticked; }
};

} // namespace qm::core
