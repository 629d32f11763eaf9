#pragma once
#include "core/sheet/sheettext.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace qm::core {

// The parts of a selector list, split at the commas that stand outside
// brackets, parentheses, strings and comments; each trimmed, empty ones left
// out.
QStringList splitSelectorList(QStringView selectors);

// A selector as the page's engine is asked about it, so that a style counts
// for an element whatever state the element is in: the pseudo-classes of a
// passing state (:hover, :focus, :focus-within, :focus-visible, :active,
// :visited, :link) and pseudo-elements (::before, the old :before, :after,
// :first-line, :first-letter, and whatever follows a pseudo-element in its
// compound) are taken out. The argument of a functional pseudo-class
// (:not(), :is(), :where(), :has(), ...) stays as written: inside :not()
// taking a state out would turn the selector's meaning round. A compound left
// empty becomes "*" (":hover > b" asks for "* > b").
QString matchableSelector(QStringView selector);

// One question to the page about one style: does this selector match?
struct SelectorProbe
{
    int style = -1; // index in the style table
    QString selector;

    bool operator==(const SelectorProbe &) const = default;
};

// The probes for a table: one per part of each style's selector list, made
// matchable. Styles edited as text only (nested blocks and the base-page
// style LINK_HTML), at-rules and empty selectors give none.
QList<SelectorProbe> selectorProbes(const HMassiv &table);

// The probes' selectors as a JSON array, for a script to read.
QByteArray probesJson(const QList<SelectorProbe> &probes);

// The page's answer to one probe.
enum class ProbeAnswer : qint8
{
    Rejected = -1, // the engine does not take the selector
    NoMatch = 0,
    Match = 1,
};

enum class StyleMatch : quint8
{
    Unchecked, // no probe, or a rejected one and no match
    NoMatch,   // every part asked and none matched
    Match,     // a part matched
};

// What the answers (one per probe, in order; a missing one counts as
// rejected) say of each of `styleCount` styles.
QList<StyleMatch> styleMatches(int styleCount, const QList<SelectorProbe> &probes,
                               const QList<ProbeAnswer> &answers);

} // namespace qm::core
