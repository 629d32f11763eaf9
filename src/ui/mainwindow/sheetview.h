#pragma once
#include <QStringList>

class QPlainTextEdit;

// Keeps a read-only text view equal to a list of lines. A sheet of ten
// thousand styles is some forty thousand lines, too many to replace on every
// edit; an edit changes a few lines in one place, so only the block between
// the unchanged first and last lines is replaced.
class SheetViewSync
{
public:
    explicit SheetViewSync(QPlainTextEdit *view);

    // Brings the view to `lines`. The caret stays at its character offset.
    void show(const QStringList &lines);
    const QStringList &shown() const { return m_shown; }

private:
    QPlainTextEdit *m_view;
    QStringList m_shown;
    bool m_empty = true;
};
