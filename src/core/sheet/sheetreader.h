#pragma once
#include "core/io/sheetfile.h"
#include "core/sheet/sheettext.h"

namespace qm::core {

// Strips, at both ends, blanks, control characters, no-break spaces and
// byte-order marks. Letters of any script stay.
QString TrimSelector(const QString &text);

// Splits sheet lines into styles in one pass.
//
// For a sheet the editor wrote itself the result is the classic reading:
// a selector is the text before "{", its body runs to the next "}", each body
// line gives one declaration line with its leading blanks stripped, empty
// lines give nothing, and the list ends with one empty line when the "}"
// stands first on its line. Beyond that nothing of a file is lost:
//  - braces inside comments and quoted strings neither open nor close a body;
//  - a body holding a nested block (@media, @supports, @keyframes, ...) is read
//    as one block style: its name is the prelude, its lines the inner text
//    verbatim;
//  - "*", "/" and letters of any script belong to the selector; a line break
//    inside a selector becomes a blank where the two parts would otherwise fuse;
//  - a style with an empty selector is kept and reading goes on;
//  - comments between rules are kept as the leading lines of the following
//    style, and whatever follows the last rule as the table's trailing lines.
HMassiv LoadSheetIntoTable(const QList<QStringView> &lines, QList<StyleSpan> *spans = nullptr);
HMassiv LoadSheetIntoTable(const QStringList &lines, QList<StyleSpan> *spans = nullptr);
// The lines of a decoded file, read where they stand in its text.
HMassiv LoadSheetIntoTable(const DecodedText &text);

} // namespace qm::core
