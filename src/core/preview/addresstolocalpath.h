#pragma once
#include <QChar>
#include <QString>

namespace qm::core {

// The path separator of the platform the program runs on.
QChar nativeSeparator();

// Turns the address the browser shows into the path of the file behind it, so
// the page can be loaded into the HTML editor. The conversion is deliberately
// literal: only "%20" is unescaped and only the exact scheme spellings below
// are removed; anything else stays as it was.
//
// `separator` is the path separator of the platform: on Windows "file:///C:/x"
// becomes "C:\x"; elsewhere "file:///tmp/x" becomes "/tmp/x" (the third slash
// is the root of the path there, not part of the scheme).
//
// When the converted text names no file, the file of the same name in the
// folder of `currentFileName` (the open sheet) is taken if it exists.
QString AddressToLocalPath(const QString &address, const QString &currentFileName,
                           QChar separator = nativeSeparator());

} // namespace qm::core
