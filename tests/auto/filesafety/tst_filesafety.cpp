// The user's files stay the user's: what leaving, saving and refreshing do to
// a sheet's file on a shared Linux desktop. One test (or table) per fault
// found: a sheet silently reverted or stripped of its link, mode or owner; a
// backup name that leads elsewhere; a backup wider than its sheet; two
// windows on one sheet; another program's change overwritten; a window that
// cannot be closed; files that are not files; English system texts.
//
// Run as root (as CI does), the cases about rights act as the user "nobody"
// around the step under test. A full disk and a read-only file system are
// small tmpfs mounts in a mount namespace of this process's own; where that
// cannot be had the row says why and is skipped.
#include "../badinput/badinputhelpers.h"
#include "core/io/backupfile.h"
#include "core/io/sheetfile.h"
#include "core/io/sheetlock.h"
#include "core/panel/panelmodel.h"
#include "core/session/settingsstore.h"
#include "core/session/sheetcontroller.h"
#include "support/scriptedprompts.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace qm::core;
using namespace badinput;

using Answer = Prompts::Answer;
using Choice = Prompts::OutsideChoice;

namespace {

// Every byte check compares against this exact text, so a rewrite that changed anything, even the
// CRLF line endings, would fail the comparison.
const QByteArray Sheet("P {\r\ncolor: red;\r\n}\r\n");

// Returns true only if mkfifo succeeded; an existing name makes it fail. The 0666 mode is further
// narrowed by the process umask.
bool makeFifo(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0666) == 0;
}

// Another program's write: a new file renamed over the old one, as most
// editors save.
bool writeByAnotherProgram(const QString &path, const QByteArray &bytes)
{
    // The temporary name is in the same folder, so the rename stays on one file system and
    // replaces the sheet in one step. The sheet then has a new inode, so a watcher sees a replaced
    // file, not one written in place.
    const QString temp = path + QStringLiteral(".other");
    return writeBytes(temp, bytes) &&
           ::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) == 0;
}

// Latin words left in a message once the paths and the program's own names
// are taken out: a system's or a library's English text.
QString englishIn(QString text)
{
    // Removes a slash and everything after it up to whitespace, a colon, a semicolon, a
    // parenthesis or a guillemet. A path quoted in «» or followed by ": reason" therefore loses
    // only the path.
    static const QRegularExpression paths(QStringLiteral("/[^\\s:;()«»]*"));
    // Removes the program's own name, the encoding names, and any name containing .css with what
    // follows it. For example, "a.css.ORIGINAL" is removed whole.
    static const QRegularExpression names(
        QStringLiteral("Quillmere|CSS|UTF-8|UTF-16|Windows-1251|[\\w.-]*\\.css[\\w.]*"));
    text.remove(paths);
    text.remove(names);
    // A word counts only at three Latin letters or more, so "P" or a two-letter token passes. For
    // example, "Ошибка /tmp/x/a.css: Permission denied" loses its path at the colon, and the check
    // returns "Permission".
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]{3,}"));
    const QRegularExpressionMatch m = latin.match(text);
    // Only the first such word is returned, which is enough for the failure text. The result is
    // empty when none is left.
    return m.hasMatch() ? m.captured() : QString();
}

// The outcome of one child run of the program. quillmere() puts -2 in code for a timeout and -1
// for an abnormal exit; otherwise code is the exit code.
struct Run
{
    int code = -1;
    QByteArray out;
    QByteArray err;
};

} // namespace

// init() gives each test function a fresh folder, settings and scripted prompts, plus one
// controller in m_doc. cleanup() checks every recorded prompt for English and then tears all of
// that down. The mounts made in initTestCase() live for the whole run.
class tst_FileSafety : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // 1. Leaving a sheet
    void leavingAnUntouchedSheetWritesNothing_data();
    void leavingAnUntouchedSheetWritesNothing();
    void leavingPutsBackTheOpenedBytesKeepingTheFile_data();
    void leavingPutsBackTheOpenedBytesKeepingTheFile();
    void anotherProgramsChangeIsNotUndoneOnLeaving_data();
    void anotherProgramsChangeIsNotUndoneOnLeaving();
    // 2. A planted backup name
    void plantedBackupNameIsNeverFollowed_data();
    void plantedBackupNameIsNeverFollowed();
    // 3. The backup's rights
    void backupIsNoWiderThanTheSheet_data();
    void backupIsNoWiderThanTheSheet();
    // 4. Two windows
    void secondWindowOpensReadOnly();
    void secondInstanceOfTheProgram();
    // 5. Outside changes
    void outsideChangeBeforeAWrite_data();
    void outsideChangeBeforeAWrite();
    void outsideChangeOfferedWhenIdle();
    void readOnlyWindowReloadsSilently();
    // 6. Never trapped
    void leavingIsNeverRefusedWithNothingToSave_data();
    void leavingIsNeverRefusedWithNothingToSave();
    void failedPutBackLetsTheUserLeave();
    void fileWritableInAClosedFolderIsSavedInPlace();
    // 7. Files that are not files
    void notAFileIsRefusedAtOnce_data();
    void notAFileIsRefusedAtOnce();
    void commandLineFileThatIsNoFile_data();
    void commandLineFileThatIsNoFile();
    void batchInputAndOutput_data();
    void batchInputAndOutput();
    // 8. Messages
    void messagesNameTheFileAndTheReasonInRussian_data();
    void messagesNameTheFileAndTheReasonInRussian();

private:
    // Uses the given prompts, or the shared m_prompts when none is given. Every controller is
    // recorded in m_docs so that cleanup() deletes it. NewSheet() runs before the controller is
    // handed out.
    SheetController *makeController(ScriptedPrompts *prompts = nullptr);
    // Always inside this test function's own temporary folder.
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Writes site/a.css as a test of that kind needs it: private, another
    // user's, hard-linked, or reached through a symbolic link; `sheet` is
    // the path to open it by.
    bool makeSheetOfKind(const QString &kind, QString *sheet);
    // Opens, edits and refreshes: the file on disk is then the editor's
    // working copy.
    void editAndRefresh(SheetController *doc, const QString &line = QStringLiteral("color: blue;"));
    // A run is limited to 20 seconds. closeStdout and stdoutFile change only the child's standard
    // output.
    Run quillmere(const QStringList &args, bool closeStdout = false,
                  const QString &stdoutFile = QString());

    // The mount point of the small disk, or empty when it was not mounted. Rows test this before
    // using it.
    QString m_smallDisk;
    // Why a mount could not be had; it is used as the skip message. It stays empty only when both
    // mounts worked.
    QString m_noMounts;
    // The two mount points live as long as the test object, across every test function.
    QTemporaryDir m_smallDiskMountPoint;
    QTemporaryDir m_scratchMountPoint;
    // The second mount, the one rows remount read-only. It is tried only after the small disk
    // succeeded.
    QString m_scratch;

    // Made new in init() and deleted in cleanup(). Deleting it removes everything a row wrote in
    // it.
    QTemporaryDir *m_dir = nullptr;
    // The caller's XDG_DATA_HOME, saved so that cleanup() can put it back.
    QByteArray m_dataHome;
    QSettings *m_qsettings = nullptr;
    SettingsStore *m_settings = nullptr;
    // Holds scripted answers and records each question asked. It is reset in init() and read by
    // cleanup().
    ScriptedPrompts m_prompts;
    PanelModel m_panel;
    // Every controller made by makeController(). A test that deletes one itself must take it out
    // of this list first.
    QList<SheetController *> m_docs;
    // The main window's controller, made new for each test function.
    SheetController *m_doc = nullptr;
};

// The scratch mount is tried only if the small disk worked. If the first mount fails, both stay
// empty and m_noMounts gives the first failure. If only the second fails, full-disk rows still run
// and read-only rows skip with the second reason.
void tst_FileSafety::initTestCase()
{
    m_noMounts = mountSmallDisk(m_smallDiskMountPoint.path());
    if (m_noMounts.isEmpty()) {
        m_smallDisk = m_smallDiskMountPoint.path();
        m_noMounts = mountScratch(m_scratchMountPoint.path());
        if (m_noMounts.isEmpty())
            m_scratch = m_scratchMountPoint.path();
    }
}

// The scratch mount is released first, then the small disk; each only if it was mounted.
void tst_FileSafety::cleanupTestCase()
{
    if (!m_scratch.isEmpty())
        unmountSmallDisk(m_scratch);
    if (!m_smallDisk.isEmpty())
        unmountSmallDisk(m_smallDisk);
}

SheetController *tst_FileSafety::makeController(ScriptedPrompts *prompts)
{
    auto *doc = new SheetController(prompts ? prompts : &m_prompts, m_settings, &m_panel);
    doc->NewSheet();
    m_docs.append(doc);
    return doc;
}

// The steps below give each test function a world of its own: folder, data home, settings file and
// one controller.
void tst_FileSafety::init()
{
    // A new folder per test, so names such as "site" or "ro" can be made again without clashing.
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    // Others may work in the folder, as in a shared web folder.
    QVERIFY(chmodTo(m_dir->path(), 0777));
    // The user's data folder, which "nobody" may use too.
    QVERIFY(QDir(m_dir->path()).mkdir("data-home"));
    QVERIFY(chmodTo(path("data-home"), 0777));
    // Saved before it is changed, so cleanup() restores the caller's value. The controller's
    // data-folder backups then land in this test's folder, where
    // leavingIsNeverRefusedWithNothingToSave looks for them.
    m_dataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(path("data-home")));
    // The settings file sits in the temporary folder, so the user's real settings are never read
    // or written.
    m_qsettings = new QSettings(path("settings.ini"), QSettings::IniFormat);
    m_settings = new SettingsStore(m_qsettings);
    // Clears the answers and the asked list left by the previous row; the counts the tests compare
    // start from zero.
    m_prompts = ScriptedPrompts();
    // Made last, because the controller is built on m_settings and m_prompts.
    m_doc = makeController();
}

// The cleanup order matters: the controllers are built on m_settings, and m_settings wraps
// m_qsettings, so they go in that order.
void tst_FileSafety::cleanup()
{
    // Whatever a row said to the user, it said in Russian.
    for (const ScriptedPrompts::Asked &a : std::as_const(m_prompts.asked)) {
        // Each asked text is searched; the first English word found is named in the failure.
        const QString english = englishIn(a.text);
        QVERIFY2(english.isEmpty(),
                 qPrintable(QStringLiteral("\"%1\" in: %2").arg(english, a.text)));
    }
    // Deletes the controllers before the settings they point to.
    qDeleteAll(m_docs);
    m_docs.clear();
    delete m_settings;
    delete m_qsettings;
    // Rows close folders to 0555, such as "ro" and "closed". Opening them again lets the temporary
    // folder delete what is inside.
    for (const QString &d : QDir(m_dir->path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        chmodTo(path(d), 0777);
    delete m_dir;
    // A mount is reused by the next test function, so it is made writable again, emptied, and
    // opened to everyone.
    for (const QString &disk : {m_smallDisk, m_scratch}) {
        if (disk.isEmpty())
            continue;
        // This runs before the removal, because a mount left read-only by a row could not be
        // emptied.
        remountReadOnly(disk, false);
        QDir(disk).removeRecursively();
        chmodTo(disk, 0777);
    }
    // Puts back the value saved in init(), so later tests and the process see the caller's data
    // folder.
    qputenv("XDG_DATA_HOME", m_dataHome);
}

// The order of steps matters: the new lines, then the panel edit marking the sheet modified, then
// the write of the working copy to disk. A failing QVERIFY here returns only from this helper, and
// the calling test goes on.
void tst_FileSafety::editAndRefresh(SheetController *doc, const QString &line)
{
    doc->setMemoLines({line});
    doc->takePanelEdit(SheetMark::Modified, true);
    QVERIFY(doc->writeWorkingCopy());
}

// The child never waits for input; its output and error are read in full after it ends.
Run tst_FileSafety::quillmere(const QStringList &args, bool closeStdout, const QString &stdoutFile)
{
    QProcess p;
    p.setProgram(QStringLiteral(QM_PROGRAM));
    p.setArguments(args);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without DISPLAY, the batch runs have no X display to connect to.
    env.remove(QStringLiteral("DISPLAY"));
    p.setProcessEnvironment(env);
    if (!stdoutFile.isEmpty())
        p.setStandardOutputFile(stdoutFile);
    // The modifier runs in the child between fork and exec, so only the child's descriptor 1 is
    // closed. The program then starts with no standard output.
    if (closeStdout)
        p.setChildProcessModifier([] { ::close(STDOUT_FILENO); });
    p.start();
    // After 20 seconds the child is killed and reaped. The Run then carries -2 and "timed out" as
    // its error text.
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        return {-2, {}, "timed out"};
    }
    // A crash or kill gives -1, so it cannot be mistaken for an exit code the rows expect.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// --- 1. Leaving a sheet -----------------------------------------------------

bool tst_FileSafety::makeSheetOfKind(const QString &kind, QString *sheet)
{
    // The real file is always site/a.css; only the way it is reached changes. mkdir fails if
    // "site" already exists, so this is called at most once per test.
    const QString target = path("site/a.css");
    // A private sheet gets 0600 and every other kind 0644.
    if (!QDir(m_dir->path()).mkdir("site") || !writeBytes(target, Sheet) ||
        !chmodTo(target, kind == "private" ? 0600 : 0644))
        return false;
    // Giving the file to "nobody" needs root, which the tests check before calling.
    if (kind == "owner" && !chownTo(target, Nobody, Nobody))
        return false;
    // A second name for the same inode. Its link count is then 2, which the tests compare after
    // leaving.
    if (kind == "hardlink" && ::link(QFile::encodeName(target).constData(),
                                     QFile::encodeName(path("other-name.css")).constData()) != 0)
        return false;
    *sheet = target;
    // The relative target "site/a.css" resolves from the link's own folder, the test folder. The
    // caller opens link.css, while the bytes stay in site/a.css.
    if (kind == "symlink") {
        *sheet = path("link.css");
        return QFile::link("site/a.css", *sheet);
    }
    return true;
}

// Each row is one way a rewrite could betray what the sheet file is.
void tst_FileSafety::leavingAnUntouchedSheetWritesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("private sheet") << "private";
    QTest::newRow("another user's sheet, edited by root") << "owner";
    QTest::newRow("hard-linked sheet") << "hardlink";
    QTest::newRow("sheet that is a symbolic link") << "symlink";
}

// Leaving without an edit must not rewrite the file, not even with the same bytes.
void tst_FileSafety::leavingAnUntouchedSheetWritesNothing()
{
    QFETCH(QString, kind);
    if (kind == "owner" && geteuid() != 0)
        QSKIP("only root may give a file to another user");
    const QString target = path("site/a.css");
    QString sheet;
    QVERIFY(makeSheetOfKind(kind, &sheet));
    // Taken from the real file, not the link, so the link check does not disturb the comparison.
    const struct stat before = statOf(target);

    // Both ways of leaving are tried on the same file; the second pass opens the sheet again.
    for (const char *command : {"close", "new"}) {
        QVERIFY(m_doc->OpenSheetFile(sheet));
        // A backup exists while the sheet is open; leaving must remove it again, as checked below.
        QVERIFY(!m_doc->backupPath().isEmpty());
        // Looking at styles changes nothing.
        m_doc->selectStyle(0);
        // True from AskSaveChanges means the user may leave.
        if (QByteArray(command) == "close")
            QVERIFY(m_doc->AskSaveChanges());
        else
            m_doc->NewAction();
        // Nothing was edited, so not even a save question may come.
        QCOMPARE(m_prompts.asked.size(), 0);
        const struct stat after = statOf(target);
        // Inode, modification nanoseconds, mode, owner and link count all unchanged show that the
        // file was neither written nor replaced.
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_nlink, before.st_nlink);
        QCOMPARE(readBytes(target), Sheet);
        // A symbolic link must still be a link and must not have become a copy.
        QCOMPARE(isSymlink(sheet), kind == "symlink");
        // Leaving removes the backup on both paths.
        QVERIFY(!QFile::exists(BackupCopy(sheet)));
    }
}

void tst_FileSafety::leavingPutsBackTheOpenedBytesKeepingTheFile_data()
{
    // The same four kinds of sheet as the untouched case.
    leavingAnUntouchedSheetWritesNothing_data();
}

void tst_FileSafety::leavingPutsBackTheOpenedBytesKeepingTheFile()
{
    QFETCH(QString, kind);
    if (kind == "owner" && geteuid() != 0)
        QSKIP("only root may give a file to another user");
    const QString target = path("site/a.css");
    QString sheet;
    QVERIFY(makeSheetOfKind(kind, &sheet));
    const struct stat before = statOf(target);

    QVERIFY(m_doc->OpenSheetFile(sheet));
    // The working copy is now on disk with "blue" in it.
    editAndRefresh(m_doc);
    // The refresh went where the sheet is, and kept what the file is.
    QVERIFY(readBytes(target).toLower().contains("blue"));
    QCOMPARE(isSymlink(sheet), kind == "symlink");
    // The other name sees the change, so the refresh wrote into the shared inode rather than
    // replacing it.
    if (kind == "hardlink")
        QVERIFY(readBytes(path("other-name.css")).toLower().contains("blue"));

    // "No" discards the edit. The controller must then put the opened bytes back.
    m_prompts.answers = {Answer::No};
    QVERIFY(m_doc->AskSaveChanges());
    const struct stat after = statOf(target);
    // Byte for byte the opened text, with the same mode, owner, group and link count.
    QCOMPARE(readBytes(target), Sheet);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    QCOMPARE(after.st_nlink, before.st_nlink);
    QCOMPARE(isSymlink(sheet), kind == "symlink");
    // Only the hard-linked sheet checks the inode, since a replaced file would split its two
    // names.
    if (kind == "hardlink") {
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(readBytes(path("other-name.css")), Sheet);
    }
    QVERIFY(!QFile::exists(BackupCopy(sheet)));
    // Putting back our own bytes must not be taken for another program's change.
    QCOMPARE(m_prompts.count("outside"), 0);
}

// Each row gives whether the sheet was refreshed first, the answer to the outside-change question,
// whether leaving succeeds, and the bytes the file must end with.
void tst_FileSafety::anotherProgramsChangeIsNotUndoneOnLeaving_data()
{
    QTest::addColumn<bool>("edited");
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("left");
    QTest::addColumn<QByteArray>("fileAfter");
    const QByteArray theirs("/* another program's version */\r\n");
    QTest::newRow("untouched, theirs taken") << false << int(Choice::TakeDisk) << true << theirs;
    // Keeping mine on an untouched sheet puts the opened bytes back over the other program's.
    QTest::newRow("untouched, mine kept") << false << int(Choice::KeepMine) << true << Sheet;
    // Cancel keeps the window open; the other program's text stays.
    QTest::newRow("untouched, cancelled") << false << int(Choice::Cancel) << false << theirs;
    QTest::newRow("refreshed, theirs taken") << true << int(Choice::TakeDisk) << true << theirs;
}

void tst_FileSafety::anotherProgramsChangeIsNotUndoneOnLeaving()
{
    QFETCH(bool, edited);
    QFETCH(int, choice);
    QFETCH(bool, left);
    QFETCH(QByteArray, fileAfter);
    QVERIFY(writeBytes(path("a.css"), Sheet));
    QVERIFY(m_doc->OpenSheetFile(path("a.css")));
    if (edited)
        editAndRefresh(m_doc);
    // The change comes after the open, and after the refresh when there is one, so the
    // controller's last known file differs from the disk.
    QVERIFY(writeByAnotherProgram(path("a.css"), "/* another program's version */\r\n"));

    m_prompts.answers = {Answer::No};
    m_prompts.outsideAnswers = {Choice(choice)};
    // Leaving succeeds unless the outside question was cancelled.
    QCOMPARE(m_doc->AskSaveChanges(), left);
    QCOMPARE(m_prompts.count("outside"), 1);
    // The question must name the file, as every message must.
    QVERIFY(m_prompts.asked.last().text.contains(QStringLiteral("изменён другой программой")) &&
            m_prompts.asked.last().text.contains(path("a.css")));
    QCOMPARE(readBytes(path("a.css")), fileAfter);
    // The backup survives only when the user stays, so it is still there for later.
    QCOMPARE(QFile::exists(BackupCopy(path("a.css"))), !left);
}

// --- 2. A planted backup name --------------------------------------------------

void tst_FileSafety::plantedBackupNameIsNeverFollowed_data()
{
    // Each row plants something under the backup's name before the sheet is opened. "reason" is
    // the text that must explain why it was refused.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("symlink to another file") << "symlink" << QStringLiteral("символическая ссылка");
    QTest::newRow("symlink to a file not made yet")
        << "dangling" << QStringLiteral("символическая ссылка");
    QTest::newRow("named pipe") << "fifo" << QStringLiteral("именованный канал");
    QTest::newRow("another user's file")
        << "foreign" << QStringLiteral("принадлежит другому пользователю");
}

// Whatever sits at the backup name is never written, read as a backup, followed or removed.
void tst_FileSafety::plantedBackupNameIsNeverFollowed()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    if (kind == "foreign" && geteuid() != 0)
        QSKIP("needs root to plant another user's file");
    // The planted links aim at this folder, so any write through them would show here.
    QVERIFY(QDir(m_dir->path()).mkdir("elsewhere"));
    const QString victim = path("elsewhere/victim.txt");
    const QByteArray victimBytes("someone else's file\n");
    QVERIFY(writeBytes(victim, victimBytes));
    QVERIFY(writeBytes(path("a.css"), Sheet));
    // The name is computed before planting, so the plant sits exactly where the controller would
    // put its backup.
    const QString backup = BackupCopy(path("a.css"));
    if (kind == "symlink")
        QVERIFY(QFile::link(victim, backup));
    else if (kind == "dangling")
        QVERIFY(QFile::link(path("elsewhere/made.txt"), backup));
    else if (kind == "fifo")
        QVERIFY(makeFifo(backup));
    else {
        // chown to "nobody" needs root, hence the skip for this row.
        QVERIFY(writeBytes(backup, victimBytes));
        QVERIFY(::chown(QFile::encodeName(backup).constData(), Nobody, Nobody) == 0);
    }

    // No leftover question: it is no backup of ours. The user is told, and
    // the sheet opens without a backup.
    QVERIFY(m_doc->OpenSheetFile(path("a.css")));
    // No leftover-crash question: the planted file is not taken for a backup of ours.
    QCOMPARE(m_prompts.count("yesnocancel"), 0);
    QCOMPARE(m_prompts.count("inform"), 1);
    QVERIFY2(m_prompts.asked.last().text.contains(reason) &&
                 m_prompts.asked.last().text.contains(backup) &&
                 m_prompts.asked.last().text.contains(QStringLiteral("без резервной копии")),
             qPrintable(m_prompts.asked.last().text));
    // The sheet is open with no backup at all.
    QVERIFY(m_doc->backupPath().isEmpty());

    // Edited, refreshed (nothing written without a backup), saved with "Yes".
    editAndRefresh(m_doc);
    QCOMPARE(readBytes(path("a.css")), Sheet);
    // "Yes" to the save question writes the edit into the sheet itself.
    m_prompts.answers = {Answer::Yes};
    QVERIFY(m_doc->AskSaveChanges());
    QVERIFY(readBytes(path("a.css")).toLower().contains("blue"));

    // Open and close again, with "No" to an edit this time.
    QVERIFY(m_doc->OpenSheetFile(path("a.css")));
    editAndRefresh(m_doc, QStringLiteral("color: green;"));
    // "No" drops the green edit; the refresh wrote nothing, so the saved blue text stays.
    m_prompts.answers = {Answer::No};
    QVERIFY(m_doc->AskSaveChanges());
    QVERIFY(readBytes(path("a.css")).toLower().contains("blue"));

    // The symbolic-link targets are untouched, and the dangling one was never created.
    QCOMPARE(readBytes(victim), victimBytes);
    QVERIFY(!QFile::exists(path("elsewhere/made.txt")));
    // After every step the name is still judged foreign, so it was never replaced by a real
    // backup.
    QCOMPARE(inspectBackupName(backup).state, BackupName::State::Foreign);
    if (kind == "foreign")
        QCOMPARE(readBytes(backup), victimBytes);
}

// --- 3. The backup's rights ----------------------------------------------------

void tst_FileSafety::backupIsNoWiderThanTheSheet_data()
{
    // Each row's mode is given to the sheet; the backup must carry the same permission bits.
    QTest::addColumn<int>("mode");
    QTest::newRow("private sheet") << 0600;
    QTest::newRow("group sheet") << 0640;
    QTest::newRow("public sheet") << 0644;
}

void tst_FileSafety::backupIsNoWiderThanTheSheet()
{
    QFETCH(int, mode);
    QVERIFY(writeBytes(path("a.css"), Sheet));
    QVERIFY(chmodTo(path("a.css"), mode_t(mode)));
    QVERIFY(m_doc->OpenSheetFile(path("a.css")));
    // Only the permission bits are compared, masked with 0777. For example, a 0640 sheet must give
    // a 0640 backup.
    QCOMPARE(int(statOf(BackupCopy(path("a.css"))).st_mode & 0777), mode);
    // Saving writes it again, no wider.
    m_doc->setMemoLines({"color: blue;"});
    // Saving rewrites both the sheet and the backup, and neither may widen.
    QVERIFY(m_doc->SaveAction());
    QCOMPARE(int(statOf(BackupCopy(path("a.css"))).st_mode & 0777), mode);
    QCOMPARE(int(statOf(path("a.css")).st_mode & 0777), mode);
    // Root reads any file, so the private row is checked as "nobody", who must be refused.
    if (geteuid() == 0 && mode == 0600) {
        AsOtherUser other;
        QVERIFY(!QFile(BackupCopy(path("a.css"))).open(QIODevice::ReadOnly));
    }
}

// --- 4. Two windows ------------------------------------------------------------

void tst_FileSafety::secondWindowOpensReadOnly()
{
    // The first window opens and refreshes, so its working copy is on disk.
    QVERIFY(writeBytes(path("a.css"), Sheet));
    QVERIFY(m_doc->OpenSheetFile(path("a.css")));
    editAndRefresh(m_doc);

    // A separate prompt script for the second window, so its questions are counted apart from the
    // first's.
    ScriptedPrompts second;
    SheetController *other = makeController(&second);
    // Cancelled: nothing opens.
    QVERIFY(!other->OpenSheetFile(path("a.css")));
    QCOMPARE(second.count("readonly"), 1);
    // A file held by a live window must not be mistaken for a crash leftover.
    QCOMPARE(second.count("yesnocancel"), 0); // no "crash" question
    QVERIFY(second.asked.last().text.contains(QStringLiteral("открыт в другом окне")) &&
            second.asked.last().text.contains(path("a.css")));
    // No file is current after the refusal.
    QVERIFY(other->CurrentFileName().isEmpty());

    second.answers = {Answer::Yes};
    QVERIFY(other->OpenSheetFile(path("a.css")));
    QVERIFY(other->isReadOnly());
    // The title says why the window is read-only.
    QVERIFY(other->windowTitle().contains(QStringLiteral("только чтение: файл открыт в другом "
                                                         "окне")));
    // What is on disk now: the first window's working copy.
    QVERIFY(other->StyleTable().Declarations(0).join(' ').toLower().contains("blue"));
    // A read-only window's refresh must not write the sheet.
    editAndRefresh(other, QStringLiteral("color: green;"));
    QVERIFY(!readBytes(path("a.css")).toLower().contains("green"));
    // Save asks for another name; the sheet the first window holds is refused.
    second.paths = {path("a.css")};
    QVERIFY(!other->SaveAction());
    QVERIFY(second.asked.last().text.contains(QStringLiteral("открыт в другом окне Quillmere")));
    second.paths = {path("copy.css")};
    QVERIFY(other->SaveAction());
    // Saved under its own name, the window holds copy.css and is writable.
    QVERIFY(!other->isReadOnly());
    QVERIFY(readBytes(path("copy.css")).toLower().contains("green"));
    // The first window still has its sheet and its backup.
    QCOMPARE(readBytes(BackupCopy(path("a.css"))), Sheet);
    // And nothing in the first window can be saved over the copy now held.
    m_prompts.paths = {path("copy.css")};
    QVERIFY(!m_doc->SaveAsAction());

    // Leaving the read-only window writes nothing; the first one puts back.
    QVERIFY(other->AskSaveChanges());
    // "No" makes the first window put the opened bytes back and remove its backup.
    m_prompts.answers = {Answer::No};
    QVERIFY(m_doc->AskSaveChanges());
    QCOMPARE(readBytes(path("a.css")), Sheet);
    QVERIFY(!QFile::exists(BackupCopy(path("a.css"))));
}

// A real second process holds the sheet, so the hold must be seen across processes, not only
// inside one.
void tst_FileSafety::secondInstanceOfTheProgram()
{
#ifndef QM_PROGRAM_HAS_WINDOW
    QSKIP("this build of the program has no window");
#else
    const QString sheet = path("a.css");
    QVERIFY(writeBytes(sheet, Sheet));
    // The lock's path for the sheet, used below to see that the first instance has opened it.
    const QString lockFile = SheetLock::lockFilePathFor(sheet);
    QVERIFY(!lockFile.isEmpty());

    // The first instance: the real program with the sheet on its command line.
    QProcess first;
    first.setProgram(QStringLiteral(QM_PROGRAM));
    first.setArguments({sheet});
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the windowed program run with no display; the config home in the
    // test folder keeps it off the user's settings.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), path("config-home"));
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"),
               QStringLiteral("--disable-gpu --no-sandbox --disable-background-networking"));
    first.setProcessEnvironment(env);
    first.start();
    QVERIFY(first.waitForStarted());
    // Waits up to 60 seconds for the first instance's lock and backup, the sign that it holds the
    // sheet.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(lockFile) && QFile::exists(BackupCopy(sheet)), 60000);

    // The second one is asked about opening read-only, not about a crash.
    QVERIFY(!m_doc->OpenSheetFile(sheet));
    QCOMPARE(m_prompts.count("readonly"), 1);
    QCOMPARE(m_prompts.count("yesnocancel"), 0);
    m_prompts.answers = {Answer::Yes};
    QVERIFY(m_doc->OpenSheetFile(sheet));
    QVERIFY(m_doc->isReadOnly());
    QVERIFY(m_doc->AskSaveChanges());
    // Leaving a read-only window leaves the first instance's backup as it was.
    QCOMPARE(readBytes(BackupCopy(sheet)), Sheet);

    // The first one dies: its backup is now a leftover of a crash, and the
    // question about it is the one it has always been.
    first.kill();
    QVERIFY(first.waitForFinished());
    QVERIFY(QFile::exists(lockFile));
    m_prompts.answers = {Answer::Yes};
    // The holder is gone, so this opening offers the leftover backup, and "Yes" answers that
    // question.
    QVERIFY(m_doc->OpenSheetFile(sheet));
    QCOMPARE(m_prompts.count("yesnocancel"), 1);
    QCOMPARE(m_prompts.asked.last().caption, QStringLiteral("ВНИМАНИЕ!"));
    QVERIFY(m_prompts.asked.last().text.startsWith(
        QStringLiteral("При попытке открытия файла обнаружена его начальная версия. \n")));
    // With the holder dead, the sheet opens writable.
    QVERIFY(!m_doc->isReadOnly());
    QVERIFY(m_doc->AskSaveChanges());
    QCOMPARE(readBytes(sheet), Sheet);
#endif
}

// --- 5. Outside changes --------------------------------------------------------

void tst_FileSafety::outsideChangeBeforeAWrite_data()
{
    // Each row gives which write meets the change and what the change was. It then gives the
    // answer, what the file must contain in lower case ("" means no file), and whether the window
    // took the disk version.
    QTest::addColumn<QString>("write");
    QTest::addColumn<QString>("outside"); // "changed" or "deleted"
    QTest::addColumn<int>("choice");
    QTest::addColumn<QByteArray>("fileHas"); // "" for no file
    QTest::addColumn<bool>("reloaded");
    const QByteArray theirs("theirs");
    QTest::newRow("save, theirs taken") << "save"
                                        << "changed" << int(Choice::TakeDisk) << theirs << true;
    QTest::newRow("save, mine kept")
        << "save"
        << "changed" << int(Choice::KeepMine) << QByteArray("blue") << false;
    QTest::newRow("save, cancelled") << "save"
                                     << "changed" << int(Choice::Cancel) << theirs << false;
    QTest::newRow("refresh, theirs taken") << "refresh"
                                           << "changed" << int(Choice::TakeDisk) << theirs << true;
    QTest::newRow("refresh, mine kept")
        << "refresh"
        << "changed" << int(Choice::KeepMine) << QByteArray("blue") << false;
    QTest::newRow("refresh, cancelled") << "refresh"
                                        << "changed" << int(Choice::Cancel) << theirs << false;
    QTest::newRow("save of a deleted sheet, mine kept")
        << "save"
        << "deleted" << int(Choice::KeepMine) << QByteArray("blue") << false;
    // Leaving a deleted sheet as deleted means the save writes nothing.
    QTest::newRow("save of a deleted sheet, left deleted")
        << "save"
        << "deleted" << int(Choice::TakeDisk) << QByteArray() << false;
    QTest::newRow("leaving a renamed sheet, left renamed")
        << "leave"
        << "deleted" << int(Choice::TakeDisk) << QByteArray() << false;
    // Keeping mine on leaving puts the opened text back under the old name.
    QTest::newRow("leaving a renamed sheet, put back")
        << "leave"
        << "deleted" << int(Choice::KeepMine) << QByteArray("color: red") << false;
}

void tst_FileSafety::outsideChangeBeforeAWrite()
{
    QFETCH(QString, write);
    QFETCH(QString, outside);
    QFETCH(int, choice);
    QFETCH(QByteArray, fileHas);
    QFETCH(bool, reloaded);
    const QByteArray theirs("P {\r\n/* theirs */\r\n}\r\n");
    QVERIFY(writeBytes(path("a.css"), Sheet));
    QVERIFY(m_doc->OpenSheetFile(path("a.css")));
    // The edit is applied to the panel, so the sheet has unsaved changes before the outside
    // change.
    m_doc->setMemoLines({"color: blue;"});
    m_doc->ApplyPanelChange(true);
    if (outside == "changed")
        QVERIFY(writeByAnotherProgram(path("a.css"), theirs));
    else
        QVERIFY(QFile::rename(path("a.css"), path("renamed.css")));

    m_prompts.outsideAnswers = {Choice(choice)};
    m_prompts.answers = {Answer::No};
    // Save succeeds only when the user keeps their own version.
    if (write == "save")
        QCOMPARE(m_doc->SaveAction(), choice == int(Choice::KeepMine));
    else if (write == "refresh")
        m_doc->writeWorkingCopy();
    else
        QCOMPARE(m_doc->AskSaveChanges(), true);
    // Exactly one question, whichever write met the change.
    QCOMPARE(m_prompts.count("outside"), 1);
    QVERIFY(m_prompts.asked.last().text.contains(path("a.css")));
    if (fileHas.isEmpty())
        QVERIFY(!QFile::exists(path("a.css")));
    else
        QVERIFY2(readBytes(path("a.css")).toLower().contains(fileHas),
                 readBytes(path("a.css")).constData());
    // Taking the disk version loads its text and leaves nothing unsaved.
    if (reloaded) {
        QVERIFY(m_doc->StyleTable().Declarations(0).join(' ').contains("theirs"));
        QVERIFY(!m_doc->hasUnsavedChanges());
    }
    // A declined version is not asked about again by every refresh (auto
    // refresh runs with each panel click); a save asks.
    if (write == "refresh" && choice == int(Choice::Cancel)) {
        QVERIFY(!m_doc->writeWorkingCopy());
        QCOMPARE(m_prompts.count("outside"), 1);
        QVERIFY(!m_doc->SaveAction());
        QCOMPARE(m_prompts.count("outside"), 2);
    }
    // Asked once: a write after the answer does not ask again.
    if (choice == int(Choice::KeepMine) && write != "leave") {
        m_doc->setMemoLines({"color: navy;"});
        QVERIFY(m_doc->SaveAction());
        QCOMPARE(m_prompts.count("outside"), 1);
    }
}

// The idle check decides when a change seen on disk may be put to the user.
void tst_FileSafety::outsideChangeOfferedWhenIdle()
{
    QVERIFY(writeBytes(path("a.css"), Sheet));
    QVERIFY(m_doc->OpenSheetFile(path("a.css")));
    bool idle = true;
    // The flag is read at each check, so the test opens and closes the waiting by setting it.
    m_doc->setIdleCheck([&idle] { return idle; });
    // The editor's own writes are not another program's.
    editAndRefresh(m_doc);
    m_doc->setMemoLines({"color: navy;"});
    QVERIFY(m_doc->SaveAction());
    // Waits long enough for any watcher reaction to the editor's own writes, and checks that none
    // came.
    QTest::qWait(800);
    QCOMPARE(m_prompts.count("outside"), 0);

    // While a dialog is open the question waits.
    idle = false;
    QVERIFY(writeByAnotherProgram(path("a.css"), "P {\r\n/* theirs */\r\n}\r\n"));
    QTest::qWait(800);
    QCOMPARE(m_prompts.count("outside"), 0);
    // The answer is set before the question can be asked, since idle becomes true on the next
    // line.
    m_prompts.outsideAnswers = {Choice::TakeDisk};
    idle = true;
    // Polls until the delayed question is asked once idle.
    QTRY_COMPARE(m_prompts.count("outside"), 1);
    QVERIFY(m_prompts.asked.last().text.contains(path("a.css")));
    // Taking the disk version reloads the styles.
    QVERIFY(m_doc->StyleTable().Declarations(0).join(' ').contains("theirs"));

    // Watched again after the replace: the next change is seen too.
    m_prompts.outsideAnswers = {Choice::KeepMine};
    // A replacement gives a new inode, and it is still noticed after the reload.
    QVERIFY(writeByAnotherProgram(path("a.css"), "P {\r\n/* theirs again */\r\n}\r\n"));
    QTRY_COMPARE(m_prompts.count("outside"), 2);
    // Kept: the next save goes over it without asking again.
    QVERIFY(m_doc->SaveAction());
    QCOMPARE(m_prompts.count("outside"), 2);
}

// A read-only window has nothing of its own to lose, so another window's save is taken in without
// a question.
void tst_FileSafety::readOnlyWindowReloadsSilently()
{
    QVERIFY(writeBytes(path("a.css"), Sheet));
    QVERIFY(m_doc->OpenSheetFile(path("a.css")));
    ScriptedPrompts second;
    SheetController *other = makeController(&second);
    // "Yes" opens the second window read-only on the held sheet.
    second.answers = {Answer::Yes};
    QVERIFY(other->OpenSheetFile(path("a.css")));
    QVERIFY(other->isReadOnly());

    // The first window saves; the read-only one follows without a word.
    m_doc->setMemoLines({"color: olive;"});
    QVERIFY(m_doc->SaveAction());
    // Polls until the read-only window shows the first window's saved text.
    QTRY_VERIFY(other->StyleTable().Declarations(0).join(' ').toLower().contains("olive"));
    QVERIFY(other->isReadOnly());
    QCOMPARE(second.count("outside"), 0);

    // With edits of its own it asks instead.
    other->setMemoLines({"color: teal;"});
    m_doc->setMemoLines({"color: lime;"});
    QVERIFY(m_doc->SaveAction());
    QTRY_COMPARE(second.count("outside"), 1);
}

// --- 6. Never trapped ----------------------------------------------------------

void tst_FileSafety::leavingIsNeverRefusedWithNothingToSave_data()
{
    // Each row makes the sheet or its backup impossible to write. Leaving without edits must still
    // succeed.
    QTest::addColumn<QString>("kind");
    QTest::newRow("read-only folder") << "rofolder";
    QTest::newRow("read-only file system") << "rofs";
    QTest::newRow("disk full at opening") << "fulldisk";
    QTest::newRow("name too long for the backup") << "longname";
    QTest::newRow("folder deleted") << "folderdeleted";
}

void tst_FileSafety::leavingIsNeverRefusedWithNothingToSave()
{
    QFETCH(QString, kind);
    QString file;
    // Only the read-only folder row acts as "nobody"; the rest run as the current user.
    std::optional<AsOtherUser> other;
    if (kind == "rofolder") {
        QVERIFY(QDir(m_dir->path()).mkdir("ro"));
        file = path("ro/a.css");
        QVERIFY(writeBytes(file, Sheet));
        // Root ignores the folder's 0555, so the row also acts as "nobody" below.
        QVERIFY(chmodTo(path("ro"), 0555));
        other.emplace();
    } else if (kind == "rofs" || kind == "fulldisk") {
        // The read-only row uses the scratch mount and the full-disk row the small disk; without
        // one, the row skips with the reason.
        const QString disk = kind == "rofs" ? m_scratch : m_smallDisk;
        if (disk.isEmpty())
            QSKIP(qPrintable(m_noMounts));
        file = disk + QStringLiteral("/a.css");
        QVERIFY(writeBytes(file, Sheet));
        if (kind == "rofs") {
            QVERIFY(remountReadOnly(disk));
        } else {
            // Unbuffered 4096-byte writes go on until one writes nothing or fails, leaving no room
            // when the sheet is opened.
            QFile filler(disk + QStringLiteral("/filler"));
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            while (filler.write(QByteArray(4096, 'x')) > 0) {
            }
        }
    } else if (kind == "longname") {
        // A 246-letter stem plus ".css" gives a 250-character name, close to the usual 255-byte
        // limit of a Linux file name, so a longer backup name beside it cannot be made.
        file = path(QString(246, u'a') + QStringLiteral(".css"));
        QVERIFY(writeBytes(file, Sheet));
    } else {
        QVERIFY(QDir(m_dir->path()).mkdir("site"));
        file = path("site/a.css");
        QVERIFY(writeBytes(file, Sheet));
    }

    QVERIFY(m_doc->OpenSheetFile(file));
    // The folder goes after opening, so the sheet and any backup vanish under the open window.
    if (kind == "folderdeleted")
        QVERIFY(QDir(path("site")).removeRecursively());
    m_doc->selectStyle(0);
    // Taking the disk's state answers any outside-change questions the vanished sheet raises.
    m_prompts.outsideAnswers = {Choice::TakeDisk, Choice::TakeDisk};
    QVERIFY(m_doc->AskSaveChanges());
    m_doc->NewAction();
    // New leaves no file current, so the sheet was fully let go.
    QCOMPARE(m_doc->CurrentFileName(), QString());
    // No row may report a failed write, since nothing was edited.
    for (const ScriptedPrompts::Asked &a : std::as_const(m_prompts.asked))
        QVERIFY2(!a.text.contains(QStringLiteral("Не удалось записать файл")), qPrintable(a.text));
    // Back as the current user before reading, because "nobody" cannot always read the result.
    other.reset();
    // The deleted folder's sheet is gone, and readBytes gives its marker for that; every other row
    // must be untouched.
    QCOMPARE(readBytes(file), kind == "folderdeleted" ? QByteArray("<unreadable>") : Sheet);
    // Nothing of the editor's is left behind.
    QVERIFY(!QFile::exists(BackupCopy(file)));
    // No backup with the .ORIGINAL suffix is left anywhere under the data folder either.
    QDirIterator backups(path("data-home"), {QStringLiteral("*.ORIGINAL")}, QDir::Files,
                         QDirIterator::Subdirectories);
    QVERIFY(!backups.hasNext());
}

// A put-back that cannot be done must not hold the user in the window for good.
void tst_FileSafety::failedPutBackLetsTheUserLeave()
{
    if (m_scratch.isEmpty())
        QSKIP(qPrintable(m_noMounts));
    const QString file = m_scratch + QStringLiteral("/a.css");
    QVERIFY(writeBytes(file, Sheet));
    QVERIFY(m_doc->OpenSheetFile(file));
    // The working copy is on disk, so leaving with "No" must write the opened bytes back.
    editAndRefresh(m_doc);
    // The file system turns read-only while the sheet is open.
    QVERIFY(remountReadOnly(m_scratch));

    // The first "No" declines saving, and the second declines leaving anyway, so the window stays.
    m_prompts.answers = {Answer::No, Answer::No};
    QVERIFY(!m_doc->AskSaveChanges());
    // The yes/no question names the reason, the backup that keeps the opened text, and the offer
    // to leave anyway.
    QCOMPARE(m_prompts.count("yesno"), 1);
    const QString text = m_prompts.asked.last().text;
    QVERIFY2(text.contains(QStringLiteral("файловая система доступна только для чтения")) &&
                 text.contains(BackupCopy(file)) && text.contains(QStringLiteral("Всё равно")),
             qPrintable(text));
    // This time the second answer agrees to leave without the put-back.
    m_prompts.answers = {Answer::No, Answer::Yes};
    QVERIFY(m_doc->AskSaveChanges());
    // The backup stays for the next opening to offer.
    QCOMPARE(readBytes(BackupCopy(file)), Sheet);
}

// A sheet may be writable in a folder the user cannot write; it must be saved in place, with the
// backup put elsewhere.
void tst_FileSafety::fileWritableInAClosedFolderIsSavedInPlace()
{
    if (geteuid() != 0)
        QSKIP("needs root to make a folder the user may not write");
    QVERIFY(QDir(m_dir->path()).mkdir("closed"));
    const QString file = path("closed/a.css");
    QVERIFY(writeBytes(file, Sheet));
    // The file is open to all, but the folder is not, so "nobody" can write the file but make no
    // new name beside it.
    QVERIFY(chmodTo(file, 0666));
    QVERIFY(chmodTo(path("closed"), 0555));
    const struct stat before = statOf(file);

    {
        // All of this block runs as "nobody"; the rights come back when it ends.
        AsOtherUser other;
        QVERIFY(m_doc->OpenSheetFile(file));
        QVERIFY(!m_doc->isReadOnly());
        QCOMPARE(m_prompts.count("inform"), 0);
        // The backup goes to the user's data folder, here the test's data-home.
        QVERIFY(m_doc->backupPath().startsWith(path("data-home")));
        m_doc->setMemoLines({"color: blue;"});
        QVERIFY(m_doc->SaveAction());
        QCOMPARE(m_prompts.count("inform"), 0);
        QVERIFY(readBytes(file).toLower().contains("blue"));
        // Same inode: the save wrote into the file, without a rename that the closed folder would
        // refuse.
        QCOMPARE(statOf(file).st_ino, before.st_ino);
        // The data-folder backup holds the saved text.
        QCOMPARE(readBytes(m_doc->backupPath()), readBytes(file));

        // A crash: the backup in the data folder is found at the next opening.
        const QString backup = m_doc->backupPath();
        // Taken out of m_docs so cleanup() does not delete it again; deleting it without leaving
        // keeps its backup on disk.
        m_docs.removeOne(m_doc);
        delete m_doc;
        // The new controller shares m_prompts, whose earlier records still count.
        m_doc = makeController();
        m_prompts.answers = {Answer::Yes};
        QVERIFY(m_doc->OpenSheetFile(file));
        QCOMPARE(m_prompts.count("yesnocancel"), 1);
        QCOMPARE(m_prompts.asked.last().caption, QStringLiteral("ВНИМАНИЕ!"));
        QVERIFY(m_doc->AskSaveChanges());
        // Leaving after the answer removes the backup in the data folder.
        QVERIFY(!QFile::exists(backup));
    }
}

// --- 7. Files that are not files -----------------------------------------------

void tst_FileSafety::notAFileIsRefusedAtOnce_data()
{
    // "/dev/zero" is used as the path itself; the other two kinds are made at bad.css.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("named pipe") << "fifo" << QStringLiteral("именованный канал");
    QTest::newRow("device") << "/dev/zero" << QStringLiteral("устройство");
    QTest::newRow("folder") << "folder" << QStringLiteral("Это папка");
}

void tst_FileSafety::notAFileIsRefusedAtOnce()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QVERIFY(writeBytes(path("a.css"), Sheet));
    QVERIFY(m_doc->OpenSheetFile(path("a.css")));
    QString bad = path("bad.css");
    if (kind == "fifo")
        QVERIFY(makeFifo(bad));
    else if (kind == "folder")
        QVERIFY(QDir(m_dir->path()).mkdir("bad.css"));
    else
        bad = kind;

    // From the open dialog.
    m_prompts.paths = {bad};
    QElapsedTimer clock;
    clock.start();
    // The open dialog's answer comes from m_prompts.paths.
    m_doc->OpenFileAction();
    // A pipe with no writer or an endless device would block or never end if read, so refusal must
    // come before reading.
    QVERIFY(clock.elapsed() < 5000);
    QCOMPARE(m_prompts.count("inform"), 1);
    QVERIFY2(m_prompts.asked.last().text.contains(message) &&
                 m_prompts.asked.last().text.contains(bad),
             qPrintable(m_prompts.asked.last().text));
    // The sheet already open stays current, with its styles.
    QCOMPARE(m_doc->CurrentFileName(), path("a.css"));
    QCOMPARE(m_doc->StyleTable().allNames(), QStringList{"P"});
    // The sheet stays open with its backup.
    QCOMPARE(readBytes(BackupCopy(path("a.css"))), Sheet);
}

void tst_FileSafety::commandLineFileThatIsNoFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("named pipe") << "fifo" << QStringLiteral("именованный канал");
    QTest::newRow("folder") << "folder" << QStringLiteral("Это папка");
    QTest::newRow("missing file") << "missing" << QStringLiteral("Файл не найден");
}

void tst_FileSafety::commandLineFileThatIsNoFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QVERIFY(writeBytes(path("last.css"), Sheet));
    // The previous file is recorded, so it can open after the bad one is refused.
    m_settings->setValue(SettingsStore::Key::A, "PathToLastFile", path("last.css"));
    // For the missing row, nothing is made at this name.
    const QString bad = path("bad.css");
    if (kind == "fifo")
        QVERIFY(makeFifo(bad));
    else if (kind == "folder")
        QVERIFY(QDir(m_dir->path()).mkdir("bad.css"));

    // The refusal is reported on the status line, not in a dialog.
    QSignalSpy status(m_doc, &SheetController::statusMessage);
    m_doc->OpenLastFileCSS({bad});
    QVERIFY(!status.isEmpty());
    const QString said = status.first().first().toString();
    QVERIFY2(said.contains(message) && said.contains(bad), qPrintable(said));
    // Then the previous sheet opens, as it always has.
    QCOMPARE(m_doc->CurrentFileName(), path("last.css"));
    // No dialog at all, on a start-up path.
    QCOMPARE(m_prompts.asked.size(), 0);
}

void tst_FileSafety::batchInputAndOutput_data()
{
    // The placeholders are replaced by real paths in the test.
    QTest::addColumn<QStringList>("args"); // IN, FIFO and OUT stand for files
    QTest::addColumn<QString>("output");   // "fifo", "devnull", "closed", "full", or ""
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("errorHas");
    QTest::newRow("--list of an endless device")
        << QStringList{"--list", "/dev/zero"} << "" << 1 << QByteArray("устройство");
    QTest::newRow("--list of a named pipe")
        << QStringList{"--list", "FIFO"} << "" << 1 << QByteArray("именованный канал");
    QTest::newRow("--normalize into a named pipe")
        << QStringList{"--normalize", "IN", "-o", "FIFO"} << "fifo" << 0 << QByteArray();
    QTest::newRow("--normalize into a character device")
        << QStringList{"--normalize", "IN", "-o", "/dev/null"} << "devnull" << 0 << QByteArray();
    QTest::newRow("-o - is standard output")
        << QStringList{"--normalize", "IN", "-o", "-"} << "" << 0 << QByteArray();
    QTest::newRow("--list with standard output closed")
        << QStringList{"--list", "IN"} << "closed" << 1 << QByteArray("стандартный вывод");
    QTest::newRow("--normalize onto a full device")
        << QStringList{"--normalize", "IN"} << "full" << 1
        << QByteArray("недостаточно места на диске");
    QTest::newRow("-o into a folder")
        << QStringList{"--normalize", "IN", "-o", "OUTDIR"} << "" << 1 << QByteArray("это папка");
}

void tst_FileSafety::batchInputAndOutput()
{
    QFETCH(QStringList, args);
    QFETCH(QString, output);
    QFETCH(int, code);
    QFETCH(QByteArray, errorHas);
    QVERIFY(writeBytes(path("in.css"), Sheet));
    QVERIFY(makeFifo(path("pipe")));
    QVERIFY(QDir(m_dir->path()).mkdir("outdir"));
    // Whole-word matches only, so "-" or "/dev/null" are left as they are.
    args.replaceInStrings(QRegularExpression("^IN$"), path("in.css"));
    args.replaceInStrings(QRegularExpression("^FIFO$"), path("pipe"));
    args.replaceInStrings(QRegularExpression("^OUTDIR$"), path("outdir"));

    // A reader for the pipe, opened first so that neither side waits.
    int reader = -1;
    // Opening the read end with O_NONBLOCK returns at once. With a reader present, the child's
    // open for writing does not block.
    if (output == "fifo")
        reader = ::open(QFile::encodeName(path("pipe")).constData(), O_RDONLY | O_NONBLOCK);
    // Taken before the run, so a /dev/null turned into a regular file or another device would show
    // afterwards.
    const struct stat nullBefore = statOf("/dev/null");
    // /dev/full fails every write with no space, for the full-disk row.
    const Run r = quillmere(args, output == "closed", output == "full" ? "/dev/full" : QString());
    QVERIFY2(r.code == code, r.err.constData());
    QVERIFY2(r.err.contains(errorHas), r.err.constData());
    // Every failure message starts with the program name.
    if (code != 0)
        QVERIFY2(r.err.startsWith("quillmere: "), r.err.constData());
    if (output == "fifo") {
        QByteArray got(4096, '\0');
        // The child has ended, so its output is already in the pipe; the nonblocking read returns
        // what is there.
        const ssize_t n = ::read(reader, got.data(), got.size());
        ::close(reader);
        QVERIFY(n > 0);
        QVERIFY(got.left(n).startsWith("P {"));
    }
    if (output == "devnull") {
        const struct stat nullAfter = statOf("/dev/null");
        // /dev/null must still be the same character device.
        QVERIFY(S_ISCHR(nullAfter.st_mode));
        QCOMPARE(nullAfter.st_rdev, nullBefore.st_rdev);
    }
    // With "-o -" the normalized sheet goes to standard output.
    if (args.contains("-") && code == 0)
        QVERIFY(r.out.startsWith("P {"));
}

// --- 8. Messages ---------------------------------------------------------------

void tst_FileSafety::messagesNameTheFileAndTheReasonInRussian_data()
{
    // Each row causes one failure; the message must name the file and give the reason in Russian.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("file without read rights") << "unreadable" << QStringLiteral("нет прав доступа");
    QTest::newRow("save onto a read-only file system")
        << "rofs" << QStringLiteral("файловая система доступна только для чтения");
    QTest::newRow("save onto a full disk") << "full" << QStringLiteral("недостаточно места");
    QTest::newRow("save as onto a folder") << "folder" << QStringLiteral("это папка");
}

void tst_FileSafety::messagesNameTheFileAndTheReasonInRussian()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QString file = path("a.css");
    std::optional<AsOtherUser> other;
    if (kind == "unreadable") {
        if (geteuid() != 0)
            QSKIP("run as root, the rights case acts as another user");
        QVERIFY(writeBytes(file, Sheet));
        // Owner-write only, with no rights for others, so "nobody" cannot read it.
        QVERIFY(chmodTo(file, 0200));
        other.emplace();
        QVERIFY(!m_doc->OpenSheetFile(file));
    } else if (kind == "rofs" || kind == "full") {
        const QString disk = kind == "rofs" ? m_scratch : m_smallDisk;
        if (disk.isEmpty())
            QSKIP(qPrintable(m_noMounts));
        // For the full row, 4000 lines of a 35-character comment come to about 144,000 bytes.
        // Other rows need just one line.
        m_doc->setMemoLines(QStringList(kind == "full" ? 4000 : 1,
                                        QStringLiteral("/* a comment that fills the disk */")));
        // A new name on the mount, given through the save dialog.
        file = disk + QStringLiteral("/new.css");
        if (kind == "rofs")
            QVERIFY(remountReadOnly(disk));
        m_prompts.paths = {file};
        // The sheet has no name yet, so saving asks for a path, and the scripted path is the one
        // on the mount.
        QVERIFY(!m_doc->SaveAction());
    } else {
        QVERIFY(QDir(m_dir->path()).mkdir("a.css"));
        m_prompts.paths = {file};
        m_prompts.answers = {Answer::Yes};
        QVERIFY(!m_doc->SaveAction());
    }
    // Back as the current user before the checks.
    other.reset();
    // Exactly one message, which carries both the path and the reason.
    QCOMPARE(m_prompts.count("inform"), 1);
    const QString text = m_prompts.asked.last().text;
    QVERIFY2(text.contains(file) && text.contains(reason), qPrintable(text));
    // Checked for English words by cleanup(), as every message of this unit.
}

// Runs with a core application and no GUI; the controllers never show a window.
QTEST_GUILESS_MAIN(tst_FileSafety)
#include "tst_filesafety.moc"
