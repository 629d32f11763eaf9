/*
 * Stores the program's settings in one QSettings object, placing key A names at the top level and
 * key B names in the "Init" group.
 */
#include "core/session/settingsstore.h"
#include <QSettings>

namespace qm::core {

SettingsStore::SettingsStore(QSettings *settings)
    : m_settings(settings), m_owned(settings == nullptr)
{
    // m_owned is true only when the store creates its own QSettings, so the destructor deletes
    // only that one.
    if (!m_settings)
        m_settings = new QSettings(QSettings::UserScope, QStringLiteral("Dorvenash"),
                                   QStringLiteral("Quillmere18"));
}

SettingsStore::~SettingsStore()
{
    if (m_owned)
        delete m_settings;
}

QString SettingsStore::path(Key key, const QString &name) const
{
    return key == Key::A ? name : QStringLiteral("Init/") + name;
}

bool SettingsStore::keyExists(Key key) const
{
    if (key == Key::B)
        return m_settings->childGroups().contains(QStringLiteral("Init"));
    // Key A exists once any top-level value is stored; values in the Init group are not top-level
    // child keys.
    return !m_settings->childKeys().isEmpty();
}

bool SettingsStore::contains(Key key, const QString &name) const
{
    return m_settings->contains(path(key, name));
}

QVariant SettingsStore::value(Key key, const QString &name, const QVariant &fallback) const
{
    return m_settings->value(path(key, name), fallback);
}

bool SettingsStore::setValue(Key key, const QString &name, const QVariant &value)
{
    // On a store that cannot be written, nothing is stored.
    if (!m_settings->isWritable())
        return false;
    m_settings->setValue(path(key, name), value);
    return true;
}

bool SettingsStore::sync()
{
    m_settings->sync();
    // Reports success only when QSettings ends the flush with no error.
    return m_settings->status() == QSettings::NoError;
}

} // namespace qm::core
