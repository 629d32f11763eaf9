#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace qm::core {

// The text a sheet is compared by: without the exact marker line text,
// blanks, doubled semicolons and line breaks. Tabs and letter case stay.
QString NormaliseSheetText(const QString &text);
// The same for sheet lines (each line followed by CR LF), without joining
// them first.
QString NormaliseSheetLines(const QStringList &lines);

// Whole-sheet undo and redo: up to 1000 snapshots, each with the style that
// was selected when it was stored.
//
// Snapshots are stored as chunks of lines cut at content-defined places, and
// a chunk equal to one of the neighbouring snapshot's is shared, so a
// thousand small edits of a large sheet cost little more than one copy.
class EditHistory
{
public:
    static constexpr int Capacity = 1000;

    struct Entry
    {
        QStringList lines;
        int selectedIndex = -1;
    };

    EditHistory();

    // An emptied history: no snapshot, nothing to undo or redo.
    void reset();

    // True when the sheet differs in substance from the snapshot at Top and,
    // while redo is possible, from the next one.
    bool SheetChanged(const QStringList &sheetLines) const;
    void PushHistory(const QStringList &sheetLines, int selectedIndex);

    bool canUndo() const { return m_top > 1; }
    bool canRedo() const { return m_redoCount > 0; }
    // Precondition: canUndo() / canRedo().
    Entry undo();
    Entry redo();

    int Top() const { return m_top; }
    int RedoCount() const { return m_redoCount; }
    Entry snapshot(int slot) const;

    // Bytes held by the stored chunks, each shared chunk counted once.
    qint64 storedBytes() const;

private:
    struct Snapshot
    {
        QList<QString> chunks; // lines, each followed by '\n'
        QList<size_t> chunkHashes;
        int selectedIndex = -1;
        QString normalised; // kept only for the snapshot at Top (cache)
        size_t normalisedHash = 0;
        bool empty = true;
    };

    Snapshot makeSnapshot(const QStringList &lines, int selectedIndex) const;
    bool equalsSlot(const QString &normalised, size_t hash, int slot) const;
    static QStringList linesOf(const Snapshot &s);
    Entry moveTo(int slot);

    QList<Snapshot> m_slots; // Capacity + 2 slots
    int m_top = 0;
    int m_redoCount = 0;
    // The lines SheetChanged saw last and their normalised text.
    mutable QStringList m_lastCompared;
    mutable QString m_lastNormalised;
};

} // namespace qm::core
