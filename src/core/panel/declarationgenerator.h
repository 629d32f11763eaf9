#pragma once
#include "core/panel/panelstate.h"

#include <QStringList>

namespace qm::core {

// Rewrites a style's memo lines from the panel: the generated lines (each
// starting with ";") in the order of EmissionTable(), then every other
// non-empty line of the memo, in order, indented by two blanks. A memo that
// holds "LINK_HTML=" comes back unchanged.
//
// A keyword font size empties the caption of Font_Size_ in state, as the
// panel shows it afterwards.
QStringList PanelToDeclarations(PanelState &state, const QStringList &memoLines);

// Only the generated lines, in order.
QStringList GeneratedLines(PanelState &state);

} // namespace qm::core
