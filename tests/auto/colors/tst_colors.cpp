/*
 * Checks the conversions between packed colour values and CSS colour text, and the packing and
 * unpacking of red, green and blue. A value holds red in its low byte, green in the middle byte
 * and blue in the third. Text is therefore written red first, so 0x123456 becomes "#563412". Names
 * come from NamedColors and are read only in capitals; other values print as "#" and six capital
 * hex digits.
 */
#include "core/panel/csscolors.h"

#include <QtTest>

using namespace qm::core;

class tst_Colors : public QObject
{
    Q_OBJECT
private slots:
    void colorToText_data();
    void colorToText();
    void textToColor_data();
    void textToColor();
    void everyValueRoundTrips();
    void packing_data();
    void packing();
};

void tst_Colors::colorToText_data()
{
    QTest::addColumn<quint32>("color");
    QTest::addColumn<QString>("text");
    QTest::newRow("black") << 0x000000u << "BLACK";
    QTest::newRow("red is the low byte") << 0x0000FFu << "RED";
    QTest::newRow("blue is the third byte") << 0xFF0000u << "BLUE";
    QTest::newRow("bytes written red first") << 0x123456u << "#563412";
    QTest::newRow("pure green is LIME") << 0x00FF00u << "LIME";
    // 0x00FF80 is red 0x80 and green 0xFF, which has no name, so it prints as hex.
    QTest::newRow("half-red green is no name") << 0x00FF80u << "#80FF00";
    QTest::newRow("capital hex digits") << 0xABCDEFu << "#EFCDAB";
    QTest::newRow("silver") << 0xC0C0C0u << "SILVER";
}

void tst_Colors::colorToText()
{
    QFETCH(quint32, color);
    QFETCH(QString, text);
    QCOMPARE(ColorToCssText(color), text);
}

void tst_Colors::textToColor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<quint32>("color");
    QTest::newRow("name") << "RED" << true << 0x0000FFu;
    QTest::newRow("LIME is pure green") << "LIME" << true << 0x00FF00u;
    // Each digit of #F0A is doubled to FF00AA, meaning red FF, green 00 and blue AA, which packs
    // to 0xAA00FF.
    QTest::newRow("#RGB doubles digits") << "#F0A" << true << 0xAA00FFu;
    QTest::newRow("RRGGBB without #") << "FF00AA" << true << 0xAA00FFu;
    QTest::newRow("#RRGGBB small letters") << "#ff00aa" << true << 0xAA00FFu;
    // A lower-case name is rejected, and an invalid text yields no value at all; the 0 in these
    // rows is never compared.
    QTest::newRow("names only in capitals") << "red" << false << 0u;
    QTest::newRow("six-letter name not in table") << "ORANGE" << false << 0u;
    QTest::newRow("functional form") << "RGB(1,2,3)" << false << 0u;
    QTest::newRow("five digits") << "#12345" << false << 0u;
    QTest::newRow("eight digits") << "#11223344" << false << 0u;
    QTest::newRow("non-hex digit") << "#12345G" << false << 0u;
    QTest::newRow("empty") << "" << false << 0u;
}

void tst_Colors::textToColor()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(quint32, color);
    const std::optional<ColorValue> c = CssTextToColor(text);
    QCOMPARE(c.has_value(), valid);
    if (valid)
        QCOMPARE(*c, color);
}

void tst_Colors::everyValueRoundTrips()
{
    for (const NamedColor &n : NamedColors())
        QCOMPARE(ColorToCssText(*CssTextToColor(n.name)), n.name);
    // Steps of 0x010307 change all three bytes at once and give 254 values, from 0 to 0xFFFDEB.
    // The loop ends because a quint32 passes 0xFFFFFF without wrapping.
    for (quint32 v = 0; v <= 0xFFFFFF; v += 0x010307)
        QCOMPARE(*CssTextToColor(ColorToCssText(v)), v);
}

void tst_Colors::packing_data()
{
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<quint32>("color");
    QTest::newRow("red is the low byte") << 0x12 << 0 << 0 << 0x000012u;
    QTest::newRow("green the middle one") << 0 << 0x34 << 0 << 0x003400u;
    QTest::newRow("blue the third") << 0 << 0 << 0x56 << 0x560000u;
    QTest::newRow("all three") << 0x12 << 0x34 << 0x56 << 0x563412u;
    QTest::newRow("white") << 0xFF << 0xFF << 0xFF << 0xFFFFFFu;
}

void tst_Colors::packing()
{
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(quint32, color);
    QCOMPARE(RgbColor(red, green, blue), color);
    // A system colour's mark in the highest byte is no part of the three.
    for (const quint32 packed : {color, color | 0x80000000u}) {
        const Rgb rgb = RgbOf(packed);
        QCOMPARE(rgb.red, red);
        QCOMPARE(rgb.green, green);
        QCOMPARE(rgb.blue, blue);
    }
}

// Only plain values are checked here, so QTEST_GUILESS_MAIN is enough.
QTEST_GUILESS_MAIN(tst_Colors)
#include "tst_colors.moc"
