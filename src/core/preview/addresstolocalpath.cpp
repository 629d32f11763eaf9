#include "core/preview/addresstolocalpath.h"
#include <QFileInfo>

namespace qm::core {

QChar nativeSeparator()
{
#ifdef Q_OS_WIN
    return QLatin1Char('\\');
#else
    return QLatin1Char('/');
#endif
}

namespace {

bool isFile(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace

QString AddressToLocalPath(const QString &address, const QString &currentFileName, QChar separator)
{
    const bool windows = separator == QLatin1Char('\\');
    // Where the platform's absolute paths start with the separator, the
    // scheme's third slash is that separator and must survive.
    const QString root = windows ? QString() : QString(separator);

    QString path = address;
    path.replace(QStringLiteral("%20"), QStringLiteral(" "));
    for (const char *scheme : {"file:///", "FILE:///", "file:\\\\\\", "FILE:\\\\\\"})
        path.replace(QLatin1String(scheme), root);
    for (const char *scheme : {"RES://", "res://", "RES:\\\\", "res:\\\\"})
        path.remove(QLatin1String(scheme));
    const qsizetype hash = path.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        path.truncate(hash);
    if (windows)
        path.replace(QLatin1Char('/'), QLatin1Char('\\'));

    if (isFile(path))
        return path;

    // The name starts after the last separator or colon, so "C:a.html" gives "a.html"; with
    // neither, the whole path is the name.
    const qsizetype nameStart =
        qMax(path.lastIndexOf(separator), path.lastIndexOf(QLatin1Char(':'))) + 1;
    const QString folder =
        currentFileName.left(qMax<qsizetype>(currentFileName.lastIndexOf(separator), 0));
    const QString besideSheet = folder + separator + path.mid(nameStart);
    return isFile(besideSheet) ? besideSheet : path;
}

} // namespace qm::core
