#pragma once
#include <optional>
#include <QString>

namespace qm::core {

// One parsed property value.
struct ValueEndRazmer
{
    QString Value;  // the value text, without the closing ";"
    QString Number; // its number characters ("-", "." and digits), in order
    QString Unit;   // its first two unit letters, upper case
    bool Found = false;

    bool operator==(const ValueEndRazmer &) const = default;
};

// "-", "." and the digits.
bool IsNumberChar(QChar c);
// "%" and the letters of the unit names, in either case.
bool IsUnitLetter(QChar c);
// Value, number characters and the first two unit letters of a value text.
ValueEndRazmer SplitValue(const QString &value);
// True for a unit the chooser offers ("px", "%", ...) or the empty unit;
// letter case is ignored.
bool IsKnownUnit(QStringView unit);
// A plain decimal number: an optional "-", digits with at most one point.
bool IsWellFormedNumber(QStringView number);
// A number as CSS reads it, in the plain form the panel writes: an optional
// "-", then digits, digits with a fraction, or a fraction (".5"). "1." is
// none: a browser drops the declaration.
bool IsCssNumber(QStringView number);

// A length the panel shows and writes back as it stands: a CSS number
// directly followed by a unit of the chooser (either case) or by nothing.
// Anything else (a blank, "+", an exponent, a keyword) is no length.
struct LengthParts
{
    QStringView number; // views into the parsed text
    QStringView unit;
};
std::optional<LengthParts> parseLength(QStringView value);

// What the property of a length field accepts besides the lengths of the
// chooser. Every field takes negative and zero values unless it says not.
struct LengthGrammar
{
    bool percent = true;     // "%"
    bool bareNumber = false; // a number without unit (line-height)
    bool negative = true;
};
// `row` is a LengthRow, or FontSizeRow for the font size box.
inline constexpr int FontSizeRow = -1;
LengthGrammar LengthGrammarOf(int row);
// Whether the chooser offers `unit` (empty: Z_off) for the field of `row`.
bool OffersUnit(int row, QStringView unit);
// Whether a parsed length is a value of the field's property as it stands.
bool IsLengthValue(int row, const LengthParts &length);
// The number a field writes for its text and unit caption, the unit
// following it: the text with a trailing point dropped (as typing leaves
// it); nothing when that is no value of the property (an empty or lone "-"
// text, a negative padding, a unit the property refuses). A number other
// than zero needs a unit where the property takes no bare number: an empty
// caption then becomes px, and `unit` says so.
std::optional<QStringView> LengthValueNumber(int row, QStringView text, QString *unit);

// Range of every up-down.
inline constexpr int UpDownMin = -10000;
inline constexpr int UpDownMax = 10000;

// What a key press does to a numeric field.
struct LengthKey
{
    bool accepted = false;
    QChar key;                 // the key that goes through ("," becomes ".")
    QString text;              // the edit's text before the key takes effect
    bool caretAtStart = false; // a minus goes in front of the number
};

// The key filter of a numeric field. text is the edit's text before the key.
LengthKey FilterLengthKey(const QString &text, QChar key);

// The numeric value of a field's text: a decimal number with an optional
// sign and fraction. An empty text or a lone minus reads as 0; reading stops
// at the first character that does not fit.
double LengthNumericValue(const QString &text);

// Rounds to the nearest integer, halves to the even neighbour.
int RoundHalfToEven(double value);

// The tag a key release stores: the rounded value of the text.
int LengthTagOf(const QString &text);

// Leaving a numeric field: the cleaned text and, when the text held a point,
// the new position of the up-down (its integer part, kept within range).
struct LengthExit
{
    QString text;
    bool set = false; // an empty text leaves the field not set
    std::optional<int> upDown;
};
LengthExit CleanLengthOnExit(const QString &text);

// The edit's text after a click on an up-down arrow. A decimal text becomes
// its tag; otherwise the integer steps by one. Never fails: a text that holds
// no integer reads as 0.
QString StepLength(const QString &text, int tag, bool up);

// The up-down's position after an arrow click, or nothing when the click
// would leave the range (such a click does not reach the field).
std::optional<int> StepUpDown(int position, bool up);

} // namespace qm::core
