/*
 * Sets up the panel's default control state from the vocabulary tables and answers lookups on it:
 * button presses toggle one down index per group, and the static helpers map object names and
 * length rows onto vocabulary entries.
 */
#include "core/panel/panelstate.h"

namespace qm::core {

PanelState::PanelState()
{
    for (int i = 0; i < FontComboCount; ++i)
        fonts[i] = {false, FontCombos()[i].items.first(), 0};
    // -1 in every slot means every exclusive group starts with all buttons up.
    down.fill(-1);
    for (int i = 0; i < ColorPairCount; ++i)
        colors[i] = {false, ColorPairs()[i].clearColor};
}

void PanelState::pressButton(int group, int button)
{
    Q_ASSERT(group >= 0 && group < ButtonGroupCount);
    Q_ASSERT(button >= 0 && button < ButtonGroups()[group].buttons.size());
    // Pressing the down button again gives -1: with button 2 down, pressButton(g, 2) releases it,
    // while pressButton(g, 0) moves it to 0.
    down[group] = down[group] == button ? -1 : button;
}

bool PanelState::findButton(const QString &objectName, int *group, int *button)
{
    const auto &groups = ButtonGroups();
    for (int g = 0; g < ButtonGroupCount; ++g) {
        const auto &buttons = groups[g].buttons;
        for (int b = 0; b < buttons.size(); ++b) {
            if (buttons[b].objectName == objectName) {
                *group = g;
                *button = b;
                return true;
            }
        }
    }
    return false;
}

const ControlOverride *PanelState::overrideOf(const PanelItem &item) const
{
    for (const ControlOverride &o : overrides)
        if (o.item == item)
            return &o;
    return nullptr;
}

PanelItem PanelState::itemOfLength(int row)
{
    // All four clip rows map to the one Clip item with no index; every other row keeps its row
    // number as index.
    if (row == ClipTop || row == ClipRight || row == ClipBottom || row == ClipLeft)
        return {PanelItem::Clip};
    return {PanelItem::Length, row};
}

} // namespace qm::core
