#pragma once
#include <QString>

namespace qm::core {

// What a path names, looked at without opening it: opening a named pipe
// waits for a writer, and a device may never end.
enum class FileKind
{
    Missing,
    Regular,
    Directory,
    Fifo,
    CharDevice,
    BlockDevice,
    Socket,
    Other,
    Unknown // the path cannot be looked at (no rights on a folder on the way)
};

// Follows symbolic links.
FileKind fileKindOf(const QString &path, int *errorNumber = nullptr);

// Why a path of this kind is not opened as a sheet, naming the file; empty
// for a regular file.
QString notAFileMessage(const QString &path, FileKind kind, int errorNumber = 0);

// The one name of a file however it is reached: symbolic links and "." and
// ".." resolved. For a file not made yet, its folder's name and its own.
QString canonicalPath(const QString &path);

} // namespace qm::core
