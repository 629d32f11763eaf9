#pragma once
#include "core/io/sheetfile.h"

#include <functional>
#include <memory>
#include <QAbstractScrollArea>
#include <QList>
#include <QStringView>
#include <QTextLayout>

// A read-only view of a text of many lines (the whole sheet, the sheet's file
// on disk): it paints only the lines in sight, read straight from where they
// are kept, so showing and updating it cost the same for any length of text.
// A caret, selection with the mouse, Ctrl+A and copy work as in a read-only
// text edit; offsets count a line break as one character, as the positions of
// QPlainTextEdit do.
class SheetView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    struct Position
    {
        qsizetype line = 0;
        qsizetype column = 0;
    };

    // Where the lines come from. The view keeps no copy: it reads a line when
    // it paints it.
    class Lines
    {
    public:
        virtual ~Lines() = default;
        virtual qsizetype count() const = 0;
        virtual QString at(qsizetype line) const = 0;
        // The offset of a line's first character, the position of an offset
        // (clamped to the text) and the text's length. These walk the lines;
        // a source that knows better answers faster.
        virtual qsizetype offsetOf(qsizetype line) const;
        virtual Position positionOf(qsizetype offset) const;
        virtual qsizetype length() const;
        // Changes whenever the lines change.
        virtual quint64 version() const { return 0; }
        // The first line that may differ from what the lines held at
        // `version`; 0 when not known.
        virtual qsizetype firstChangedSince(quint64 version) const
        {
            Q_UNUSED(version);
            return 0;
        }
    };

    explicit SheetView(QWidget *parent = nullptr);
    ~SheetView() override;

    // Shows lines kept elsewhere (they must stay alive while shown); call
    // linesChanged() after they change.
    void setLines(const Lines *lines);
    // Shows a text of its own: lines split at "\n", or a file's lines.
    void setPlainText(const QString &text);
    void setText(qm::core::SheetFileLines lines);
    // The lines changed: the caret keeps its offset, a selection is dropped.
    // Nothing happens while their version stays the same.
    void linesChanged();

    const Lines &lines() const { return *m_lines; }
    qsizetype lineCount() const;
    QString toPlainText() const;
    qsizetype offsetOf(qsizetype line, qsizetype column) const;
    Position positionOf(qsizetype offset) const;

    qsizetype caretOffset() const { return m_caret; }
    // Moves the caret and drops the selection.
    void setCaretOffset(qsizetype offset);
    bool hasSelection() const { return m_anchor != m_caret; }
    QString selectedText() const;
    void selectAll();
    void copy() const;

    void ensureCaretVisible();
    void ensureOffsetVisible(qsizetype offset);
    // Where the caret stands at an offset, in the viewport's coordinates.
    QRect caretRect(qsizetype offset) const;
    // The offset nearest to a point of the viewport.
    qsizetype offsetAt(QPoint point) const;

    // Colours for the lines in sight: format ranges over a line's text, asked
    // for each time the line is painted (so they may follow anything).
    using LineFormats =
        std::function<QList<QTextLayout::FormatRange>(qsizetype line, const QString &text)>;
    void setLineFormats(LineFormats formats);

signals:
    void caretMoved();
    // Other lines are shown (setLines, setPlainText, setText).
    void linesReplaced();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // One line laid out for painting or measuring: a long line only around
    // the columns in sight.
    struct LineLayout
    {
        std::unique_ptr<QTextLayout> layout;
        qsizetype firstColumn = 0;
        qreal x = 0; // where the layout's first character is drawn
    };
    LineLayout layoutLine(qsizetype line, qreal aroundX) const;
    int lineHeight() const;
    int linesInSight() const;
    qreal xOfColumn(qsizetype line, qsizetype column) const;
    qsizetype columnAt(qsizetype line, qreal x) const;
    void setCaret(qsizetype offset, bool keepAnchor);
    Position cachedCaretPosition() const;
    void updateScrollBars();
    void noteWidth(qreal width);
    void setOwnLines(std::unique_ptr<Lines> lines);

    std::unique_ptr<Lines> m_own;
    const Lines *m_lines = nullptr;
    quint64 m_version = 0;
    qsizetype m_caret = 0;
    qsizetype m_anchor = 0;
    mutable bool m_caretPositionValid = false;
    mutable Position m_caretPosition;
    qreal m_widest = 0;
    bool m_selecting = false;
    LineFormats m_formats;
};
