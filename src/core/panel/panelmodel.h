#pragma once
#include "core/panel/declarationparser.h"
#include "core/panel/panelstate.h"
#include "core/session/panelport.h"

#include <QObject>
#include <QStringList>

namespace qm::core {

// The panel as the document sees it: holds the state of every control and
// the font list, parses a style's lines into the state and writes them back.
// The widgets mirror state() and report user changes through setState().
class PanelModel : public QObject, public PanelPort
{
    Q_OBJECT
public:
    explicit PanelModel(QObject *parent = nullptr);

    QStringList DeclarationsToPanel(const QStringList &memoLines, bool textOnly) override;
    void ClearPanel() override;

    // The memo lines regenerated from the current state (after a control
    // changed). A keyword font size empties the size unit in the state.
    QStringList PanelToDeclarations(const QStringList &memoLines);

    const PanelState &state() const { return m_state; }
    void setState(const PanelState &state);

    // False while a block style or the LINK_HTML style is shown: the panel
    // then shows nothing and must not write back.
    bool isEnabled() const { return m_enabled; }

    // The fonts installed in the system, appended to the family items.
    void setInstalledFonts(const QStringList &fonts);
    const QStringList &familyItems() const { return m_familyItems; }

signals:
    // After every change of the state or of the enabled flag.
    void panelChanged();

private:
    PanelState m_state;
    QStringList m_familyItems;
    bool m_enabled = true;
};

} // namespace qm::core
