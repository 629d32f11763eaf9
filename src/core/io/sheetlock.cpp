/*
 * Keeps one lock file per sheet in the user's runtime folder, named by the SHA-1 hex of the
 * sheet's path as canonicalPath gives it. A SheetLock holds its lock through a QLockFile until it
 * is released or destroyed. acquire tries the lock once, without waiting, and tells another holder
 * apart from a failure.
 */
#include "core/io/sheetlock.h"
#include "core/io/filekind.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <sys/stat.h>

namespace qm::core {

QString SheetLock::lockFilePathFor(const QString &sheetPath)
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return QString();
    // Hashing gives a fixed-length name without slashes, and paths that canonicalPath maps to the
    // same string share one lock.
    const QByteArray key = QCryptographicHash::hash(QFile::encodeName(canonicalPath(sheetPath)),
                                                    QCryptographicHash::Sha1)
                               .toHex();
    return runtime + QStringLiteral("/quillmere/") + QString::fromLatin1(key) +
           QStringLiteral(".lock");
}

SheetLock::SheetLock(const QString &sheetPath)
    : m_key(canonicalPath(sheetPath)), m_lockPath(lockFilePathFor(sheetPath))
{
}

SheetLock::~SheetLock() = default;

SheetLock::State SheetLock::acquire()
{
    if (held())
        return State::Held;
    if (m_lockPath.isEmpty())
        return State::Unavailable;
    const QString folder = QFileInfo(m_lockPath).absolutePath();
    // mkpath is also true when the folder already exists, so its mode is set to owner-only each
    // time.
    if (QDir().mkpath(folder))
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    auto lock = std::make_unique<QLockFile>(m_lockPath);
    // A sheet stays open for hours: only a dead holder makes a lock stale.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        return State::Held;
    }
    // LockFailedError means another process holds the lock; any other error means nothing could be
    // held.
    return lock->error() == QLockFile::LockFailedError ? State::HeldElsewhere : State::Unavailable;
}

void SheetLock::release()
{
    m_lock.reset();
}

bool SheetLock::held() const
{
    return m_lock && m_lock->isLocked();
}

bool SheetLock::heldElsewhere(const QString &sheetPath)
{
    // If the probe does take the lock, its QLockFile is destroyed at return, which unlocks it, so
    // the probe leaves nothing held.
    SheetLock probe(sheetPath);
    return probe.acquire() == State::HeldElsewhere;
}

} // namespace qm::core
