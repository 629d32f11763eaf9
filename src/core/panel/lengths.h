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

// A length the panel shows and writes back as it stands: a well-formed number
// directly followed by a unit of the chooser (either case) or by nothing.
// Anything else (a blank, "+", an exponent, a keyword) is no length.
struct LengthParts
{
    QStringView number; // views into the parsed text
    QStringView unit;
};
std::optional<LengthParts> parseLength(QStringView value);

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
