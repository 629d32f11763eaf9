/*
 * Draws the colour picker's palette picture one pixel at a time, tells swatch pixels from grid
 * lines for sampling, and places the picker window. Each position is reduced modulo the cell size,
 * so a pixel's cell and its place inside that cell come from one division each.
 */
#include "core/dialogs/palettegeometry.h"

namespace qm::core {

namespace PaletteGeometry {

namespace {
constexpr int Step = 0x33;

bool insidePicture(int x, int y)
{
    return x >= 0 && y >= 0 && x < Width && y < Height;
}
} // namespace

quint32 swatchColor(int row, int column)
{
    Q_ASSERT(row >= 0 && row < Rows && column >= 0 && column < Columns);
    // Each channel index runs from 0 to 5, so six levels of Step give 216 colours, one per cell.
    // For example, row 1 and column 7 give RgbColor(4*Step, 0, Step).
    return RgbColor((3 * (row % 2) + column / 6) * Step, (row / 2) * Step, (column % 6) * Step);
}

bool onSwatch(int x, int y)
{
    if (!insidePicture(x, y))
        return false;
    const int cx = x % CellWidth;
    const int cy = y % CellHeight;
    // The swatch covers columns 2 to 9 and rows 2 to 13 of a cell. For example, x 13 gives cx 2,
    // which is on the swatch of column 1.
    return cx >= 2 && cx <= 9 && cy >= 2 && cy <= 13;
}

quint32 pixelColor(int x, int y)
{
    if (onSwatch(x, y))
        return swatchColor(y / CellHeight, x / CellWidth);
    // The swatches look pressed into the panel: a light outer line, a dark
    // inner one on the top and left edges.
    const int cx = x % CellWidth;
    const int cy = y % CellHeight;
    if (cx == 1 || cy == 1)
        return RgbColor(0x60, 0x60, 0x60);
    if (cx == 0 || cy == 0)
        return RgbColor(0xA0, 0xA0, 0xA0);
    return RgbColor(0xE8, 0xE8, 0xE8);
}

std::optional<quint32> sampleAt(int x, int y)
{
    if (!onSwatch(x, y))
        return std::nullopt;
    return pixelColor(x, y);
}

QString sampleText(quint32 color)
{
    if (isSystemColor(color))
        return QString();
    return ColorHexText(color);
}

QPoint pickerTopLeft(QPoint pointer, QPoint dlPos, QSize windowSize, QRect screen)
{
    QPoint topLeft(pointer.x() - dlPos.x() - 20, pointer.y() - dlPos.y() - 31);
    if (topLeft.x() + windowSize.width() > screen.x() + screen.width())
        topLeft.setX(screen.x() + screen.width() - windowSize.width());
    return topLeft;
}

} // namespace PaletteGeometry

} // namespace qm::core
