#include "ui/mainwindow/sheetview.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

SheetViewSync::SheetViewSync(QPlainTextEdit *view) : m_view(view)
{
    m_view->document()->setUndoRedoEnabled(false);
}

void SheetViewSync::show(const QStringList &lines)
{
    // The same list, still shared with the sheet: nothing changed since.
    if (!m_empty && lines.constData() == m_shown.constData() && lines.size() == m_shown.size())
        return;

    QTextDocument *doc = m_view->document();
    const int caret = m_view->textCursor().position();
    const qsizetype oldCount = m_shown.size();
    const qsizetype newCount = lines.size();

    // Most lines of a rebuilt sheet share their text with the lines shown.
    const auto same = [](const QString &a, const QString &b) {
        return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
    };
    if (m_empty || oldCount == 0 || newCount == 0) {
        m_view->setPlainText(lines.join(u'\n'));
    } else {
        qsizetype prefix = 0;
        const qsizetype shorter = qMin(oldCount, newCount);
        while (prefix < shorter && same(m_shown.at(prefix), lines.at(prefix)))
            ++prefix;
        qsizetype suffix = 0;
        while (suffix < shorter - prefix &&
               m_shown.at(oldCount - 1 - suffix) == lines.at(newCount - 1 - suffix))
            ++suffix;
        const qsizetype oldEnd = oldCount - suffix; // old lines [prefix, oldEnd) go
        const qsizetype newEnd = newCount - suffix; // new lines [prefix, newEnd) come

        if (prefix != oldEnd || prefix != newEnd) {
            const QString inserted = lines.mid(prefix, newEnd - prefix).join(u'\n');
            QTextCursor cursor(doc);
            cursor.beginEditBlock();
            const QTextBlock first = doc->findBlockByNumber(int(prefix));
            if (prefix < oldEnd && prefix < newEnd) {
                // Lines replaced by lines.
                const QTextBlock last = doc->findBlockByNumber(int(oldEnd - 1));
                cursor.setPosition(first.position());
                cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
                cursor.insertText(inserted);
            } else if (prefix < newEnd) {
                // Lines inserted.
                if (prefix < oldCount) {
                    cursor.setPosition(first.position());
                    cursor.insertText(inserted + u'\n');
                } else {
                    cursor.movePosition(QTextCursor::End);
                    cursor.insertText(u'\n' + inserted);
                }
            } else {
                // Lines removed.
                if (oldEnd < oldCount) {
                    cursor.setPosition(first.position());
                    cursor.setPosition(doc->findBlockByNumber(int(oldEnd)).position(),
                                       QTextCursor::KeepAnchor);
                } else {
                    const QTextBlock before = doc->findBlockByNumber(int(prefix - 1));
                    cursor.setPosition(before.position() + before.length() - 1);
                    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
                }
                cursor.removeSelectedText();
            }
            cursor.endEditBlock();
        }
    }
    m_shown = lines;
    m_empty = false;

    QTextCursor cursor = m_view->textCursor();
    cursor.setPosition(qBound(0, caret, doc->characterCount() - 1));
    m_view->setTextCursor(cursor);
}
