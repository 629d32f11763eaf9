#pragma once
#include <QByteArray>
#include <QString>

namespace qm::core {

// Windows-1251, by table: the sheets of this program are mostly in it, and a
// table is many times faster than a general converter. The one byte the code
// page leaves undefined (0x98) maps to U+0098 and back, so any file
// round-trips byte for byte.
QString decodeCp1251(QByteArrayView bytes);
// False (and out unchanged) when a character has no byte in the code page.
bool encodeCp1251(QStringView text, QByteArray *out);

} // namespace qm::core
