/*
 * Makes the program the opener of a file type for the current user. On Windows it writes keys
 * under the per-user Software\Classes branch. Elsewhere it writes an icon, a desktop entry and a
 * merged mimeapps list into the user's data and config folders. Each route first builds a plan, a
 * list of registry values or files with their contents, and then applies it; building a plan
 * touches nothing. Errors come back as message text, with an empty string meaning success, and
 * N36Click asks the user first and shows any such message.
 */
#include "core/integration/fileassociation.h"
#include "core/integration/authorinfo.h"
#include "core/io/sheetfile.h"
#include "core/session/prompts.h"
#include <functional>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSettings>
#include <QStandardPaths>

namespace qm::core {

namespace FileAssociation {

QList<RegistryValue> registryPlan(const QString &extension, const QString &programPath)
{
    const QString cls = extension + QStringLiteral("file");
    const QString program = QDir::toNativeSeparators(programPath);
    // For extension "css" and program C:\Q\q.exe: ".css" gets the default "cssfile", and "cssfile"
    // gets no value. Its DefaultIcon gets "C:\Q\q.exe,0", the program's first icon. Its open
    // command gets "C:\Q\q.exe" "%1" in quotes, with %1 standing for the opened file.
    return {
        {u'.' + extension, cls},
        {cls, std::nullopt},
        {cls + QStringLiteral("/DefaultIcon"), program + QStringLiteral(",0")},
        // Unquoted, "C:\Program Files\..." would run "C:\Program" with the rest as arguments.
        {cls + QStringLiteral("/shell/open/command"), u'"' + program + QStringLiteral("\" \"%1\"")},
    };
}

QString applyRegistryPlan(QSettings &classes, const QList<RegistryValue> &plan)
{
    // "/Default" addresses a key's unnamed default value in Qt's native registry format, and
    // missing keys are created along the way.
    for (const RegistryValue &value : plan) {
        // A key without a value comes into being with its first subkey.
        if (value.defaultValue)
            classes.setValue(value.key + QStringLiteral("/Default"), *value.defaultValue);
    }
    // Write errors show only after sync, so the status is checked once for the whole plan, and the
    // message names the location QSettings reports.
    classes.sync();
    if (classes.status() != QSettings::NoError)
        return QStringLiteral("Не удалось записать в реестр: ") + classes.fileName();
    return QString();
}

QString desktopExecArgument(const QString &argument)
{
    QString quoted(u'"');
    // Inside a quoted Exec argument, the desktop entry rules require '"', '`', '$' and '\' to be
    // backslash-escaped, and '%' to be doubled so it is not read as a field code. For example,
    // /opt/a$b becomes "/opt/a\$b" at this step.
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
        if (c == u'%')
            quoted += u'%';
    }
    quoted += u'"';

    // Entry values are themselves escaped strings: each backslash written
    // above becomes two in the file, and line breaks become escapes.
    return quoted.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'\n', QStringLiteral("\\n"))
        .replace(u'\r', QStringLiteral("\\r"))
        .replace(u'\t', QStringLiteral("\\t"));
}

QByteArray desktopEntry(const QString &programPath, const QString &mimeType)
{
    const QString entry =
        QStringLiteral("[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=%1\n"
                       "GenericName=Редактор таблиц стилей\n"
                       "Exec=%2 %f\n"
                       "Icon=%3\n"
                       "Terminal=false\n"
                       "MimeType=%4;\n"
                       "Categories=Development;WebDevelopment;\n")
            .arg(AuthorInfo::ProductName, desktopExecArgument(programPath), IconName, mimeType);
    // All four values go in through one multi-argument arg call, so a '%' in the program path is
    // not taken for a later placeholder. "%f" is left for the launcher to replace with the file.
    return entry.toUtf8();
}

namespace {

bool isGroupHeader(const QByteArray &line)
{
    const QByteArray t = line.trimmed();
    return t.startsWith('[') && t.endsWith(']');
}

QByteArray keyOf(const QByteArray &line)
{
    const qsizetype eq = line.indexOf('=');
    return eq < 0 ? QByteArray() : line.left(eq).trimmed();
}

// Sets `key` in `group` to the value that `makeValue` derives from the
// current one (empty when absent), adding the group or the key as needed.
void setEntry(QList<QByteArray> &lines, const QByteArray &group, const QByteArray &key,
              const std::function<QByteArray(const QByteArray &)> &makeValue)
{
    qsizetype start = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed() == group) {
            start = i;
            break;
        }
    }
    if (start < 0) {
        // A blank line separates a new group from the text before it, unless the text is empty or
        // already ends in a blank line. Only the first group with a matching header is ever
        // edited.
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QByteArray());
        lines.append(group);
        lines.append(key + '=' + makeValue(QByteArray()));
        return;
    }
    qsizetype lastEntry = start;
    bool found = false;
    // The scan stops at the next header, and every line of the group with this key is rewritten.
    // The last non-blank line is tracked so that a new key goes right after the group's entries,
    // before any trailing blank lines.
    for (qsizetype i = start + 1; i < lines.size() && !isGroupHeader(lines[i]); ++i) {
        if (keyOf(lines[i]) == key) {
            const QByteArray old = lines[i].mid(lines[i].indexOf('=') + 1).trimmed();
            lines[i] = key + '=' + makeValue(old);
            found = true;
        }
        if (!lines[i].trimmed().isEmpty())
            lastEntry = i;
    }
    if (!found)
        lines.insert(lastEntry + 1, key + '=' + makeValue(QByteArray()));
}

} // namespace

QByteArray mergeMimeAppsList(const QByteArray &existing, const QString &mimeType,
                             const QString &desktopId)
{
    QList<QByteArray> lines = existing.split('\n');
    // A file ending in a line break splits into a last empty piece.
    const bool endedWithBreak = existing.endsWith('\n');
    // Empty input also splits into one empty piece, which is dropped here so the list starts
    // empty.
    if (endedWithBreak || existing.isEmpty())
        lines.removeLast();

    const QByteArray key = mimeType.toUtf8();
    const QByteArray id = desktopId.toUtf8();
    setEntry(lines, "[Default Applications]", key, [&](const QByteArray &) { return id; });
    // The id is moved to the front, and the other ids are kept in order without blanks or a second
    // copy of the id. For example, an old value "b.desktop;x.desktop" with id x.desktop gives
    // "x.desktop;b.desktop;".
    setEntry(lines, "[Added Associations]", key, [&](const QByteArray &old) {
        QByteArray value = id + ';';
        for (const QByteArray &other : old.split(';')) {
            if (!other.trimmed().isEmpty() && other.trimmed() != id)
                value += other.trimmed() + ';';
        }
        return value;
    });
    // With no existing file, the result is "[Default Applications]", "type=id", a blank line,
    // "[Added Associations]" and "type=id;", each followed by a line break.
    return lines.join('\n') + '\n';
}

XdgFolders XdgFolders::fromEnvironment()
{
    return {QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)};
}

QList<PlannedFile> xdgPlan(const XdgFolders &folders, const QString &programPath,
                           const QString &mimeType, const QByteArray &iconPng,
                           const QByteArray &existingMimeApps)
{
    // The files are written in this order: the icon, the desktop entry, then the mimeapps list
    // that refers to the entry by DesktopId.
    return {
        {folders.dataHome + QStringLiteral("/icons/hicolor/128x128/apps/") + IconName +
             QStringLiteral(".png"),
         iconPng},
        {folders.dataHome + QStringLiteral("/applications/") + DesktopId,
         desktopEntry(programPath, mimeType)},
        {folders.mimeAppsPath(), mergeMimeAppsList(existingMimeApps, mimeType, DesktopId)},
    };
}

QString writeFiles(const QList<PlannedFile> &files)
{
    // The first failure returns at once, and files written before it stay in place.
    for (const PlannedFile &file : files) {
        const QString failed = QStringLiteral("Не удалось записать файл %1:\n%2");
        const QString dir = QFileInfo(file.path).absolutePath();
        if (!QDir().mkpath(dir))
            return failed.arg(QDir::toNativeSeparators(file.path),
                              QStringLiteral("нельзя создать папку ") +
                                  QDir::toNativeSeparators(dir));
        // The shared writer sees a short write (a full disk) that a buffered
        // QSaveFile would report as success.
        QString error;
        if (!writeFileAtomically(file.path, file.contents, &error))
            return error;
    }
    return QString();
}

QString RegisterFileType(const QString &extension, const QString &programPath,
                         const QByteArray &iconPng)
{
#ifdef Q_OS_WIN
    Q_UNUSED(iconPng);
    QSettings classes(QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes"),
                      QSettings::NativeFormat);
    return applyRegistryPlan(classes, registryPlan(extension, programPath));
#else
    // The type is found from the extension alone, using a made-up file name, so no real file is
    // needed. An extension the database does not know yields its default type.
    const QString mimeType =
        QMimeDatabase()
            .mimeTypeForFile(QStringLiteral("file.") + extension, QMimeDatabase::MatchExtension)
            .name();
    const XdgFolders folders = XdgFolders::fromEnvironment();
    QByteArray existing;
    QFile mimeApps(folders.mimeAppsPath());
    // A missing file is not an error; the merge then starts from an empty list. A file that exists
    // but cannot be read stops everything before any file is written.
    if (mimeApps.exists()) {
        // Writing without the user's other entries would wipe their choices.
        if (!mimeApps.open(QIODevice::ReadOnly))
            return QStringLiteral("Не удалось прочитать файл %1:\n%2")
                .arg(QDir::toNativeSeparators(mimeApps.fileName()), mimeApps.errorString());
        existing = mimeApps.readAll();
    }
    return writeFiles(xdgPlan(folders, programPath, mimeType, iconPng, existing));
#endif
}

QString integrationCaption()
{
    return QStringLiteral("Интегрировать Quillmere в систему?");
}

QString integrationQuestion()
{
    return QStringLiteral("ИНТЕГРАЦИЯ сделает Quillmere на этой машине\n"
                          "основным редактором стилей (через реестр).\n"
                          "Файлы CSS получат такой же значок как и программа.\n"
                          "\n"
                          "Изменения вступят в силу в новом сеансе Windows.\n"
                          "\n"
                          "Варианты:\n"
                          "ДА - Интегрировать (рекомендуется).\n"
                          "НЕТ - Без изменений реестра.\n");
}

bool N36Click(Prompts &prompts, const QString &programPath, const QByteArray &iconPng)
{
    // Declining changes nothing and returns false; the result is true only when registration
    // succeeded.
    if (!prompts.askYesNo(integrationCaption(), integrationQuestion()))
        return false;
    const QString error = RegisterFileType(QStringLiteral("css"), programPath, iconPng);
    if (!error.isEmpty()) {
        // The text from RegisterFileType is shown as returned, naming the file or registry
        // location that failed.
        prompts.inform(QStringLiteral("Quillmere"), error, Prompts::Icon::Error);
        return false;
    }
    return true;
}

} // namespace FileAssociation

} // namespace qm::core
