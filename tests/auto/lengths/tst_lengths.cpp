/*
 * Table-driven checks of the panel's length helpers. They cover which keys a length field lets
 * through while typing, and how its text reads as a number and as a rounded tag. They also cover
 * how the text is cleaned when the field is left, how the arrows and the up-down step it, and how
 * a CSS value is split loosely or parsed strictly. Each _data slot declares columns and adds rows,
 * and QtTest feeds them one at a time to the slot of the same name. That slot fetches them by
 * column name and compares the helper's result field by field.
 */
#include "core/panel/lengths.h"

#include <QtTest>

using namespace qm::core;

class tst_Lengths : public QObject
{
    Q_OBJECT
private slots:
    // QtTest pairs each X_data slot with X by name: the data slot runs first and each of its rows
    // becomes a separate test case.
    void keyFilter_data();
    void keyFilter();
    void numericValueAndTag_data();
    void numericValueAndTag();
    void exitCleaning_data();
    void exitCleaning();
    void arrowClick_data();
    void arrowClick();
    // upDownRange has no data slot; its checks run once, on the limits UpDownMin and UpDownMax and
    // their neighbours.
    void upDownRange();
    void splitValue_data();
    void splitValue();
    void parseLength_data();
    void parseLength();
};

void tst_Lengths::keyFilter_data()
{
    // text is the field before the key and key the pressed character; the rest are expected
    // results, with textOut being the text the filter hands back.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("keyOut");
    QTest::addColumn<QString>("textOut");
    QTest::addColumn<bool>("caretAtStart");
    QTest::newRow("digit") << "12"
                           << "3" << true << "3"
                           << "12" << false;
    QTest::newRow("comma becomes point") << ""
                                         << "," << true << "."
                                         << "" << false;
    QTest::newRow("second point refused") << "1.5"
                                          << "." << false << "."
                                          << "1.5" << false;
    QTest::newRow("comma after point refused") << "1.5"
                                               << "," << false << ","
                                               << "1.5" << false;
    // The minus is accepted but the returned text stays 12; only caretAtStart is set, so the
    // filter itself never puts the sign into the text.
    QTest::newRow("minus goes in front") << "12"
                                         << "-" << true << "-"
                                         << "12" << true;
    // A second minus is refused, yet the returned text loses its sign: -12 comes back as 12, so
    // pressing minus on a signed value removes the sign.
    QTest::newRow("second minus takes the sign away") << "-12"
                                                      << "-" << false << "-"
                                                      << "12" << false;
    QTest::newRow("letter refused") << "12"
                                    << "a" << false << "a"
                                    << "12" << false;
    // A minus anywhere but in front blocks further digits, while a leading minus in the next row
    // does not.
    QTest::newRow("digit after inner minus refused") << "1-2"
                                                     << "3" << false << "3"
                                                     << "1-2" << false;
    QTest::newRow("digit after leading minus") << "-1"
                                               << "3" << true << "3"
                                               << "-1" << false;
    // The limit is on the value, not the text length: 9999 still takes a digit, giving a
    // five-digit text, while 10000 refuses printable keys, the minus included, though that row
    // still expects caretAtStart.
    QTest::newRow("over 9999 refuses printable keys") << "10000"
                                                      << "1" << false << "1"
                                                      << "10000" << false;
    QTest::newRow("9999 still takes a key") << "9999"
                                            << "1" << true << "1"
                                            << "9999" << false;
    QTest::newRow("minus on big number refused") << "10000"
                                                 << "-" << false << "-"
                                                 << "10000" << true;
    // Backspace passes even above the limit, so a too large value can still be shortened.
    QTest::newRow("backspace always passes") << "10000"
                                             << "\b" << true << "\b"
                                             << "10000" << false;
}

void tst_Lengths::keyFilter()
{
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(bool, accepted);
    QFETCH(QString, keyOut);
    QFETCH(QString, textOut);
    QFETCH(bool, caretAtStart);
    // Every row's key column holds exactly one character, the backspace row included, so at(0)
    // always has a character to read.
    const LengthKey r = FilterLengthKey(text, key.at(0));
    QCOMPARE(r.accepted, accepted);
    // keyOut is checked only for accepted keys; for refused rows whatever the result carries in
    // key is ignored.
    if (accepted)
        QCOMPARE(QString(r.key), keyOut);
    QCOMPARE(r.text, textOut);
    QCOMPARE(r.caretAtStart, caretAtStart);
}

void tst_Lengths::numericValueAndTag_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("tag");
    // Empty text and a lone minus both read as 0, for the value and for the tag.
    QTest::newRow("empty") << "" << 0.0 << 0;
    QTest::newRow("lone minus") << "-" << 0.0 << 0;
    QTest::newRow("integer") << "12" << 12.0 << 12;
    // The tag rounds halves to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2, while
    // 2.51 lies above the half and gives 3.
    QTest::newRow("half rounds to even down") << "2.5" << 2.5 << 2;
    QTest::newRow("half rounds to even up") << "3.5" << 3.5 << 4;
    QTest::newRow("negative half") << "-2.5" << -2.5 << -2;
    QTest::newRow("not a half") << "2.51" << 2.51 << 3;
    // .5 reads as 0.5, and being a half its tag goes to the even neighbour 0.
    QTest::newRow("leading point") << ".5" << 0.5 << 0;
    // Reading stops at the second point instead of failing: 1.2.3 gives 1.2 and tag 1.
    QTest::newRow("reading stops at junk") << "1.2.3" << 1.2 << 1;
}

void tst_Lengths::numericValueAndTag()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(int, tag);
    // QCOMPARE on doubles uses a fuzzy compare, so a value read from text such as 2.51 matches the
    // literal.
    QCOMPARE(LengthNumericValue(text), value);
    QCOMPARE(LengthTagOf(text), tag);
}

void tst_Lengths::exitCleaning_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cleaned");
    QTest::addColumn<bool>("set");
    // -99999 marks an empty optional: exitCleaning reads upDown with value_or of the same number,
    // so rows that leave the up-down alone compare equal to it.
    QTest::addColumn<int>("upDown"); // -99999: unchanged
    const int unchanged = -99999;
    // The comma turns into a point on leaving, and the integer part 1 goes to the up-down.
    QTest::newRow("comma becomes point") << "1,5"
                                         << "1.5" << true << 1;
    // Letters are dropped from the text, but this row leaves the up-down unchanged.
    QTest::newRow("letters removed") << "12a3"
                                     << "123" << true << unchanged;
    // A second point is not removed on leaving; the integer part before the first point, 1, still
    // reaches the up-down.
    QTest::newRow("two points kept, first part counts") << "1.2.3"
                                                        << "1.2.3" << true << 1;
    // Text with no digit at all cleans to empty, and set is false.
    QTest::newRow("only letters: not set") << "abc"
                                           << "" << false << unchanged;
    // .5 has no integer part, so the up-down is left alone; -.5 in the next row differs, its lone
    // minus reading as 0.
    QTest::newRow("leading point: no integer part") << ".5"
                                                    << ".5" << true << unchanged;
    QTest::newRow("lone minus before point reads 0") << "-.5"
                                                     << "-.5" << true << 0;
    // The integer part 40000 is held to 10000 for the up-down, while the text keeps 40000.5.
    QTest::newRow("integer part kept in range") << "40000.5"
                                                << "40000.5" << true << 10000;
    QTest::newRow("negative integer part") << "-7,25"
                                           << "-7.25" << true << -7;
}

void tst_Lengths::exitCleaning()
{
    QFETCH(QString, text);
    QFETCH(QString, cleaned);
    QFETCH(bool, set);
    QFETCH(int, upDown);
    const LengthExit r = CleanLengthOnExit(text);
    QCOMPARE(r.text, cleaned);
    QCOMPARE(r.set, set);
    // value_or(-99999) turns an empty optional into the column's marker, so one int column covers
    // both cases.
    QCOMPARE(r.upDown.value_or(-99999), upDown);
}

void tst_Lengths::arrowClick_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("up");
    QTest::addColumn<QString>("down");
    // Empty text and a lone minus step from 0, giving 1 up and -1 down; a whole number steps by
    // one.
    QTest::newRow("empty field") << "" << 0 << "1"
                                 << "-1";
    QTest::newRow("integer") << "7" << 0 << "8"
                             << "6";
    // A decimal is not stepped: both arrows give its tag, so 2.5 becomes 2 and 3.5 becomes 4
    // whichever arrow is pressed.
    QTest::newRow("decimal takes the tag (2.5)") << "2.5" << 2 << "2"
                                                 << "2";
    QTest::newRow("decimal takes the tag (3.5)") << "3.5" << 4 << "4"
                                                 << "4";
    QTest::newRow("lone minus reads 0") << "-" << 0 << "1"
                                        << "-1";
}

void tst_Lengths::arrowClick()
{
    QFETCH(QString, text);
    QFETCH(int, tag);
    QFETCH(QString, up);
    QFETCH(QString, down);
    // The tag is passed in rather than computed here; for the decimal rows it equals what
    // LengthTagOf gives for the same text.
    QCOMPARE(StepLength(text, tag, true), up);
    QCOMPARE(StepLength(text, tag, false), down);
}

void tst_Lengths::upDownRange()
{
    // Steps inside the range give the next value; a step past UpDownMax going up or past UpDownMin
    // going down gives no value at all rather than a clamped one.
    QCOMPARE(StepUpDown(0, true), std::optional<int>(1));
    QCOMPARE(StepUpDown(UpDownMax - 1, true), std::optional<int>(UpDownMax));
    QCOMPARE(StepUpDown(UpDownMax, true), std::nullopt);
    QCOMPARE(StepUpDown(UpDownMin, false), std::nullopt);
    // UpDownMin itself can still step up by one.
    QCOMPARE(StepUpDown(UpDownMin, true), std::optional<int>(UpDownMin + 1));
}

void tst_Lengths::splitValue_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("unit");
    // Unit comes back upper-cased and holds at most the first two letters: 10pxt gives PX, and
    // 1.2rem gives RE.
    QTest::newRow("pixels") << "10px"
                            << "10"
                            << "PX";
    QTest::newRow("negative em") << "-1.5em"
                                 << "-1.5"
                                 << "EM";
    QTest::newRow("percent") << "50%"
                             << "50"
                             << "%";
    QTest::newRow("bare number") << "1.5"
                                 << "1.5"
                                 << "";
    QTest::newRow("only the first two letters") << "10pxt"
                                                << "10"
                                                << "PX";
    // auto gives an empty number and the unit T, so letters are not checked against any list of
    // units here.
    QTest::newRow("keyword gives scattered letters") << "auto"
                                                     << ""
                                                     << "T";
    QTest::newRow("rem: a unit of the chooser") << "1.2rem"
                                                << "1.2"
                                                << "RE";
}

void tst_Lengths::splitValue()
{
    QFETCH(QString, value);
    QFETCH(QString, number);
    QFETCH(QString, unit);
    const ValueEndRazmer r = SplitValue(value);
    // Value is expected to keep the whole input as given.
    QCOMPARE(r.Value, value);
    QCOMPARE(r.Number, number);
    QCOMPARE(r.Unit, unit);
}

void tst_Lengths::parseLength_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("unit");
    // Unlike SplitValue, parseLength keeps the unit whole and in the case it was written: 12Px
    // keeps Px.
    QTest::newRow("number and unit") << "12px" << true << "12"
                                     << "px";
    QTest::newRow("unit as written, any case") << "12Px" << true << "12"
                                               << "Px";
    QTest::newRow("negative decimal") << "-1.5em" << true << "-1.5"
                                      << "em";
    QTest::newRow("leading point, percent") << ".5%" << true << ".5"
                                            << "%";
    QTest::newRow("no unit") << "0" << true << "0"
                             << "";
    // Each of these would not be written back as it stands.
    QTest::newRow("blank before the unit") << "12 px" << false << ""
                                           << "";
    // A plus sign, an exponent, a second point or an inner minus each make the whole value
    // invalid; number and unit are then not compared.
    QTest::newRow("plus sign") << "+12px" << false << ""
                               << "";
    QTest::newRow("exponent") << "1e3px" << false << ""
                              << "";
    QTest::newRow("two points") << "1.2.3px" << false << ""
                                << "";
    QTest::newRow("inner minus") << "1-2px" << false << ""
                                 << "";
    // vmin is refused while rem in a later row is accepted, so only units from a fixed set pass.
    QTest::newRow("unit the chooser lacks") << "1.2vmin" << false << ""
                                            << "";
    QTest::newRow("rem, vw and vh are offered") << "1.2rem" << true << "1.2"
                                                << "rem";
    // 1.px is refused because a point must be followed by a digit, though a leading point as in
    // .5% is accepted.
    QTest::newRow("point without fraction: no CSS number") << "1.px" << false << ""
                                                           << "";
    // Sign and point with no digit make no number, so -.px is invalid.
    QTest::newRow("no digit") << "-.px" << false << ""
                              << "";
    QTest::newRow("keyword") << "auto" << false << ""
                             << "";
}

void tst_Lengths::parseLength()
{
    QFETCH(QString, value);
    QFETCH(bool, valid);
    QFETCH(QString, number);
    QFETCH(QString, unit);
    // The call names its namespace because this class's slot parseLength would otherwise hide the
    // free function of the same name.
    const std::optional<LengthParts> length = qm::core::parseLength(value);
    QCOMPARE(length.has_value(), valid);
    if (valid) {
        // Number and unit are compared only when a value is expected, since the optional is empty
        // otherwise.
        QCOMPARE(length->number.toString(), number);
        QCOMPARE(length->unit.toString(), unit);
    }
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, enough for helpers that need no
// widgets.
QTEST_GUILESS_MAIN(tst_Lengths)
#include "tst_lengths.moc"
