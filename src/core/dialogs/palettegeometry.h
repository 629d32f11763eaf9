#pragma once
#include "core/panel/csscolors.h"

#include <optional>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace qm::core {

// The web-safe palette of the colour picker: a 198 by 180 picture of 18 by 12
// cells, each an 11 by 15 pixel swatch framed by grid lines. Colours are
// 0x00BBGGRR values (red in the lowest byte); a value with a non-zero highest
// byte stands for a system colour, not for red, green and blue.
namespace PaletteGeometry {

constexpr int Width = 198;
constexpr int Height = 180;
constexpr int CellWidth = 11;
constexpr int CellHeight = 15;
constexpr int Columns = 18;
constexpr int Rows = 12;

// The "nothing picked" answer of the picker (-1 as a colour value).
constexpr quint32 NoColorPicked = 0xFFFFFFFFu;

constexpr bool isSystemColor(quint32 color)
{
    return (color & 0xFF000000u) != 0;
}

// The swatch colour of the cell in row r and column c.
quint32 swatchColor(int row, int column);
// Whether (x, y), relative to the picture's top left corner, lies on a
// swatch rather than on a grid line or outside the picture.
bool onSwatch(int x, int y);
// Every pixel of the picture, grid lines included.
quint32 pixelColor(int x, int y);
// The colour to sample at (x, y): the swatch there, or nothing on a grid line.
std::optional<quint32> sampleAt(int x, int y);
// "#RRGGBB" for a colour value; empty for a system colour, whose red, green
// and blue the picker does not know.
QString sampleText(quint32 color);

// Where the picker window goes for a pointer position: the exact-colour
// button `DL` (at dlPos in the window) comes to lie under the pointer, and
// the window is pulled back from the right edge of the screen.
QPoint pickerTopLeft(QPoint pointer, QPoint dlPos, QSize windowSize, QRect screen);

} // namespace PaletteGeometry

} // namespace qm::core
