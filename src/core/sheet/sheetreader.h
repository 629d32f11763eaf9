#pragma once
#include "core/io/sheetfile.h"
#include "core/sheet/sheettext.h"

namespace qm::core {

// Strips, at both ends, blanks, control characters, no-break spaces and
// byte-order marks. Letters of any script stay.
QString TrimSelector(const QString &text);

// Splits sheet lines into entries in one pass.
//
// For a sheet the editor wrote itself the result is the classic reading:
// a selector is the text before "{", its body runs to the next "}", each body
// line gives one declaration line with its leading blanks stripped, empty
// lines give nothing, and the list ends with one empty line when the "}"
// stands first on its line. Beyond that nothing of a file is lost:
//  - rule boundaries follow CSS's tokens: braces inside comments, strings,
//    unquoted url( tokens, parentheses and square brackets neither open nor
//    close a body, and a backslash escapes the next character;
//  - a body holding a nested block (@media, @supports, @keyframes, ...) is read
//    as one block style: its name is the prelude, its lines the inner text
//    verbatim;
//  - a top-level at-rule ended by ";" (@charset, @import, ...) is a statement
//    entry of its own;
//  - "*", "/", comments and letters of any script belong to the selector; a
//    line break inside a selector becomes a blank where the two parts would
//    otherwise fuse;
//  - a style with an empty selector is kept and reading goes on;
//  - every entry keeps its text as read, and the text between entries and
//    after the last one is kept as written, so that writing the table back
//    gives the lines read.
HMassiv LoadSheetIntoTable(const QList<QStringView> &lines, QList<StyleSpan> *spans = nullptr);
HMassiv LoadSheetIntoTable(const QStringList &lines, QList<StyleSpan> *spans = nullptr);
// The lines of a decoded file, read where they stand in its text.
HMassiv LoadSheetIntoTable(const DecodedText &text);

} // namespace qm::core
