/*
 * Saves new bytes to a file and keeps what identifies it. It resolves links to the final target,
 * writes a temporary file beside it, gives that file the target's owner, group and mode, syncs it
 * and renames it over the target. When the file has several hard links or an access list under
 * WhenNeeded, or when a temporary file cannot be made or given the owner, it overwrites the file
 * in place instead. Both paths share writeAll and finish, and only the rename path syncs the
 * folder.
 */
#include "core/io/identitywrite.h"
#include "core/io/systemreason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace qm::core {

namespace {

// The process's file mode mask, read without changing it (umask() would,
// for a moment, for every thread).
mode_t currentUmask()
{
    // Parses the octal value after "\nUmask:", which is seven characters long: "Umask:\t0027"
    // gives 027. If /proc cannot be read or has no such line, the result is 022.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        const QByteArray text = status.readAll();
        const qsizetype at = text.indexOf("\nUmask:");
        if (at >= 0) {
            bool ok = false;
            const uint mask =
                text.mid(at + 7, text.indexOf('\n', at + 1) - at - 7).trimmed().toUInt(&ok, 8);
            if (ok)
                return mode_t(mask);
        }
    }
    return 022;
}

bool writeAll(int fd, const QByteArray &bytes, int *error)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    // Writes at most 1 GiB per call and retries after EINTR. A zero return is reported as ENOSPC
    // so the loop always ends.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(qMin<qsizetype>(left, 1 << 30)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *error = errno;
            return false;
        }
        if (n == 0) {
            *error = ENOSPC;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// Syncs and closes; close can report what a network file system kept back.
bool finish(int fd, int *error)
{
    bool ok = true;
    // EINVAL and EROFS from fsync are ignored. A close error is kept only when the sync succeeded.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        *error = errno;
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        *error = errno;
        ok = false;
    }
    return ok;
}

void syncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool hasAccessList(const QByteArray &path)
{
    // True only when the attribute exists with nonzero size. Any error, including a file system
    // without extended attributes, gives false.
    return ::getxattr(path.constData(), "system.posix_acl_access", nullptr, 0) > 0;
}

// A temporary name beside the target; a long name is cut so that the
// temporary one still fits where the target's does.
QByteArray temporaryTemplate(const QString &target)
{
    const QFileInfo info(target);
    QByteArray name = QFile::encodeName(info.fileName());
    if (name.size() > 200)
        name.truncate(200);
    return QFile::encodeName(info.absolutePath()) + '/' + name + ".XXXXXX";
}

} // namespace

QString symlinkTarget(const QString &path)
{
    QString p = QFileInfo(path).absoluteFilePath();
    // Follows up to 40 links. After the fortieth it returns the last path reached.
    for (int depth = 0; depth < 40; ++depth) {
        const QFileInfo info(p);
        if (!info.isSymLink())
            return p;
        p = info.symLinkTarget();
    }
    return p;
}

bool mayWrite(const QString &path, int *errorNumber)
{
    // AT_EACCESS checks with the effective ids, the same ids the later geteuid and getegid
    // comparisons use.
    if (::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0)
        return true;
    if (errorNumber)
        *errorNumber = errno;
    return false;
}

WriteOutcome writeKeepingIdentity(const QString &path, const QByteArray &bytes, InPlace policy)
{
    WriteOutcome out;
    out.target = symlinkTarget(path);
    const QByteArray target = QFile::encodeName(out.target);
    const auto fail = [&](int error, const QString &reason = QString()) {
        out.error = QStringLiteral("Не удалось записать файл %1:\n%2")
                        .arg(QDir::toNativeSeparators(path),
                             reason.isEmpty() ? systemReason(error) : reason);
        return out;
    };

    struct stat st;
    // out.target is already past any links, so this stat describes the file that will be written.
    const bool exists = ::stat(target.constData(), &st) == 0;
    if (!exists && errno != ENOENT)
        return fail(errno);
    if (exists && S_ISDIR(st.st_mode))
        return fail(EISDIR);
    if (exists && !S_ISREG(st.st_mode))
        return fail(0, QStringLiteral("это не обычный файл"));
    int error = 0;
    if (exists && !mayWrite(out.target, &error))
        return fail(error);

    // Only an existing file under WhenNeeded may go in place. A new file, or any other policy,
    // always takes the temporary path.
    const bool mayGoInPlace = exists && policy == InPlace::WhenNeeded;
    // Rename would give the path a new inode: the other hard links would keep the old bytes, and
    // the access list would be lost.
    bool inPlace = mayGoInPlace && (st.st_nlink > 1 || hasAccessList(target));

    if (!inPlace) {
        QByteArray temp = temporaryTemplate(out.target);
        const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0) {
            error = errno;
            // A folder where no new file may be made: the file itself may
            // still be written.
            if (!mayGoInPlace || (error != EACCES && error != EPERM && error != ENAMETOOLONG))
                return fail(error);
            inPlace = true;
        } else {
            // fchown runs only when owner or group differ from the process. Changing the owner
            // usually fails without privilege.
            bool keepsOwner = true;
            if (exists && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) &&
                ::fchown(fd, st.st_uid, st.st_gid) != 0) {
                keepsOwner = false;
                // At least the group, which often decides who may read it.
                if (st.st_gid != ::getegid())
                    (void)::fchown(fd, uid_t(-1), st.st_gid);
            }
            // When the owner cannot be kept and in-place writing is allowed, the temporary file is
            // dropped so the original inode, with its owner, is overwritten.
            if (!keepsOwner && mayGoInPlace) {
                ::close(fd);
                ::unlink(temp.constData());
                inPlace = true;
            } else {
                // After fchown, which may clear the set-id bits.
                const mode_t mode = exists ? st.st_mode & 07777 : 0666 & ~currentUmask();
                bool ok = ::fchmod(fd, mode) == 0;
                if (!ok)
                    error = errno;
                ok = ok && writeAll(fd, bytes, &error);
                int closeError = 0;
                if (!finish(fd, &closeError) && ok) {
                    error = closeError;
                    ok = false;
                }
                if (ok && ::rename(temp.constData(), target.constData()) != 0) {
                    error = errno;
                    ok = false;
                }
                if (!ok) {
                    ::unlink(temp.constData());
                    return fail(error);
                }
                // Makes the rename itself durable; errors here are ignored.
                syncFolder(QFile::encodeName(QFileInfo(out.target).absolutePath()));
                out.ok = true;
                return out;
            }
        }
    }

    // In place: the same file, its bytes overwritten and its length set.
    const int fd = ::open(target.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return fail(errno);
    // Space is reserved only when the file grows. Errors other than these three are ignored, and
    // the write goes on.
    if (bytes.size() > st.st_size) {
        // Room first: a full disk is then found before any byte changed.
        const int r = ::posix_fallocate(fd, 0, bytes.size());
        if (r == ENOSPC || r == EDQUOT || r == EFBIG) {
            ::close(fd);
            return fail(r);
        }
    }
    bool ok = writeAll(fd, bytes, &error);
    // Cuts the old tail when the new content is shorter: 100 old bytes and 60 new ones lose the
    // last 40.
    if (ok && ::ftruncate(fd, bytes.size()) != 0) {
        error = errno;
        ok = false;
    }
    int closeError = 0;
    if (!finish(fd, &closeError) && ok) {
        error = closeError;
        ok = false;
    }
    if (!ok)
        return fail(error);
    out.ok = true;
    out.inPlace = true;
    return out;
}

} // namespace qm::core
