#pragma once
#include <optional>
#include <QString>
#include <QStringList>

namespace qm::core {

// The browser's own pages (error pages, internal chrome pages) are shown in
// the address box but never offered again in its list.
bool isBrowserInternalAddress(const QString &address);

// Whether two addresses name the same page. A local file's address (a path,
// or a "file:" URL) is compared as the file system compares names: letter
// case counts on Linux and not on Windows or macOS; any query or fragment
// behind it is compared as written. Other addresses are compared as URLs: the
// scheme and the host in any letter case, the rest as written.
bool isSameAddress(const QString &a, const QString &b);

// Records a completed page in the address list: most recent first, and no two
// entries for the same address (isSameAddress; the later spelling is kept).
// Returns false, leaving the list alone, for an empty or internal address.
bool rememberCompletedAddress(QStringList &list, const QString &address);

// The base page of a sheet is kept in lines "LINK_HTML=<address>" (the key is
// case-sensitive, anywhere in a line). Returns the address of the last such
// line, with the first ";" after the key removed, or nothing when no line
// holds the key.
std::optional<QString> baseAddressFromSheet(const QStringList &sheetLines);

} // namespace qm::core
