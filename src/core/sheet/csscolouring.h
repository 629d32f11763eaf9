#pragma once
#include <QList>
#include <QStringList>
#include <QStringView>

namespace qm::core {

// What a stretch of CSS text is, for colouring it.
enum class CssRole : quint8
{
    Plain, // indentation, braces, ";" and ":" between the parts below
    Selector,
    Property,
    Value,
    Comment,
    String,
    AtRule, // an at-rule's keyword and prelude
    Marker, // the line UnsupportedMarker
};

struct CssRun
{
    qsizetype start = 0;
    qsizetype length = 0;
    CssRole role = CssRole::Plain;

    bool operator==(const CssRun &) const = default;
};

// What the colouring of a line needs to know of the lines above it: an open
// comment or string, the nesting of blocks and what each holds (rules or
// declarations), and whether the text stands in a selector, an at-rule's
// prelude, a property name or a value. Packs into a non-negative int, so a
// view can keep one per line (a text block's state).
class CssLineState
{
public:
    // The start of a sheet, or of the inner text of an @media block.
    static CssLineState rules();
    // Inside a style's braces: the start of a style's declarations.
    static CssLineState declarations();

    int toInt() const { return int(m_bits); }
    // `bits` must come from toInt().
    static CssLineState fromInt(int bits);

    bool operator==(const CssLineState &) const = default;

private:
    explicit CssLineState(quint32 bits) : m_bits(bits) {}
    quint32 m_bits = 0;
    friend class CssLineScanner;
};

// Colours one line of CSS (without its line break) that begins in `state`
// and returns the state at its end. The runs are appended to `runs` in order,
// with adjacent runs of one role joined; text covered by no run is Plain.
// Without `runs` only the state is computed, faster: what a view needs for
// the lines above the ones it draws.
//
// The line equal to UnsupportedMarker is all Marker when it does not stand
// inside a comment or string. Blocks nested deeper than twenty levels are
// taken to hold declarations.
CssLineState colourCssLine(QStringView line, CssLineState state, QList<CssRun> *runs = nullptr);

// Colours every line in turn from `state`: one list of runs per line.
QList<QList<CssRun>> colourCssLines(const QStringList &lines, CssLineState state);

} // namespace qm::core
