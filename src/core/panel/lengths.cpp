/*
 * Reads, checks and edits the numbers of the panel's length fields. A value is split into number
 * and unit (SplitValue, parseLength), checked for plain CSS number form and a known unit, and then
 * checked against the per-row grammar from LengthGrammarOf (IsLengthValue, LengthValueNumber). The
 * rest serves typing. FilterLengthKey screens each key press, and LengthNumericValue reads the
 * text's leading number. The tag, the up-down position on leaving a field and an arrow step all
 * come from that number, kept within the int or up-down range.
 */
#include "core/panel/lengths.h"

#include "core/panel/panelvocabulary.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qm::core {

bool IsNumberChar(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'-' || u == u'.' || (u >= u'0' && u <= u'9');
}

bool IsUnitLetter(QChar c)
{
    const char16_t u = c.unicode();
    // Upper-cases only ASCII lower-case letters, by subtracting 32, so they match the upper-case
    // unit letters; "%" and other characters are looked up as they are.
    const QChar up = (u >= u'a' && u <= u'z') ? QChar(u - 32) : c;
    return UnitLetters().contains(up);
}

ValueEndRazmer SplitValue(const QString &value)
{
    ValueEndRazmer r;
    r.Value = value;
    // Number and unit characters are picked from anywhere in the text: "12px" gives Number "12"
    // and Unit "PX", "1.5em" gives "1.5" and "EM", and a third unit letter is skipped. Found is
    // set for any input, an empty one included.
    for (QChar c : value) {
        if (IsNumberChar(c))
            r.Number.append(c);
        else if (IsUnitLetter(c) && r.Unit.size() < 2)
            r.Unit.append(c.unicode() >= u'a' && c.unicode() <= u'z' ? QChar(c.unicode() - 32) : c);
    }
    r.Found = true;
    return r;
}

bool IsKnownUnit(QStringView unit)
{
    // Every unit is a few Latin letters or "%": compared letter by letter,
    // as this runs for every length the panel reads or writes.
    for (const UnitInfo &u : Units()) {
        const QString &caption = u.caption;
        if (caption.size() != unit.size())
            continue;
        bool same = true;
        // Each input letter is lower-cased and compared with the caption character for character,
        // so an empty unit matches only a caption that is empty as well.
        for (qsizetype i = 0; i < unit.size() && same; ++i) {
            char16_t c = unit[i].unicode();
            if (c >= u'A' && c <= u'Z')
                c += 32;
            same = c == caption[i].unicode();
        }
        if (same)
            return true;
    }
    return false;
}

bool IsWellFormedNumber(QStringView number)
{
    // After an optional minus, only ASCII digits and one point are allowed. A check with isDigit
    // alone would also take digits of other scripts. At least one digit is needed: "-" and "."
    // fail, while "3." and "-.5" pass.
    qsizetype i = number.startsWith(u'-') ? 1 : 0;
    int digits = 0;
    bool point = false;
    for (; i < number.size(); ++i) {
        const QChar c = number[i];
        if (c == u'.') {
            if (point)
                return false;
            point = true;
        } else if (c.isDigit() && c.unicode() < 128) {
            ++digits;
        } else {
            return false;
        }
    }
    return digits > 0;
}

bool IsCssNumber(QStringView number)
{
    if (!IsWellFormedNumber(number))
        return false;
    // "3." is well formed but is refused here; ".5" and "-0.5" pass.
    return !number.endsWith(u'.');
}

std::optional<LengthParts> parseLength(QStringView value)
{
    qsizetype end = 0;
    // The number ends at the first character that is not "-", ".", or a digit, and everything
    // after it is the unit. "12px" gives "12" and "px"; "12 px" gives the unit " px", which no
    // caption matches; "1-2px" gives "1-2", which fails IsCssNumber.
    while (end < value.size() && IsNumberChar(value[end]))
        ++end;
    const LengthParts parts{value.left(end), value.mid(end)};
    if (!IsCssNumber(parts.number) || !IsKnownUnit(parts.unit))
        return std::nullopt;
    return parts;
}

LengthGrammar LengthGrammarOf(int row)
{
    // Each result is {percent, bareNumber, negative}. The font size, paddings, height and width
    // take "%" only. Line-height also takes a bare number. The spacings and clip sides take
    // negatives but no "%". Border width takes none of the three.
    switch (row) {
    case FontSizeRow:
        return {true, false, false};
    case LineHeight:
        return {true, true, false};
    case WordSpacing:
    case LetterSpacing:
    case ClipTop:
    case ClipBottom:
    case ClipLeft:
    case ClipRight:
        return {false, false, true};
    case BorderWidth:
        return {false, false, false};
    case PaddingTop:
    case PaddingBottom:
    case PaddingLeft:
    case PaddingRight:
    case BlockHeight:
    case BlockWidth:
        return {true, false, false};
    default: // text-indent, the margins, top, right, bottom and left
        return {true, false, true};
    }
}

bool OffersUnit(int row, QStringView unit)
{
    const LengthGrammar g = LengthGrammarOf(row);
    // An empty unit is offered only where a bare number is allowed; any other known unit is
    // offered everywhere.
    if (unit.isEmpty())
        return g.bareNumber;
    if (unit == u"%")
        return g.percent;
    return IsKnownUnit(unit);
}

namespace {
// A CSS number whose digits are all zero ("0", "-0.0", ".00").
bool isZero(QStringView number)
{
    for (QChar c : number)
        if (c.unicode() >= u'1' && c.unicode() <= u'9')
            return false;
    return true;
}
} // namespace

bool IsLengthValue(int row, const LengthParts &length)
{
    if (!IsCssNumber(length.number))
        return false;
    const LengthGrammar g = LengthGrammarOf(row);
    // Zero is exempt from the sign and unit rules. "-0" fits a field that refuses negatives, and
    // "0" without a unit fits any field, while "5" without a unit needs a bare-number grammar.
    const bool zero = isZero(length.number);
    if (length.number.startsWith(u'-') && !zero && !g.negative)
        return false;
    if (length.unit.isEmpty())
        return g.bareNumber || zero;
    return OffersUnit(row, length.unit);
}

std::optional<QStringView> LengthValueNumber(int row, QStringView text, QString *unit)
{
    QStringView number = text;
    // A point left at the end by typing is dropped first, so "3." is written as "3".
    if (number.endsWith(u'.') && IsWellFormedNumber(number))
        number.chop(1);
    if (!IsCssNumber(number))
        return std::nullopt;
    const LengthGrammar g = LengthGrammarOf(row);
    const bool zero = isZero(number);
    if (number.startsWith(u'-') && !zero && !g.negative)
        return std::nullopt;
    // For a nonzero number without a unit where no bare number is allowed, the caller's unit
    // becomes DefaultUnit. It then passes the same OffersUnit check as a chosen unit: padding "5"
    // with an empty caption comes back as "5" plus DefaultUnit.
    if (unit->isEmpty()) {
        if (g.bareNumber || zero)
            return number;
        *unit = DefaultUnit;
    }
    if (!OffersUnit(row, *unit))
        return std::nullopt;
    return number;
}

LengthKey FilterLengthKey(const QString &text, QChar key)
{
    LengthKey r;
    r.key = key;
    r.text = text;
    // Control keys such as backspace go through unchanged.
    if (key.unicode() < 32) {
        r.accepted = true;
        return r;
    }
    QString counted = text;
    // A comma becomes a point, and a point is refused when the text already holds one.
    if (key == u',' || key == u'.') {
        if (text.contains(u'.'))
            return r;
        r.key = u'.';
    } else if (key == u'-') {
        if (text.contains(u'-')) {
            // A second minus takes the sign away.
            r.text.remove(text.indexOf(u'-'), 1);
            return r;
        }
        // The minus is checked as though it stood in front of the text.
        r.caretAtStart = true;
        counted = u'-' + text;
    } else if (key.unicode() >= u'0' && key.unicode() <= u'9') {
        // A digit is refused while a minus stands anywhere but at the start.
        const qsizetype minus = text.indexOf(u'-');
        if (minus > 0)
            return r;
    } else {
        return r;
    }
    // Only the text before the key is measured (with the minus put in front for a minus key); the
    // digit being typed is not counted.
    r.accepted = std::abs(LengthNumericValue(counted)) <= 9999;
    return r;
}

double LengthNumericValue(const QString &text)
{
    qsizetype i = 0;
    bool negative = false;
    // A "+" is read as a sign here, though the key filter never lets one in.
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    double value = 0;
    // Reading stops at the first character that does not fit: "12a3" reads as 12, "1.2.3" as 1.2,
    // and "-" or "" as 0.
    for (; i < text.size() && text[i].unicode() >= u'0' && text[i].unicode() <= u'9'; ++i)
        value = value * 10 + (text[i].unicode() - u'0');
    if (i < text.size() && text[i] == u'.') {
        double scale = 0.1;
        for (++i; i < text.size() && text[i].unicode() >= u'0' && text[i].unicode() <= u'9'; ++i) {
            value += (text[i].unicode() - u'0') * scale;
            scale /= 10;
        }
    }
    return negative ? -value : value;
}

int RoundHalfToEven(double value)
{
    // Values outside the int range become its limits instead of overflowing the conversion: 2.5
    // gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(value); // the default rounding mode is to nearest, ties to even
    if (r >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (r <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(r);
}

int LengthTagOf(const QString &text)
{
    return RoundHalfToEven(LengthNumericValue(text));
}

namespace {
// The integer a text starts with; a lone minus or no digit reads as 0.
qint64 leadingInteger(const QString &text)
{
    // Truncates toward zero: "-3.7" gives -3.
    return qint64(std::trunc(LengthNumericValue(text)));
}
} // namespace

LengthExit CleanLengthOnExit(const QString &text)
{
    QString cleaned = text;
    std::optional<QString> integerPart;
    // Walking from the end, each comma or point becomes a point, and other characters except "-"
    // and digits are dropped. integerPart is reassigned at each separator, so it ends before the
    // leftmost one. It comes from the raw text and is filtered below: "1,5px" gives "1.5" with
    // integer part "1".
    for (qsizetype i = cleaned.size() - 1; i >= 0; --i) {
        const QChar c = cleaned[i];
        if (c == u',' || c == u'.') {
            cleaned[i] = u'.';
            integerPart = text.left(i);
        } else if (!(c == u'-' || (c.unicode() >= u'0' && c.unicode() <= u'9'))) {
            cleaned.remove(i, 1);
        }
    }
    LengthExit r;
    r.text = cleaned;
    r.set = !cleaned.isEmpty();
    // The up-down moves only when something stands before the point: "12.7" puts it at 12 and
    // "-0.5" at 0, while ".5" leaves it as it was. The position is kept within ±10000.
    if (integerPart && !integerPart->isEmpty()) {
        QString digits;
        for (QChar c : *integerPart)
            if (c == u'-' || (c.unicode() >= u'0' && c.unicode() <= u'9'))
                digits.append(c);
        r.upDown = int(std::clamp<qint64>(leadingInteger(digits), UpDownMin, UpDownMax));
    }
    return r;
}

QString StepLength(const QString &text, int tag, bool up)
{
    // An empty text steps from 0. A decimal text is replaced by its tag instead of stepping, so
    // "2.5" with tag 2 gives "2". "7" gives "8" up and "6" down.
    const QString t = text.isEmpty() ? QStringLiteral("0") : text;
    if (t.contains(u'.'))
        return QString::number(tag);
    const qint64 v = leadingInteger(t) + (up ? 1 : -1);
    return QString::number(
        std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::optional<int> StepUpDown(int position, bool up)
{
    // A click that would go past ±10000 is refused, not clamped.
    const int next = position + (up ? 1 : -1);
    if (next < UpDownMin || next > UpDownMax)
        return std::nullopt;
    return next;
}

} // namespace qm::core
