#pragma once
#include <optional>
#include <QByteArray>
#include <QList>
#include <QString>

class QSettings;

namespace qm::core {

class Prompts;

// Making the program the handler of a file type for the current user.
// Windows: keys under HKEY_CURRENT_USER\Software\Classes. Linux and other
// freedesktop systems: a desktop entry, its icon and the default for the MIME
// type, in the user's own data and configuration folders.
namespace FileAssociation {

inline const QString DesktopId = QStringLiteral("quillmere.desktop");
inline const QString IconName = QStringLiteral("quillmere");

// One registry key; `defaultValue` is its unnamed value, when it gets one.
struct RegistryValue
{
    QString key;
    std::optional<QString> defaultValue;
    bool operator==(const RegistryValue &) const = default;
};
// The keys for files ending in ".<extension>", in the order they are written.
QList<RegistryValue> registryPlan(const QString &extension, const QString &programPath);
// Writes the plan below the settings' root; an error text, or empty.
QString applyRegistryPlan(QSettings &classes, const QList<RegistryValue> &plan);

struct PlannedFile
{
    QString path;
    QByteArray contents;
};

// One argument of a desktop entry's Exec line: always between double quotes,
// escaped as the Desktop Entry rules ask, and escaped once more for the
// entry file itself.
QString desktopExecArgument(const QString &argument);
QByteArray desktopEntry(const QString &programPath, const QString &mimeType);
// The user's mimeapps.list with `desktopId` as the default and first added
// handler of `mimeType`; every other line is kept as it was.
QByteArray mergeMimeAppsList(const QByteArray &existing, const QString &mimeType,
                             const QString &desktopId);

struct XdgFolders
{
    QString dataHome;   // XDG_DATA_HOME or ~/.local/share
    QString configHome; // XDG_CONFIG_HOME or ~/.config
    static XdgFolders fromEnvironment();
    QString mimeAppsPath() const { return configHome + QStringLiteral("/mimeapps.list"); }
};
// Icon, desktop entry and mimeapps.list, in the order they are written.
QList<PlannedFile> xdgPlan(const XdgFolders &folders, const QString &programPath,
                           const QString &mimeType, const QByteArray &iconPng,
                           const QByteArray &existingMimeApps);
// Writes each file whole or not at all; stops at the first failure and
// returns its error text, or empty when every file was written.
QString writeFiles(const QList<PlannedFile> &files);

// Associates files ending in ".<extension>" with the program; returns an
// error text, or empty on success.
QString RegisterFileType(const QString &extension, const QString &programPath,
                         const QByteArray &iconPng);

QString integrationCaption();
QString integrationQuestion();
// The "Интеграция" command: asks, and on Yes associates ".css" files with the
// program, reporting a failure. True when the association was written.
bool N36Click(Prompts &prompts, const QString &programPath, const QByteArray &iconPng);

} // namespace FileAssociation

} // namespace qm::core
