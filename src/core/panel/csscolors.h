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

// Red, green and blue bytes of a colour value.
constexpr ColorValue RgbColor(int red, int green, int blue)
{
    return ColorValue(red & 0xFF) | ColorValue(green & 0xFF) << 8 | ColorValue(blue & 0xFF) << 16;
}

} // namespace qm::core
