/*
 * A read-only scrolling text view over a Lines source, which it either owns (setPlainText,
 * setText) or gets from setLines, in which case the caller keeps it alive and linesChanged picks
 * up a new version. Positions are flat offsets that count one per line break, and the source turns
 * them into a line and column; the caret and the anchor are such offsets. Each paint lays out only
 * the lines in sight, one QTextLayout per line, with the LineFormats colours and the selection
 * over them; very long lines are laid out only around the columns in sight. The vertical scroll
 * bar counts lines, and the horizontal one counts pixels up to the widest line laid out so far.
 */
#include "ui/mainwindow/sheetview.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTextBoundaryFinder>

#include <cmath>

using namespace qm::core;

namespace {

// The blank around the text, as a text document leaves it.
constexpr int Margin = 4;
// Longer lines are laid out only around the columns in sight, at the width
// of the font's "x" per character (the views use a fixed-pitch font).
constexpr qsizetype LongLine = 4096;
// Window starts are multiples of WindowSlack, and it also widens each window on both sides.
constexpr qsizetype WindowSlack = 256;

class OwnLines : public SheetView::Lines
{
public:
    explicit OwnLines(QStringList lines) : m_lines(std::move(lines)) {}
    qsizetype count() const override { return m_lines.size(); }
    QString at(qsizetype line) const override { return m_lines.at(line); }

private:
    QStringList m_lines;
};

class FileLines : public SheetView::Lines
{
public:
    explicit FileLines(SheetFileLines lines) : m_lines(std::move(lines)) {}
    qsizetype count() const override { return m_lines.count(); }
    QString at(qsizetype line) const override { return m_lines.line(line); }
    qsizetype offsetOf(qsizetype line) const override
    {
        if (m_lines.count() == 0)
            return 0;
        // Past the last line this gives length() + 1, as the base class does by summing every line
        // plus a break.
        return line >= m_lines.count() ? m_lines.length() + 1 : m_lines.offsetOf(line);
    }
    SheetView::Position positionOf(qsizetype offset) const override
    {
        if (m_lines.count() == 0)
            return {};
        const qsizetype line = m_lines.lineAt(offset);
        const qsizetype start = m_lines.offsetOf(line);
        // The column is clamped to the line, so an offset past the end lands at the end of the
        // last line.
        return {line, qBound<qsizetype>(0, offset - start, m_lines.line(line).size())};
    }
    qsizetype length() const override { return m_lines.length(); }

private:
    SheetFileLines m_lines;
};

} // namespace

qsizetype SheetView::Lines::offsetOf(qsizetype line) const
{
    qsizetype offset = 0;
    // Linear in the lines before: for "ab","c", offsetOf(1) is 3.
    for (qsizetype l = 0; l < line && l < count(); ++l)
        offset += at(l).size() + 1;
    return offset;
}

SheetView::Position SheetView::Lines::positionOf(qsizetype offset) const
{
    const qsizetype n = count();
    qsizetype start = 0;
    for (qsizetype line = 0; line < n; ++line) {
        const qsizetype size = at(line).size();
        if (offset <= start + size || line + 1 == n)
            return {line, qBound<qsizetype>(0, offset - start, size)};
        start += size + 1;
    }
    return {};
}

qsizetype SheetView::Lines::length() const
{
    const qsizetype n = count();
    qsizetype total = 0;
    for (qsizetype line = 0; line < n; ++line)
        total += at(line).size() + 1;
    // There is no break after the last line: "ab","c" gives 4, and no lines at all gives 0.
    return qMax<qsizetype>(0, total - 1);
}

SheetView::SheetView(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // Starts with one empty line, so an empty view still has a line for the caret.
    setOwnLines(std::make_unique<OwnLines>(QStringList{QString()}));
}

SheetView::~SheetView() = default;

void SheetView::setOwnLines(std::unique_ptr<Lines> lines)
{
    // m_own is set before setLines, so setLines sees its own lines and keeps them; any other
    // pointer drops them.
    m_own = std::move(lines);
    setLines(m_own.get());
}

void SheetView::setLines(const Lines *lines)
{
    if (lines != m_own.get())
        m_own.reset();
    m_lines = lines;
    m_version = lines->version();
    // Whatever belonged to the old lines is reset (caret, selection, the widest width measured,
    // scrolling) before linesReplaced, on which SheetColours drops its states.
    m_caret = m_anchor = 0;
    m_caretPositionValid = false;
    m_widest = 0;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    updateScrollBars();
    viewport()->update();
    emit linesReplaced();
}

void SheetView::setPlainText(const QString &text)
{
    // Empty text gives one empty line.
    setOwnLines(std::make_unique<OwnLines>(text.split(u'\n')));
}

void SheetView::setText(SheetFileLines lines)
{
    setOwnLines(std::make_unique<FileLines>(std::move(lines)));
}

void SheetView::linesChanged()
{
    const quint64 version = m_lines->version();
    if (version == m_version)
        return;
    m_version = version;
    // Old offsets may not fit the new lines, so the caret is clamped to the new length and the
    // selection is dropped.
    m_caret = m_anchor = qMin(m_caret, m_lines->length());
    m_caretPositionValid = false;
    updateScrollBars();
    viewport()->update();
}

qsizetype SheetView::lineCount() const
{
    return m_lines->count();
}

QString SheetView::toPlainText() const
{
    QString out;
    // length() counts the breaks too, so the reserve is exact.
    out.reserve(m_lines->length());
    for (qsizetype line = 0; line < m_lines->count(); ++line) {
        if (line > 0)
            out += u'\n';
        out += m_lines->at(line);
    }
    return out;
}

qsizetype SheetView::offsetOf(qsizetype line, qsizetype column) const
{
    return m_lines->offsetOf(line) + column;
}

SheetView::Position SheetView::positionOf(qsizetype offset) const
{
    return m_lines->positionOf(offset);
}

SheetView::Position SheetView::cachedCaretPosition() const
{
    // positionOf may walk every line in the base class, so the caret's position is cached; the
    // cache is invalidated whenever the caret or the lines change.
    if (!m_caretPositionValid) {
        m_caretPosition = m_lines->positionOf(m_caret);
        m_caretPositionValid = true;
    }
    return m_caretPosition;
}

void SheetView::setCaret(qsizetype offset, bool keepAnchor)
{
    offset = qBound<qsizetype>(0, offset, m_lines->length());
    // With keepAnchor, moving the caret changes the selection; without it, an existing selection
    // collapses. If nothing changes, there is no repaint and no caretMoved.
    const bool selectionChanges = keepAnchor ? offset != m_caret : m_anchor != m_caret;
    if (offset == m_caret && !selectionChanges)
        return;
    m_caret = offset;
    if (!keepAnchor)
        m_anchor = offset;
    m_caretPositionValid = false;
    viewport()->update();
    emit caretMoved();
}

void SheetView::setCaretOffset(qsizetype offset)
{
    setCaret(offset, false);
}

QString SheetView::selectedText() const
{
    const qsizetype from = qMin(m_anchor, m_caret);
    const qsizetype to = qMax(m_anchor, m_caret);
    if (from == to)
        return QString();
    const Position first = m_lines->positionOf(from);
    const Position last = m_lines->positionOf(to);
    QString out;
    out.reserve(to - from);
    for (qsizetype line = first.line; line <= last.line; ++line) {
        const QString text = m_lines->at(line);
        const qsizetype start = line == first.line ? first.column : 0;
        const qsizetype end = line == last.line ? last.column : text.size();
        out += QStringView(text).mid(start, end - start);
        if (line < last.line)
            out += u'\n';
    }
    return out;
}

void SheetView::selectAll()
{
    m_anchor = 0;
    setCaret(m_lines->length(), true);
}

void SheetView::copy() const
{
    if (hasSelection())
        QApplication::clipboard()->setText(selectedText());
}

int SheetView::lineHeight() const
{
    // Never below 1, so the divisions by it cannot be by zero.
    return qMax(1, fontMetrics().lineSpacing());
}

int SheetView::linesInSight() const
{
    return qMax(1, (viewport()->height() - Margin) / lineHeight());
}

void SheetView::updateScrollBars()
{
    QScrollBar *v = verticalScrollBar();
    const int sight = linesInSight();
    // The vertical value is the first line shown: 100 lines with 20 in sight give 0..80. The
    // horizontal range is the widest width plus both margins, less the viewport width.
    v->setRange(0, int(qMax<qsizetype>(0, m_lines->count() - sight)));
    v->setPageStep(sight);
    v->setSingleStep(1);
    QScrollBar *h = horizontalScrollBar();
    h->setRange(0, qMax(0, int(std::ceil(m_widest)) + 2 * Margin - viewport()->width()));
    h->setPageStep(viewport()->width());
    h->setSingleStep(20);
}

void SheetView::noteWidth(qreal width)
{
    // The widest width only grows until setLines or a font change, so the horizontal range covers
    // only the lines laid out so far.
    if (width <= m_widest)
        return;
    m_widest = width;
    updateScrollBars();
}

SheetView::LineLayout SheetView::layoutLine(qsizetype line, qreal aroundX) const
{
    const QString text = m_lines->at(line);
    LineLayout out;
    qsizetype first = 0;
    qsizetype count = text.size();
    const qreal charWidth = QFontMetricsF(font()).horizontalAdvance(QLatin1Char('x'));
    if (text.size() > LongLine && charWidth > 0) {
        // Whole windows of columns, so that painting and measuring near one
        // another use the same layout.
        const qsizetype span = qsizetype(viewport()->width() / charWidth) + WindowSlack;
        const qsizetype around = qsizetype(qMax<qreal>(0, aroundX - Margin) / charWidth);
        // For a viewport 800 wide with 'x' 8 wide, span is 356. Around column 10000, first is 9644
        // rounded down to 9472 and count is 968, so the window runs to column 10439.
        first = qMin(qMax<qsizetype>(0, around - span) / WindowSlack * WindowSlack, text.size());
        count = qMin(text.size() - first, 2 * span + WindowSlack);
        // Never split a surrogate pair.
        if (first > 0 && text.at(first).isLowSurrogate())
            --first, ++count;
        if (first + count < text.size() && text.at(first + count).isLowSurrogate())
            ++count;
    }
    out.firstColumn = first;
    // Places the window as if every character before it were as wide as 'x'.
    out.x = Margin + (first > 0 ? first * charWidth : 0);
    out.layout = std::make_unique<QTextLayout>(
        first == 0 && count == text.size() ? text : text.mid(first, count), font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    out.layout->setTextOption(option);
    if (m_formats) {
        // Formats are asked for the whole line, then clipped to the window and shifted into it: a
        // range at 9400 of length 200, in a window starting at 9472, becomes 0 and 128.
        QList<QTextLayout::FormatRange> ranges = m_formats(line, text);
        QList<QTextLayout::FormatRange> inWindow;
        for (QTextLayout::FormatRange r : ranges) {
            const qsizetype start = qMax<qsizetype>(r.start, first);
            const qsizetype end = qMin<qsizetype>(r.start + r.length, first + count);
            if (end <= start)
                continue;
            r.start = int(start - first);
            r.length = int(end - start);
            inWindow.append(r);
        }
        out.layout->setFormats(inWindow);
    }
    out.layout->beginLayout();
    QTextLine l = out.layout->createLine();
    if (l.isValid()) {
        // A width far beyond any line, so the single line never breaks.
        l.setLineWidth(1e7);
        l.setPosition(QPointF(0, 0));
    }
    out.layout->endLayout();
    // Only a window of a long line is laid out, so its width is estimated as characters times the
    // width of 'x'.
    const qreal width = text.size() > LongLine ? text.size() * charWidth
                        : l.isValid()          ? l.naturalTextWidth()
                                               : 0;
    // Laying out is const, but each measure feeds the widest width and thus the scroll range.
    const_cast<SheetView *>(this)->noteWidth(width);
    return out;
}

qreal SheetView::xOfColumn(qsizetype line, qsizetype column) const
{
    const qreal charWidth = QFontMetricsF(font()).horizontalAdvance(QLatin1Char('x'));
    // Laid out around the column's estimated x, so a long line's window contains that column.
    const LineLayout l = layoutLine(line, Margin + column * charWidth);
    const QTextLine tl = l.layout->lineAt(0);
    return l.x + (tl.isValid() ? tl.cursorToX(int(column - l.firstColumn)) : 0);
}

qsizetype SheetView::columnAt(qsizetype line, qreal x) const
{
    const LineLayout l = layoutLine(line, x);
    const QTextLine tl = l.layout->lineAt(0);
    const qsizetype column = l.firstColumn + (tl.isValid() ? tl.xToCursor(x - l.x) : 0);
    return qBound<qsizetype>(0, column, m_lines->at(line).size());
}

QRect SheetView::caretRect(qsizetype offset) const
{
    const Position p = m_lines->positionOf(offset);
    const int y = Margin + int(p.line - verticalScrollBar()->value()) * lineHeight();
    // With no lines, the caret sits at the margin.
    const int x = m_lines->count() > 0 ? int(xOfColumn(p.line, p.column)) : Margin;
    return QRect(x - horizontalScrollBar()->value(), y, 1, lineHeight());
}

qsizetype SheetView::offsetAt(QPoint point) const
{
    const qsizetype count = m_lines->count();
    if (count == 0)
        return 0;
    // A point above the top margin gives row -1, the line above the first in sight, so dragging
    // upward reaches it. The line is then clamped to the lines that exist.
    const qsizetype row = (point.y() - Margin) < 0 ? -1 : (point.y() - Margin) / lineHeight();
    const qsizetype line = qBound<qsizetype>(0, verticalScrollBar()->value() + row, count - 1);
    // Adding the scroll value turns the point into content coordinates.
    const qsizetype column = columnAt(line, point.x() + horizontalScrollBar()->value());
    return m_lines->offsetOf(line) + column;
}

void SheetView::ensureCaretVisible()
{
    ensureOffsetVisible(m_caret);
}

void SheetView::ensureOffsetVisible(qsizetype offset)
{
    if (m_lines->count() == 0)
        return;
    const Position p = m_lines->positionOf(offset);
    QScrollBar *v = verticalScrollBar();
    const int sight = linesInSight();
    if (p.line < v->value())
        v->setValue(int(p.line));
    else if (p.line >= v->value() + sight)
        v->setValue(int(p.line - sight + 1));
    // Measured before the horizontal value is set: layoutLine may widen m_widest and with it the
    // range that setValue clamps to.
    const qreal x = xOfColumn(p.line, p.column);
    QScrollBar *h = horizontalScrollBar();
    const int width = viewport()->width();
    // Jumps by a third of the width so the view does not scroll at every step: with a width of
    // 900, the caret lands 304 px from the left edge when going left and 596 px when going right.
    if (x - Margin < h->value())
        h->setValue(qMax(0, int(x) - Margin - width / 3));
    else if (x + Margin > h->value() + width)
        h->setValue(int(x) + Margin - width + width / 3);
}

void SheetView::setLineFormats(LineFormats formats)
{
    m_formats = std::move(formats);
    viewport()->update();
}

bool SheetView::event(QEvent *event)
{
    // Copy and select-all belong to the view while it has the focus, as
    // they belong to a text edit.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Accepting the override makes Qt deliver these keys to keyPressEvent instead of to a
        // window shortcut with the same keys.
        if (key == QKeySequence::Copy || key == QKeySequence::SelectAll) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void SheetView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const qsizetype count = m_lines->count();
    const int height = lineHeight();
    const qreal scrollX = horizontalScrollBar()->value();
    const qsizetype firstLine = verticalScrollBar()->value();
    const qsizetype from = qMin(m_anchor, m_caret);
    const qsizetype to = qMax(m_anchor, m_caret);
    const Position caret = cachedCaretPosition();
    Position selFirst, selLast;
    if (from != to) {
        // The caret's end comes from the cache, so only the other end needs a positionOf.
        selFirst = from == m_caret ? caret : m_lines->positionOf(from);
        selLast = to == m_caret ? caret : m_lines->positionOf(to);
    }
    QTextCharFormat selected;
    selected.setBackground(palette().brush(QPalette::Highlight));
    selected.setForeground(palette().brush(QPalette::HighlightedText));
    const qreal charWidth = QFontMetricsF(font()).horizontalAdvance(QLatin1Char('x'));

    painter.setPen(palette().color(QPalette::Text));
    int y = Margin;
    for (qsizetype line = firstLine; line < count && y < viewport()->height();
         ++line, y += height) {
        // Laid out around the middle of the columns in sight, so a long line's window covers the
        // whole view.
        const LineLayout l = layoutLine(line, scrollX + viewport()->width() / 2);
        const QPointF at(l.x - scrollX, y);
        QList<QTextLayout::FormatRange> selections;
        bool breakSelected = false;
        if (from != to && line >= selFirst.line && line <= selLast.line) {
            const qsizetype size = m_lines->at(line).size();
            const qsizetype start = line == selFirst.line ? selFirst.column : 0;
            const qsizetype end = line == selLast.line ? selLast.column : size;
            breakSelected = line < selLast.line;
            // The selection's columns are shifted into the window and clipped to its text.
            const qsizetype s = qMax(start, l.firstColumn) - l.firstColumn;
            const qsizetype e = qMin(end - l.firstColumn, qsizetype(l.layout->text().size()));
            if (e > s)
                selections.append({int(s), int(e - s), selected});
        }
        l.layout->draw(&painter, at, selections);
        const QTextLine tl = l.layout->lineAt(0);
        if (breakSelected && tl.isValid()) {
            // The line break of a selection shows as a little highlighted room.
            const qreal endX = at.x() + tl.naturalTextWidth();
            painter.fillRect(QRectF(endX, y, qMax<qreal>(charWidth, 4), height),
                             palette().brush(QPalette::Highlight));
        }
        // The caret is drawn only with the focus, which is why the focus events repaint.
        if (line == caret.line && hasFocus())
            l.layout->drawCursor(&painter, at, int(caret.column - l.firstColumn));
    }
}

void SheetView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void SheetView::scrollContentsBy(int, int)
{
    // Paint reads the scroll values itself, so a scroll repaints everything instead of moving
    // pixels.
    viewport()->update();
}

void SheetView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    m_selecting = true;
    // With Shift, the selection extends from the existing anchor.
    setCaret(offsetAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

void SheetView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_selecting || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint p = event->position().toPoint();
    // Dragging past an edge scrolls.
    QScrollBar *v = verticalScrollBar();
    // Scrolls one line per mouse move beyond the top or bottom edge.
    if (p.y() < 0)
        v->setValue(v->value() - 1);
    else if (p.y() > viewport()->height())
        v->setValue(v->value() + 1);
    setCaret(offsetAt(p), true);
}

void SheetView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_selecting = false;
    QClipboard *clipboard = QApplication::clipboard();
    // On platforms with a primary selection, the selected text goes there on release.
    if (hasSelection() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

void SheetView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_lines->count() == 0)
        return;
    const qsizetype offset = offsetAt(event->position().toPoint());
    const Position p = m_lines->positionOf(offset);
    const QString text = m_lines->at(p.line);
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
    words.setPosition(p.column);
    qsizetype start = p.column;
    // Unless the column is already at a word's start, it goes back to the previous boundary (-1
    // when there is none, giving 0). In "color: red", clicking at column 2 selects columns 0 to 5.
    if (!words.isAtBoundary() || !(words.boundaryReasons() & QTextBoundaryFinder::StartOfItem))
        start = qMax<qsizetype>(0, words.toPreviousBoundary());
    words.setPosition(p.column);
    qsizetype end = words.toNextBoundary();
    if (end < 0)
        end = text.size();
    // The offset minus its column is the offset of the line's start.
    const qsizetype lineStart = offset - p.column;
    m_anchor = lineStart + start;
    setCaret(lineStart + end, true);
}

void SheetView::keyPressEvent(QKeyEvent *event)
{
    if (event == QKeySequence::Copy) {
        copy();
        event->accept();
        return;
    }
    if (event == QKeySequence::SelectAll) {
        selectAll();
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void SheetView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    QAction *copyAction =
        menu.addAction(QCoreApplication::translate("QWidgetTextControl", "&Copy"));
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(hasSelection());
    connect(copyAction, &QAction::triggered, this, &SheetView::copy);
    menu.addSeparator();
    QAction *all = menu.addAction(QCoreApplication::translate("QWidgetTextControl", "Select All"));
    all->setShortcut(QKeySequence::SelectAll);
    connect(all, &QAction::triggered, this, &SheetView::selectAll);
    menu.exec(event->globalPos());
}

void SheetView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void SheetView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void SheetView::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Widths measured in the old font no longer hold, and the line height may have changed,
        // which changes the scroll ranges.
        m_widest = 0;
        updateScrollBars();
        viewport()->update();
    }
}
