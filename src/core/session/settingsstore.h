#pragma once
#include <QString>
#include <QVariant>

class QSettings;

namespace qm::core {

// The program's settings: two keys, each a set of named values.
//   key A  "\Software\Dorvenash\Quillmere18"        (last file and style)
//   key B  "\Software\Dorvenash\Quillmere18\Init"   (window layout)
// Backed by QSettings in the user's own scope. A key "exists" once any value
// has been written into it.
class SettingsStore
{
public:
    enum class Key
    {
        A,
        B
    };

    // Uses QSettings(UserScope, "Dorvenash", "Quillmere18") unless given one
    // (tests pass an ini file in a temporary folder). Does not take ownership.
    explicit SettingsStore(QSettings *settings = nullptr);
    ~SettingsStore();

    bool keyExists(Key key) const;
    bool contains(Key key, const QString &name) const;
    QVariant value(Key key, const QString &name, const QVariant &fallback = {}) const;
    // Returns false when the store cannot be written.
    bool setValue(Key key, const QString &name, const QVariant &value);
    bool sync();

    QSettings *settings() const { return m_settings; }

private:
    QString path(Key key, const QString &name) const;
    QSettings *m_settings;
    bool m_owned;
};

} // namespace qm::core
