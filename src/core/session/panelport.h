#pragma once
#include <QStringList>

namespace qm::core {

class SheetController;

// What the sheet document needs from the property panel. The panel keeps its
// own state; the document hands it the memo lines of the selected style and
// takes back the lines in the generator's form.
class PanelPort
{
public:
    virtual ~PanelPort() = default;
    // The document the panel's own edits go to; the document attaches itself
    // when it is given the panel.
    virtual void attachSheet(SheetController *sheet) = 0;
    // Sets every panel control from the declarations and returns the memo
    // lines rewritten in the generator's form. A block style (an @media or
    // similar nested block) and the LINK_HTML style are not parsed: the panel
    // is cleared and disabled and the lines come back unchanged.
    virtual QStringList DeclarationsToPanel(const QStringList &memoLines, bool textOnly) = 0;
    // Resets every panel control to "not set".
    virtual void ClearPanel() = 0;
};

// Used until a real panel is attached: shows nothing, changes nothing.
class NullPanel : public PanelPort
{
public:
    void attachSheet(SheetController *) override {}
    QStringList DeclarationsToPanel(const QStringList &memoLines, bool) override
    {
        return memoLines;
    }
    void ClearPanel() override {}
};

} // namespace qm::core
