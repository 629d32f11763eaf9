/*
 * Tests the sheet file layer, which turns raw file bytes into text lines and back.
 * decodeSheetBytes yields the lines together with a TextFormat holding the encoding, byte-order
 * mark and line end. encodeSheetLines writes lines back under that format, and SheetFileLines
 * reads the same lines in place from the bytes, with character offsets. Each data function fills
 * QTest rows whose columns its paired slot fetches by name. The later slots take the whole-file
 * decode as the reference that the other paths must match, and the code-page pair is checked
 * against Qt's own converter.
 */
#include "core/io/cp1251.h"
#include "core/io/sheetfile.h"

#include <QStringDecoder>
#include <QTest>

using namespace qm::core;

using Enc = TextFormat::Encoding;

class tst_SheetFile : public QObject
{
    Q_OBJECT
private slots:
    void lines_data();
    void lines();
    void encodingDetected_data();
    void encodingDetected();
    void cp1251AgreesWithTheSystemConverter();
    void writtenBackTheSameWay_data();
    void writtenBackTheSameWay();
    void linesReadOneAtATime_data();
    void linesReadOneAtATime();
};

// A final break adds no empty last line. When breaks are mixed, the first one found sets lineEnd.
// With no break at all, as in the empty file, lineEnd is "\r\n".
void tst_SheetFile::lines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("lineEnd");
    QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"} << "\r\n";
    QTest::newRow("lf, no final break") << QByteArray("a\nb") << QStringList{"a", "b"} << "\n";
    QTest::newRow("cr") << QByteArray("a\rb\r") << QStringList{"a", "b"} << "\r";
    QTest::newRow("mixed keeps the first")
        << QByteArray("a\nb\r\nc\rd") << QStringList{"a", "b", "c", "d"} << "\n";
    QTest::newRow("empty lines") << QByteArray("\r\n\r\nx") << QStringList{"", "", "x"} << "\r\n";
    // Lines longer than the scanner's eight-character step.
    QTest::newRow("crlf across a step boundary")
        << QByteArray("0123456\r\n0123456789abcdef\r\nx")
        << QStringList{"0123456", "0123456789abcdef", "x"} << "\r\n";
    QTest::newRow("long lines, lone cr") << QByteArray("0123456789abcdefgh\r0123456789\n")
                                         << QStringList{"0123456789abcdefgh", "0123456789"} << "\r";
    QTest::newRow("empty file") << QByteArray() << QStringList{} << "\r\n";
    // The explicit length 6 is needed because the literal holds zero bytes, which would otherwise
    // end the QByteArray early. The zeros after the text are dropped rather than read as a line.
    QTest::newRow("zero padding ends the text")
        << QByteArray("a\r\n\0\0\0", 6) << QStringList{"a"} << "\r\n";
}

void tst_SheetFile::lines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QFETCH(QString, lineEnd);
    // Every row here must decode with ok set, so none of them is a refusal.
    const DecodedText d = decodeSheetBytes(bytes);
    QVERIFY(d.ok);
    QCOMPARE(d.lines(), lines);
    QCOMPARE(d.format.lineEnd, lineEnd);
}

void tst_SheetFile::encodingDetected_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<bool>("bom");
    QTest::addColumn<QString>("firstLine");
    // Pure ASCII counts as Windows1251, not UTF-8. Only bytes that form valid multibyte UTF-8 move
    // detection to Utf8.
    QTest::newRow("ascii") << QByteArray("A {}") << int(Enc::Windows1251) << false << "A {}";
    QTest::newRow("1251 cyrillic")
        << QByteArray("/* \xcf\xf0\xe8\xe2\xe5\xf2 */") << int(Enc::Windows1251) << false
        << QStringLiteral("/* Привет */");
    QTest::newRow("utf-8 cyrillic") << QStringLiteral("/* Привет */").toUtf8() << int(Enc::Utf8)
                                    << false << QStringLiteral("/* Привет */");
    QTest::newRow("utf-8 bom") << QByteArray("\xEF\xBB\xBF"
                                             "A {}")
                               << int(Enc::Utf8) << true << "A {}";
    // The length is given because of the zero bytes. The BOM is not part of the first line, which
    // decodes to "A{".
    QTest::newRow("utf-16le bom") << QByteArray("\xFF\xFE"
                                                "A\0{\0",
                                                6)
                                  << int(Enc::Utf16LE) << true << "A{";
    // Invalid and overlong UTF-8 sequences do not fail decoding. They fall back to 1251, ok stays
    // true, and each byte becomes one character.
    QTest::newRow("broken utf-8 is 1251")
        << QByteArray("\xD0\xD0") << int(Enc::Windows1251) << false << QStringLiteral("РР");
    QTest::newRow("overlong utf-8 is 1251")
        << QByteArray("\xC0\xAF") << int(Enc::Windows1251) << false << QStringLiteral("АЇ");
}

void tst_SheetFile::encodingDetected()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    QFETCH(bool, bom);
    QFETCH(QString, firstLine);
    const DecodedText d = decodeSheetBytes(bytes);
    QVERIFY(d.ok);
    QCOMPARE(int(d.format.encoding), encoding);
    QCOMPARE(d.format.bom, bom);
    // value(0) returns an empty string when there are no lines, so a decode without lines fails
    // the comparison instead of crashing.
    QCOMPARE(d.lines().value(0), firstLine);
}

// Decodes every byte value from 0 to 255 and compares it with Qt's windows-1251 converter, then
// encodes the result back and expects the identical 256 bytes.
void tst_SheetFile::cp1251AgreesWithTheSystemConverter()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString ours = decodeCp1251(all);
    QStringDecoder system("windows-1251");
    const QString theirs = system.decode(all);
    // One character per byte, so index b of ours matches byte b of the input.
    QCOMPARE(ours.size(), 256);
    for (int b = 0; b < 256; ++b)
        if (b != 0x98) // undefined in the code page: we keep the byte
            QCOMPARE(ours.at(b), theirs.at(b));
    QByteArray back;
    QVERIFY(encodeCp1251(ours, &back));
    QCOMPARE(back, all);
    // A character with no place in the code page makes encodeCp1251 return false.
    QVERIFY(!encodeCp1251(QStringLiteral("→"), &back));
}

void tst_SheetFile::writtenBackTheSameWay_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("1251 crlf") << QByteArray("A {\r\n/* \xcf\xf0\xe8\xe2\xe5\xf2 */\r\n}\r\n");
    QTest::newRow("utf-8 lf") << QStringLiteral("A {\n/* Привет */\n}\n").toUtf8();
    QTest::newRow("utf-8 bom cr") << QByteArray("\xEF\xBB\xBF") +
                                         QStringLiteral("A {\r}\r").toUtf8();
    // The length 8 keeps the zero bytes. BOM, 'A', then "\r\n", each as a big-endian pair.
    QTest::newRow("utf-16be") << QByteArray("\xFE\xFF\0A\0\r\0\n", 8);
}

void tst_SheetFile::writtenBackTheSameWay()
{
    QFETCH(QByteArray, bytes);
    DecodedText d = decodeSheetBytes(bytes);
    QVERIFY(d.ok);
    // It starts true, so the check below proves that encodeSheetLines itself writes false for
    // these inputs.
    bool switched = true;
    // Encoding with the format found on reading must give the original bytes exactly, including
    // the BOM and the final break.
    QCOMPARE(encodeSheetLines(d.lines(), &d.format, &switched), bytes);
    QVERIFY(!switched);
}

// The rows include refusals (a zero inside the text, broken UTF-8 after a BOM, UTF-16 with an odd
// byte), so the line view must refuse with the same error as the whole-file decode.
void tst_SheetFile::linesReadOneAtATime_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray bom("\xEF\xBB\xBF");
    QTest::newRow("crlf") << QByteArray("a\r\nb\r\n");
    QTest::newRow("lf, no final break") << QByteArray("a\nb");
    QTest::newRow("cr") << QByteArray("a\rb\r");
    QTest::newRow("mixed") << QByteArray("a\nb\r\nc\rd");
    QTest::newRow("empty lines") << QByteArray("\r\n\r\nx");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("zero padding ends the text") << QByteArray("a\r\n\0\0\0", 6);
    QTest::newRow("1251 cyrillic") << QByteArray("/* \xcf\xf0\xe8\xe2\xe5\xf2 */\r\nx");
    QTest::newRow("utf-8 cyrillic") << QStringLiteral("/* Привет */\r\nё").toUtf8();
    QTest::newRow("utf-8 mark") << bom + "A {}\r}\r";
    QTest::newRow("utf-16le") << QByteArray("\xFF\xFE"
                                            "A\0\r\0\n\0{\0",
                                            10);
    QTest::newRow("utf-16be") << QByteArray("\xFE\xFF\0A\0\r\0\n", 8);
    QTest::newRow("broken utf-8 is 1251") << QByteArray("\xD0\xD0\nx");
    QTest::newRow("overlong utf-8 is 1251") << QByteArray("\xC0\xAF");
    QTest::newRow("marks at line starts, utf-8")
        << QStringLiteral("Привет\n").toUtf8() + bom + "a\r\n" + bom;
    QTest::newRow("two marks first") << bom + bom + "x\ny";
    QTest::newRow("a zero inside: refused") << QByteArray("a\0b", 3);
    QTest::newRow("broken utf-8 after a mark: refused") << bom + "\xD0\xD0";
    QTest::newRow("utf-16 with an odd byte: refused") << QByteArray("\xFF\xFE"
                                                                     "A\0B",
                                                                     5);
    // Cycles the line ends by i % 3: 0 gives "\r\n", 1 gives "\n", 2 gives "\r". Every pair of
    // ends therefore meets, over far more bytes than one scanner step.
    QByteArray many;
    for (int i = 0; i < 200; ++i)
        many += "line " + QByteArray::number(i) + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
    QTest::newRow("many lines, every line end") << many;
    // One run of 1251 bytes in the middle makes the whole file non-UTF-8, so the lines on both
    // sides must also decode as 1251.
    QTest::newRow("many lines, 1251") << many + "\xcf\xf0\xe8\r\n" + many;
    QTest::newRow("ends in a bare cr before lf-less end") << QByteArray("a\r\r\n\rb");
    QByteArray wide;
    // Each line holds a two-byte and a four-byte UTF-8 character, the latter two QChars, so byte
    // positions and character offsets drift apart.
    for (int i = 0; i < 80; ++i)
        wide += QStringLiteral("/* ё %1 😀 */\n").arg(i).toUtf8();
    QTest::newRow("many lines, utf-8 of two and four bytes") << wide;
}

// The view of a file on disk reads its lines where they stand in the bytes:
// the same lines, or the same refusal, as decoding the whole file, and the
// same offsets (a line break counted as one character).
void tst_SheetFile::linesReadOneAtATime()
{
    QFETCH(QByteArray, bytes);
    const DecodedText whole = decodeSheetBytes(bytes);
    const SheetFileLines lines(bytes);
    QCOMPARE(lines.ok(), whole.ok);
    QCOMPARE(lines.error(), whole.error);
    QCOMPARE(lines.count(), whole.lineCount());
    const QStringList expected = whole.lines();
    qsizetype offset = 0;
    for (qsizetype i = 0; i < lines.count(); ++i) {
        QCOMPARE(lines.line(i), expected.at(i));
        QCOMPARE(lines.offsetOf(i), offset);
        // lineAt gives i both for the line's first character and for the position just past its
        // last one, where the break stands.
        QCOMPARE(lines.lineAt(offset), i);
        QCOMPARE(lines.lineAt(offset + expected.at(i).size()), i);
        offset += expected.at(i).size() + 1;
    }
    if (lines.count() > 0) {
        // The length excludes a break after the last line, hence offset - 1.
        QCOMPARE(lines.length(), offset - 1);
        QCOMPARE(lines.lineAt(offset + 5), lines.count() - 1);
        QCOMPARE(lines.lineAt(-1), 0);
    }
}

QTEST_GUILESS_MAIN(tst_SheetFile)
#include "tst_sheetfile.moc"
