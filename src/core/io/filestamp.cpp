/*
 * Builds stamps from stat data plus a SHA-1 of known bytes. compare trusts equal metadata without
 * reading. Otherwise it rereads the file and decides by hash.
 */
#include "core/io/filestamp.h"
#include "core/io/sheetfile.h"

#include <QCryptographicHash>
#include <QFile>

#include <sys/stat.h>

namespace qm::core {

namespace {

// On failure out is left as it was. Times join into nanoseconds: 2 s and 5 ns give 2000000005.
bool statOf(const QString &path, FileStamp *out)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    out->known = true;
    out->size = st.st_size;
    out->modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    out->changedNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    out->inode = st.st_ino;
    out->device = st.st_dev;
    return true;
}

} // namespace

QByteArray FileStamp::hashOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

FileStamp FileStamp::of(const QString &path, const QByteArray &bytes)
{
    FileStamp s;
    // A failed stat leaves known false, so sameFile never matches and the next compare rereads.
    statOf(path, &s);
    s.hash = hashOf(bytes);
    return s;
}

FileStamp::Change FileStamp::compare(const QString &path, FileStamp *now, QByteArray *bytes) const
{
    FileStamp current;
    if (!statOf(path, &current)) {
        if (now)
            *now = FileStamp();
        return Change::Missing;
    }
    if (sameFile(current)) {
        // With equal metadata the old hash carries over.
        current.hash = hash;
        if (now)
            *now = current;
        return Change::Same;
    }
    const FileRead read = readWholeFile(path);
    // An unreadable file counts as Changed, and *bytes is not set.
    if (!read.ok) {
        if (now)
            *now = current;
        return Change::Changed;
    }
    current.hash = hashOf(read.bytes);
    if (now)
        *now = current;
    if (bytes)
        *bytes = read.bytes;
    return current.hash == hash ? Change::Same : Change::Changed;
}

} // namespace qm::core
