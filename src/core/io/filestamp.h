#pragma once
#include <QByteArray>
#include <QString>

namespace qm::core {

// What the editor last read from or wrote to a file: its size, time and
// place on disk and a hash of its bytes. Another program's change shows as a
// different stamp; the hash decides when only the time moved.
struct FileStamp
{
    bool known = false;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    // The status change time: it moves with every write, and no program can
    // set it back.
    qint64 changedNs = 0;
    quint64 inode = 0;
    quint64 device = 0;
    QByteArray hash;

    // The file at path as it stands now, holding bytes (what was just read
    // from it or written to it). Follows symbolic links.
    static FileStamp of(const QString &path, const QByteArray &bytes);
    static QByteArray hashOf(const QByteArray &bytes);

    enum class Change
    {
        Same,    // the bytes we know, perhaps touched or rewritten unchanged
        Changed, // other bytes
        Missing  // deleted or renamed away
    };
    // Compares the file at path with this stamp. The file is read only when
    // its size, time or place changed; *now then gets its new stamp and
    // *bytes its content (a file that is not a regular one counts as Changed).
    Change compare(const QString &path, FileStamp *now = nullptr,
                   QByteArray *bytes = nullptr) const;

    bool sameFile(const FileStamp &other) const
    {
        return known && other.known && size == other.size && modifiedNs == other.modifiedNs &&
               changedNs == other.changedNs && inode == other.inode && device == other.device;
    }
};

} // namespace qm::core
