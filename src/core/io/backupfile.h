#pragma once
#include <QByteArray>
#include <QString>

namespace qm::core {

// What stands at a backup copy's name. Only a regular file of this user is
// ever read, replaced or deleted there: anything else (a symbolic link, a
// pipe, a folder, another user's file) may have been put there to make the
// editor write or read where it should not.
struct BackupName
{
    enum class State
    {
        Absent,
        Ours,
        Foreign
    };
    State state = State::Absent;
    QString reason; // why a foreign name is left alone
};
BackupName inspectBackupName(const QString &backupPath);

struct BackupWrite
{
    bool ok = false;
    bool refused = false; // a foreign name: left alone, nothing written
    QString error;
};

// Writes the backup copy, replacing an old one of ours in one step. It gets
// the sheet's permissions, never wider: its read and write bits, and its
// group when the process may give it (else no rights for the group). It is on
// disk, folder entry included, when this returns.
BackupWrite writeBackupFile(const QString &backupPath, const QByteArray &bytes,
                            const QString &sheetPath);

// Reads a backup copy of ours; a foreign name is not read.
bool readBackupFile(const QString &backupPath, QByteArray *bytes, QString *error);

// Deletes a backup copy of ours; true when none is left at the name. A
// foreign name is left alone (false, with the reason).
bool removeBackupFile(const QString &backupPath, QString *error);

// Where the backup copy of a sheet goes when its own folder takes none: the
// user's data folder, under a name made from the sheet's full path so that
// the next opening of the sheet finds it. makeFolder creates its folder,
// for this user only.
QString dataFolderBackup(const QString &sheetPath, bool makeFolder = false);

} // namespace qm::core
