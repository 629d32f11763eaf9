#pragma once
#include <optional>
#include <QList>
#include <QString>
#include <QStringList>

namespace qm::core {

// The comment line that separates the declarations the property panel
// generates from those it does not represent.
inline const QString UnsupportedMarker =
    QStringLiteral("/* Свойства, не поддерживаемые в этой версии Quillmere */");

// Upper-cases the Latin letters a to z only, the way sheet text is compared.
QString upperLatin(const QString &text);

// True when the line equals UnsupportedMarker, ignoring the case of a to z.
bool isMarkerLine(const QString &line);

// One style of the sheet.
struct StyleEntry
{
    QString name;             // the selector, as shown in the style list
    QStringList declarations; // the declaration lines
    // Comments (and other text that is no selector) that stood between the
    // previous rule and this one's selector; written back before the selector.
    QStringList leading;
    // A nested block (@media, @supports, @keyframes, ...) whose declaration
    // lines are the block's inner text verbatim; edited as text only.
    bool block = false;

    bool operator==(const StyleEntry &) const = default;
};

// The style table: the styles in sheet order, and whatever text followed the
// last rule (kept so that nothing of a file is lost).
struct HMassiv
{
    QList<StyleEntry> styles;
    QStringList trailing;

    int Count() const { return int(styles.size()); }
    // Precondition for both: 0 <= i < Count().
    QString Names(int i) const
    {
        Q_ASSERT(i >= 0 && i < Count());
        return styles.at(i).name;
    }
    const QStringList &Declarations(int i) const
    {
        Q_ASSERT(i >= 0 && i < Count());
        return styles.at(i).declarations;
    }
    // Every style's name, in table order.
    QStringList allNames() const;

    bool operator==(const HMassiv &) const = default;
};

// Where one style's braces stand in the sheet lines (0-based line and
// column). A body left open at the end of the text closes after the last
// character of the last line.
struct StyleSpan
{
    int openLine = 0;
    int openCol = 0;
    int closeLine = 0;
    int closeCol = 0;
};

// What a style body's lines leave open, scanned as the reader scans a body:
// quoted strings end at their line and a backslash escapes the next
// character.
struct BodyScan
{
    bool inComment = false;
    int depth = 0; // nested blocks opened and not closed
    // The line ended in a quoted string with a backslash, which the
    // declaration parser takes for a string going on in the next line.
    bool escapedBreak = false;
    // Read the next line as the parser does: inside that string.
    bool stringsGoOn = false;
    QChar openQuote;

    // Moves the state over one line.
    void scan(QStringView line);
};

// Writes the table as sheet lines: leading lines, "selector {", the
// declaration lines, "}" for every style, then the trailing lines. A body
// whose lines leave a comment or a nested block open gets a "*/" line and a
// "}" for each block before its own "}", which would otherwise not close it
// and the styles after it would be read into it. Marker
// lines are dropped and every line but the first loses its leading "; "
// prefixes. When spans is given it receives each style's line range.
QStringList RebuildSheetLines(const HMassiv &table, QList<StyleSpan> *spans = nullptr);

// Appends the lines RebuildSheetLines writes for one style: what it writes
// for a style depends on that style alone and on whether any line of the
// sheet comes before it (`sheetStart` when none does). Returns the style's
// brace positions, lines counted in `out`.
StyleSpan AppendStyleLines(QStringList &out, const StyleEntry &style, bool sheetStart);

// What a rewrite of sheet lines replaced: the lines [first, first + removed)
// became [first, first + added); the character counts take each line's
// break as one character.
struct LinesChange
{
    qsizetype first = 0;
    qsizetype removed = 0;
    qsizetype added = 0;
    qsizetype removedChars = 0;
    qsizetype addedChars = 0;
};

// Brings sheet lines and spans that RebuildSheetLines wrote up to date after
// the style at `index` changed (and nothing else did), rewriting only the
// lines that change: afterwards they are what RebuildSheetLines(table)
// gives. Nothing when the style's lines come out as they were.
std::optional<LinesChange> RewriteStyleLines(QStringList &lines, QList<StyleSpan> &spans,
                                             const HMassiv &table, int index);

// Joins lines the way the history and the files see a sheet: each line
// followed by CR LF.
QString joinCrLf(const QStringList &lines);

} // namespace qm::core
