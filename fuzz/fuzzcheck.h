#pragma once
// Shared by the fuzz targets: turning fuzz bytes into text, and a check that
// stops the run with the input's story when a property fails.
#include "core/io/sheetfile.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

// Shows a text with its line breaks and control characters visible.
inline QByteArray visible(const QString &s)
{
    QByteArray out;
    for (QChar c : s) {
        if (c == u'\n')
            out += "\\n";
        else if (c == u'\r')
            out += "\\r";
        else if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            out += "\\x" + QByteArray::number(c.unicode(), 16);
        else
            out += QString(c).toUtf8();
    }
    return out;
}

inline QByteArray visible(const QStringList &lines)
{
    QByteArray out = "[";
    for (const QString &l : lines)
        out += "\n  \"" + visible(l) + '"';
    return out + "\n]";
}

[[noreturn]] inline void fail(const char *file, int line, const char *what,
                              const QByteArray &detail)
{
    std::fprintf(stderr, "\n%s:%d: property failed: %s\n%s\n", file, line, what,
                 detail.constData());
    std::abort();
}

// The lines a sheet file of these bytes opens as; bytes the editor refuses
// (zero bytes inside, broken UTF-16) still give lines, split as Latin-1, so
// that every input reaches the code behind the file layer.
inline QStringList linesOf(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    qm::core::DecodedText d = qm::core::decodeSheetBytes(bytes);
    if (d.ok)
        return d.lines();
    return QString::fromLatin1(bytes).split(u'\n');
}

} // namespace fuzz

#define FUZZ_CHECK(cond, detail)                                                                   \
    do {                                                                                           \
        if (!(cond))                                                                               \
            ::fuzz::fail(__FILE__, __LINE__, #cond, (detail));                                     \
    } while (0)
