#pragma once
#include "core/io/sheetfile.h"
#include "core/session/panelport.h"
#include "core/session/prompts.h"
#include "core/session/settingsstore.h"
#include "core/sheet/edithistory.h"
#include "core/sheet/sheettext.h"

#include <functional>
#include <QObject>

namespace qm::core {

// The sheet document and the commands on it: selection of a style, rebuild
// of the sheet text, new / open / save with the backup copy, undo and redo.
// It holds the state the widgets show (the style list, the selected index,
// the memo lines of the selected style) as plain values; the ui layer mirrors
// them and reports the user's edits back (setMemoLines, selectStyle).
class SheetController : public QObject
{
    Q_OBJECT
public:
    SheetController(Prompts *prompts, SettingsStore *settings, PanelPort *panel = nullptr,
                    QObject *parent = nullptr);

    void setPanel(PanelPort *panel);
    void setPrompts(Prompts *prompts) { m_prompts = prompts; }

    // --- state -----------------------------------------------------------
    const HMassiv &StyleTable() const { return m_table; }
    const QStringList &SheetLines() const { return m_sheetLines; }
    // Where each style stands in SheetLines.
    const QList<StyleSpan> &styleSpans() const { return m_spans; }
    int CurrentStyleIndex() const { return m_currentStyleIndex; }
    QString CurrentFileName() const { return m_currentFileName; }
    bool SheetModified() const { return m_sheetModified; }
    void setSheetModified(bool modified) { m_sheetModified = modified; }
    QString HomePageAddress() const { return m_homePageAddress; }
    void setHomePageAddress(const QString &address) { m_homePageAddress = address; }
    bool CanProceed() const { return m_canProceed; }
    const TextFormat &fileFormat() const { return m_format; }
    const EditHistory &history() const { return m_history; }
    QString windowTitle() const;

    // The list's selected item (-1 for none).
    int selectedIndex() const { return m_selectedIndex; }
    // The memo of the current style, as the panel and the commands work on
    // it. A style nobody has changed yet is shown in the memo as it stands in
    // the file (memoChanged) while this gives it in the panel's form, which
    // the first panel change starts from; nothing of it is written back until
    // the style is changed.
    const QStringList &memoLines() const { return m_memoAsRead ? m_panelLines : m_memoLines; }
    // The user typed in the memo (or the panel rewrote it): remembered,
    // applied by the next command. Lines equal to those the style was shown
    // with change nothing.
    void setMemoLines(const QStringList &lines);
    // The user clicked an item of the list.
    void selectStyle(int index);
    // A text-only entry: a nested block, a statement or the base-page style.
    bool isTextOnly(int index) const;
    // A statement (@charset, @import, ...): shown, never edited or renamed.
    bool isStatement(int index) const;

    // Called before a commit moves the memo into the table (the ui moves the
    // keyboard focus away from the field being edited, so it applies first).
    std::function<void()> beforeCommit;
    bool autoRefresh = false;

    // --- the sheet -------------------------------------------------------
    void ListTagClick();
    void RebuildSheet();
    void ApplyPanelChange(bool commit);
    void ShowCurrentSheet() { emit sheetShown(); }
    // Where the caret of the whole-sheet view goes after ShowCurrentSheet:
    // kept when it stands inside the selected style's braces, else just after
    // its closing brace. Offsets count a line break as one character.
    int caretAfterShow(int caretOffset) const;
    // The style under an offset of the whole-sheet text: the one whose
    // selector line starts last at or before it (-1 for an empty table).
    int styleAtOffset(int offset) const;
    // Replaces the whole table (style list commands, undo); the selection is
    // set by the caller. currentIndex is the slot the memo now belongs to, or
    // -1 when the memo was already committed (or is to be dropped) and the
    // next ListTagClick must not write it anywhere.
    void replaceTable(const HMassiv &table, int selectedIndex, int currentIndex = -1);

    // --- files -----------------------------------------------------------
    void NewSheet();
    bool AskSaveChanges();
    void NewAction();
    void OpenFileAction();
    void OpenSheetWithDialog();
    bool OpenSheetFile(const QString &path);
    bool LoadSheetFile(const QString &path);
    bool SaveAction();
    bool SaveAsAction();
    bool SaveCSSproc();
    void SaveLastFileNameCSS();
    void OpenLastFileCSS(const QStringList &arguments);
    // The refresh's file step: the memo is applied, the sheet rebuilt and,
    // when the sheet's file exists, written over it. False when a write failed.
    bool writeWorkingCopy();
    // True when the sheet differs from its state at the last open or save.
    bool hasUnsavedChanges() const;

    // --- base page -------------------------------------------------------
    // Stores the address shown in the browser as the sheet's base page, in
    // the LINK_HTML style (created first in the list when missing) after the
    // user's Yes. True when the sheet was changed.
    bool SaveHomePage(const QString &address);

    // --- history ---------------------------------------------------------
    void BackEditExecute();
    void ForeEditExecute();
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }

signals:
    void styleListChanged(const QStringList &names);
    void selectionChanged(int index);
    void memoChanged(const QStringList &lines);
    void sheetLinesChanged();
    void sheetShown();
    void titleChanged(const QString &title);
    void historyStateChanged(bool canUndo, bool canRedo);
    void statusMessage(const QString &text);
    void basePageRequested();
    void refreshRequested();
    void panelTextOnly(bool textOnly);
    // The memo shows a statement, which cannot be edited.
    void memoReadOnly(bool readOnly);

private:
    void emitList();
    void reportError(const QString &text);
    void restoreBackupAfterCancel();
    bool putBackSavedState();
    void ensureFirstSnapshot();
    void loadSnapshot(const EditHistory::Entry &entry);
    QString dialogDir() const;
    // Moves what the memo holds into the current style, when it changed it.
    void commitMemo();

    Prompts *m_prompts;
    SettingsStore *m_settings;
    PanelPort *m_panel;
    NullPanel m_nullPanel;

    HMassiv m_table;
    QStringList m_sheetLines;
    QList<StyleSpan> m_spans;
    int m_currentStyleIndex = -1;
    QString m_currentFileName;
    bool m_sheetModified = false;
    QString m_homePageAddress = QStringLiteral("about:blank");
    bool m_canProceed = true;
    int m_selectedIndex = -1;
    QStringList m_memoLines;
    // The memo still shows the current style as read; m_panelLines is what
    // the panel made of it.
    bool m_memoAsRead = false;
    QStringList m_panelLines;

    EditHistory m_history;
    TextFormat m_format;
    // The last opened or saved state: its lines as rebuilt and its bytes on
    // disk (what the backup copy holds).
    QStringList m_savedLines;
    QByteArray m_savedBytes;
    // The lines the working copy on disk holds (a refresh writes only when
    // the sheet differs from them).
    QStringList m_workingLines;
    bool m_backupCurrent = false; // the backup file holds m_savedBytes
    bool m_workingCopyFailing = false;
};

} // namespace qm::core
