#pragma once
#include <QByteArray>
#include <QString>

namespace qm::core {

// Whether a file may be written in place (its bytes overwritten in the same
// file) when a replace would not keep what it is: only once a copy of its
// last good state is safely on disk, since a failed write in place leaves it
// half written.
enum class InPlace
{
    Never,
    WhenNeeded
};

struct WriteOutcome
{
    bool ok = false;
    QString error;        // for the user, naming the file and the reason
    bool inPlace = false; // written into the existing file, not replaced
    QString target;       // the file written: the path with symbolic links followed
};

// Writes bytes as the content of the file at path, keeping what the file is:
// a symbolic link is written through to its target; a file that exists keeps
// its mode and, where the process may set it, its owner and group. The write
// goes to a temporary file beside the target that replaces it only once every
// byte is on disk, so a failure leaves the old file whole. With
// InPlace::WhenNeeded a file that a replace would change (more than one hard
// link, an owner or group the process cannot give, an access list, or a
// folder where no new file may be made) is written in place instead.
// A file the process may not write is refused, as is anything but a regular
// file.
WriteOutcome writeKeepingIdentity(const QString &path, const QByteArray &bytes,
                                  InPlace inPlace = InPlace::Never);

// The file a path finally names, symbolic links followed (also when the last
// one points nowhere yet). Relative links are taken from their own folder.
QString symlinkTarget(const QString &path);

// True when the process may write the existing file at path (checked with
// its effective ids, as the write would be); *errorNumber says why not.
bool mayWrite(const QString &path, int *errorNumber = nullptr);

} // namespace qm::core
