#include "core/session/sheetcontroller.h"
#include "core/sheet/sheetreader.h"

#include <QDir>
#include <QFileInfo>

namespace qm::core {

namespace {

const QString Caption = QStringLiteral("Quillmere");
const QString CssFilter = QStringLiteral("Каскадные таблицы стилей CSS (*.css)");

QString leftoverBackupText()
{
    return QStringList{
        QStringLiteral("При попытке открытия файла обнаружена его начальная версия. "),
        QStringLiteral("Это означает, что в предыдущий сеанс работы был аварийно завершен "),
        QStringLiteral("или файл открыт в другом окне Quillmere (не рекомендуется)"),
        QString(),
        QStringLiteral("Хотите редактировать незавершенный файл?"),
        QString(),
        QStringLiteral("ДА-будет открыт запрошенный файл с последними изменениями"),
        QStringLiteral("НЕТ-файл будет восстановлен из обнаруженной начальной версии"),
        QStringLiteral("ОТМЕНА - прервать операцию"),
    }
        .join(u'\n');
}

bool isBasePageStyle(const QString &name)
{
    return upperLatin(name) == QStringLiteral("LINK_HTML");
}

} // namespace

SheetController::SheetController(Prompts *prompts, SettingsStore *settings, PanelPort *panel,
                                 QObject *parent)
    : QObject(parent), m_prompts(prompts), m_settings(settings),
      m_panel(panel ? panel : &m_nullPanel)
{
}

void SheetController::setPanel(PanelPort *panel)
{
    m_panel = panel ? panel : &m_nullPanel;
}

QString SheetController::windowTitle() const
{
    return QStringLiteral("Quillmere 1.8 - ") + (m_currentFileName.isEmpty()
                                                     ? QStringLiteral("NoName.css")
                                                     : QDir::toNativeSeparators(m_currentFileName));
}

void SheetController::setMemoLines(const QStringList &lines)
{
    // The memo set back to what it showed, or the panel writing out what it
    // took without a change: the style is still as read.
    if (m_memoAsRead && (lines == m_memoLines || lines == m_panelLines))
        return;
    m_memoLines = lines;
    m_memoAsRead = false;
}

void SheetController::selectStyle(int index)
{
    if (index < 0 || index >= m_table.Count())
        return;
    m_selectedIndex = index;
    ListTagClick();
}

bool SheetController::isTextOnly(int index) const
{
    if (index < 0 || index >= m_table.Count())
        return false;
    const StyleEntry &s = m_table.styles.at(index);
    return s.block || s.statement || isBasePageStyle(s.name);
}

bool SheetController::isStatement(int index) const
{
    return index >= 0 && index < m_table.Count() && m_table.styles.at(index).statement;
}

void SheetController::emitList()
{
    emit styleListChanged(m_table.names());
    emit selectionChanged(m_selectedIndex);
}

void SheetController::reportError(const QString &text)
{
    if (m_prompts)
        m_prompts->inform(Caption, text, Prompts::Icon::Error);
}

// --- the sheet ------------------------------------------------------------

void SheetController::commitMemo()
{
    if (m_currentStyleIndex < 0 || m_currentStyleIndex >= m_table.Count() || m_memoAsRead)
        return;
    StyleEntry &s = m_table.styles[m_currentStyleIndex];
    if (s.statement || (s.isAsRead() && m_memoLines == s.declarations()))
        return;
    // Changed: from now on the style is written in the panel's form.
    s.setDeclarations(m_memoLines);
}

void SheetController::ListTagClick()
{
    commitMemo();

    if (m_table.Count() == 0) {
        // Nothing to show: the memo belongs to no style.
        m_selectedIndex = -1;
        m_currentStyleIndex = -1;
        m_memoLines.clear();
        m_memoAsRead = false;
        m_panel->ClearPanel();
        emit panelTextOnly(true);
        emit memoReadOnly(false);
        emit selectionChanged(-1);
        emit memoChanged(m_memoLines);
        ShowCurrentSheet();
        return;
    }
    if (m_selectedIndex < 0 || m_selectedIndex >= m_table.Count())
        m_selectedIndex = 0;

    const StyleEntry &style = m_table.styles.at(m_selectedIndex);
    m_currentStyleIndex = m_selectedIndex;
    const bool textOnly = isTextOnly(m_selectedIndex);
    if (style.isAsRead()) {
        // Looking changes nothing: the memo shows the declarations as they
        // stand in the file, the panel what it could take from them.
        m_memoLines = style.declarations();
        m_panelLines = m_panel->DeclarationsToPanel(m_memoLines, textOnly);
        m_memoAsRead = true;
    } else {
        m_memoLines = m_panel->DeclarationsToPanel(style.declarations(), textOnly);
        m_panelLines.clear();
        m_memoAsRead = false;
    }
    emit panelTextOnly(textOnly);
    emit memoReadOnly(style.statement);
    emit selectionChanged(m_selectedIndex);
    emit memoChanged(m_memoLines);
    ShowCurrentSheet();
}

void SheetController::RebuildSheet()
{
    ListTagClick();
    m_sheetLines = RebuildSheetLines(m_table, &m_spans);
    if (m_history.SheetChanged(m_sheetLines)) {
        m_history.PushHistory(m_sheetLines, m_selectedIndex);
        emit historyStateChanged(canUndo(), canRedo());
    }
    emit sheetLinesChanged();
}

void SheetController::ApplyPanelChange(bool commit)
{
    if (commit) {
        if (beforeCommit)
            beforeCommit();
        RebuildSheet();
    }
    ShowCurrentSheet();
    if (autoRefresh)
        emit refreshRequested();
}

namespace {

QList<int> lineStarts(const QStringList &lines)
{
    QList<int> starts;
    starts.reserve(lines.size() + 1);
    int offset = 0;
    for (const QString &l : lines) {
        starts.append(offset);
        offset += int(l.size()) + 1;
    }
    starts.append(offset);
    return starts;
}

} // namespace

int SheetController::caretAfterShow(int caretOffset) const
{
    if (m_selectedIndex < 0 || m_selectedIndex >= m_spans.size())
        return caretOffset;
    const QList<int> starts = lineStarts(m_sheetLines);
    const StyleSpan &s = m_spans.at(m_selectedIndex);
    const int open = starts.at(s.openLine) + s.openCol;
    const int close = starts.at(s.closeLine) + s.closeCol;
    if (caretOffset <= open || caretOffset > close + 1)
        return close + 1;
    return caretOffset;
}

int SheetController::styleAtOffset(int offset) const
{
    if (m_spans.isEmpty())
        return -1;
    const QList<int> starts = lineStarts(m_sheetLines);
    // The style whose selector line starts last at or before the offset; a
    // caret above the first selector belongs to the first style.
    int lo = 0;
    int hi = int(m_spans.size()) - 1;
    int found = 0;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (starts.at(m_spans.at(mid).openLine) <= offset) {
            found = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return found;
}

void SheetController::replaceTable(const HMassiv &table, int selectedIndex, int currentIndex)
{
    m_table = table;
    m_selectedIndex = selectedIndex;
    m_currentStyleIndex = currentIndex < m_table.Count() ? currentIndex : -1;
    emitList();
}

// --- files -----------------------------------------------------------------

QString SheetController::dialogDir() const
{
    return m_currentFileName.isEmpty() ? QString() : QFileInfo(m_currentFileName).absolutePath();
}

void SheetController::ensureFirstSnapshot()
{
    if (m_history.Top() == 0) {
        m_history.PushHistory(m_sheetLines, m_selectedIndex);
    }
    emit historyStateChanged(canUndo(), canRedo());
}

void SheetController::NewSheet()
{
    m_sheetLines.clear();
    m_table = HMassiv();
    m_table.styles.append(StyleEntry{QStringLiteral("Body"), {}, {}, false});
    m_selectedIndex = 0;
    m_currentStyleIndex = 0;
    m_memoLines.clear();
    m_memoAsRead = false;
    emitList();
    emit memoChanged(m_memoLines);
    m_panel->ClearPanel();
    m_currentFileName.clear();
    m_format = TextFormat::forNewSheet();
    m_savedBytes.clear();
    m_workingLines.clear();
    m_backupCurrent = false;
    emit titleChanged(windowTitle());
    m_sheetModified = false;
    m_homePageAddress = QStringLiteral("about:blank");
    // A new sheet starts from an emptied history.
    m_history.reset();
    RebuildSheet();
    ensureFirstSnapshot();
    m_savedLines = m_sheetLines;
}

bool SheetController::hasUnsavedChanges() const
{
    return m_sheetModified || m_sheetLines != m_savedLines;
}

// Puts the last opened or saved state back in place of the working copy,
// which preview refreshes may have rewritten, and removes the backup copy.
bool SheetController::putBackSavedState()
{
    if (m_currentFileName.isEmpty())
        return true;
    const QString backup = BackupCopy(m_currentFileName);
    QString error;
    if (m_backupCurrent && QFileInfo::exists(backup)) {
        if (!replaceFileWith(backup, m_currentFileName, &error)) {
            reportError(error);
            return false;
        }
    } else if (!m_savedBytes.isNull() || QFileInfo::exists(backup)) {
        // The backup copy could not be kept up to date: the saved bytes in
        // memory are the truth.
        if (!m_savedBytes.isNull() &&
            !writeFileAtomically(m_currentFileName, m_savedBytes, &error)) {
            reportError(error);
            return false;
        }
        removeFileIfExists(backup, nullptr);
    }
    m_backupCurrent = false;
    m_workingLines = m_savedLines;
    return true;
}

bool SheetController::AskSaveChanges()
{
    m_canProceed = true;
    // What the memo holds counts, typed or not.
    RebuildSheet();
    bool saved = false;
    if (hasUnsavedChanges()) {
        switch (m_prompts
                    ? m_prompts->askYesNoCancel(
                          Caption, QStringLiteral("Текущий файл изменен. Сохранить изменения?"))
                    : Prompts::Answer::Cancel) {
        case Prompts::Answer::Yes:
            saved = SaveAction();
            if (!saved)
                m_canProceed = false;
            break;
        case Prompts::Answer::No:
            break;
        case Prompts::Answer::Cancel:
            m_canProceed = false;
            break;
        }
    }
    if (m_canProceed && !m_currentFileName.isEmpty()) {
        if (saved) {
            // The working copy is the saved state: the backup has done its job.
            QString error;
            if (!removeFileIfExists(BackupCopy(m_currentFileName), &error))
                reportError(error);
            m_backupCurrent = false;
        } else if (!putBackSavedState()) {
            m_canProceed = false;
        }
    }
    return m_canProceed;
}

void SheetController::NewAction()
{
    if (AskSaveChanges())
        NewSheet();
}

void SheetController::OpenFileAction()
{
    if (AskSaveChanges())
        OpenSheetWithDialog();
}

// The open was given up after AskSaveChanges had put the saved state back:
// the sheet stays open as it is, so its backup copy is written again.
void SheetController::restoreBackupAfterCancel()
{
    if (m_currentFileName.isEmpty() || m_savedBytes.isNull())
        return;
    QString error;
    if (writeFileAtomically(BackupCopy(m_currentFileName), m_savedBytes, &error))
        m_backupCurrent = true;
    else
        reportError(error);
}

void SheetController::OpenSheetWithDialog()
{
    const QString path =
        m_prompts ? m_prompts->openFileName(QString(), dialogDir(), CssFilter) : QString();
    if (path.isEmpty() || !OpenSheetFile(path))
        restoreBackupAfterCancel();
}

bool SheetController::OpenSheetFile(const QString &path)
{
    const QString backup = BackupCopy(path);
    if (QFileInfo::exists(backup)) {
        const Prompts::Answer a =
            m_prompts ? m_prompts->askYesNoCancel(QStringLiteral("ВНИМАНИЕ!"), leftoverBackupText())
                      : Prompts::Answer::Cancel;
        if (a == Prompts::Answer::Cancel)
            return false;
        if (a == Prompts::Answer::No) {
            QString error;
            if (!replaceFileWith(backup, path, &error)) {
                reportError(error);
                return false;
            }
        }
        // Yes: the file is taken as it is; loading writes a fresh backup over
        // the old one, so the old one is never deleted before that.
    }
    return LoadSheetFile(path);
}

bool SheetController::LoadSheetFile(const QString &path)
{
    const FileRead read = readWholeFile(path);
    if (!read.ok) {
        reportError(read.error);
        return false;
    }
    const DecodedText text = decodeSheetBytes(read.bytes);
    if (!text.ok) {
        reportError(QStringLiteral("Файл %1 не открыт.\n%2")
                        .arg(QDir::toNativeSeparators(path), text.error));
        return false;
    }

    const QString fullPath = QFileInfo(path).absoluteFilePath();
    QString error;
    m_backupCurrent = writeFileAtomically(BackupCopy(fullPath), read.bytes, &error);
    if (!m_backupCurrent)
        reportError(error + QStringLiteral("\n\nФайл открыт без резервной копии: окно просмотра "
                                           "не будет записывать его до сохранения."));

    // The table is read from the decoded text itself; the sheet's lines are
    // written from the table by the rebuild below.
    m_sheetLines.clear();
    m_memoLines.clear();
    m_table = LoadSheetIntoTable(text);
    m_spans.clear();
    m_currentFileName = fullPath;
    m_format = text.format;
    m_savedBytes = read.bytes;
    m_selectedIndex = m_table.Count() > 0 ? 0 : -1;
    m_currentStyleIndex = -1;
    emitList();
    ListTagClick();
    SaveLastFileNameCSS();
    m_sheetModified = false;
    emit basePageRequested();
    m_history.reset();
    RebuildSheet();
    ensureFirstSnapshot();
    m_savedLines = m_sheetLines;
    m_workingLines = m_sheetLines;
    return true;
}

bool SheetController::SaveAction()
{
    if (!m_currentFileName.isEmpty())
        return SaveCSSproc();
    return SaveAsAction();
}

bool SheetController::SaveAsAction()
{
    const QString chosen =
        m_prompts ? m_prompts->saveFileName(QStringLiteral("Сохранить как..."), dialogDir(),
                                            CssFilter, QStringLiteral("css"))
                  : QString();
    if (chosen.isEmpty()) {
        m_canProceed = false;
        return false;
    }
    const QString target = QFileInfo(chosen).absoluteFilePath();
    if (QFileInfo::exists(target) && target != m_currentFileName) {
        if (!m_prompts->askYesNo(Caption,
                                 QStringLiteral("Такой файл уже существует.Заменить его?"))) {
            // Nothing was saved, so a close or open that asked for the save
            // must not go on.
            m_canProceed = false;
            return false;
        }
    }
    const QString previous = m_currentFileName;
    if (!previous.isEmpty() && previous != target)
        putBackSavedState();

    m_currentFileName = target;
    if (SaveCSSproc())
        return true;
    // Nothing was written: the sheet keeps its old name and backup.
    m_currentFileName = previous;
    if (!previous.isEmpty() && previous != target)
        restoreBackupAfterCancel();
    emit titleChanged(windowTitle());
    m_canProceed = false;
    return false;
}

bool SheetController::SaveCSSproc()
{
    RebuildSheet();
    TextFormat format = m_format;
    bool switched = false;
    const QByteArray bytes = encodeSheetLines(m_sheetLines, &format, &switched);
    QString error;
    if (!writeFileAtomically(m_currentFileName, bytes, &error)) {
        reportError(error + QStringLiteral("\n\nИзменения не сохранены."));
        return false;
    }
    m_format = format;
    m_savedBytes = bytes;
    const QString backup = BackupCopy(m_currentFileName);
    m_backupCurrent = writeFileAtomically(backup, bytes, &error);
    if (!m_backupCurrent) {
        // A stale backup would put the old text back when the sheet is left.
        removeFileIfExists(backup, nullptr);
        reportError(error + QStringLiteral("\n\nТаблица стилей сохранена, но резервная копия "
                                           "не обновлена."));
    }
    SaveLastFileNameCSS();
    m_sheetModified = false;
    m_savedLines = m_sheetLines;
    m_workingLines = m_sheetLines;
    if (switched)
        emit statusMessage(QStringLiteral("Файл содержит символы вне кодировки Windows-1251 и "
                                          "сохранён в кодировке UTF-8"));
    return true;
}

void SheetController::SaveLastFileNameCSS()
{
    if (m_settings) {
        const QString style = m_selectedIndex >= 0 && m_selectedIndex < m_table.Count()
                                  ? m_table.Names(m_selectedIndex)
                                  : QString();
        m_settings->setValue(SettingsStore::Key::A, QStringLiteral("Version"),
                             QStringLiteral("1.8"));
        m_settings->setValue(SettingsStore::Key::A, QStringLiteral("PathToLastFile"),
                             m_currentFileName);
        m_settings->setValue(SettingsStore::Key::A, QStringLiteral("LastNameStyle"), style);
        m_settings->setValue(SettingsStore::Key::A, QStringLiteral("PathToViewHTML"),
                             QStringLiteral("test"));
        m_settings->sync();
    }
    emit titleChanged(windowTitle());
}

void SheetController::OpenLastFileCSS(const QStringList &arguments)
{
    QString path;
    QString name = QStringLiteral("BODY");
    if (m_settings && m_settings->keyExists(SettingsStore::Key::A)) {
        path =
            m_settings->value(SettingsStore::Key::A, QStringLiteral("PathToLastFile")).toString();
        name = m_settings->value(SettingsStore::Key::A, QStringLiteral("LastNameStyle")).toString();
    }
    if (!arguments.isEmpty() && QFileInfo(arguments.first()).isFile())
        path = QFileInfo(arguments.first()).absoluteFilePath();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    if (!OpenSheetFile(path))
        return;
    const int found = int(m_table.names().indexOf(name));
    if (found >= 0) {
        m_selectedIndex = found;
        emit selectionChanged(found);
    }
    ListTagClick();
}

bool SheetController::writeWorkingCopy()
{
    commitMemo();
    RebuildSheet();
    if (m_currentFileName.isEmpty() || !QFileInfo::exists(m_currentFileName))
        return true;
    // Without a backup copy the file on disk is the only copy of the last
    // saved state: it is not overwritten before the user saves.
    if (!m_backupCurrent)
        return true;
    // The file holds this sheet already (nobody changed it, or the change
    // was written before): nothing is written.
    if (m_sheetLines == m_workingLines)
        return true;
    TextFormat format = m_format;
    const QByteArray bytes = encodeSheetLines(m_sheetLines, &format);
    QString error;
    if (!writeFileAtomically(m_currentFileName, bytes, &error)) {
        emit statusMessage(error.section(u'\n', 0, 0));
        // Said in a box once; while the writes go on failing (every panel
        // change with auto-refresh tries again) the status bar keeps saying it.
        if (!m_workingCopyFailing)
            reportError(error + QStringLiteral("\n\nОкно просмотра показывает прежнюю версию; "
                                               "изменения сохраняются в редакторе."));
        m_workingCopyFailing = true;
        return false;
    }
    m_workingCopyFailing = false;
    m_workingLines = m_sheetLines;
    return true;
}

// --- base page -------------------------------------------------------------

bool SheetController::SaveHomePage(const QString &address)
{
    if (!m_prompts || !m_prompts->askYesNo(QStringLiteral("LINK_HTML"),
                                           QStringLiteral("Сохранить путь к HTML в CSS?")))
        return false;
    int found = -1;
    for (int i = 0; i < m_table.Count(); ++i)
        if (isBasePageStyle(m_table.Names(i)))
            found = i; // the last one counts
    if (found < 0) {
        RebuildSheet();
        // The new style goes in front of the sheet, as if its text
        // "LINK_HTML{LINK_HTML=address;}" had been written before the first
        // line and the sheet read again; inserting it directly keeps an
        // address with braces or quotes in it from spilling into the sheet.
        StyleEntry style;
        style.name = QStringLiteral("LINK_HTML");
        style.setDeclarations({QStringLiteral("LINK_HTML=") + address + u';'});
        m_table.styles.prepend(style);
        m_selectedIndex = 0;
        m_currentStyleIndex = -1;
        emitList();
        ListTagClick();
    } else {
        m_selectedIndex = found;
        emit selectionChanged(found);
        ListTagClick();
        setMemoLines({QStringLiteral("LINK_HTML=") + address});
        emit memoChanged(memoLines());
    }
    RebuildSheet();
    m_sheetModified = true;
    return true;
}

// --- history ---------------------------------------------------------------

void SheetController::loadSnapshot(const EditHistory::Entry &entry)
{
    m_sheetLines = entry.lines;
    m_table = LoadSheetIntoTable(m_sheetLines, &m_spans);
    m_selectedIndex = entry.selectedIndex < m_table.Count() ? entry.selectedIndex : 0;
    if (m_table.Count() == 0)
        m_selectedIndex = -1;
    m_currentStyleIndex = -1;
    emitList();
    ListTagClick();
    SaveLastFileNameCSS();
    emit historyStateChanged(canUndo(), canRedo());
    emit sheetLinesChanged();
    ApplyPanelChange(false);
}

void SheetController::BackEditExecute()
{
    if (!m_history.canUndo())
        return;
    loadSnapshot(m_history.undo());
}

void SheetController::ForeEditExecute()
{
    if (!m_history.canRedo())
        return;
    loadSnapshot(m_history.redo());
}

} // namespace qm::core
