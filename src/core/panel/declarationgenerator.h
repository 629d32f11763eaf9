#pragma once
#include "core/panel/panelstate.h"

#include <QStringList>

namespace qm::core {

// Rewrites a style's memo lines from the panel: the generated lines (each
// starting with ";") in the order of EmissionTable(), then every other
// non-empty line of the memo, in order, indented by two blanks. A memo that
// holds "LINK_HTML=" comes back unchanged.
//
// Every declaration written is one a browser takes: a control whose value is
// no value of its property (an empty field, a lone "-", a negative padding)
// writes nothing. A keyword font size empties the caption of Font_Size_ in
// state, and a number that needs a unit gets px there, as the panel shows
// them afterwards.
//
// An item whose property a declaration below the marker decides (see
// PanelState::overrides) is not generated: when its controls changed, the
// winning declaration is edited where it stands instead.
QStringList PanelToDeclarations(PanelState &state, const QStringList &memoLines);

// Only the generated lines, in order; overridden items are left out.
QStringList GeneratedLines(PanelState &state);

// The declaration text of one item of the emission table, as the generator
// writes it (" Margin-top: 5px;"); empty when its controls write nothing.
QString ItemText(const PanelItem &item, PanelState &state);

// A font family list as CSS reads it: each name as it stands when it is a
// quoted string or a sequence of identifiers, otherwise quoted ("3D Font",
// "Inherit"); a list whose names all stand is returned unchanged.
QString FamilyListText(const QString &list);
// Whether one family name stands in CSS as written.
bool IsFamilyAsWritten(QStringView name);

// What goes between "url(" and ")" for a picture path: the path as it stands,
// or in quotes (`quote`, else '"') with quotes and backslashes escaped when it
// holds a blank, a quote, a parenthesis or a backslash, or was quoted before.
QString UrlText(const QString &path, QChar quote = {});

} // namespace qm::core
