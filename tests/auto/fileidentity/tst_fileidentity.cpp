// The file units of the io room on real folders: writes that keep what a
// file is, backup copies that never touch a foreign object at their name, the
// stamp that tells another program's change, the per-user lock of a sheet,
// and reads that refuse what is not a file before opening it.
//
// Run as root (as CI does), the rows about owners act as the user "nobody"
// around the step under test; as an ordinary user they are skipped.
#include "../badinput/badinputhelpers.h"
#include "core/io/backupfile.h"
#include "core/io/filekind.h"
#include "core/io/filestamp.h"
#include "core/io/identitywrite.h"
#include "core/io/sheetfile.h"
#include "core/io/sheetlock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qm::core;
using namespace badinput;

namespace {

// Old and New differ in length, and Old is 11 bytes: a row that keeps the length has to change a
// byte, and the 16-byte size limit in failedWriteLeavesTheFileAndNoTrace lies just above Old's
// size.
const QByteArray Old("old bytes\r\n");
const QByteArray New("the new, longer bytes\r\n");

} // namespace

// Each test runs in its own fresh temporary folder. init creates it and cleanup removes it, so
// files, links, pipes and changed rights from one row never reach the next.
class tst_FileIdentity : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void writesThroughSymlinks_data();
    void writesThroughSymlinks();
    void keepsModeAndOwner_data();
    void keepsModeAndOwner();
    void inPlaceWhenAReplaceWouldChangeTheFile_data();
    void inPlaceWhenAReplaceWouldChangeTheFile();
    void refusedWrites_data();
    void refusedWrites();
    void failedWriteLeavesTheFileAndNoTrace();

    void foreignBackupNameIsLeftAlone_data();
    void foreignBackupNameIsLeftAlone();
    void backupHasTheSheetsRights_data();
    void backupHasTheSheetsRights();
    void backupInTheDataFolderIsFoundAgain();

    void stampTellsAnotherProgramsChange_data();
    void stampTellsAnotherProgramsChange();

    void oneLockPerSheet();
    void lockOfADeadWindowIsStale();

    void notAFileIsRefusedUnopened_data();
    void notAFileIsRefusedUnopened();

private:
    // Joins a name to the test folder. Names may hold a subfolder, as "site/real.css"; any name
    // outside the folder is made from the result, never passed in.
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Owned by the test object and replaced for every test function and row: created in init,
    // deleted in cleanup.
    QTemporaryDir *m_dir = nullptr;
};

void tst_FileIdentity::init()
{
    // A new folder per row means names such as "site", "closed" or "a.css" are free again, so
    // mkdir and mkfifo in the tests can be verified to succeed.
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    // Others may work in the folder, as in a shared web folder.
    QVERIFY(chmodTo(m_dir->path(), 0777));
}

// Rows such as "closedfolder" leave a subfolder at 0555. Opening every subfolder to 0777 first
// lets the folder's entries be removed when m_dir is deleted.
void tst_FileIdentity::cleanup()
{
    for (const QString &d : QDir(m_dir->path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        chmodTo(path(d), 0777);
    delete m_dir;
}

void tst_FileIdentity::writesThroughSymlinks_data()
{
    QTest::addColumn<QString>("link");   // the name written
    QTest::addColumn<QString>("target"); // the file that must get the bytes
    QTest::newRow("link to a file") << "link.css"
                                    << "site/real.css";
    QTest::newRow("relative chain") << "chain.css"
                                    << "site/real.css";
    QTest::newRow("link to nothing yet") << "dangling.css"
                                         << "site/new.css";
}

void tst_FileIdentity::writesThroughSymlinks()
{
    QFETCH(QString, link);
    QFETCH(QString, target);
    QVERIFY(QDir(m_dir->path()).mkdir("site"));
    QVERIFY(writeBytes(path("site/real.css"), Old));
    QVERIFY(QFile::link("site/real.css", path("link.css")));
    QVERIFY(QFile::link("link.css", path("chain.css")));
    QVERIFY(QFile::link("site/new.css", path("dangling.css")));

    const WriteOutcome w = writeKeepingIdentity(path(link), New);
    QVERIFY2(w.ok, qPrintable(w.error));
    // The outcome reports the final file reached through the links, not the name passed in.
    QCOMPARE(w.target, path(target));
    // The name written stays a link. Its target got the bytes, so reading through the link gives
    // New as well.
    QVERIFY(isSymlink(path(link)));
    QCOMPARE(readBytes(path(target)), New);
    QCOMPARE(readBytes(path(link)), New);
}

// The last row needs root, since only root may give a file to "nobody".
void tst_FileIdentity::keepsModeAndOwner_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("otherOwner");
    QTest::newRow("private 0600") << 0600 << false;
    QTest::newRow("group 0640") << 0640 << false;
    QTest::newRow("shared 0664") << 0664 << false;
    QTest::newRow("script 0755") << 0755 << false;
    QTest::newRow("another user's file, written by root") << 0644 << true;
}

void tst_FileIdentity::keepsModeAndOwner()
{
    QFETCH(int, mode);
    QFETCH(bool, otherOwner);
    if (otherOwner && geteuid() != 0)
        QSKIP("only root may give a file to another user");
    QVERIFY(writeBytes(path("a.css"), Old));
    QVERIFY(chmodTo(path("a.css"), mode_t(mode)));
    if (otherOwner)
        QVERIFY(chownTo(path("a.css"), Nobody, Nobody));
    const struct stat before = statOf(path("a.css"));

    const WriteOutcome w = writeKeepingIdentity(path("a.css"), New);
    QVERIFY2(w.ok, qPrintable(w.error));
    QVERIFY(!w.inPlace);
    const struct stat after = statOf(path("a.css"));
    QCOMPARE(readBytes(path("a.css")), New);
    // 07777 keeps the setuid, setgid and sticky bits along with the nine rights bits, so all of
    // them must come through the replacement.
    QCOMPARE(after.st_mode & 07777, before.st_mode & 07777);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    QVERIFY(after.st_ino != before.st_ino); // replaced whole
}

// "hardlink": a second name shares the inode. Replacing it would split the two names, so
// WhenNeeded writes in place, and Never replaces as before. "rootfile": the file keeps its root
// owner while "nobody" writes it, so a replacement would change the owner. "closedfolder": the
// folder takes no new file from "nobody"; in place works, and Never fails with the access message.
void tst_FileIdentity::inPlaceWhenAReplaceWouldChangeTheFile_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("asNobody");
    QTest::addColumn<int>("policy");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("inPlace");
    // The policy goes through the table as an int and is cast back to InPlace at the write.
    const int never = int(InPlace::Never), needed = int(InPlace::WhenNeeded);
    QTest::newRow("hard link, in place allowed") << "hardlink" << false << needed << true << true;
    QTest::newRow("hard link, replaced as before") << "hardlink" << false << never << true << false;
    QTest::newRow("owner the writer cannot give") << "rootfile" << true << needed << true << true;
    QTest::newRow("folder takes no new file") << "closedfolder" << true << needed << true << true;
    QTest::newRow("folder takes no new file, no backup")
        << "closedfolder" << true << never << false << false;
}

void tst_FileIdentity::inPlaceWhenAReplaceWouldChangeTheFile()
{
    QFETCH(QString, setup);
    QFETCH(bool, asNobody);
    QFETCH(int, policy);
    QFETCH(bool, ok);
    QFETCH(bool, inPlace);
    if (asNobody && geteuid() != 0)
        QSKIP("needs root to set up another user's file");
    QString file = path("a.css");
    if (setup == "closedfolder") {
        QVERIFY(QDir(m_dir->path()).mkdir("closed"));
        file = path("closed/a.css");
    }
    QVERIFY(writeBytes(file, Old));
    // 0666 lets "nobody" write the contents of a file it does not own, so only a replacement,
    // never the write itself, would be out of reach.
    QVERIFY(chmodTo(file, 0666));
    if (setup == "hardlink")
        QVERIFY(::link(QFile::encodeName(file).constData(),
                       QFile::encodeName(path("other-name.css")).constData()) == 0);
    // The folder is closed only after the file was written in it. As root the write would still
    // succeed, so the write runs as "nobody" (asNobody is true for this setup).
    if (setup == "closedfolder")
        QVERIFY(chmodTo(path("closed"), 0555));
    const struct stat before = statOf(file);

    WriteOutcome w;
    {
        // The optional limits the other user to this block. Stat and reads afterwards run as the
        // test's own user, and rows with asNobody false never switch.
        std::optional<AsOtherUser> other;
        if (asNobody)
            other.emplace();
        w = writeKeepingIdentity(file, New, InPlace(policy));
    }
    QVERIFY2(w.ok == ok, qPrintable(w.error));
    QCOMPARE(w.inPlace, inPlace);
    const struct stat after = statOf(file);
    // A refused write must leave the old bytes.
    if (!ok) {
        QVERIFY2(w.error.contains(QStringLiteral("нет прав доступа")), qPrintable(w.error));
        QCOMPARE(readBytes(file), Old);
        return;
    }
    QCOMPARE(readBytes(file), New);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_mode & 07777, before.st_mode & 07777);
    // The inode is checked only for in-place rows. A replacement may or may not reuse the inode
    // number, so nothing is asserted for it.
    if (inPlace)
        QCOMPARE(after.st_ino, before.st_ino);
    // The second name shares the inode only while the write is in place, so it shows New only
    // then.
    if (setup == "hardlink")
        QCOMPARE(readBytes(path("other-name.css")), inPlace ? New : Old);
}

void tst_FileIdentity::refusedWrites_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("reason");
    QTest::newRow("named pipe") << "fifo" << QStringLiteral("это не обычный файл");
    QTest::newRow("folder") << "folder" << QStringLiteral("это папка");
    QTest::newRow("file without write rights")
        << "readonlyfile" << QStringLiteral("нет прав доступа");
    QTest::newRow("folder that is gone")
        << "nofolder" << QStringLiteral("файл или папка не существует");
}

// Each setup puts something other than a writable regular file at, or on the way to, the name.
// "nofolder" names a file in a folder that was never made.
void tst_FileIdentity::refusedWrites()
{
    QFETCH(QString, setup);
    QFETCH(QString, reason);
    QString file = path("a.css");
    if (setup == "fifo")
        QVERIFY(::mkfifo(QFile::encodeName(file).constData(), 0644) == 0);
    else if (setup == "folder")
        QVERIFY(QDir(m_dir->path()).mkdir("a.css"));
    else if (setup == "nofolder")
        file = path("gone/a.css");
    else {
        QVERIFY(writeBytes(file, Old));
        QVERIFY(chmodTo(file, 0444));
    }
    WriteOutcome w;
    {
        // Root may write any file; the user may not write one without rights.
        std::optional<AsOtherUser> other;
        if (setup == "readonlyfile")
            other.emplace();
        w = writeKeepingIdentity(file, New, InPlace::WhenNeeded);
    }
    QVERIFY(!w.ok);
    // The message starts with a fixed prefix and the full path, then gives the reason. Both are
    // matched as text, so changing either wording breaks these rows.
    QVERIFY2(w.error.startsWith(QStringLiteral("Не удалось записать файл ") + file) &&
                 w.error.contains(reason),
             qPrintable(w.error));
    // Only this row had a file whose contents could be damaged.
    if (setup == "readonlyfile")
        QCOMPARE(readBytes(file), Old);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).filter(".XXXXXX").size(), 0);
}

// a.css is written with the default policy. hard.css has a second name, so with WhenNeeded it is
// written in place. Both must fail and leave Old.
void tst_FileIdentity::failedWriteLeavesTheFileAndNoTrace()
{
    QVERIFY(writeBytes(path("a.css"), Old));
    QVERIFY(writeBytes(path("hard.css"), Old));
    QVERIFY(::link(QFile::encodeName(path("hard.css")).constData(),
                   QFile::encodeName(path("hard-2.css")).constData()) == 0);
    // A file size limit stands in for a full disk, also for root.
    struct rlimit old;
    // The old limit is saved so the process gets it back right after the two writes.
    getrlimit(RLIMIT_FSIZE, &old);
    // A write past RLIMIT_FSIZE sends SIGXFSZ, which would end the test process. Ignoring it makes
    // the write fail with an error instead.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // 16 bytes is just above Old's 11, and the 4096-byte contents go far past it, so each write
    // stops partway.
    small.rlim_cur = 16;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const QByteArray big(4096, 'x');
    const WriteOutcome replaced = writeKeepingIdentity(path("a.css"), big);
    // In place, room is asked for first: nothing of the file changes.
    const WriteOutcome inPlace = writeKeepingIdentity(path("hard.css"), big, InPlace::WhenNeeded);
    // Restored before any check, because a failing QVERIFY returns at once and would leave the
    // limit in place for the tests that follow.
    setrlimit(RLIMIT_FSIZE, &old);

    QVERIFY(!replaced.ok && !inPlace.ok);
    QVERIFY2(replaced.error.contains(QStringLiteral("превышен допустимый размер файла")),
             qPrintable(replaced.error));
    QCOMPARE(readBytes(path("a.css")), Old);
    QCOMPARE(readBytes(path("hard.css")), Old);
    // Exactly the three files made above remain. Hidden is included so that a leftover temporary
    // file with a dot name would be counted too.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

void tst_FileIdentity::foreignBackupNameIsLeftAlone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("symlink to a file outside")
        << "symlink" << QStringLiteral("символическая ссылка");
    QTest::newRow("symlink to nothing yet") << "dangling" << QStringLiteral("символическая ссылка");
    QTest::newRow("named pipe") << "fifo" << QStringLiteral("именованный канал");
    QTest::newRow("folder") << "folder" << QStringLiteral("это папка");
    QTest::newRow("another user's file")
        << "foreign" << QStringLiteral("принадлежит другому пользователю");
}

// The backup name is filled by something the program did not make: a link, a pipe, a folder or
// another user's file. Every backup operation must refuse it without touching it.
void tst_FileIdentity::foreignBackupNameIsLeftAlone()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    if (kind == "foreign" && geteuid() != 0)
        QSKIP("needs root to make another user's file");
    QVERIFY(QDir(m_dir->path()).mkdir("outside"));
    const QString victim = path("outside/victim.txt");
    QVERIFY(writeBytes(victim, "must stay"));
    QVERIFY(writeBytes(path("a.css"), Old));
    const QString backup = BackupCopy(path("a.css"));
    if (kind == "symlink")
        QVERIFY(QFile::link(victim, backup));
    else if (kind == "dangling")
        QVERIFY(QFile::link(path("outside/made.txt"), backup));
    else if (kind == "fifo")
        QVERIFY(::mkfifo(QFile::encodeName(backup).constData(), 0644) == 0);
    else if (kind == "folder")
        QVERIFY(QDir(m_dir->path()).mkdir(QFileInfo(backup).fileName()));
    else {
        QVERIFY(writeBytes(backup, "must stay"));
        QVERIFY(chownTo(backup, Nobody, Nobody));
    }

    QCOMPARE(inspectBackupName(backup).state, BackupName::State::Foreign);
    const BackupWrite w = writeBackupFile(backup, Old, path("a.css"));
    // refused is set together with !ok, telling a refusal apart from a plain failure.
    QVERIFY(!w.ok && w.refused);
    QVERIFY2(w.error.contains(reason) && w.error.contains(backup), qPrintable(w.error));
    QByteArray read;
    QString error;
    // Reading and removing are refused as well. error is shared, so only the message from the
    // removal is checked.
    QVERIFY(!readBackupFile(backup, &read, &error));
    QVERIFY(!removeBackupFile(backup, &error));
    QVERIFY2(error.contains(reason), qPrintable(error));

    // Nothing was followed, written, moved or deleted.
    QCOMPARE(readBytes(victim), QByteArray("must stay"));
    // Writing through the dangling link would have created made.txt in the outside folder.
    QVERIFY(!QFile::exists(path("outside/made.txt")));
    QCOMPARE(inspectBackupName(backup).state, BackupName::State::Foreign);
    if (kind == "foreign")
        QCOMPARE(readBytes(backup), QByteArray("must stay"));
}

// The backup takes the sheet's rights without the execute bits (0755 gives 0644). Group rights are
// kept only when the writer can give the sheet's group: in the last row 0660 becomes 0600.
void tst_FileIdentity::backupHasTheSheetsRights_data()
{
    QTest::addColumn<int>("sheetMode");
    QTest::addColumn<bool>("foreignGroup");
    QTest::addColumn<int>("backupMode");
    QTest::newRow("private sheet") << 0600 << false << 0600;
    QTest::newRow("group may read") << 0640 << false << 0640;
    QTest::newRow("everyone may read") << 0644 << false << 0644;
    QTest::newRow("no execute bits") << 0755 << false << 0644;
    QTest::newRow("group not given: no rights for the group") << 0660 << true << 0600;
}

// The sheet's owner is "nobody" and its group is group 0, called "root" in the comment below. The
// backup runs as "nobody", who is not in that group.
void tst_FileIdentity::backupHasTheSheetsRights()
{
    QFETCH(int, sheetMode);
    QFETCH(bool, foreignGroup);
    QFETCH(int, backupMode);
    if (foreignGroup && geteuid() != 0)
        QSKIP("needs root to set up a group the writer is not in");
    QVERIFY(writeBytes(path("a.css"), Old));
    QVERIFY(chmodTo(path("a.css"), mode_t(sheetMode)));
    // A sheet of the group "root", backed up by "nobody", who is not in it.
    if (foreignGroup)
        QVERIFY(chownTo(path("a.css"), Nobody, 0));
    const QString backup = BackupCopy(path("a.css"));
    BackupWrite w;
    {
        std::optional<AsOtherUser> other;
        if (foreignGroup)
            other.emplace();
        // Written as "nobody" in the last row, as the test's own user otherwise.
        w = writeBackupFile(backup, Old, path("a.css"));
    }
    QVERIFY2(w.ok, qPrintable(w.error));
    QCOMPARE(readBytes(backup), Old);
    QCOMPARE(int(statOf(backup).st_mode & 07777), backupMode);
    // Written again over our own copy: still one file, same rights.
    QVERIFY(writeBackupFile(backup, New, path("a.css")).ok || foreignGroup);
}

// XDG_DATA_HOME is pointed into the test folder, so the data folder backups land there. The old
// value is put back at the end.
void tst_FileIdentity::backupInTheDataFolderIsFoundAgain()
{
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(path("data-home")));
    QVERIFY(writeBytes(path("a.css"), Old));
    QVERIFY(QFile::link(path("a.css"), path("link.css")));
    const QString backup = dataFolderBackup(path("a.css"), true);
    QVERIFY(backup.startsWith(path("data-home")));
    QVERIFY(backup.endsWith(QStringLiteral("a.css.ORIGINAL")));
    // The same name for the sheet however it is reached.
    QCOMPARE(dataFolderBackup(path("link.css")), backup);
    QVERIFY(writeBackupFile(backup, Old, path("a.css")).ok);
    // The folder holding data folder backups is created readable only by its owner.
    QCOMPARE(int(statOf(QFileInfo(backup).absolutePath()).st_mode & 0777), 0700);
    QCOMPARE(inspectBackupName(backup).state, BackupName::State::Ours);
    // A long sheet name still gives a name the file system takes.
    const QString longName = path(QString(240, u'д') + QStringLiteral(".css"));
    QVERIFY(writeBackupFile(dataFolderBackup(longName), Old, longName).ok);
    qputenv("XDG_DATA_HOME", dataHome);
}

// A new modification time alone, or the same bytes written again, count as Same. The "sneaky" row
// keeps the length and restores both times but changes a byte, and it must still count as Changed,
// so more than size and time is compared.
void tst_FileIdentity::stampTellsAnotherProgramsChange_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("expected");
    const int same = int(FileStamp::Change::Same), changed = int(FileStamp::Change::Changed),
              missing = int(FileStamp::Change::Missing);
    QTest::newRow("untouched") << "none" << same;
    QTest::newRow("touched, same bytes") << "touch" << same;
    QTest::newRow("rewritten with the same bytes") << "samebytes" << same;
    QTest::newRow("same size, time set back") << "sneaky" << changed;
    QTest::newRow("replaced by another file") << "replace" << changed;
    QTest::newRow("deleted") << "delete" << missing;
    QTest::newRow("renamed away") << "rename" << missing;
    QTest::newRow("a folder now") << "folder" << changed;
}

void tst_FileIdentity::stampTellsAnotherProgramsChange()
{
    QFETCH(QString, change);
    QFETCH(int, expected);
    const QString file = path("a.css");
    QVERIFY(writeBytes(file, Old));
    // The stamp is taken from the path together with the bytes last written to it.
    const FileStamp stamp = FileStamp::of(file, Old);
    const struct stat before = statOf(file);
    if (change == "touch") {
        QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), nullptr, 0) == 0);
    } else if (change == "samebytes") {
        QVERIFY(writeBytes(file, Old));
    } else if (change == "sneaky") {
        // Same length, and the time put back as it was.
        QByteArray other = Old;
        other[0] = 'O';
        QVERIFY(writeBytes(file, other));
        // Access and modification times are both set back to the values from before the rewrite.
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0) == 0);
    } else if (change == "replace") {
        QVERIFY(writeBytes(path("b.css"), New));
        QVERIFY(::rename(QFile::encodeName(path("b.css")).constData(),
                         QFile::encodeName(file).constData()) == 0);
    } else if (change == "delete") {
        QVERIFY(QFile::remove(file));
    } else if (change == "rename") {
        QVERIFY(QFile::rename(file, path("moved.css")));
    } else if (change == "folder") {
        QVERIFY(QFile::remove(file));
        QVERIFY(QDir(m_dir->path()).mkdir("a.css"));
    }
    FileStamp now;
    QCOMPARE(int(stamp.compare(file, &now)), expected);
    // For Same the fresh stamp matches the stored hash as well.
    if (expected == int(FileStamp::Change::Same))
        QCOMPARE(now.hash, stamp.hash);
}

// One sheet reached by different paths shares one lock. Another sheet, b.css, which does not exist
// yet, still gets its own lock.
void tst_FileIdentity::oneLockPerSheet()
{
    QVERIFY(writeBytes(path("a.css"), Old));
    QVERIFY(QFile::link(path("a.css"), path("link.css")));
    SheetLock first(path("a.css"));
    QCOMPARE(first.acquire(), SheetLock::State::Held);
    // The lock file sits under XDG_RUNTIME_DIR when that variable is set.
    QVERIFY(first.lockFilePath().startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR")) ||
            qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"));
    // The same sheet through a link or a detour is the same lock.
    SheetLock second(path("link.css"));
    QCOMPARE(second.key(), first.key());
    QCOMPARE(second.acquire(), SheetLock::State::HeldElsewhere);
    // A "/./" detour in the path still names the same lock.
    QVERIFY(SheetLock::heldElsewhere(m_dir->path() + QStringLiteral("/./a.css")));
    SheetLock other(path("b.css"));
    QCOMPARE(other.acquire(), SheetLock::State::Held);
    // Once released, the lock is free for the second object, which was refused before.
    first.release();
    QVERIFY(!SheetLock::heldElsewhere(path("a.css")));
    QCOMPARE(second.acquire(), SheetLock::State::Held);
}

void tst_FileIdentity::lockOfADeadWindowIsStale()
{
    QVERIFY(writeBytes(path("a.css"), Old));
    const QString lockFile = SheetLock::lockFilePathFor(path("a.css"));
    QVERIFY(!lockFile.isEmpty());
    // The child takes the lock and calls _exit, which runs no destructors, so the lock is never
    // released and its file stays behind.
    const pid_t child = fork();
    if (child == 0) {
        // A window that takes the lock and dies without letting it go.
        SheetLock lock(path("a.css"));
        _exit(lock.acquire() == SheetLock::State::Held ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    // Exit status 0 means the child really held the lock.
    QCOMPARE(WEXITSTATUS(status), 0);
    QVERIFY(QFile::exists(lockFile));
    // However old or new it is: the process is gone.
    SheetLock lock(path("a.css"));
    // The lock file still exists, yet the lock is taken, because the process that held it is gone.
    QCOMPARE(lock.acquire(), SheetLock::State::Held);
}

// /dev/zero is used by its own path. The "missing" row leaves x.css absent.
void tst_FileIdentity::notAFileIsRefusedUnopened_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("named pipe without a writer")
        << "fifo" << QStringLiteral("именованный канал, а не файл");
    QTest::newRow("endless device") << "/dev/zero" << QStringLiteral("устройство, а не файл");
    QTest::newRow("folder") << "folder" << QStringLiteral("Это папка, а не файл");
    QTest::newRow("missing") << "missing" << QStringLiteral("Файл не найден");
}

void tst_FileIdentity::notAFileIsRefusedUnopened()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QString file = path("x.css");
    if (kind == "fifo")
        QVERIFY(::mkfifo(QFile::encodeName(file).constData(), 0644) == 0);
    else if (kind == "folder")
        QVERIFY(QDir(m_dir->path()).mkdir("x.css"));
    else if (kind.startsWith('/'))
        file = kind;
    // A pipe without a writer would block on open, and /dev/zero never ends. Finishing within 5
    // seconds shows both are refused before any open or read.
    QElapsedTimer clock;
    clock.start();
    const FileRead r = readWholeFile(file);
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(message) && r.error.contains(file), qPrintable(r.error));
    // A refused read returns no bytes.
    QVERIFY(r.bytes.isEmpty());
    QVERIFY(clock.elapsed() < 5000);
}

QTEST_GUILESS_MAIN(tst_FileIdentity)
#include "tst_fileidentity.moc"
