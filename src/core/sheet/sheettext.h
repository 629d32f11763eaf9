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

// The text of an entry exactly as it was read: written back as it stands
// until the entry is changed.
struct StyleSource
{
    // From the entry's first character (its selector, or the "@" of a
    // statement) to its closing "}" or ";", split at the line breaks.
    QStringList lines = {};
    // Where the "{" of a rule (a statement's first character) stands in lines.
    int openLine = 0;
    int openCol = 0;
    // The text ended before the entry was closed.
    bool cutOff = false;
    // The selector as read; another name replaces the text before the "{".
    QString name = {};

    bool operator==(const StyleSource &) const = default;
};

// One entry of the sheet: a style, a nested block, or a statement.
class StyleEntry
{
public:
    StyleEntry() = default;
    StyleEntry(QString name, QStringList declarations, QStringList leading = {},
               bool block = false);

    QString name; // the selector, as shown in the style list
    // What stood between the entry before and this one's selector (blank
    // lines, comments), exactly, split at the line breaks: the first piece
    // goes on the line the entry before ended on, the last one is what stands
    // before the selector on its own line. Empty for an entry made in the
    // editor, which starts a line of its own.
    QStringList leading;
    // A nested block (@media, @supports, @keyframes, ...) whose declaration
    // lines are the block's inner text verbatim; edited as text only.
    bool block = false;
    // A top-level statement ended by ";" (@charset, @import, @namespace,
    // @layer a, b;): its name is its text and its declaration lines are its
    // lines as written; it is shown, never edited.
    bool statement = false;
    // Its place in the text it was read from (-1: made in the editor). The
    // first piece of leading goes on the line before only while the entry
    // still follows the one it followed there.
    int readOrder = -1;

    // The declaration lines. Those of an entry as read are read from its
    // text when first asked for: opening a sheet keeps one copy of its text.
    const QStringList &declarations() const;
    // A change: from now on the entry is laid out from these lines.
    void setDeclarations(const QStringList &lines);
    // Laid out from now on, with the declarations it has.
    void markChanged() { setDeclarations(declarations()); }

    // The entry's text as read; empty once it was changed (or for an entry
    // made in the editor).
    const StyleSource &source() const { return m_source; }
    bool isAsRead() const { return !m_source.lines.isEmpty(); }
    // The selector of a changed entry as it was read, split at the line
    // breaks, up to its "{" (empty when the entry was made in the editor or
    // has been renamed): it keeps its lines, where a string cut by a line
    // end stays cut.
    QStringList selectorAsRead() const;
    // For the reader: the text the entry was read from, which its
    // declarations come from.
    void setSource(StyleSource source);

    bool operator==(const StyleEntry &other) const;

private:
    StyleSource m_source;
    mutable QStringList m_declarations;
    mutable bool m_declarationsPending = false;
    QStringList m_selectorAsRead;
    QString m_nameAsRead;
};

} // namespace qm::core

// Entries move as their bytes when the table grows (a large sheet has
// thousands of them).
Q_DECLARE_TYPEINFO(qm::core::StyleSource, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(qm::core::StyleEntry, Q_RELOCATABLE_TYPE);

namespace qm::core {

// The style table: the entries in sheet order, and whatever text followed the
// last one (kept so that nothing of a file is lost).
struct HMassiv
{
    QList<StyleEntry> styles;
    // The text after the last entry read, exactly, split at the line breaks
    // (the first piece goes on that entry's last line).
    QStringList trailing;
    int trailingAfter = -1; // readOrder of the entry it followed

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
        return styles.at(i).declarations();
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
    // Where the entry's text ends on closeLine (the next entry's text may
    // follow on the same line).
    int endCol = 0;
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

// Writes the table as sheet lines. An entry still as read is written exactly
// as it was read, the text between entries too. Any other entry is laid out
// as "selector {", its declaration lines and "}" (a statement as its text
// alone): marker lines are dropped and every line but the first loses its
// leading "; " prefixes; a body whose lines leave a comment, a bracket or a
// nested block open gets the closing marks before its own "}", which would
// otherwise not close it and the styles after it would be read into it, and a
// selector is closed the same way before its "{". When spans is given it
// receives each entry's brace positions (a statement's first and last
// character).
QStringList RebuildSheetLines(const HMassiv &table, QList<StyleSpan> *spans = nullptr);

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
