#pragma once
#include "core/io/filestamp.h"
#include "core/io/sheetfile.h"
#include "core/io/sheetlock.h"
#include "core/session/panelport.h"
#include "core/session/prompts.h"
#include "core/session/settingsstore.h"
#include "core/sheet/edithistory.h"
#include "core/sheet/sheettext.h"

#include <functional>
#include <memory>
#include <optional>
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

namespace qm::core {

// Whether an edit marks the sheet modified by itself, even when the sheet's
// text comes out the same: a click in the panel or a style-list command does,
// typing in a field does not (the text decides there).
enum class SheetMark
{
    Unchanged,
    Modified
};

// The sheet document and the commands on it: selection of a style, rebuild
// of the sheet text, new / open / save with the backup copy, undo and redo.
// It holds the state the widgets show (the style list, the selected index,
// the memo lines of the selected style) as plain values; the ui layer mirrors
// them and reports the user's edits back (setMemoLines, selectStyle,
// takePanelEdit). The modified flag is set by the edits themselves.
class SheetController : public QObject
{
    Q_OBJECT
public:
    SheetController(Prompts *prompts, SettingsStore *settings, PanelPort *panel = nullptr,
                    QObject *parent = nullptr);
    ~SheetController() override;

    void setPanel(PanelPort *panel);
    void setPrompts(Prompts *prompts) { m_prompts = prompts; }

    // --- state -----------------------------------------------------------
    const HMassiv &StyleTable() const { return m_table; }
    const QStringList &SheetLines() const { return m_sheetLines; }
    // Where each style stands in SheetLines.
    const QList<StyleSpan> &styleSpans() const { return m_spans; }
    // SheetLines as one text, a line break counted as one character: the
    // offset of a line's first character, the line and column of an offset
    // (clamped to the text) and the text's length. Each costs what a style
    // holds, not what the sheet does.
    qsizetype lineOffset(qsizetype line) const;
    struct TextPosition
    {
        qsizetype line = 0;
        qsizetype column = 0;
    };
    TextPosition positionAt(qsizetype offset) const;
    qsizetype sheetLength() const { return m_sheetLength; }
    // Grows whenever SheetLines changes.
    quint64 sheetLinesVersion() const { return m_linesVersion; }
    // The first line of SheetLines that may differ from what it held at
    // `version`: the lines above it are as they were then. The lines count
    // when nothing changed since, 0 when that version is too old to tell.
    qsizetype firstLineChangedSince(quint64 version) const;
    int CurrentStyleIndex() const { return m_currentStyleIndex; }
    QString CurrentFileName() const { return m_currentFileName; }
    bool SheetModified() const { return m_sheetModified; }
    QString HomePageAddress() const { return m_homePageAddress; }
    void setHomePageAddress(const QString &address) { m_homePageAddress = address; }
    bool CanProceed() const { return m_canProceed; }
    const TextFormat &fileFormat() const { return m_format; }
    const EditHistory &history() const { return m_history; }
    QString windowTitle() const;

    // The list's selected item (-1 for none).
    int selectedIndex() const { return m_selectedIndex; }
    // The memo of the current style. A style nobody has changed yet shows
    // its declarations as they stand in the file; nothing of it is written
    // back until the style is changed.
    const QStringList &memoLines() const { return m_memoLines; }
    // What the panel's generator starts from: the memo, or for a style still
    // as read what the panel made of it when it was shown.
    const QStringList &memoForPanel() const { return m_memoAsRead ? m_panelLines : m_memoLines; }
    // The memo's lines as the panel or a command wrote them. Lines equal to
    // those the style was shown with change nothing.
    void setMemoLines(const QStringList &lines);
    // The user typed in the memo. The text is the style's at once and is
    // applied, as BtnStyleUpdate does, before the next panel change, change
    // of style, undo, new, open or leaving; until then it is a change that
    // redo cannot go past.
    void typeMemoLines(const QStringList &lines);
    // Text typed in the memo that no command has applied yet.
    bool memoTyped() const { return m_memoTyped; }
    // Applies typed memo text, if any, as a step of its own. True when that
    // step changed the sheet.
    bool applyTypedMemoFirst();
    // The user clicked an item of the list.
    void selectStyle(int index);
    // A text-only entry: a nested block, a statement or the base-page style.
    bool isTextOnly(int index) const;
    // A statement (@charset, @import, ...): shown, never edited or renamed.
    bool isStatement(int index) const;
    // True while the shown style is edited as text only, or no style is
    // shown: the panel then writes nothing back (panelTextOnly tells it).
    bool textOnlyShown() const { return m_textOnlyShown; }

    // Whether an applied change also refreshes the preview (refreshRequested).
    bool autoRefresh() const { return m_autoRefresh; }
    void setAutoRefresh(bool on) { m_autoRefresh = on; }

    // --- the sheet -------------------------------------------------------
    void ListTagClick();
    void RebuildSheet();
    // Shows the sheet and, with auto refresh, asks for a preview refresh;
    // with `commit` the memo is first moved into the table and the sheet
    // rebuilt (aboutToCommit comes before that).
    void ApplyPanelChange(bool commit);
    // The document's side of an edit made in the panel (see
    // PanelModel::applyPanelEdit), once the panel rewrote the memo if it did:
    // marks the sheet as `mark` says and, with `commit`, applies the memo.
    void takePanelEdit(SheetMark mark, bool commit);
    // BtnStyleUpdateClick: the typed memo goes into the table, the style is
    // shown again from it and the sheet rebuilt; the sheet counts as modified.
    void applyTypedMemo();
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
    // next ListTagClick must not write it anywhere. A command of the style
    // list marks the sheet modified; a drag does not.
    void replaceTable(const HMassiv &table, int selectedIndex, int currentIndex = -1,
                      SheetMark mark = SheetMark::Unchanged);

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

    // --- the file on disk ------------------------------------------------
    // A sheet whose file this user cannot write, or that another window has
    // open: nothing is written to it, and Save asks for another name.
    bool isReadOnly() const { return !m_readOnlyReason.isEmpty(); }
    QString readOnlyReason() const { return m_readOnlyReason; }
    // Where the backup copy of the open sheet lies; empty when it has none.
    QString backupPath() const { return m_backupCurrent ? m_backupPath : QString(); }
    // The sheet's bytes as opened or last saved.
    const QByteArray &savedBytes() const { return m_savedBytes; }
    // Says whether the window is idle (no dialog open): a change another
    // program makes to the file is offered only then.
    void setIdleCheck(std::function<bool()> isIdle) { m_isIdle = std::move(isIdle); }
    // Looks whether another program changed the file and offers the choice
    // (run by the file watcher once the window is idle).
    void checkOutsideChange();

    // --- base page -------------------------------------------------------
    // Stores the address shown in the browser as the sheet's base page, in
    // the LINK_HTML style (created first in the list when missing) after the
    // user's Yes. True when the sheet was changed.
    bool SaveHomePage(const QString &address);

    // --- history ---------------------------------------------------------
    void BackEditExecute();
    void ForeEditExecute();
    // Typed memo text counts as a change: undo takes it back, redo waits.
    bool canUndo() const { return m_memoTyped || m_history.canUndo(); }
    bool canRedo() const { return !m_memoTyped && m_history.canRedo(); }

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
    void readOnlyChanged(bool readOnly, const QString &reason);
    // A commit is about to move the memo into the table: the ui moves the
    // keyboard focus away from the field being edited, so that it applies first.
    void aboutToCommit();

private:
    enum class Guard
    {
        Proceed,
        Reloaded,
        Cancel
    };
    enum class Purpose
    {
        Save,
        Refresh,
        Leave,
        Watch
    };
    struct LockTake
    {
        std::unique_ptr<SheetLock> lock; // null when the current one is kept
        SheetLock::State state = SheetLock::State::Unavailable;
    };

    void emitList();
    void reportError(const QString &text);
    void restoreBackupAfterCancel();
    bool leaveFile();
    void ensureFirstSnapshot();
    void loadSnapshot(const EditHistory::Entry &entry);
    // Moves the memo into the current style; a change marks its lines to be
    // written again.
    void commitMemo();
    // The sheet text for a table replaced as a whole: the next rebuild
    // writes every style.
    void tableReplaced();
    // Brings SheetLines up to the table: every style after tableReplaced,
    // else the styles whose lines changed.
    void bringLinesUpToDate();
    // The first line the rewrite changed, none if no line did.
    std::optional<qsizetype> rewriteStyle(int index);
    // SheetLines changed from `first` on.
    void linesChangedFrom(qsizetype first);
    qsizetype regionStart(qsizetype style) const;
    void computeOffsets();
    EditHistory::Sheet historySheet() const;
    QString dialogDir() const;

    LockTake takeLock(const QString &path);
    static LockTake keepLock();
    bool loadSheet(const QString &fullPath, QString readOnlyReason, LockTake lock);
    QString findLeftoverBackup(const QString &path) const;
    bool makeBackup(const QByteArray &bytes, const QString &whatItMeans);
    void removeBackups();
    void setReadOnly(const QString &reason);
    void rememberDisk(const QByteArray &bytes);
    void watchFile();
    Prompts::OutsideChoice askOutside(Purpose purpose, FileStamp::Change change);
    Guard guardOutsideChange(Purpose purpose);

    Prompts *m_prompts;
    SettingsStore *m_settings;
    PanelPort *m_panel;
    NullPanel m_nullPanel;

    HMassiv m_table;
    QStringList m_sheetLines;
    QList<StyleSpan> m_spans;
    // A style's lines run from the line after the "}" of the style before it
    // to its own "}"; the offset of each style's first line, and one more for
    // the lines after the last style.
    QList<qsizetype> m_regionOffsets;
    qsizetype m_sheetLength = 0;
    quint64 m_linesVersion = 0;
    // The first line each of the latest versions changed, the newest last.
    struct LinesVersionChange
    {
        quint64 version = 0;
        qsizetype first = 0;
    };
    QList<LinesVersionChange> m_recentChanges;
    // SheetLines follows the table except for the styles listed (false: the
    // table was replaced and no style's lines can be trusted).
    bool m_linesCurrent = false;
    QList<int> m_dirtyStyles;
    // The styles whose lines may differ from the history's snapshot at Top,
    // in increasing order (none known: the whole sheet is compared).
    std::optional<QList<int>> m_changedSinceTop;
    int m_currentStyleIndex = -1;
    QString m_currentFileName;
    bool m_sheetModified = false;
    QString m_homePageAddress = QStringLiteral("about:blank");
    bool m_canProceed = true;
    int m_selectedIndex = -1;
    QStringList m_memoLines;
    bool m_memoTyped = false;
    int m_pushes = 0; // snapshots pushed by RebuildSheet so far
    // The memo still shows the current style as read; m_panelLines is what
    // the panel made of it.
    bool m_memoAsRead = false;
    QStringList m_panelLines;
    bool m_textOnlyShown = false;
    bool m_autoRefresh = false;

    EditHistory m_history;
    TextFormat m_format;
    // The last opened or saved state: its lines as rebuilt and its bytes on
    // disk (what the backup copy holds).
    // (The lines are kept as the history keeps a snapshot, sharing its
    // pieces, rather than as a second list of every line.)
    SheetPieces m_saved;
    QByteArray m_savedBytes;
    // The lines the working copy on disk holds (a refresh writes only when
    // the sheet differs from them).
    SheetPieces m_working;
    bool m_backupCurrent = false; // the backup file holds m_savedBytes
    bool m_workingCopyFailing = false;
    QByteArray m_savedHash;
    QString m_backupPath;     // beside the sheet, or in the user's data folder
    QString m_readOnlyReason; // empty for a sheet that is written
    // What the sheet's file held when the editor last read or wrote it (or
    // when the user chose to keep the editor's version over another's).
    FileStamp m_disk;
    QByteArray m_offeredHash; // another program's version already offered
    // The memo was written to (typed or regenerated) since the sheet was
    // opened or saved.
    bool m_memoChanged = false;
    std::unique_ptr<SheetLock> m_lock;
    QFileSystemWatcher m_watcher;
    QTimer m_outsideTimer;
    std::function<bool()> m_isIdle;
    int m_busy = 0; // a file command is running
};

} // namespace qm::core
