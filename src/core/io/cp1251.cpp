#include "core/io/cp1251.h"

#include <array>

namespace qm::core {

namespace {

constexpr char16_t kHigh[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
};

char16_t toUnicode(unsigned char b)
{
    if (b < 0x80)
        return b;
    if (b < 0xC0)
        return kHigh[b - 0x80];
    return char16_t(0x0410 + (b - 0xC0));
}

// Byte for each character of U+0000 to U+2122 that the code page holds
// (0 means none, except for U+0000 itself).
const std::array<unsigned char, 0x2123> &reverseTable()
{
    static const auto table = [] {
        std::array<unsigned char, 0x2123> t{};
        for (int b = 1; b < 256; ++b)
            t[toUnicode(static_cast<unsigned char>(b))] = static_cast<unsigned char>(b);
        return t;
    }();
    return table;
}

} // namespace

QString decodeCp1251(QByteArrayView bytes)
{
    // Style sheets are mostly ASCII: widen everything at once (Latin-1 is
    // the identity on bytes), then put right the few bytes above 0x7F.
    QString out = QString::fromLatin1(bytes);
    const auto *s = reinterpret_cast<const unsigned char *>(bytes.data());
    char16_t *d = nullptr;
    for (qsizetype i = 0, n = bytes.size(); i < n; ++i) {
        if (s[i] < 0x80)
            continue;
        if (!d)
            d = reinterpret_cast<char16_t *>(out.data());
        d[i] = toUnicode(s[i]);
    }
    return out;
}

bool encodeCp1251(QStringView text, QByteArray *out)
{
    const auto &table = reverseTable();
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *d = bytes.data();
    const char16_t *s = text.utf16();
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        const char16_t c = s[i];
        if (c < 0x80) {
            d[i] = char(c);
            continue;
        }
        if (c >= table.size() || table[c] == 0)
            return false;
        d[i] = char(table[c]);
    }
    *out = std::move(bytes);
    return true;
}

} // namespace qm::core
