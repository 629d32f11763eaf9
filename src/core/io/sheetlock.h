#pragma once
#include <QString>

#include <memory>

class QLockFile;

namespace qm::core {

// One sheet, one window: a lock file per sheet in the user's runtime folder,
// named after the sheet's canonical path, held while the sheet is open. A
// lock never goes stale by age; the lock of a window that crashed is
// recognised by its process being gone.
class SheetLock
{
public:
    enum class State
    {
        Held,          // this window holds it
        HeldElsewhere, // another window (of this user) has the sheet open
        Unavailable    // no runtime folder or no rights there: nothing is held
    };

    explicit SheetLock(const QString &sheetPath);
    ~SheetLock();
    SheetLock(const SheetLock &) = delete;
    SheetLock &operator=(const SheetLock &) = delete;

    State acquire();
    void release();
    bool held() const;
    // The canonical path the lock stands for.
    QString key() const { return m_key; }
    QString lockFilePath() const { return m_lockPath; }

    // Where the lock of a sheet lies (empty without a runtime folder).
    static QString lockFilePathFor(const QString &sheetPath);
    // True when another window holds the sheet now.
    static bool heldElsewhere(const QString &sheetPath);

private:
    QString m_key;
    QString m_lockPath;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace qm::core
