/*
 * Holds the panel's control state and connects it to the sheet controller. It parses a style's
 * memo lines into the state, regenerates the lines from the state, and carries a panel edit
 * through regeneration and commit. Every state change is announced through panelChanged, and
 * setState emits only when the state really differs. applyPanelEdit first applies any text typed
 * in the memo and lays the edit's changed parts over the state that results. It then regenerates
 * and commits, and lets `keep` restore what parsing the committed memo dropped.
 */
#include "core/panel/panelmodel.h"

#include "core/panel/declarationgenerator.h"

namespace qm::core {

// The family items start from the list for no installed fonts until setInstalledFonts supplies the
// real fonts.
PanelModel::PanelModel(QObject *parent) : QObject(parent), m_familyItems(FontFamilyItems({})) {}

QStringList PanelModel::DeclarationsToPanel(const QStringList &memoLines, bool textOnly)
{
    // The generator never rewrites the base-page style either; parsing it
    // would put its path below the marker and append a ";".
    bool basePage = false;
    // A single line that holds "LINK_HTML=" anywhere marks the base-page style.
    for (const QString &line : memoLines)
        basePage = basePage || line.contains(QLatin1String("LINK_HTML="));
    // Clearing and disabling makes writesBack() false, and the lines come back untouched.
    if (textOnly || basePage) {
        m_state = ClearedPanel(m_state);
        m_enabled = false;
        emit panelChanged();
        return memoLines;
    }
    PanelResult r = qm::core::DeclarationsToPanel(m_state, memoLines, m_familyItems);
    m_state = std::move(r.state);
    m_enabled = true;
    emit panelChanged();
    return r.lines;
}

void PanelModel::ClearPanel()
{
    m_state = ClearedPanel(m_state);
    emit panelChanged();
}

QStringList PanelModel::PanelToDeclarations(const QStringList &memoLines)
{
    const PanelState before = m_state;
    QStringList lines = qm::core::PanelToDeclarations(m_state, memoLines);
    // Emits only when generating changed the state, for example a keyword font size emptying the
    // size unit.
    if (!(before == m_state))
        emit panelChanged();
    return lines;
}

void PanelModel::setState(const PanelState &state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit panelChanged();
}

bool PanelModel::writesBack() const
{
    return m_enabled && !(m_sheet && m_sheet->textOnlyShown());
}

namespace {

// `into` with every part of a control that an edit from `from` to `to`
// changed: a click that only makes a field set keeps the number typed.
void takeChanges(const PanelState &from, const PanelState &to, PanelState &into)
{
    // A part is copied only where the edit changed it, so untouched parts keep the values the
    // typed memo gave them.
    auto take = [](const auto &a, const auto &b, auto &out) {
        if (!(a == b))
            out = b;
    };
    for (int i = 0; i < LengthFieldCount; ++i) {
        const LengthFieldState &a = from.lengths[i], &b = to.lengths[i];
        LengthFieldState &out = into.lengths[i];
        take(a.set, b.set, out.set);
        take(a.text, b.text, out.text);
        take(a.unit, b.unit, out.unit);
        take(a.tag, b.tag, out.tag);
        take(a.upDown, b.upDown, out.upDown);
    }
    for (int i = 0; i < FontComboCount; ++i) {
        if (!(from.fonts[i] == to.fonts[i]))
            into.fonts[i] = to.fonts[i]; // text, item and set flag go together
    }
    take(from.fontSizeUnit, to.fontSizeUnit, into.fontSizeUnit);
    take(from.family2Enabled, to.family2Enabled, into.family2Enabled);
    for (int g = 0; g < ButtonGroupCount; ++g)
        take(from.down[g], to.down[g], into.down[g]);
    take(from.bold, to.bold, into.bold);
    for (int i = 0; i < ColorPairCount; ++i) {
        take(from.colors[i].ticked, to.colors[i].ticked, into.colors[i].ticked);
        take(from.colors[i].color, to.colors[i].color, into.colors[i].color);
    }
    take(from.transparent, to.transparent, into.transparent);
    take(from.picture, to.picture, into.picture);
}

} // namespace

void PanelModel::applyPanelEdit(const PanelState &newState, PanelEdit edit, SheetMark mark,
                                const Keep &keep)
{
    if (m_sheet && m_sheet->memoTyped()) {
        // The typed text is the style now; the edit is what the user changed
        // in the panel.
        const PanelState before = m_state;
        // Applying the typed text parses it back into m_state, so `before` and the panel's
        // newState are compared and their difference is laid over the parsed state.
        m_sheet->applyTypedMemoFirst();
        PanelState edited = m_state;
        takeChanges(before, newState, edited);
        setState(edited);
    } else {
        setState(newState);
    }
    if (!m_sheet)
        return;
    // Show only updates the controls; every other kind of edit regenerates the memo when the panel
    // writes back.
    if (edit != PanelEdit::Show && writesBack()) {
        const QStringList lines = PanelToDeclarations(m_sheet->memoForPanel());
        m_sheet->setMemoLines(lines);
        emit declarationsRegenerated(lines);
    }
    const bool commit = (edit == PanelEdit::Apply || edit == PanelEdit::ApplyHere) && writesBack();
    auto takeEdit = [&] {
        if (commit && edit == PanelEdit::ApplyHere) {
            // ApplyPanelChange without aboutToCommit, which takes the focus.
            m_sheet->takePanelEdit(mark, false);
            m_sheet->RebuildSheet();
            m_sheet->ApplyPanelChange(false);
        } else {
            m_sheet->takePanelEdit(mark, commit);
        }
    };
    // Without a commit, or without `keep`, nothing has to be put back after the memo is parsed
    // again.
    if (!commit || !keep) {
        takeEdit();
        return;
    }
    // The state is captured before committing, since the commit may replace m_state; `keep` then
    // patches the new state, and only while the panel still writes back.
    const PanelState before = m_state;
    takeEdit();
    if (writesBack()) {
        PanelState kept = m_state;
        keep(before, kept);
        setState(kept);
    }
}

void PanelModel::setInstalledFonts(const QStringList &fonts)
{
    // Only the family list changes; the state is left as it is and no signal is emitted.
    m_familyItems = FontFamilyItems(fonts);
}

} // namespace qm::core
