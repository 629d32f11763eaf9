/*
 * Keeps one backup copy of a sheet at a given name and only ever reads, replaces or deletes a
 * regular file owned by this user there. Each of the write, read and remove functions first calls
 * inspectBackupName, which looks at the name without following a link, and stops at a Foreign
 * result. A write goes to a temporary file in the same folder, which takes its rights from the
 * sheet, is synced and is then renamed over the name; the folder is synced last. dataFolderBackup
 * gives the fallback name in the user's data folder, built from the sheet's canonical path.
 */
#include "core/io/backupfile.h"
#include "core/io/filekind.h"
#include "core/io/systemreason.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm::core {

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

// lstat judges the name itself, so a link counts as Foreign whatever it points at. ENOENT or
// ENOTDIR leaves the default Absent with an empty reason. Any other failure makes it Foreign with
// the system's reason, so a name that cannot be looked at is never touched.
BackupName inspectBackupName(const QString &backupPath)
{
    BackupName out;
    struct stat st;
    if (::lstat(QFile::encodeName(backupPath).constData(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return out;
        out.state = BackupName::State::Foreign;
        out.reason = systemReason(errno);
        return out;
    }
    // Ours needs both a regular file and the effective user as owner; a regular file of another
    // owner falls through to the last reason.
    if (S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) {
        out.state = BackupName::State::Ours;
        return out;
    }
    out.state = BackupName::State::Foreign;
    if (S_ISLNK(st.st_mode))
        out.reason = QStringLiteral("это символическая ссылка");
    else if (S_ISDIR(st.st_mode))
        out.reason = QStringLiteral("это папка");
    else if (S_ISFIFO(st.st_mode))
        out.reason = QStringLiteral("это именованный канал");
    else if (!S_ISREG(st.st_mode))
        out.reason = QStringLiteral("это не обычный файл");
    else
        out.reason = QStringLiteral("файл принадлежит другому пользователю");
    return out;
}

BackupWrite writeBackupFile(const QString &backupPath, const QByteArray &bytes,
                            const QString &sheetPath)
{
    BackupWrite out;
    // Returns a copy of out with ok still false and the error text filled in.
    const auto fail = [&](int error) {
        out.error = QStringLiteral("Не удалось записать резервную копию %1:\n%2")
                        .arg(native(backupPath), systemReason(error));
        return out;
    };
    const BackupName name = inspectBackupName(backupPath);
    // refused tells a name left alone apart from a failed write.
    if (name.state == BackupName::State::Foreign) {
        out.refused = true;
        out.error = QStringLiteral("Под именем резервной копии %1 уже есть другой объект (%2); "
                                   "он не тронут, и резервная копия не создана.")
                        .arg(native(backupPath), name.reason);
        return out;
    }

    // When the sheet cannot be looked at, the copy is for the owner only and takes the process's
    // group. stat follows links, so a linked sheet's target gives the rights. The 0666 mask drops
    // execute, set-id and sticky bits: a sheet at 04755 gives 0644.
    mode_t mode = 0600;
    gid_t group = ::getegid();
    struct stat sheet;
    if (::stat(QFile::encodeName(sheetPath).constData(), &sheet) == 0) {
        mode = sheet.st_mode & 0666;
        group = sheet.st_gid;
    }

    const QFileInfo info(backupPath);
    // Cut to 200 bytes to leave room for the seven-byte ".XXXXXX" suffix.
    QByteArray fileName = QFile::encodeName(info.fileName());
    if (fileName.size() > 200)
        fileName.truncate(200);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    // mkostemp replaces the six X characters inside temp, so temp then holds the real name used by
    // rename and unlink.
    QByteArray temp = folder + '/' + fileName + ".XXXXXX";
    // Made with no rights for anyone else; the final rights come before any
    // byte is written.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(errno);
    // If the sheet's group cannot be given, the group bits are cleared rather than passed to the
    // process's own group: 0660 becomes 0600.
    if (group != ::getegid() && ::fchown(fd, uid_t(-1), group) != 0)
        mode &= ~mode_t(0070);
    int error = 0;
    bool ok = ::fchmod(fd, mode) == 0;
    if (!ok)
        error = errno;
    // Writes at most 1 GiB per call and retries after EINTR. A zero return counts as ENOSPC, so
    // the loop cannot spin without progress.
    for (qsizetype done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done,
                                  size_t(qMin<qsizetype>(bytes.size() - done, 1 << 30)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            ok = false;
            break;
        }
        done += n;
    }
    // EINVAL from fsync is ignored; any other sync error fails the write.
    if (ok && ::fsync(fd) != 0 && errno != EINVAL) {
        error = errno;
        ok = false;
    }
    // A close error is taken only when nothing failed before, so the first error is the one
    // reported.
    if (::close(fd) != 0 && ok) {
        error = errno;
        ok = false;
    }
    // rename() replaces whatever stands at the name and never follows it.
    if (ok && ::rename(temp.constData(), QFile::encodeName(backupPath).constData()) != 0) {
        error = errno;
        ok = false;
    }
    // On any failure the temporary file is removed and whatever stood at the name stays as it was.
    if (!ok) {
        ::unlink(temp.constData());
        return fail(error);
    }
    // The folder is synced so that the rename itself is on disk. Failures here are ignored because
    // the copy is already in place.
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    out.ok = true;
    return out;
}

// bytes must not be null; error may be.
bool readBackupFile(const QString &backupPath, QByteArray *bytes, QString *error)
{
    // The name is checked and then opened with O_NOFOLLOW, so a link put there in between makes
    // open fail instead of being followed. O_NONBLOCK keeps a pipe from blocking the open, and
    // fstat then rejects it.
    const BackupName name = inspectBackupName(backupPath);
    const auto fail = [&](const QString &reason) {
        if (error)
            *error = QStringLiteral("Не удалось прочитать резервную копию %1:\n%2")
                         .arg(native(backupPath), reason);
        return false;
    };
    if (name.state == BackupName::State::Foreign)
        return fail(name.reason);
    const int fd = ::open(QFile::encodeName(backupPath).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return fail(systemReason(errno));
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(QStringLiteral("это не обычный файл"));
    }
    // With AutoCloseHandle, f closes the descriptor when it goes out of scope. When QFile cannot
    // take it, it is closed here.
    QFile f;
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(systemReason(EIO));
    }
    *bytes = f.readAll();
    // *bytes has already been replaced when a read error is reported.
    if (f.error() != QFileDevice::NoError)
        return fail(systemReason(EIO));
    return true;
}

// Absent returns true without a system call.
bool removeBackupFile(const QString &backupPath, QString *error)
{
    const BackupName name = inspectBackupName(backupPath);
    if (name.state == BackupName::State::Absent)
        return true;
    if (name.state == BackupName::State::Foreign) {
        if (error)
            *error = QStringLiteral("%1 не удалён: %2.").arg(native(backupPath), name.reason);
        return false;
    }
    // ENOENT also counts as success: the copy went away between the check and the unlink.
    if (::unlink(QFile::encodeName(backupPath).constData()) == 0 || errno == ENOENT)
        return true;
    if (error)
        *error = QStringLiteral("Не удалось удалить резервную копию %1:\n%2")
                     .arg(native(backupPath), systemReason(errno));
    return false;
}

// Returns empty when there is no writable data location.
QString dataFolderBackup(const QString &sheetPath, bool makeFolder)
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (base.isEmpty())
        return QString();
    const QString canonical = canonicalPath(sheetPath);
    // The key is the first 16 hex digits of the SHA-1 of the canonical path. Sheets with the same
    // name in different folders get different copies, and a sheet reached through a link gets the
    // same one.
    const QByteArray key =
        QCryptographicHash::hash(QFile::encodeName(canonical), QCryptographicHash::Sha1)
            .toHex()
            .left(16);
    QString name = QFileInfo(canonical).fileName();
    if (name.size() > 100)
        name.truncate(100);
    const QString folder = base + QStringLiteral("/backups");
    // mkpath also succeeds for a folder that already exists, so chmod sets 0700 on every call made
    // with makeFolder.
    if (makeFolder && QDir().mkpath(folder))
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    // The name comes back even when the folder was not made. An example result is
    // <base>/backups/<16 hex digits>-main.css.ORIGINAL.
    return folder + u'/' + QString::fromLatin1(key) + u'-' + name + QStringLiteral(".ORIGINAL");
}

} // namespace qm::core
