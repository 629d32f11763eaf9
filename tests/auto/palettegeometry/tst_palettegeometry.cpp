/*
 * Tests the palette picker's pure geometry: the web-safe swatches laid out by row and column,
 * mapping a pixel to a swatch colour or to nothing, the hex text shown for a colour, and where the
 * picker window is placed near the pointer. sampling ties sampleAt to sampleText, and
 * everySwatchPixelIsItsCell ties the drawn picture (pixelColor) to the cell arithmetic
 * (swatchColor), so the picture and the hit test cannot drift apart. The functions take plain
 * numbers and need no widgets, hence the GUI-less main.
 */
#include "core/dialogs/palettegeometry.h"
#include <QSet>
#include <QtTest>

using namespace qm::core;

using namespace PaletteGeometry;

class tst_PaletteGeometry : public QObject
{
    Q_OBJECT

private slots:
    void swatches();
    void sampling_data();
    void sampling();
    void everySwatchPixelIsItsCell();
    void sampleTexts_data();
    void sampleTexts();
    void placement_data();
    void placement();
};

// The 216 cells hold the 216 web-safe colours, each exactly once.
void tst_PaletteGeometry::swatches()
{
    QSet<quint32> colors;
    for (int r = 0; r < Rows; ++r) {
        for (int c = 0; c < Columns; ++c) {
            const quint32 color = swatchColor(r, c);
            const Rgb rgb = RgbOf(color);
            // Every channel must be a multiple of 0x33, giving six levels per channel; together
            // with the set reaching 216 distinct values, every 6×6×6 combination appears.
            for (int part : {rgb.red, rgb.green, rgb.blue})
                QVERIFY(part % 0x33 == 0);
            colors.insert(color);
        }
    }
    QCOMPARE(colors.size(), 216);
    // These four pin the order: along the first row blue rises to 0xFF by column 5, column 6
    // starts the next red level, row 1 begins at red 0x99 and row 2 at green 0x33.
    QCOMPARE(swatchColor(0, 5), RgbColor(0, 0, 0xFF)); // first row: the blues
    QCOMPARE(swatchColor(0, 6), RgbColor(0x33, 0, 0));
    QCOMPARE(swatchColor(1, 0), RgbColor(0x99, 0, 0));
    QCOMPARE(swatchColor(2, 0), RgbColor(0, 0x33, 0));
}

void tst_PaletteGeometry::sampling_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("text"); // empty: nothing sampled
    QTest::newRow("first swatch") << QPoint(2, 2) << "#000000";
    QTest::newRow("first swatch, far corner") << QPoint(9, 13) << "#000000";
    // Column 17, row 11, at offset (9, 13) inside its cell, as with the first swatch's far corner:
    // the last swatch is covered to the same corner.
    QTest::newRow("last swatch") << QPoint(17 * 11 + 9, 11 * 15 + 13) << "#FFFFFF";
    QTest::newRow("magenta") << QPoint(17 * 11 + 5, 1 * 15 + 5) << "#FF00FF";
    QTest::newRow("pure red") << QPoint(12 * 11 + 5, 1 * 15 + 5) << "#FF0000";
    QTest::newRow("pure blue") << QPoint(5 * 11 + 2, 2) << "#0000FF";
    // Within each period x offsets 10, 0 and 1 lie on the grid, as do y offsets 14, 0 and 1; such
    // a point samples nothing rather than a neighbouring swatch.
    QTest::newRow("grid column 0") << QPoint(11, 5) << "";
    QTest::newRow("grid column 1") << QPoint(12, 5) << "";
    QTest::newRow("grid column 10") << QPoint(10, 5) << "";
    QTest::newRow("grid row 0") << QPoint(5, 15) << "";
    QTest::newRow("grid row 1") << QPoint(5, 1) << "";
    QTest::newRow("grid row 14") << QPoint(5, 14) << "";
    // Image1 is two pixels wider and higher than the picture.
    QTest::newRow("right of the picture") << QPoint(198, 5) << "";
    QTest::newRow("below the picture") << QPoint(5, 181) << "";
    QTest::newRow("beyond a cell period") << QPoint(200 + 5, 5) << "";
    QTest::newRow("negative") << QPoint(-9, 5) << "";
}

void tst_PaletteGeometry::sampling()
{
    QFETCH(QPoint, at);
    QFETCH(QString, text);
    const std::optional<quint32> color = sampleAt(at.x(), at.y());
    // An empty expected text means sampleAt must return no value at all.
    QCOMPARE(color.has_value(), !text.isEmpty());
    if (color)
        QCOMPARE(sampleText(*color), text);
}

// The picker samples the picture's pixels; the picture and the cell
// arithmetic must agree everywhere, or a swatch edge picks its neighbour.
void tst_PaletteGeometry::everySwatchPixelIsItsCell()
{
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            // Grid pixels are skipped: they belong to no cell, so only swatch pixels are compared.
            if (onSwatch(x, y))
                QCOMPARE(pixelColor(x, y), swatchColor(y / CellHeight, x / CellWidth));
        }
    }
}

void tst_PaletteGeometry::sampleTexts_data()
{
    QTest::addColumn<quint32>("color");
    QTest::addColumn<QString>("text");
    // The value keeps red in its low byte and blue in its third: 0x000000FF prints as #FF0000 and
    // 0x00FF0000 as #0000FF.
    QTest::newRow("red") << 0x000000FFu << "#FF0000";
    QTest::newRow("green") << 0x0000FF00u << "#00FF00";
    QTest::newRow("blue") << 0x00FF0000u << "#0000FF";
    QTest::newRow("mixed") << RgbColor(0x12, 0xAB, 0x0C) << "#12AB0C";
    QTest::newRow("black") << 0u << "#000000";
    // A value with the top bit set yields empty text instead of a hex string.
    QTest::newRow("system colour") << 0x8000000Fu << "";
}

void tst_PaletteGeometry::sampleTexts()
{
    QFETCH(quint32, color);
    QFETCH(QString, text);
    QCOMPARE(PaletteGeometry::sampleText(color), text);
}

void tst_PaletteGeometry::placement_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("topLeft");
    // DL at (77, 198) in a window 220 wide: the window starts 97 left of
    // the pointer and 229 above it.
    QTest::newRow("middle") << QPoint(400, 500) << QRect(0, 0, 1024, 768)
                            << QPoint(400 - 77 - 20, 500 - 198 - 31);
    // 1020 − 97 = 923 would end at 1143, past 1024, so the left edge is pulled back to 1024 − 220
    // = 804; the top is computed as in the middle case.
    QTest::newRow("right edge") << QPoint(1020, 500) << QRect(0, 0, 1024, 768)
                                << QPoint(1024 - 220, 500 - 198 - 31);
    QTest::newRow("exactly fits") << QPoint(1024 - 220 + 97, 300) << QRect(0, 0, 1024, 768)
                                  << QPoint(1024 - 220, 300 - 229);
    // The screen's right edge is 1024 + 900 = 1924; 1900 − 97 = 1803 would end at 2023, so the
    // window moves to 1924 − 220 = 1704.
    QTest::newRow("second screen")
        << QPoint(1900, 400) << QRect(1024, 0, 900, 700) << QPoint(1924 - 220, 400 - 229);
    // Only the right edge is corrected.
    QTest::newRow("near top left")
        << QPoint(10, 10) << QRect(0, 0, 1024, 768) << QPoint(10 - 97, 10 - 229);
}

void tst_PaletteGeometry::placement()
{
    QFETCH(QPoint, pointer);
    QFETCH(QRect, screen);
    QFETCH(QPoint, topLeft);
    QCOMPARE(pickerTopLeft(pointer, QPoint(77, 198), QSize(220, 250), screen), topLeft);
}

QTEST_GUILESS_MAIN(tst_PaletteGeometry)
#include "tst_palettegeometry.moc"
