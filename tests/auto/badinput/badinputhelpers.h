#pragma once
// Shared by the bad-input test units: files read and written whole, acting
// as another user, and a small disk that fills up.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace badinput {

constexpr uid_t Nobody = 65534;

// A path's status through its links, whether it is a link itself, and its
// mode and owner set as a test needs them.
inline struct stat statOf(const QString &path)
{
    struct stat st = {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

inline bool isSymlink(const QString &path)
{
    struct stat st = {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

inline bool chmodTo(const QString &path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

inline bool chownTo(const QString &path, uid_t uid, gid_t gid)
{
    return ::chown(QFile::encodeName(path).constData(), uid, gid) == 0;
}

inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Acts as the unprivileged user "nobody" while it lives, when the test runs
// as root (who passes every permission check); an ordinary user is refused
// by the file modes as they are. Only the effective ids change, so root
// comes back at the end.
class AsOtherUser
{
public:
    AsOtherUser() : m_root(geteuid() == 0)
    {
        if (m_root && (setegid(Nobody) != 0 || seteuid(Nobody) != 0))
            qFatal("cannot act as another user");
    }
    ~AsOtherUser()
    {
        if (m_root && (seteuid(0) != 0 || setegid(0) != 0))
            qFatal("cannot act as root again");
    }
    AsOtherUser(const AsOtherUser &) = delete;
    AsOtherUser &operator=(const AsOtherUser &) = delete;

private:
    bool m_root;
};

// Mounts a file system of 64 KB on `dir`, in a mount namespace of this
// process's own: no one else sees it, and it goes when the process ends,
// however it ends. Call before any thread starts (a namespace is per
// thread; threads started later share it). Returns why not, or nothing.
inline QString mountSmallDisk(const QString &dir)
{
    if (unshare(CLONE_NEWNS) != 0)
        return QStringLiteral("no mount namespace here (not root?)");
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", 0, "size=64k,mode=0777") != 0)
        return QStringLiteral("cannot mount a small tmpfs here");
    return QString();
}

// Another small file system in the namespace mountSmallDisk made, for a
// folder that is then made read-only (remountReadOnly). Returns why not.
inline QString mountScratch(const QString &dir)
{
    if (mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", 0, "size=64k,mode=0777") != 0)
        return QStringLiteral("cannot mount a tmpfs here");
    return QString();
}

inline bool remountReadOnly(const QString &dir, bool readOnly = true)
{
    return mount(nullptr, QFile::encodeName(dir).constData(), nullptr,
                 MS_REMOUNT | (readOnly ? MS_RDONLY : 0), nullptr) == 0;
}

inline void unmountSmallDisk(const QString &dir)
{
    umount2(QFile::encodeName(dir).constData(), MNT_DETACH);
}

} // namespace badinput
