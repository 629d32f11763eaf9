/*
 * Classifies what a path names through stat, which follows links and never opens the path. It also
 * turns that kind into the message shown to the user and reduces a path to one canonical form.
 * notAFileMessage takes fileKindOf's kind and its error number.
 */
#include "core/io/filekind.h"
#include "core/io/systemreason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace qm::core {

// On failure *errorNumber gets errno; on success it gets 0. ENOENT or ENOTDIR means Missing, and
// any other failure means Unknown.
FileKind fileKindOf(const QString &path, int *errorNumber)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        const int err = errno;
        if (errorNumber)
            *errorNumber = err;
        return err == ENOENT || err == ENOTDIR ? FileKind::Missing : FileKind::Unknown;
    }
    if (errorNumber)
        *errorNumber = 0;
    if (S_ISREG(st.st_mode))
        return FileKind::Regular;
    if (S_ISDIR(st.st_mode))
        return FileKind::Directory;
    if (S_ISFIFO(st.st_mode))
        return FileKind::Fifo;
    if (S_ISCHR(st.st_mode))
        return FileKind::CharDevice;
    if (S_ISBLK(st.st_mode))
        return FileKind::BlockDevice;
    if (S_ISSOCK(st.st_mode))
        return FileKind::Socket;
    // A kind matched by none of the tests above.
    return FileKind::Other;
}

// errorNumber is used only for Unknown.
QString notAFileMessage(const QString &path, FileKind kind, int errorNumber)
{
    const QString name = QDir::toNativeSeparators(path);
    switch (kind) {
    case FileKind::Regular:
        return QString();
    case FileKind::Missing:
        return QStringLiteral("Файл не найден: %1").arg(name);
    case FileKind::Directory:
        return QStringLiteral("Это папка, а не файл: %1").arg(name);
    case FileKind::Fifo:
        return QStringLiteral("%1 — именованный канал, а не файл: он не открывается как таблица "
                              "стилей.")
            .arg(name);
    case FileKind::CharDevice:
    case FileKind::BlockDevice:
        return QStringLiteral("%1 — устройство, а не файл: оно не открывается как таблица стилей.")
            .arg(name);
    case FileKind::Socket:
        return QStringLiteral("%1 — сокет, а не файл: он не открывается как таблица стилей.")
            .arg(name);
    case FileKind::Other:
        return QStringLiteral("%1 не является обычным файлом и не открывается как таблица стилей.")
            .arg(name);
    case FileKind::Unknown:
        return QStringLiteral("Не удалось прочитать файл %1:\n%2")
            .arg(name, systemReason(errorNumber));
    }
    // Reached only for a value outside the enumerators.
    return QString();
}

// canonicalFilePath is empty for a file that does not exist. The folder is then resolved and the
// name added: /a/link/new.css, with link pointing to /b, gives /b/new.css. If the folder cannot be
// resolved either, the absolute path is returned unresolved.
QString canonicalPath(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? info.absoluteFilePath() : folder + u'/' + info.fileName();
}

} // namespace qm::core
