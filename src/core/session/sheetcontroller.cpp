#include "core/session/sheetcontroller.h"
#include "core/io/backupfile.h"
#include "core/io/filekind.h"
#include "core/io/identitywrite.h"
#include "core/sheet/sheetreader.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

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
    : QObject(parent), m_prompts(prompts), m_settings(settings)
{
    setPanel(panel);
    // A change on disk is looked at once the writer is done and the window
    // is idle: never in the middle of a command or a dialog.
    m_outsideTimer.setSingleShot(true);
    m_outsideTimer.setInterval(200);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this,
            [this] { m_outsideTimer.start(200); });
    connect(&m_outsideTimer, &QTimer::timeout, this, [this] {
        if (m_busy > 0 || (m_isIdle && !m_isIdle()))
            m_outsideTimer.start(500);
        else
            checkOutsideChange();
    });
}

SheetController::~SheetController() = default;

void SheetController::setPanel(PanelPort *panel)
{
    m_panel = panel ? panel : &m_nullPanel;
    m_panel->attachSheet(this);
}

QString SheetController::windowTitle() const
{
    QString title = QStringLiteral("Quillmere 1.8 - ") +
                    (m_currentFileName.isEmpty() ? QStringLiteral("NoName.css")
                                                 : QDir::toNativeSeparators(m_currentFileName));
    if (isReadOnly())
        title += QStringLiteral(" [только чтение: %1]").arg(m_readOnlyReason);
    return title;
}

void SheetController::setMemoLines(const QStringList &lines)
{
    // The memo set back to what it showed, or the panel writing out what it
    // took without a change: the style is still as read.
    if (m_memoAsRead && (lines == m_memoLines || lines == m_panelLines))
        return;
    m_memoLines = lines;
    m_memoAsRead = false;
    m_memoChanged = true;
}

void SheetController::typeMemoLines(const QStringList &lines)
{
    if (m_memoAsRead && lines == m_memoLines)
        return;
    m_memoLines = lines;
    m_memoAsRead = false;
    m_memoChanged = true;
    if (!m_memoTyped) {
        m_memoTyped = true;
        emit historyStateChanged(canUndo(), canRedo());
    }
}

bool SheetController::applyTypedMemoFirst()
{
    if (!m_memoTyped)
        return false;
    const int pushes = m_pushes;
    applyTypedMemo();
    emit historyStateChanged(canUndo(), canRedo());
    return m_pushes != pushes;
}

void SheetController::selectStyle(int index)
{
    if (index < 0 || index >= m_table.Count())
        return;
    applyTypedMemoFirst();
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
    emit styleListChanged(m_table.allNames());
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
    if (s.statement || s.declarations() == m_memoLines)
        return;
    // Changed: from now on the style is written in the panel's form.
    s.setDeclarations(m_memoLines);
    if (m_linesCurrent && !m_dirtyStyles.contains(m_currentStyleIndex))
        m_dirtyStyles.append(m_currentStyleIndex);
}

void SheetController::ListTagClick()
{
    commitMemo();
    // Typed text has reached the table (or belongs to no style any more).
    if (m_memoTyped) {
        m_memoTyped = false;
        emit historyStateChanged(canUndo(), canRedo());
    }

    if (m_table.Count() == 0) {
        // Nothing to show: the memo belongs to no style.
        m_selectedIndex = -1;
        m_currentStyleIndex = -1;
        m_memoLines.clear();
        m_memoAsRead = false;
        m_panel->ClearPanel();
        m_textOnlyShown = true;
        emit panelTextOnly(true);
        emit memoReadOnly(true);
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
    m_textOnlyShown = textOnly;
    emit panelTextOnly(textOnly);
    emit memoReadOnly(style.statement);
    emit selectionChanged(m_selectedIndex);
    emit memoChanged(m_memoLines);
    ShowCurrentSheet();
}

void SheetController::RebuildSheet()
{
    ListTagClick();
    bringLinesUpToDate();
    const EditHistory::Sheet sheet = historySheet();
    if (m_history.SheetChanged(sheet)) {
        m_history.PushHistory(sheet, m_selectedIndex);
        m_changedSinceTop = QList<int>();
        ++m_pushes;
        emit historyStateChanged(canUndo(), canRedo());
    } else if (!m_changedSinceTop) {
        m_changedSinceTop = m_history.stylesDifferingFromTop(sheet);
    }
    emit sheetLinesChanged();
}

EditHistory::Sheet SheetController::historySheet() const
{
    return {m_sheetLines, m_spans, m_changedSinceTop ? &*m_changedSinceTop : nullptr};
}

void SheetController::tableReplaced()
{
    m_linesCurrent = false;
    m_dirtyStyles.clear();
}

void SheetController::bringLinesUpToDate()
{
    if (!m_linesCurrent) {
        m_sheetLines = RebuildSheetLines(m_table, &m_spans);
        m_linesCurrent = true;
        m_dirtyStyles.clear();
        m_changedSinceTop.reset();
        computeOffsets();
        linesChangedFrom(0);
        return;
    }
    // Each changed style rewrites only the lines it touches.
    std::sort(m_dirtyStyles.begin(), m_dirtyStyles.end());
    std::optional<qsizetype> first;
    for (int style : std::as_const(m_dirtyStyles)) {
        if (const std::optional<qsizetype> from = rewriteStyle(style))
            first = qMin(*from, first.value_or(*from));
    }
    m_dirtyStyles.clear();
    if (first)
        linesChangedFrom(*first);
}

void SheetController::linesChangedFrom(qsizetype first)
{
    ++m_linesVersion;
    // A view a few changes behind learns where to read again; one further
    // behind reads everything.
    constexpr qsizetype Kept = 32;
    if (m_recentChanges.size() == Kept)
        m_recentChanges.removeFirst();
    m_recentChanges.append({m_linesVersion, first});
}

qsizetype SheetController::firstLineChangedSince(quint64 version) const
{
    if (version >= m_linesVersion)
        return m_sheetLines.size();
    if (m_recentChanges.isEmpty() || m_recentChanges.constFirst().version > version + 1)
        return 0;
    qsizetype first = m_sheetLines.size();
    for (const LinesVersionChange &change : m_recentChanges) {
        if (change.version > version)
            first = qMin(first, change.first);
    }
    return first;
}

qsizetype SheetController::regionStart(qsizetype style) const
{
    return style == 0 ? 0 : m_spans.at(style - 1).closeLine + 1;
}

std::optional<qsizetype> SheetController::rewriteStyle(int index)
{
    const std::optional<LinesChange> change =
        RewriteStyleLines(m_sheetLines, m_spans, m_table, index);
    if (!change)
        return std::nullopt;
    // The styles whose lines the change touched are new to the history; the
    // ones starting inside it get their offsets anew, those after it move.
    const auto regionOf = [this](qsizetype line) {
        return std::lower_bound(
                   m_spans.cbegin(), m_spans.cend(), line,
                   [](const StyleSpan &span, qsizetype l) { return span.closeLine < l; }) -
               m_spans.cbegin();
    };
    const qsizetype end = change->first + change->added;
    const qsizetype firstStyle = regionOf(change->first);
    const qsizetype lastStyle = qMax(firstStyle, regionOf(qMax(change->first, end - 1)));
    if (m_changedSinceTop) {
        for (qsizetype style = firstStyle; style <= lastStyle && style < m_spans.size(); ++style) {
            auto at = std::lower_bound(m_changedSinceTop->begin(), m_changedSinceTop->end(), style);
            if (at == m_changedSinceTop->end() || *at != style)
                m_changedSinceTop->insert(at, int(style));
        }
    }
    qsizetype offset = lineOffset(change->first);
    qsizetype line = change->first;
    for (qsizetype style = firstStyle + 1; style <= lastStyle; ++style) {
        for (; line < regionStart(style); ++line)
            offset += m_sheetLines.at(line).size() + 1;
        m_regionOffsets[style] = offset;
    }
    const qsizetype grow = change->addedChars - change->removedChars;
    for (qsizetype style = lastStyle + 1; style < m_regionOffsets.size(); ++style)
        m_regionOffsets[style] += grow;
    m_sheetLength += grow;
    return change->first;
}

void SheetController::computeOffsets()
{
    const qsizetype styles = m_spans.size();
    m_regionOffsets.resize(styles + 1);
    qsizetype offset = 0;
    qsizetype line = 0;
    for (qsizetype i = 0; i <= styles; ++i) {
        const qsizetype start = qMin(regionStart(i), m_sheetLines.size());
        for (; line < start; ++line)
            offset += m_sheetLines.at(line).size() + 1;
        m_regionOffsets[i] = offset;
    }
    for (; line < m_sheetLines.size(); ++line)
        offset += m_sheetLines.at(line).size() + 1;
    m_sheetLength = qMax<qsizetype>(0, offset - 1);
}

qsizetype SheetController::lineOffset(qsizetype line) const
{
    line = qBound<qsizetype>(0, line, m_sheetLines.size());
    // The style whose lines hold it: the first one closing at or after it.
    const auto region =
        std::lower_bound(m_spans.cbegin(), m_spans.cend(), line,
                         [](const StyleSpan &span, qsizetype l) { return span.closeLine < l; });
    const qsizetype style = region - m_spans.cbegin();
    qsizetype offset = m_regionOffsets.value(style);
    for (qsizetype l = qMin(regionStart(style), line); l < line; ++l)
        offset += m_sheetLines.at(l).size() + 1;
    return offset;
}

SheetController::TextPosition SheetController::positionAt(qsizetype offset) const
{
    if (m_sheetLines.isEmpty())
        return {};
    offset = qBound<qsizetype>(0, offset, m_sheetLength);
    const auto after = std::upper_bound(m_regionOffsets.cbegin(), m_regionOffsets.cend(), offset);
    const qsizetype style = qMax<qsizetype>(0, (after - m_regionOffsets.cbegin()) - 1);
    qsizetype line = qMin(regionStart(style), m_sheetLines.size() - 1);
    qsizetype start = m_regionOffsets.value(style);
    while (line + 1 < m_sheetLines.size() && start + m_sheetLines.at(line).size() + 1 <= offset) {
        start += m_sheetLines.at(line).size() + 1;
        ++line;
    }
    return {line, qMin(offset - start, m_sheetLines.at(line).size())};
}

void SheetController::ApplyPanelChange(bool commit)
{
    if (commit) {
        emit aboutToCommit();
        RebuildSheet();
    }
    ShowCurrentSheet();
    if (m_autoRefresh)
        emit refreshRequested();
}

void SheetController::takePanelEdit(SheetMark mark, bool commit)
{
    if (mark == SheetMark::Modified)
        m_sheetModified = true;
    if (commit)
        ApplyPanelChange(true);
}

void SheetController::applyTypedMemo()
{
    m_sheetModified = true;
    ListTagClick();
    RebuildSheet();
}

int SheetController::caretAfterShow(int caretOffset) const
{
    if (m_selectedIndex < 0 || m_selectedIndex >= m_spans.size())
        return caretOffset;
    const StyleSpan &s = m_spans.at(m_selectedIndex);
    const qsizetype open = lineOffset(s.openLine) + s.openCol;
    const qsizetype close = lineOffset(s.closeLine) + s.closeCol;
    if (caretOffset <= open || caretOffset > close + 1)
        return int(close + 1);
    return caretOffset;
}

int SheetController::styleAtOffset(int offset) const
{
    if (m_spans.isEmpty())
        return -1;
    // The style whose selector line starts last at or before the offset; a
    // caret above the first selector belongs to the first style.
    const qsizetype line = positionAt(offset).line;
    const auto after =
        std::upper_bound(m_spans.cbegin(), m_spans.cend(), line,
                         [](qsizetype l, const StyleSpan &span) { return l < span.openLine; });
    return int(qMax<qsizetype>(0, (after - m_spans.cbegin()) - 1));
}

void SheetController::replaceTable(const HMassiv &table, int selectedIndex, int currentIndex,
                                   SheetMark mark)
{
    m_table = table;
    tableReplaced();
    m_selectedIndex = selectedIndex;
    m_currentStyleIndex = currentIndex < m_table.Count() ? currentIndex : -1;
    emitList();
    if (mark == SheetMark::Modified)
        m_sheetModified = true;
}

// --- files -----------------------------------------------------------------

namespace {

// Counts the file commands running, so that the watcher's question waits.
class Busy
{
public:
    explicit Busy(int &count) : m_count(count) { ++m_count; }
    ~Busy() { --m_count; }
    Busy(const Busy &) = delete;
    Busy &operator=(const Busy &) = delete;

private:
    int &m_count;
};

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

const QString OtherWindow = QStringLiteral("файл открыт в другом окне Quillmere");

QString readOnlyReasonFor(int error)
{
    switch (error) {
    case EROFS:
        return QStringLiteral("файловая система доступна только для чтения");
    case EPERM:
        return QStringLiteral("файл защищён от изменений");
    default:
        return QStringLiteral("нет прав на запись в файл");
    }
}

} // namespace

QString SheetController::dialogDir() const
{
    return m_currentFileName.isEmpty() ? QString() : QFileInfo(m_currentFileName).absolutePath();
}

void SheetController::ensureFirstSnapshot()
{
    if (m_history.Top() == 0) {
        m_history.PushHistory(historySheet(), m_selectedIndex);
        m_changedSinceTop = QList<int>();
    }
    emit historyStateChanged(canUndo(), canRedo());
}

void SheetController::NewSheet()
{
    m_sheetLines.clear();
    m_spans.clear();
    computeOffsets();
    linesChangedFrom(0);
    m_table = HMassiv();
    m_table.styles.append(StyleEntry{QStringLiteral("Body"), {}, {}, false});
    tableReplaced();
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
    m_working = SheetPieces();
    m_savedHash.clear();
    m_backupCurrent = false;
    m_backupPath.clear();
    m_disk = FileStamp();
    m_lock.reset();
    m_memoChanged = false;
    watchFile();
    setReadOnly(QString());
    emit titleChanged(windowTitle());
    m_sheetModified = false;
    m_homePageAddress = QStringLiteral("about:blank");
    // A new sheet starts from an emptied history.
    m_history.reset();
    m_changedSinceTop.reset();
    RebuildSheet();
    ensureFirstSnapshot();
    m_saved = m_history.piecesOf(historySheet());
}

bool SheetController::hasUnsavedChanges() const
{
    return m_sheetModified || !m_saved.sameLines(m_sheetLines);
}

void SheetController::setReadOnly(const QString &reason)
{
    const bool changed = reason != m_readOnlyReason;
    m_readOnlyReason = reason;
    if (changed)
        emit readOnlyChanged(!reason.isEmpty(), reason);
    emit titleChanged(windowTitle());
    if (!reason.isEmpty())
        emit statusMessage(QStringLiteral("Только чтение: %1. Правки не показываются в окне "
                                          "просмотра; сохранить их можно командой «Сохранить "
                                          "как».")
                               .arg(reason));
}

void SheetController::rememberDisk(const QByteArray &bytes)
{
    m_disk = FileStamp::of(m_currentFileName, bytes);
    m_offeredHash.clear();
}

// Watches the sheet's file for other programs' changes; a replace (ours
// too) ends the watch on the old file, so it is set again after each write.
void SheetController::watchFile()
{
    const QStringList watched = m_watcher.files();
    if (!watched.isEmpty() && (watched.size() > 1 || watched.first() != m_currentFileName))
        m_watcher.removePaths(watched);
    if (!m_currentFileName.isEmpty() && !m_watcher.files().contains(m_currentFileName) &&
        QFileInfo::exists(m_currentFileName))
        m_watcher.addPath(m_currentFileName);
}

Prompts::OutsideChoice SheetController::askOutside(Purpose purpose, FileStamp::Change change)
{
    const QString name = native(m_currentFileName);
    const bool missing = change == FileStamp::Change::Missing;
    QString text =
        missing ? QStringLiteral("Файл %1 удалён или переименован другой программой.").arg(name)
                : QStringLiteral("Файл %1 изменён другой программой после того, как "
                                 "Quillmere прочитал или записал его.")
                      .arg(name);
    text += QStringLiteral("\n\n");
    switch (purpose) {
    case Purpose::Leave:
        text += missing ? QStringLiteral("«Взять версию с диска» — оставить его удалённым.\n"
                                         "«Оставить мою» — восстановить файл в состоянии "
                                         "последнего открытия или сохранения.\n")
                        : QStringLiteral("«Взять версию с диска» — оставить файл таким, как его "
                                         "записала другая программа.\n«Оставить мою» — вернуть "
                                         "файл в состояние последнего открытия или "
                                         "сохранения.\n");
        text += QStringLiteral("«Отмена» — не закрывать файл.");
        break;
    case Purpose::Save:
    case Purpose::Refresh:
    case Purpose::Watch:
        text += missing ? QStringLiteral("«Взять версию с диска» — ничего не записывать.\n")
                        : QStringLiteral("«Взять версию с диска» — открыть файл заново; "
                                         "несохранённые правки будут потеряны.\n");
        text += purpose == Purpose::Watch
                    ? QStringLiteral("«Оставить мою» — при следующей записи записать версию "
                                     "редактора поверх неё.\n«Отмена» — решить позже.")
                    : QStringLiteral("«Оставить мою» — записать версию редактора поверх "
                                     "неё.\n«Отмена» — ничего не записывать.");
        break;
    }
    return m_prompts ? m_prompts->askOutsideChange(Caption, text) : Prompts::OutsideChoice::Cancel;
}

// Before a write to the sheet's file: another program's change is never
// overwritten without the user's word.
SheetController::Guard SheetController::guardOutsideChange(Purpose purpose)
{
    if (!m_disk.known)
        return Guard::Proceed;
    FileStamp now;
    const FileStamp::Change change = m_disk.compare(m_currentFileName, &now);
    if (change == FileStamp::Change::Same) {
        m_disk = now;
        return Guard::Proceed;
    }
    // Auto-refresh runs with every panel click: a version the user has
    // already declined to overwrite is not asked about again by a refresh.
    if (purpose == Purpose::Refresh) {
        if (change == FileStamp::Change::Changed && now.hash == m_offeredHash)
            return Guard::Cancel;
        m_offeredHash = now.hash;
    }
    switch (askOutside(purpose, change)) {
    case Prompts::OutsideChoice::KeepMine:
        return Guard::Proceed;
    case Prompts::OutsideChoice::TakeDisk:
        if (change == FileStamp::Change::Missing)
            return Guard::Cancel;
        return loadSheet(m_currentFileName, m_readOnlyReason, keepLock()) ? Guard::Reloaded
                                                                          : Guard::Cancel;
    case Prompts::OutsideChoice::Cancel:
        break;
    }
    return Guard::Cancel;
}

void SheetController::checkOutsideChange()
{
    if (m_currentFileName.isEmpty() || !m_disk.known)
        return;
    const Busy busy(m_busy);
    watchFile();
    FileStamp now;
    const FileStamp::Change change = m_disk.compare(m_currentFileName, &now);
    if (change == FileStamp::Change::Same) {
        m_disk = now;
        return;
    }
    // A file that is gone offers nothing to take: the choice comes with the
    // next write or on leaving.
    if (change == FileStamp::Change::Missing)
        return;
    if (now.hash == m_offeredHash)
        return;
    if (isReadOnly() && !hasUnsavedChanges() && !m_memoChanged) {
        loadSheet(m_currentFileName, m_readOnlyReason, keepLock());
        return;
    }
    m_offeredHash = now.hash;
    switch (askOutside(Purpose::Watch, change)) {
    case Prompts::OutsideChoice::TakeDisk:
        loadSheet(m_currentFileName, m_readOnlyReason, keepLock());
        break;
    case Prompts::OutsideChoice::KeepMine:
        // Taken as known: the next write goes over it without asking again.
        m_disk = now;
        break;
    case Prompts::OutsideChoice::Cancel:
        break;
    }
}

// Leaves the file as the user leaves the sheet: a file still holding what
// was opened or saved is not touched; one holding the editor's own working
// copy gets the opened or saved bytes back; another program's version is
// the user's choice. Nothing here keeps the user in: a failed write says
// where the backup copy stays and lets the user leave all the same.
bool SheetController::leaveFile()
{
    if (m_currentFileName.isEmpty())
        return true;
    if (isReadOnly()) {
        m_backupCurrent = false;
        return true;
    }
    FileStamp now;
    const FileStamp::Change change =
        m_disk.known ? m_disk.compare(m_currentFileName, &now) : FileStamp::Change::Changed;
    bool putBack = false;
    if (change == FileStamp::Change::Same) {
        putBack = m_disk.hash != m_savedHash;
    } else if (change == FileStamp::Change::Changed && now.hash == m_savedHash) {
        putBack = false;
    } else {
        switch (askOutside(Purpose::Leave, change)) {
        case Prompts::OutsideChoice::TakeDisk:
            break;
        case Prompts::OutsideChoice::KeepMine:
            putBack = true;
            break;
        case Prompts::OutsideChoice::Cancel:
            return false;
        }
    }
    if (putBack) {
        const WriteOutcome w =
            writeKeepingIdentity(m_currentFileName, m_savedBytes,
                                 m_backupCurrent ? InPlace::WhenNeeded : InPlace::Never);
        if (!w.ok) {
            const QString where =
                m_backupCurrent
                    ? QStringLiteral("Версия последнего открытия или сохранения остаётся в "
                                     "резервной копии %1.")
                          .arg(native(m_backupPath))
                    : QStringLiteral("Резервной копии нет: версия последнего открытия или "
                                     "сохранения останется только в редакторе.");
            if (!m_prompts ||
                !m_prompts->askYesNo(Caption, w.error + QStringLiteral("\n\n") + where +
                                                  QStringLiteral("\n\nВсё равно закрыть файл?")))
                return false;
            // The backup stays where it is, for the next opening to find.
            m_backupCurrent = false;
            return true;
        }
        rememberDisk(m_savedBytes);
    }
    removeBackups();
    // What a refresh compares with, should the sheet stay open.
    m_working = m_disk.hash == m_savedHash ? m_saved : SheetPieces();
    return true;
}

bool SheetController::AskSaveChanges()
{
    const Busy busy(m_busy);
    m_canProceed = true;
    // What the memo holds counts: typed text is applied as the update button
    // would, anything else committed.
    applyTypedMemoFirst();
    RebuildSheet();
    if (hasUnsavedChanges()) {
        switch (m_prompts
                    ? m_prompts->askYesNoCancel(
                          Caption, QStringLiteral("Текущий файл изменен. Сохранить изменения?"))
                    : Prompts::Answer::Cancel) {
        case Prompts::Answer::Yes:
            if (!SaveAction())
                m_canProceed = false;
            break;
        case Prompts::Answer::No:
            break;
        case Prompts::Answer::Cancel:
            m_canProceed = false;
            break;
        }
    }
    if (m_canProceed && !leaveFile())
        m_canProceed = false;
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
    if (m_currentFileName.isEmpty() || m_savedBytes.isNull() || isReadOnly() || m_backupCurrent)
        return;
    makeBackup(m_savedBytes, QStringLiteral("Таблица стилей остаётся открытой без резервной "
                                            "копии."));
}

void SheetController::OpenSheetWithDialog()
{
    const QString path =
        m_prompts ? m_prompts->openFileName(QString(), dialogDir(), CssFilter) : QString();
    if (path.isEmpty() || !OpenSheetFile(path))
        restoreBackupAfterCancel();
}

// Reopening the open sheet: the lock (or its absence) stays as it is.
SheetController::LockTake SheetController::keepLock()
{
    LockTake keep;
    keep.state = SheetLock::State::Held;
    return keep;
}

SheetController::LockTake SheetController::takeLock(const QString &path)
{
    LockTake take;
    if (m_lock && m_lock->held() && m_lock->key() == canonicalPath(path)) {
        take.state = SheetLock::State::Held;
        return take;
    }
    take.lock = std::make_unique<SheetLock>(path);
    take.state = take.lock->acquire();
    if (take.state != SheetLock::State::Held)
        take.lock.reset();
    return take;
}

// A backup copy left by an editing that did not end in order: beside the
// sheet, or in the user's data folder. A foreign object at the name is no
// backup and is never read.
QString SheetController::findLeftoverBackup(const QString &path) const
{
    for (const QString &candidate : {BackupCopy(path), dataFolderBackup(path)})
        if (!candidate.isEmpty() && inspectBackupName(candidate).state == BackupName::State::Ours)
            return candidate;
    return QString();
}

bool SheetController::OpenSheetFile(const QString &path)
{
    const Busy busy(m_busy);
    const QString fullPath = QFileInfo(path).absoluteFilePath();
    int error = 0;
    const FileKind kind = fileKindOf(fullPath, &error);
    if (kind != FileKind::Regular) {
        reportError(notAFileMessage(fullPath, kind, error));
        return false;
    }
    // The lock first: a backup beside a sheet another window has open is that
    // window's, not a sign of a crash.
    LockTake lock = takeLock(fullPath);
    if (lock.state == SheetLock::State::HeldElsewhere) {
        if (!m_prompts ||
            !m_prompts->askOpenReadOnly(
                Caption, QStringLiteral("Файл %1 уже открыт в другом окне Quillmere.\n\n"
                                        "Его можно открыть только для чтения: правки "
                                        "сохраняются командой «Сохранить как» под другим "
                                        "именем.")
                             .arg(native(fullPath))))
            return false;
        return loadSheet(fullPath, OtherWindow, std::move(lock));
    }
    const QString leftover = findLeftoverBackup(fullPath);
    if (!leftover.isEmpty()) {
        const Prompts::Answer a =
            m_prompts ? m_prompts->askYesNoCancel(QStringLiteral("ВНИМАНИЕ!"), leftoverBackupText())
                      : Prompts::Answer::Cancel;
        if (a == Prompts::Answer::Cancel)
            return false;
        if (a == Prompts::Answer::No) {
            // The backup's bytes are written over the file as a save would;
            // the backup itself stays until the new one replaces it.
            QByteArray bytes;
            QString why;
            if (!readBackupFile(leftover, &bytes, &why)) {
                reportError(why);
                return false;
            }
            const WriteOutcome w = writeKeepingIdentity(fullPath, bytes, InPlace::WhenNeeded);
            if (!w.ok) {
                reportError(w.error);
                return false;
            }
        }
        // Yes: the file is taken as it is; loading writes a fresh backup over
        // the old one, so the old one is never deleted before that.
    }
    return loadSheet(fullPath, QString(), std::move(lock));
}

bool SheetController::LoadSheetFile(const QString &path)
{
    const Busy busy(m_busy);
    const QString fullPath = QFileInfo(path).absoluteFilePath();
    LockTake lock = takeLock(fullPath);
    const QString readOnly =
        lock.state == SheetLock::State::HeldElsewhere ? OtherWindow : QString();
    return loadSheet(fullPath, readOnly, std::move(lock));
}

bool SheetController::loadSheet(const QString &fullPath, QString readOnlyReason, LockTake lock)
{
    const FileRead read = readWholeFile(fullPath);
    if (!read.ok) {
        reportError(read.error);
        return false;
    }
    DecodedText text = decodeSheetBytes(read.bytes);
    if (!text.ok) {
        reportError(QStringLiteral("Файл %1 не открыт.\n%2").arg(native(fullPath), text.error));
        return false;
    }
    int error = 0;
    if (readOnlyReason.isEmpty() && !mayWrite(fullPath, &error))
        readOnlyReason = readOnlyReasonFor(error);

    // From here on the file is the open sheet.
    if (lock.lock || lock.state != SheetLock::State::Held)
        m_lock = std::move(lock.lock);
    m_currentFileName = fullPath;
    m_savedBytes = read.bytes;
    rememberDisk(read.bytes);
    m_savedHash = m_disk.hash;
    m_backupCurrent = false;
    m_backupPath.clear();
    // A read-only sheet is never written, so it needs no backup copy.
    if (readOnlyReason.isEmpty())
        makeBackup(read.bytes, QStringLiteral("Файл открыт без резервной копии: окно просмотра "
                                              "не будет записывать его до сохранения."));
    watchFile();
    m_memoChanged = false;

    // The table is read from the decoded text itself; the sheet's lines are
    // written from the table by the rebuild below.
    m_sheetLines.clear();
    m_memoLines.clear();
    m_table = LoadSheetIntoTable(text);
    tableReplaced();
    m_spans.clear();
    computeOffsets();
    linesChangedFrom(0);
    m_format = text.format;
    // The table holds its own copies of the lines: the decoded text goes
    // before the sheet's lines and the first snapshot are made.
    text = DecodedText();
    m_selectedIndex = m_table.Count() > 0 ? 0 : -1;
    m_currentStyleIndex = -1;
    emitList();
    ListTagClick();
    SaveLastFileNameCSS();
    m_sheetModified = false;
    setReadOnly(readOnlyReason);
    emit basePageRequested();
    m_history.reset();
    m_changedSinceTop.reset();
    RebuildSheet();
    ensureFirstSnapshot();
    m_saved = m_history.piecesOf(historySheet());
    m_working = m_saved;
    return true;
}

// Writes the backup copy beside the sheet; where the sheet's folder takes
// none (no rights there, a name too long, a full disk), into the user's data
// folder. A foreign object at the backup's name is left alone: the sheet
// then has no backup, and the user is told so (whatItMeans says what follows).
bool SheetController::makeBackup(const QByteArray &bytes, const QString &whatItMeans)
{
    const QString beside = BackupCopy(m_currentFileName);
    const QString inData = dataFolderBackup(m_currentFileName);
    const BackupWrite w = writeBackupFile(beside, bytes, m_currentFileName);
    QString error = w.error;
    if (w.ok) {
        m_backupPath = beside;
    } else if (!w.refused && !inData.isEmpty()) {
        const BackupWrite d =
            writeBackupFile(dataFolderBackup(m_currentFileName, true), bytes, m_currentFileName);
        if (d.ok) {
            m_backupPath = inData;
            emit statusMessage(QStringLiteral("Резервная копия не помещается рядом с файлом (%1); "
                                              "она хранится в %2")
                                   .arg(w.error.section(u'\n', 1), native(inData)));
        }
    }
    m_backupCurrent = !m_backupPath.isEmpty();
    if (!m_backupCurrent) {
        reportError(error + QStringLiteral("\n\n") + whatItMeans);
        return false;
    }
    // An older copy at the other place would be taken for a leftover later.
    const QString other = m_backupPath == beside ? inData : beside;
    if (!other.isEmpty())
        removeBackupFile(other, nullptr);
    return true;
}

// A backup that cannot be removed stays current: it still holds the saved
// bytes, and the next opening will offer it.
void SheetController::removeBackups()
{
    QString error;
    if (m_backupCurrent && !removeBackupFile(m_backupPath, &error)) {
        emit statusMessage(error.section(u'\n', 0, 0));
        return;
    }
    m_backupCurrent = false;
}

bool SheetController::SaveAction()
{
    if (!m_currentFileName.isEmpty() && !isReadOnly())
        return SaveCSSproc();
    return SaveAsAction();
}

bool SheetController::SaveAsAction()
{
    const Busy busy(m_busy);
    const QString chosen =
        m_prompts ? m_prompts->saveFileName(QStringLiteral("Сохранить как..."), dialogDir(),
                                            CssFilter, QStringLiteral("css"))
                  : QString();
    if (chosen.isEmpty()) {
        m_canProceed = false;
        return false;
    }
    const QString target = QFileInfo(chosen).absoluteFilePath();
    LockTake lock = takeLock(target);
    if (lock.state == SheetLock::State::HeldElsewhere) {
        reportError(QStringLiteral("Файл %1 открыт в другом окне Quillmere: сохранить под этим "
                                   "именем нельзя. Выберите другое имя.")
                        .arg(native(target)));
        m_canProceed = false;
        return false;
    }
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
    const bool otherFile = lock.lock != nullptr || canonicalPath(target) != canonicalPath(previous);
    if (!previous.isEmpty() && otherFile && !leaveFile()) {
        m_canProceed = false;
        return false;
    }

    const FileStamp previousDisk = m_disk;
    m_currentFileName = target;
    // Another file: the user has just said it may be replaced.
    if (otherFile)
        m_disk = FileStamp();
    if (SaveCSSproc()) {
        if (otherFile) {
            m_lock = std::move(lock.lock);
            setReadOnly(QString());
        }
        return true;
    }
    // Nothing was written: the sheet keeps its old name and backup.
    m_currentFileName = previous;
    m_disk = previousDisk;
    if (!previous.isEmpty() && otherFile)
        restoreBackupAfterCancel();
    watchFile();
    emit titleChanged(windowTitle());
    m_canProceed = false;
    return false;
}

bool SheetController::SaveCSSproc()
{
    const Busy busy(m_busy);
    RebuildSheet();
    switch (guardOutsideChange(Purpose::Save)) {
    case Guard::Proceed:
        break;
    case Guard::Reloaded:
    case Guard::Cancel:
        return false;
    }
    TextFormat format = m_format;
    bool switched = false;
    const QByteArray bytes = encodeSheetLines(m_sheetLines, &format, &switched);
    // In place only with the last saved state safe in the backup copy, or
    // over a file the user has just agreed to replace.
    const WriteOutcome w = writeKeepingIdentity(
        m_currentFileName, bytes,
        m_backupCurrent || !m_disk.known ? InPlace::WhenNeeded : InPlace::Never);
    if (!w.ok) {
        reportError(w.error + QStringLiteral("\n\nИзменения не сохранены."));
        return false;
    }
    m_format = format;
    m_savedBytes = bytes;
    rememberDisk(bytes);
    m_savedHash = m_disk.hash;
    watchFile();
    if (!makeBackup(bytes, QStringLiteral("Таблица стилей сохранена, но резервная копия не "
                                          "обновлена."))) {
        // A stale backup would put the old text back when the sheet is left.
        removeBackupFile(BackupCopy(m_currentFileName), nullptr);
    }
    SaveLastFileNameCSS();
    m_sheetModified = false;
    m_saved = m_history.piecesOf(historySheet());
    m_working = m_saved;
    m_memoChanged = false;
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
    if (!arguments.isEmpty()) {
        // Looked at, not opened: a named pipe would hold the window.
        const QString given = QFileInfo(arguments.first()).absoluteFilePath();
        int error = 0;
        const FileKind kind = fileKindOf(given, &error);
        if (kind == FileKind::Regular)
            path = given;
        else
            emit statusMessage(QStringLiteral("Файл из командной строки не открыт. %1")
                                   .arg(notAFileMessage(given, kind, error)));
    }
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    if (!OpenSheetFile(path))
        return;
    const int found = int(m_table.allNames().indexOf(name));
    if (found >= 0) {
        m_selectedIndex = found;
        emit selectionChanged(found);
    }
    ListTagClick();
}

bool SheetController::writeWorkingCopy()
{
    const Busy busy(m_busy);
    commitMemo();
    RebuildSheet();
    if (m_currentFileName.isEmpty() || !QFileInfo::exists(m_currentFileName))
        return true;
    if (isReadOnly()) {
        // The page shows the file as it is on disk.
        setReadOnly(m_readOnlyReason);
        return true;
    }
    // Without a backup copy the file on disk is the only copy of the last
    // saved state: it is not overwritten before the user saves.
    if (!m_backupCurrent)
        return true;
    // The file holds this sheet already (nobody changed it, or the change
    // was written before): nothing is written.
    if (m_working.sameLines(m_sheetLines))
        return true;
    switch (guardOutsideChange(Purpose::Refresh)) {
    case Guard::Proceed:
        break;
    case Guard::Reloaded:
        return true;
    case Guard::Cancel:
        emit statusMessage(QStringLiteral("Окно просмотра не обновлено: файл %1 изменён другой "
                                          "программой.")
                               .arg(native(m_currentFileName)));
        return false;
    }
    TextFormat format = m_format;
    const QByteArray bytes = encodeSheetLines(m_sheetLines, &format);
    // A file that holds the sheet already is left alone, and so is the file
    // as opened or saved while the sheet is as it was then: looking at an
    // unchanged sheet never rewrites it. (The guard above has just found the
    // file as the editor last knew it.)
    if (m_disk.known && (m_disk.hash == FileStamp::hashOf(bytes) ||
                         (!hasUnsavedChanges() && m_disk.hash == m_savedHash))) {
        m_workingCopyFailing = false;
        return true;
    }
    const WriteOutcome w = writeKeepingIdentity(m_currentFileName, bytes, InPlace::WhenNeeded);
    if (!w.ok) {
        emit statusMessage(w.error.section(u'\n', 0, 0));
        // Said in a box once; while the writes go on failing (every panel
        // change with auto-refresh tries again) the status bar keeps saying it.
        if (!m_workingCopyFailing)
            reportError(w.error + QStringLiteral("\n\nОкно просмотра показывает прежнюю версию; "
                                                 "изменения сохраняются в редакторе."));
        m_workingCopyFailing = true;
        return false;
    }
    rememberDisk(bytes);
    watchFile();
    m_workingCopyFailing = false;
    m_working = m_history.piecesOf(historySheet());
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
        tableReplaced();
        m_selectedIndex = 0;
        m_currentStyleIndex = -1;
        emitList();
        ListTagClick();
    } else {
        m_selectedIndex = found;
        emit selectionChanged(found);
        ListTagClick();
        setMemoLines({QStringLiteral("LINK_HTML=") + address});
        emit memoChanged(m_memoLines);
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
    // The snapshot's text stands until the next rebuild writes the table.
    tableReplaced();
    computeOffsets();
    linesChangedFrom(0);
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
    // Typed text first becomes a step of its own, which this undo takes back
    // and redo brings again; typed text that changed nothing is only tidied.
    if (m_memoTyped && !applyTypedMemoFirst())
        return;
    if (!m_history.canUndo())
        return;
    loadSnapshot(m_history.undo());
}

void SheetController::ForeEditExecute()
{
    if (!canRedo())
        return;
    loadSnapshot(m_history.redo());
}

} // namespace qm::core
