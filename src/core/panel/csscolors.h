#pragma once
#include <optional>
#include <QList>
#include <QString>

namespace qm::core {

// A colour value of the panel: red in the lowest byte, then green, then blue
// (0x00BBGGRR).
using ColorValue = quint32;

struct NamedColor
{
    QString name; // capitals
    QString text; // "#RRGGBB"
};

// The sixteen names the panel writes and reads, in table order. "LIME" is the
// pure green browsers draw for it.
const QList<NamedColor> &NamedColors();

// "#" and six capital hexadecimal digits, red first, or the name of the
// table whose text that is.
QString ColorToCssText(ColorValue color);

// The colour of a declaration's colour text as the parser hands it over (in
// capitals): a name of NamedColors, #RGB, RRGGBB or #RRGGBB. Any other text
// is no colour value.
std::optional<ColorValue> CssTextToColor(const QString &text);

// The one place that knows the byte order: packs red, green and blue (each
// cut to its low byte) into a colour value, and takes them out again.
constexpr ColorValue RgbColor(int red, int green, int blue)
{
    return ColorValue(red & 0xFF) | ColorValue(green & 0xFF) << 8 | ColorValue(blue & 0xFF) << 16;
}

struct Rgb
{
    int red = 0;
    int green = 0;
    int blue = 0;
};

// The highest byte (a system colour's mark) is ignored.
constexpr Rgb RgbOf(ColorValue color)
{
    return {int(color & 0xFF), int(color >> 8 & 0xFF), int(color >> 16 & 0xFF)};
}

// "#" and six capital hexadecimal digits, red first, never a name.
QString ColorHexText(ColorValue color);

} // namespace qm::core
