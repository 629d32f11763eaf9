#pragma once
#include "core/panel/declarationparser.h"
#include "core/panel/panelstate.h"
#include "core/session/panelport.h"
#include "core/session/sheetcontroller.h"

#include <functional>
#include <QObject>
#include <QPointer>
#include <QStringList>

namespace qm::core {

// How far an edit made in the panel travels.
enum class PanelEdit
{
    Show,       // the controls show the new state; the memo waits (a key, an arrow step)
    Regenerate, // the memo is rewritten from the state; nothing is committed
    Apply,      // the memo is rewritten and committed to the sheet
    ApplyHere,  // as Apply, but the keyboard focus stays where the user put it
};

// The panel as the document sees it: holds the state of every control and
// the font list, parses a style's lines into the state and writes them back.
// The widgets mirror state() and report user changes through applyPanelEdit().
class PanelModel : public QObject, public PanelPort
{
    Q_OBJECT
public:
    // Puts back what applying forgot: `before` is the state just before the
    // commit, `after` the state parsed back from the committed memo.
    using Keep = std::function<void(const PanelState &before, PanelState &after)>;

    explicit PanelModel(QObject *parent = nullptr);

    void attachSheet(SheetController *sheet) override { m_sheet = sheet; }
    QStringList DeclarationsToPanel(const QStringList &memoLines, bool textOnly) override;
    void ClearPanel() override;

    // The memo lines regenerated from the current state (after a control
    // changed). A keyword font size empties the size unit in the state.
    QStringList PanelToDeclarations(const QStringList &memoLines);

    const PanelState &state() const { return m_state; }
    void setState(const PanelState &state);

    // How a click reaches the preview. PropertyPanel turns the widget event
    // into `newState` and calls this once; the state is shown at once
    // (panelChanged, PropertyPanel::refresh). Regenerate rewrites the memo
    // from it (PanelToDeclarations, SheetController::setMemoLines,
    // declarationsRegenerated for the memo widget). Apply then commits through
    // SheetController::takePanelEdit -> ApplyPanelChange: aboutToCommit (the
    // window takes the focus off the field being edited), RebuildSheet
    // (ListTagClick stores the memo in the table and parses it back into this
    // model; the sheet is rebuilt and a history snapshot pushed), and with
    // auto refresh refreshRequested -> PreviewBinder::RefreshViewExecute,
    // which writes the working copy and reloads the page.
    //
    // `mark` marks the sheet modified whatever the step. Parsing the style
    // back forgets what an unticked or overridden control still held; `keep`
    // (with Apply) puts that back. Nothing is regenerated or committed while
    // the panel does not write back.
    //
    // Text typed in the memo and not yet applied is applied first, as a step
    // of its own (SheetController::applyTypedMemoFirst); the edit then
    // changes, in the style as typed, the controls it changed.
    void applyPanelEdit(const PanelState &newState, PanelEdit edit,
                        SheetMark mark = SheetMark::Unchanged, const Keep &keep = {});

    // False while a block style or the LINK_HTML style is shown: the panel
    // then shows nothing and must not write back.
    bool isEnabled() const { return m_enabled; }
    // isEnabled() and a style shown that is not edited as text only.
    bool writesBack() const;

    // The fonts installed in the system, appended to the family items.
    void setInstalledFonts(const QStringList &fonts);
    const QStringList &familyItems() const { return m_familyItems; }

signals:
    // After every change of the state or of the enabled flag.
    void panelChanged();
    // An edit rewrote the style's memo lines; a commit may follow.
    void declarationsRegenerated(const QStringList &lines);

private:
    PanelState m_state;
    QStringList m_familyItems;
    bool m_enabled = true;
    QPointer<SheetController> m_sheet;
};

} // namespace qm::core
