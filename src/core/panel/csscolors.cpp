/*
 * Converts panel colour values to CSS colour text and back, using a fixed table of sixteen names,
 * each with its "#RRGGBB" text. Writing looks the value up in a reverse map built once from that
 * table, and falls back to hex digits. Reading maps a table name to its text first, then parses
 * the digits. The reverse map parses every table text with CssTextToColor, so each table text must
 * stay a form it accepts.
 */
#include "core/panel/csscolors.h"

#include <QHash>

namespace qm::core {

const QList<NamedColor> &NamedColors()
{
    static const QList<NamedColor> table = {
        {QStringLiteral("BLUE"), QStringLiteral("#0000FF")},
        {QStringLiteral("AQUA"), QStringLiteral("#00FFFF")},
        {QStringLiteral("GREEN"), QStringLiteral("#008000")},
        {QStringLiteral("YELLOW"), QStringLiteral("#FFFF00")},
        {QStringLiteral("RED"), QStringLiteral("#FF0000")},
        {QStringLiteral("FUCHSIA"), QStringLiteral("#FF00FF")},
        {QStringLiteral("BLACK"), QStringLiteral("#000000")},
        {QStringLiteral("WHITE"), QStringLiteral("#FFFFFF")},
        {QStringLiteral("GRAY"), QStringLiteral("#808080")},
        {QStringLiteral("SILVER"), QStringLiteral("#C0C0C0")},
        // Browsers draw LIME as pure green; anything else would change the
        // colour of a sheet the panel only shows.
        {QStringLiteral("LIME"), QStringLiteral("#00FF00")},
        {QStringLiteral("MAROON"), QStringLiteral("#800000")},
        {QStringLiteral("NAVY"), QStringLiteral("#000080")},
        {QStringLiteral("OLIVE"), QStringLiteral("#808000")},
        {QStringLiteral("PURPLE"), QStringLiteral("#800080")},
        {QStringLiteral("TEAL"), QStringLiteral("#008080")},
    };
    return table;
}

QString ColorToCssText(ColorValue color)
{
    // The names by value, worked out once from the table.
    static const QHash<ColorValue, QString> names = [] {
        QHash<ColorValue, QString> h;
        for (const NamedColor &c : NamedColors())
            h.insert(*CssTextToColor(c.text), c.name);
        return h;
    }();
    const auto named = names.constFind(color);
    if (named != names.cend())
        return *named;
    // An unnamed value gets its digits, red first: 0x00804020 gives "#204080".
    return ColorHexText(color);
}

QString ColorHexText(ColorValue color)
{
    static const char digits[] = "0123456789ABCDEF";
    QString text(7, u'#');
    const Rgb rgb = RgbOf(color);
    const int bytes[3] = {rgb.red, rgb.green, rgb.blue};
    for (int i = 0; i < 3; ++i) {
        // RgbOf yields bytes 0..255, so both nibbles index the sixteen digits: 200 (0xC8) writes
        // "C" then "8".
        text[1 + 2 * i] = QLatin1Char(digits[bytes[i] >> 4]);
        text[2 + 2 * i] = QLatin1Char(digits[bytes[i] & 0xF]);
    }
    return text;
}

namespace {
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}
} // namespace

std::optional<ColorValue> CssTextToColor(const QString &text)
{
    QString t = text;
    // The match is exact, so only capital names such as "RED" are found; "red" goes on as text and
    // fails as digits.
    for (const NamedColor &c : NamedColors()) {
        if (c.name == t) {
            t = c.text;
            break;
        }
    }
    // Short form doubling: "#F0A" becomes "#FF00AA".
    if (t.size() == 4 && t.startsWith(u'#')) {
        QString doubled(1, u'#');
        for (int i = 1; i < 4; ++i)
            doubled.append(t[i]).append(t[i]);
        t = doubled;
    }
    // Six characters get a "#", so "#12345" becomes "##12345" and then fails at the digit check.
    if (t.size() == 6)
        t.prepend(u'#');
    if (t.size() != 7 || !t.startsWith(u'#'))
        return std::nullopt;
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
        const int hi = hexDigit(t[1 + 2 * i]);
        const int lo = hexDigit(t[2 + 2 * i]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        // For "C8", hi 12 and lo 8 give 200.
        rgb[i] = hi * 16 + lo;
    }
    return RgbColor(rgb[0], rgb[1], rgb[2]);
}

} // namespace qm::core
