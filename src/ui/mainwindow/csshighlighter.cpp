/*
 * Maps each CSS role to a character format and runs a line-by-line highlighter over a
 * QTextDocument. Each block is coloured by colourCssLine from the state the previous block ended
 * in, and the state it ends in is stored as the block state for the next line. The first block
 * starts from m_start, which setStartState changes before recolouring the whole document.
 */
#include "ui/mainwindow/csshighlighter.h"

#include <QSignalBlocker>
#include <QTextDocument>

using namespace qm::core;

// Plain returns an empty format, so plain text keeps the document's default look.
QTextCharFormat cssRoleFormat(CssRole role)
{
    QTextCharFormat format;
    switch (role) {
    case CssRole::Plain:
        break;
    case CssRole::Selector:
        format.setForeground(QColor(0x1C, 0x4F, 0x9C)); // blue
        format.setFontWeight(QFont::Bold);
        break;
    case CssRole::Property:
        format.setForeground(QColor(0xA4, 0x26, 0x2C)); // red
        break;
    case CssRole::Value:
        format.setForeground(QColor(0x0B, 0x6E, 0x4F)); // green
        break;
    case CssRole::Comment:
        format.setForeground(QColor(0x5F, 0x67, 0x70)); // grey
        format.setFontItalic(true);
        break;
    case CssRole::String:
        format.setForeground(QColor(0x8A, 0x4B, 0x08)); // brown
        break;
    case CssRole::AtRule:
        format.setForeground(QColor(0x7B, 0x2F, 0xB0)); // purple
        format.setFontWeight(QFont::Bold);
        break;
    case CssRole::Marker:
        format.setForeground(QColor(0x6E, 0x5A, 0x00)); // olive
        // Uses the same function as the header's band colour, so both stay identical.
        format.setBackground(cssMarkerBackground());
        format.setFontItalic(true);
        break;
    }
    return format;
}

QColor cssMarkerBackground()
{
    return QColor(0xFF, 0xF4, 0xCC);
}

CssHighlighter::CssHighlighter(QTextDocument *document) : QSyntaxHighlighter(document)
{
    // Index i holds the format of CssRole(i); highlightBlock looks formats up by the same integer.
    for (std::size_t i = 0; i < m_formats.size(); ++i)
        m_formats[i] = cssRoleFormat(CssRole(i));
}

void CssHighlighter::setStartState(CssLineState state)
{
    // An unchanged state skips a full recolouring pass.
    if (state == m_start)
        return;
    m_start = state;
    // Colouring again is one edit block of the document, whose end reports
    // the text as changed: the memo would take it for typing.
    const QSignalBlocker quiet(document());
    rehighlight();
}

void CssHighlighter::highlightBlock(const QString &text)
{
    // previousBlockState is -1 for the first block, so that block starts from m_start.
    const int previous = previousBlockState();
    const CssLineState start = previous < 0 ? m_start : CssLineState::fromInt(previous);
    // m_runs is reused for every line; clearing it keeps only this line's runs.
    m_runs.clear();
    const CssLineState end = colourCssLine(text, start, &m_runs);
    for (const CssRun &run : std::as_const(m_runs))
        setFormat(int(run.start), int(run.length), m_formats[std::size_t(run.role)]);
    // QSyntaxHighlighter recolours the following line only when this stored value differs from
    // before.
    setCurrentBlockState(end.toInt());
}
