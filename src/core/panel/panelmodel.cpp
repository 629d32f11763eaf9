#include "core/panel/panelmodel.h"

#include "core/panel/declarationgenerator.h"

namespace qm::core {

PanelModel::PanelModel(QObject *parent) : QObject(parent), m_familyItems(FontFamilyItems({})) {}

QStringList PanelModel::DeclarationsToPanel(const QStringList &memoLines, bool textOnly)
{
    // The generator never rewrites the base-page style either; parsing it
    // would put its path below the marker and append a ";".
    bool basePage = false;
    for (const QString &line : memoLines)
        basePage = basePage || line.contains(QLatin1String("LINK_HTML="));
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

void PanelModel::applyPanelEdit(const PanelState &newState, PanelEdit edit, SheetMark mark,
                                const Keep &keep)
{
    setState(newState);
    if (!m_sheet)
        return;
    if (edit != PanelEdit::Show && writesBack()) {
        const QStringList lines = PanelToDeclarations(m_sheet->memoForPanel());
        m_sheet->setMemoLines(lines);
        emit declarationsRegenerated(lines);
    }
    const bool commit = edit == PanelEdit::Apply && writesBack();
    if (!commit || !keep) {
        m_sheet->takePanelEdit(mark, commit);
        return;
    }
    const PanelState before = m_state;
    m_sheet->takePanelEdit(mark, true);
    if (writesBack()) {
        PanelState kept = m_state;
        keep(before, kept);
        setState(kept);
    }
}

void PanelModel::setInstalledFonts(const QStringList &fonts)
{
    m_familyItems = FontFamilyItems(fonts);
}

} // namespace qm::core
