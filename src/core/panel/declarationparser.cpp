#include "core/panel/declarationparser.h"

#include "core/panel/declarationgenerator.h"
#include "core/sheet/sheettext.h"

#include <QHash>

#include <bit>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qm::core {

namespace {

// ---------------------------------------------------------------------------
// The properties the panel takes, and which other properties set them too.

// Every property the panel takes, one bit each in DeclarationItem::overlaps.
const QStringList &panelProperties()
{
    static const QStringList props = [] {
        QStringList out = {QStringLiteral("FONT-FAMILY"), QStringLiteral("FONT-WEIGHT"),
                           QStringLiteral("FONT-SIZE")};
        auto nameOf = [](const QString &declaration) {
            const QString p = PatternOf(declaration);
            return p.left(p.indexOf(u':'));
        };
        for (const LengthFieldInfo &f : LengthFields())
            out.append(nameOf(f.declaration));
        for (const ButtonGroupInfo &g : ButtonGroups())
            out.append(nameOf(g.declaration));
        for (const ColorPairInfo &c : ColorPairs())
            out.append(nameOf(c.declaration));
        out.append(nameOf(PictureDeclaration));
        out.removeDuplicates();
        Q_ASSERT(out.size() <= 64);
        return out;
    }();
    return props;
}

// Properties that set a panel property besides itself: its shorthands, its
// longhands and the logical properties that map onto it. A "*" stands for
// any text. Vendor prefixes and the "*"/"_" hacks are stripped before this
// is consulted, so "-webkit-margin-before" counts as "MARGIN-BEFORE".
const QHash<QString, QStringList> &overlapRules()
{
    static const QHash<QString, QStringList> rules = [] {
        QHash<QString, QStringList> r;
        const QStringList font = {QStringLiteral("FONT")};
        for (const char *p :
             {"FONT-FAMILY", "FONT-WEIGHT", "FONT-SIZE", "FONT-STYLE", "LINE-HEIGHT"})
            r.insert(QLatin1String(p), font);
        r.insert(QStringLiteral("FONT-VARIANT"),
                 font + QStringList{QStringLiteral("FONT-VARIANT-*")});
        r.insert(QStringLiteral("TEXT-DECORATION"), {QStringLiteral("TEXT-DECORATION-*")});
        r.insert(QStringLiteral("TEXT-ALIGN"), {QStringLiteral("TEXT-ALIGN-*")});
        r.insert(QStringLiteral("VERTICAL-ALIGN"),
                 {QStringLiteral("BASELINE-SHIFT"), QStringLiteral("ALIGNMENT-BASELINE"),
                  QStringLiteral("BASELINE-SOURCE")});
        for (const char *box : {"MARGIN", "PADDING"}) {
            const QString b = QLatin1String(box);
            const QStringList sides = {b,
                                       b + QStringLiteral("-BLOCK*"),
                                       b + QStringLiteral("-INLINE*"),
                                       b + QStringLiteral("-BEFORE"),
                                       b + QStringLiteral("-AFTER"),
                                       b + QStringLiteral("-START"),
                                       b + QStringLiteral("-END")};
            for (const char *side : {"-TOP", "-RIGHT", "-BOTTOM", "-LEFT"})
                r.insert(b + QLatin1String(side), sides);
        }
        for (const char *aspect : {"-WIDTH", "-STYLE", "-COLOR"}) {
            QStringList border;
            for (const char *s : {"", "-TOP", "-RIGHT", "-BOTTOM", "-LEFT", "-BLOCK", "-INLINE",
                                  "-BLOCK-START", "-BLOCK-END", "-INLINE-START", "-INLINE-END",
                                  "-BEFORE", "-AFTER", "-START", "-END"})
                border.append(QStringLiteral("BORDER") + QLatin1String(s));
            border.append(QStringLiteral("BORDER-*") + QLatin1String(aspect));
            r.insert(QStringLiteral("BORDER") + QLatin1String(aspect), border);
        }
        const QStringList background = {QStringLiteral("BACKGROUND")};
        for (const char *p : {"BACKGROUND-COLOR", "BACKGROUND-IMAGE", "BACKGROUND-ATTACHMENT"})
            r.insert(QLatin1String(p), background);
        r.insert(QStringLiteral("BACKGROUND-POSITION"),
                 background + QStringList{QStringLiteral("BACKGROUND-POSITION-*")});
        r.insert(QStringLiteral("BACKGROUND-REPEAT"),
                 background + QStringList{QStringLiteral("BACKGROUND-REPEAT-*")});
        r.insert(QStringLiteral("OVERFLOW"),
                 {QStringLiteral("OVERFLOW-X"), QStringLiteral("OVERFLOW-Y"),
                  QStringLiteral("OVERFLOW-BLOCK"), QStringLiteral("OVERFLOW-INLINE")});
        for (const char *p : {"TOP", "RIGHT", "BOTTOM", "LEFT"})
            r.insert(QLatin1String(p), {QStringLiteral("INSET"), QStringLiteral("INSET-BLOCK*"),
                                        QStringLiteral("INSET-INLINE*")});
        for (const char *p : {"WIDTH", "HEIGHT"})
            r.insert(QLatin1String(p),
                     {QStringLiteral("INLINE-SIZE"), QStringLiteral("BLOCK-SIZE")});
        return r;
    }();
    return rules;
}

bool matchesRule(const QString &name, const QString &rule)
{
    const qsizetype star = rule.indexOf(u'*');
    if (star < 0)
        return name == rule;
    const QStringView head = QStringView(rule).left(star);
    const QStringView tail = QStringView(rule).mid(star + 1);
    return name.size() >= head.size() + tail.size() && name.startsWith(head) && name.endsWith(tail);
}

// The property a browser sees behind vendor prefixes and old hacks.
QString canonicalName(const QString &upperName)
{
    QString n = upperName;
    while (n.startsWith(u'*') || n.startsWith(u'_'))
        n.remove(0, 1);
    if (n.startsWith(u'-') && !n.startsWith(QLatin1String("--"))) {
        const qsizetype second = n.indexOf(u'-', 1);
        if (second > 0)
            n = n.mid(second + 1);
    }
    return n;
}

const QHash<QString, int> &panelPropertyIds()
{
    static const QHash<QString, int> ids = [] {
        QHash<QString, int> h;
        const QStringList &props = panelProperties();
        for (int i = 0; i < props.size(); ++i)
            h.insert(props[i], i);
        return h;
    }();
    return ids;
}

int propertyId(const QString &upperName)
{
    return panelPropertyIds().value(upperName, -1);
}

// Which panel properties a property name is, sets, or ends with.
struct NameInfo
{
    int property = -1;
    quint64 overlaps = 0;
    quint64 tails = 0;
};

NameInfo computeNameInfo(const QString &written)
{
    NameInfo info;
    const QString upper = upperLatin(written);
    info.property = propertyId(upper);
    const QString name = canonicalName(upper);
    if (name == QLatin1String("ALL")) {
        info.overlaps = ~quint64(0);
    } else if (!name.startsWith(QLatin1String("--"))) {
        const QStringList &props = panelProperties();
        for (int i = 0; i < props.size(); ++i) {
            bool hit = name == props[i];
            for (const QString &rule : overlapRules().value(props[i]))
                hit = hit || matchesRule(name, rule);
            if (hit)
                info.overlaps |= quint64(1) << i;
        }
    }
    for (qsizetype dash = upper.indexOf(u'-'); dash >= 0; dash = upper.indexOf(u'-', dash + 1)) {
        const int tail = propertyId(upper.mid(dash + 1));
        if (tail >= 0)
            info.tails |= quint64(1) << tail;
    }
    return info;
}

// Property names repeat across styles and sheets; each is looked at once.
struct NameHash
{
    using is_transparent = void;
    size_t operator()(std::u16string_view name) const
    {
        size_t h = 1469598103934665603ull;
        for (char16_t c : name)
            h = (h ^ c) * 1099511628211ull;
        return h;
    }
};

NameInfo nameInfo(QStringView written)
{
    thread_local std::unordered_map<std::u16string, NameInfo, NameHash, std::equal_to<>> cache;
    const std::u16string_view key(written.utf16(), size_t(written.size()));
    const auto hit = cache.find(key);
    if (hit != cache.end())
        return hit->second;
    if (cache.size() > 4096)
        cache.clear();
    const NameInfo info = computeNameInfo(written.toString());
    cache.emplace(std::u16string(key), info);
    return info;
}

// ---------------------------------------------------------------------------
// Splitting the text

// The parser's white space: what the memo's join turns into blanks.
bool isBlank(QChar c)
{
    return c.unicode() < 33;
}

QStringView trimBlanks(QStringView v)
{
    qsizetype from = 0, to = v.size();
    while (from < to && isBlank(v[from]))
        ++from;
    while (to > from && isBlank(v[to - 1]))
        --to;
    return v.mid(from, to - from);
}

// Index just past a quoted string that starts at i. Like a browser, an
// unescaped line break ends the string.
qsizetype skipString(QStringView text, qsizetype i, bool *closed = nullptr)
{
    const QChar quote = text[i];
    if (closed)
        *closed = false;
    for (++i; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\') {
            ++i;
        } else if (c == quote) {
            if (closed)
                *closed = true;
            return i + 1;
        } else if (c == u'\n') {
            return i;
        }
    }
    return text.size();
}

qsizetype skipComment(QStringView text, qsizetype i, bool *closed = nullptr)
{
    const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
    if (closed)
        *closed = end >= 0;
    return end < 0 ? text.size() : end + 2;
}

bool startsComment(QStringView text, qsizetype i)
{
    return text[i] == u'/' && i + 1 < text.size() && text[i + 1] == u'*';
}

// Whether a piece read on its own ends outside any bracket, block, string,
// comment and escape, so that a ";" after it ends it.
bool endsClean(QStringView piece)
{
    int depth = 0;
    for (qsizetype i = 0; i < piece.size();) {
        const QChar c = piece[i];
        bool closed = true;
        if (c == u'\\') {
            if (i + 1 >= piece.size())
                return false;
            i += 2;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            i = skipString(piece, i, &closed);
            if (!closed && i >= piece.size())
                return false;
            continue;
        }
        if (startsComment(piece, i)) {
            i = skipComment(piece, i, &closed);
            if (!closed)
                return false;
            continue;
        }
        if (c == u'(' || c == u'[' || c == u'{')
            ++depth;
        else if (c == u')' || c == u']' || c == u'}')
            depth = qMax(0, depth - 1);
        ++i;
    }
    return depth == 0;
}

// Collapses runs of white space to one blank and trims, leaving quoted
// strings and comments exactly as written. Works in place: what is written
// never overtakes what is still to be read.
QString collapse(QString text)
{
    const qsizetype n = text.size();
    QChar *data = text.data();
    const QStringView view(data, n);
    qsizetype o = 0;
    bool pendingBlank = false;
    for (qsizetype i = 0; i < n;) {
        const QChar c = data[i];
        if (isBlank(c)) {
            pendingBlank = true;
            ++i;
            continue;
        }
        if (pendingBlank && o > 0)
            data[o++] = u' ';
        pendingBlank = false;
        qsizetype end = i + 1;
        bool closed = true;
        if (c == u'"' || c == u'\'')
            end = skipString(view, i, &closed);
        else if (startsComment(view, i))
            end = skipComment(view, i);
        else if (c == u'\\')
            end = qMin(i + 2, n);
        while (i < end)
            data[o++] = data[i++];
        // A string left open ends at its line. The line break stays, or the
        // memo written back would join the lines and let the string run on.
        if (!closed && i < n && data[i] == u'\n')
            data[o++] = data[i++];
        // After a line break that stays (that one, or an escaped one) the
        // blanks are the memo's indentation, which the generator adds.
        if (o > 0 && data[o - 1] == u'\n' && c != u'/') {
            while (i < n && isBlank(data[i]))
                ++i;
        }
    }
    text.truncate(o);
    return text;
}

bool isPropertyName(QStringView name)
{
    if (name.isEmpty())
        return false;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
                        (u >= u'0' && u <= u'9') || u == u'-' || u == u'_' || u == u'*' ||
                        u == u'\\' || u > 127;
        if (!ok)
            return false;
    }
    return true;
}

bool equalUpperLatin(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= u'a' && x <= u'z')
            x -= 32;
        if (y >= u'a' && y <= u'z')
            y -= 32;
        if (x != y)
            return false;
    }
    return true;
}

bool startsWithUpperLatin(QStringView text, QStringView prefix)
{
    return text.size() >= prefix.size() && equalUpperLatin(text.left(prefix.size()), prefix);
}

// ---------------------------------------------------------------------------
// What the panel can show and write back exactly

// A colour the panel writes back as the same colour: a name of the table or
// a "#" form. The bare six digits are no colour to a browser.
std::optional<ColorValue> exactColor(QStringView value)
{
    const QString up = upperLatin(value.toString());
    if (!up.startsWith(u'#')) {
        bool named = false;
        for (const NamedColor &c : NamedColors())
            named = named || c.name == up;
        if (!named)
            return std::nullopt;
    }
    return CssTextToColor(up);
}

// The item of a list whose upper-case form equals the text's, or -1.
int findItem(const QStringList &items, QStringView text)
{
    for (int i = 0; i < items.size(); ++i)
        if (equalUpperLatin(items[i], text))
            return i;
    return -1;
}

void showInCombo(FontComboState &combo, const QStringList &items, QStringView text)
{
    combo.index = findItem(items, text);
    combo.text = combo.index >= 0 ? items[combo.index] : text.toString();
    combo.set = true;
}

QString pictureCaption(const QString &path)
{
    const qsizetype cut = qMax(path.lastIndexOf(u'\\'), path.lastIndexOf(u':'));
    return path.mid(cut + 1);
}

// Splits a clip rectangle's value at its first three "," and the ")".
QList<QStringView> clipParts(QStringView value)
{
    QList<QStringView> parts;
    qsizetype from = 0;
    for (int i = 0; i < 3; ++i) {
        const qsizetype comma = value.indexOf(u',', from);
        if (comma < 0)
            break;
        parts.append(value.mid(from, comma - from));
        from = comma + 1;
    }
    const qsizetype close = value.indexOf(u')', from);
    parts.append(value.mid(from, close < 0 ? value.size() - from : close - from));
    return parts;
}

// The first family of a family list and the rest. A comma inside a quoted
// name does not split: the generator would put a blank after it and rename
// the font.
QList<QStringView> families(QStringView value)
{
    qsizetype comma = -1;
    for (qsizetype i = 0; i < value.size() && comma < 0;) {
        if (value[i] == u'"' || value[i] == u'\'')
            i = skipString(value, i);
        else if (value[i] == u',')
            comma = i;
        else
            ++i;
    }
    if (comma < 0)
        return QList<QStringView>{trimBlanks(value)};
    return QList<QStringView>{trimBlanks(value.left(comma)), trimBlanks(value.mid(comma + 1))};
}

// ---------------------------------------------------------------------------
// The properties of the panel's items

struct PropertyPattern
{
    int property = -1;
    QString prefix; // what the value must start with ("RECT(", "URL(")
};

PropertyPattern resolve(const QString &pattern)
{
    const qsizetype colon = pattern.indexOf(u':');
    if (colon <= 0)
        return {};
    return {propertyId(pattern.left(colon)), pattern.mid(colon + 1)};
}

// The patterns of a vocabulary table's declaration texts, row by row.
template <typename Info, size_t N>
std::array<PropertyPattern, N> resolveAll(const std::array<Info, N> &rows)
{
    std::array<PropertyPattern, N> out;
    for (size_t i = 0; i < N; ++i)
        out[i] = resolve(PatternOf(rows[i].declaration));
    return out;
}

const PropertyPattern &lengthPattern(int row)
{
    static const auto table = resolveAll(LengthFields());
    return table[row];
}

int groupProperty(int group)
{
    static const auto table = resolveAll(ButtonGroups());
    return table[group].property;
}

int colorProperty(int pair)
{
    static const auto table = resolveAll(ColorPairs());
    return table[pair].property;
}

const PropertyPattern &picturePattern()
{
    static const PropertyPattern pattern = resolve(PatternOf(PictureDeclaration));
    return pattern;
}

const PropertyPattern &clipPattern()
{
    static const PropertyPattern pattern = resolve(PatternOf(ClipDeclaration));
    return pattern;
}

// The property whose declaration an item of the emission table writes.
int itemProperty(const PanelItem &item)
{
    using K = PanelItem::Kind;
    static const int family = propertyId(QStringLiteral("FONT-FAMILY"));
    static const int weight = propertyId(QStringLiteral("FONT-WEIGHT"));
    static const int size = propertyId(QStringLiteral("FONT-SIZE"));
    switch (item.kind) {
    case K::FontFamilyDecl:
        return family;
    case K::FontWeightDecl:
        return weight;
    case K::FontSizeDecl:
        return size;
    case K::Length:
        return lengthPattern(item.index).property;
    case K::Group:
        return groupProperty(item.index);
    case K::Color:
        return colorProperty(item.index);
    case K::BackgroundColor:
        return colorProperty(BackGroundColorPair);
    case K::Picture:
        return picturePattern().property;
    case K::Clip:
        return clipPattern().property;
    }
    return -1;
}

// ---------------------------------------------------------------------------
// Showing a value in the controls. Each returns false, and leaves the
// controls alone, for a value the panel cannot write back as it stands.

bool showLength(int row, QStringView value, LengthFieldState &field)
{
    const std::optional<LengthParts> length = parseLength(value);
    if (!length || !IsLengthValue(row, *length))
        return false;
    field.text = length->number.toString();
    bool whole = false;
    const int tag = length->number.toInt(&whole);
    if (whole)
        field.tag = tag;
    field.set = true;
    field.unit = length->unit.toString().toLower();
    return true;
}

bool showGroup(int group, QStringView value, PanelState &state)
{
    const auto &buttons = ButtonGroups()[group].buttons;
    for (int b = 0; b < buttons.size(); ++b) {
        if (equalUpperLatin(buttons[b].word, value)) {
            state.down[group] = b;
            return true;
        }
    }
    return false;
}

bool showColor(int pair, QStringView value, PanelState &state)
{
    if (pair == BackGroundColorPair && equalUpperLatin(value, u"TRANSPARENT")) {
        // The colour panel keeps the white ClearPanel gave it.
        state.transparent = true;
        return true;
    }
    const std::optional<ColorValue> color = exactColor(value);
    if (!color)
        return false;
    state.colors[pair] = {true, *color};
    return true;
}

// The path of a picture value ("url(" and what follows) the panel writes
// back as it stands, and the quote it stands in.
bool pictureOf(QStringView value, QString *path, QChar *quote)
{
    if (!startsWithUpperLatin(value, picturePattern().prefix) || !value.endsWith(u')'))
        return false;
    const QStringView inner = value.mid(picturePattern().prefix.size()).chopped(1);
    if (inner.isEmpty())
        return false;
    QChar q;
    QString p = inner.toString();
    if (inner.front() == u'"' || inner.front() == u'\'') {
        q = inner.front();
        if (inner.size() < 3 || inner.back() != q)
            return false;
        p = inner.mid(1, inner.size() - 2).toString();
    }
    if (UrlText(p, q) != inner)
        return false;
    *path = p;
    *quote = q;
    return true;
}

bool showPicture(QStringView value, PanelState &state)
{
    QString path;
    QChar quote;
    if (!pictureOf(value, &path, &quote))
        return false;
    state.picture.path = path;
    state.picture.quote = quote;
    state.picture.caption = pictureCaption(path);
    state.picture.enabled = true;
    state.picture.ticked = true;
    return true;
}

bool showClip(QStringView value, PanelState &state)
{
    const QString &prefix = clipPattern().prefix;
    if (!startsWithUpperLatin(value, prefix))
        return false;
    const QString rect = value.mid(prefix.size()).toString();
    if (!ClipIsExact(rect))
        return false;
    TakeClip(rect, state);
    return true;
}

bool showFamilies(QStringView value, PanelState &state, const QStringList &familyItems)
{
    const QString &firstItem = FontCombos()[FontFamily].items.first();
    const QList<QStringView> names = families(value);
    for (QStringView f : names)
        if (f.isEmpty() || f == firstItem)
            return false;
    // Every name must stand in CSS as written, or the generator would quote
    // it and a name a browser drops would start to work.
    if (!IsFamilyAsWritten(names[0]))
        return false;
    if (names.size() > 1 && FamilyListText(names[1].toString()) != names[1])
        return false;
    showInCombo(state.fonts[FontFamily], familyItems, names[0]);
    if (names.size() > 1)
        showInCombo(state.fonts[FontFamily2], familyItems, names[1]);
    return true;
}

bool showWeight(QStringView value, PanelState &state)
{
    const QStringList &weights = FontCombos()[FontWeight].items;
    if (findItem(weights, value) <= 0)
        return false;
    showInCombo(state.fonts[FontWeight], weights, value);
    state.bold = equalUpperLatin(value, u"BOLD");
    return true;
}

bool showSize(QStringView value, PanelState &state)
{
    const QStringList &sizes = FontCombos()[FontSize].items;
    if (findItem(FontSizeKeywords(), value) >= 0) {
        showInCombo(state.fonts[FontSize], sizes, value.toString().toLower());
        state.fontSizeUnit.clear();
        return true;
    }
    const std::optional<LengthParts> length = parseLength(value);
    if (!length || !IsLengthValue(FontSizeRow, *length))
        return false;
    showInCombo(state.fonts[FontSize], sizes, length->number);
    state.fontSizeUnit = length->unit.toString().toLower();
    return true;
}

bool showValue(const PanelItem &item, QStringView value, PanelState &state,
               const QStringList &familyItems)
{
    using K = PanelItem::Kind;
    switch (item.kind) {
    case K::FontFamilyDecl:
        return showFamilies(value, state, familyItems);
    case K::FontWeightDecl:
        return showWeight(value, state);
    case K::FontSizeDecl:
        return showSize(value, state);
    case K::Length:
        return showLength(item.index, value, state.lengths[item.index]);
    case K::Group:
        return showGroup(item.index, value, state);
    case K::Color:
        return showColor(item.index, value, state);
    case K::BackgroundColor:
        return showColor(BackGroundColorPair, value, state);
    case K::Picture:
        return showPicture(value, state);
    case K::Clip:
        return showClip(value, state);
    }
    return false;
}

// ---------------------------------------------------------------------------
// Taking declarations out of the text

// The value of a panel property's one movable declaration, taken out of the
// text when accept agrees.
ValueEndRazmer takeValue(WorkingText &work, const PropertyPattern &p,
                         const std::function<bool(const ValueEndRazmer &)> &accept)
{
    const int index = work.movableIndex(p.property);
    if (index < 0)
        return {};
    const QStringView value = work.items[index].value;
    if (!startsWithUpperLatin(value, p.prefix))
        return {};
    ValueEndRazmer r = SplitValue(value.mid(p.prefix.size()).toString());
    if (accept && !accept(r))
        return {};
    work.take(index);
    return r;
}

// Takes the one movable declaration of an item's property when its controls
// can show the value.
bool takeItem(WorkingText &work, const PanelItem &item, PanelState &state,
              const QStringList &familyItems)
{
    const int index = work.movableIndex(itemProperty(item));
    if (index < 0 || !showValue(item, work.items[index].value, state, familyItems))
        return false;
    work.take(index);
    return true;
}

// ---------------------------------------------------------------------------
// Declarations below the marker that decide a control's property

// The side of a margin or padding field inside its shorthand, or -1.
int boxSide(int row)
{
    switch (row) {
    case MarginTop:
    case PaddingTop:
        return 0;
    case MarginRight:
    case PaddingRight:
        return 1;
    case MarginBottom:
    case PaddingBottom:
        return 2;
    case MarginLeft:
    case PaddingLeft:
        return 3;
    default:
        return -1;
    }
}

QStringView boxName(int row)
{
    return row >= PaddingTop && row <= PaddingRight ? QStringView(u"PADDING")
                                                    : QStringView(u"MARGIN");
}

// The one to four side values of a margin or padding shorthand, or none
// when the panel cannot set a side in it (a variable may stand for several
// values; a keyword such as "inherit" stands alone).
QStringList boxTokens(QStringView value)
{
    QStringList tokens;
    int depth = 0;
    qsizetype from = 0;
    for (qsizetype i = 0; i <= value.size(); ++i) {
        const QChar c = i < value.size() ? value[i] : QChar(u' ');
        if (c == u'(')
            ++depth;
        else if (c == u')')
            depth = qMax(0, depth - 1);
        if (c != u' ' || depth > 0)
            continue;
        if (i > from)
            tokens.append(value.mid(from, i - from).toString());
        from = i + 1;
    }
    if (tokens.isEmpty() || tokens.size() > 4)
        return {};
    for (const QString &t : std::as_const(tokens)) {
        const QString up = upperLatin(t);
        if (up.contains(QLatin1String("VAR(")) || up.contains(QLatin1String("ENV(")) ||
            up.contains(QLatin1String("ATTR(")))
            return {};
        for (const char *keyword : {"INHERIT", "INITIAL", "UNSET", "REVERT", "REVERT-LAYER"})
            if (up == QLatin1String(keyword))
                return {};
    }
    return tokens;
}

// Top, right, bottom and left of a shorthand's one to four values.
QStringList fourSides(const QStringList &tokens)
{
    switch (tokens.size()) {
    case 1:
        return {tokens[0], tokens[0], tokens[0], tokens[0]};
    case 2:
        return {tokens[0], tokens[1], tokens[0], tokens[1]};
    case 3:
        return {tokens[0], tokens[1], tokens[2], tokens[1]};
    default:
        return tokens;
    }
}

// The shortest shorthand for four sides: "5px 0 0 0" is "5px 0 0".
QString shortSides(const QStringList &sides)
{
    QStringList out = sides;
    if (out[3] == out[1]) {
        out.removeLast();
        if (out[2] == out[0]) {
            out.removeLast();
            if (out[1] == out[0])
                out.removeLast();
        }
    }
    return out.join(u' ');
}

OverrideKind overrideKind(const DeclarationItem &d, int property, const PanelItem &item)
{
    // Only a plain value can be shown and replaced; a comment inside it
    // would be lost.
    if (!d.plain)
        return OverrideKind::Other;
    if (d.property == property)
        return OverrideKind::Same;
    if (item.kind == PanelItem::Length && boxSide(item.index) >= 0 &&
        equalUpperLatin(d.name, boxName(item.index)) &&
        !boxTokens(d.valueWithoutImportant()).isEmpty())
        return OverrideKind::BoxSide;
    return OverrideKind::Other;
}

QString importantTail(const DeclarationItem &d)
{
    const QString value = d.currentValue();
    return value.mid(value.lastIndexOf(u'!'));
}

// The declaration as the hint names it: "margin:0".
QString winnerText(const DeclarationItem &d)
{
    QString text = d.memoText();
    if (text.endsWith(u';'))
        text.chop(1);
    return text;
}

// The controls show what decides their properties below the marker.
void showOverrides(const WorkingText &work, PanelState &state, const QStringList &familyItems)
{
    const std::array<int, 64> winners = work.winnerIndexes();
    for (const PanelItem &item : PatternOrder()) {
        const int property = itemProperty(item);
        const int w = property < 0 ? -1 : winners[property];
        if (w < 0)
            continue;
        const DeclarationItem &d = work.items[w];
        ControlOverride o;
        o.item = item;
        o.kind = overrideKind(d, property, item);
        o.winner = winnerText(d);
        if (o.kind == OverrideKind::Same) {
            showValue(item, d.valueWithoutImportant(), state, familyItems);
        } else if (o.kind == OverrideKind::BoxSide) {
            const QStringList sides = fourSides(boxTokens(d.valueWithoutImportant()));
            showLength(item.index, sides[boxSide(item.index)], state.lengths[item.index]);
        }
        state.overrides.append(o);
    }
    for (ControlOverride &o : state.overrides)
        o.shown = ItemText(o.item, state);
}

} // namespace

// ---------------------------------------------------------------------------

WorkingText JoinDeclarations(const QStringList &memoLines)
{
    WorkingText work;
    work.buffer_ = collapse(memoLines.join(u'\n'));
    const QStringView text = work.buffer_;
    const qsizetype n = text.size();
    work.items.reserve(text.count(u';') + 2);
    qsizetype i = 0;
    while (i < n) {
        if (isBlank(text[i]) || text[i] == u';') {
            ++i;
            continue;
        }
        DeclarationItem item;
        if (startsComment(text, i)) {
            bool closed;
            const qsizetype end = skipComment(text, i, &closed);
            item.text = text.mid(i, end - i);
            // A comment left open runs to the end of the memo; the line
            // breaks it ends with are the memo's, not its text, or each
            // round through the panel would add one.
            while (!closed && item.text.size() > 2 && item.text.back().isSpace())
                item.text.chop(1);
            i = end;
            if (isMarkerLine(item.text.toString()))
                continue;
            item.kind = DeclarationItem::Comment;
            work.items.append(item);
            continue;
        }
        const qsizetype start = i;
        qsizetype colon = -1;
        int depth = 0;
        bool hasComment = false, hasEscape = false, hasBlock = false;
        while (i < n) {
            const QChar c = text[i];
            if (c == u'\\') {
                hasEscape = true;
                i += 2;
                continue;
            }
            if (c == u'"' || c == u'\'') {
                i = skipString(text, i);
                continue;
            }
            if (startsComment(text, i)) {
                hasComment = true;
                i = skipComment(text, i);
                continue;
            }
            if (c == u'(' || c == u'[') {
                ++depth;
            } else if (c == u'{') {
                ++depth;
                hasBlock = true;
            } else if (c == u')' || c == u']') {
                depth = qMax(0, depth - 1);
            } else if (c == u'}') {
                hasBlock = true;
                depth = qMax(0, depth - 1);
                if (depth == 0) {
                    ++i;
                    item.closedByBrace = true;
                    break;
                }
            } else if (c == u';' && depth == 0) {
                item.terminated = true;
                break;
            } else if (c == u':' && depth == 0 && colon < 0 && !hasBlock) {
                colon = i;
            }
            ++i;
        }
        i = qMin(i, n);
        const QStringView raw = text.mid(start, i - start);
        const QStringView name =
            colon < 0 ? QStringView() : trimBlanks(text.mid(start, colon - start));
        if (colon >= 0 && !hasBlock && isPropertyName(name)) {
            item.kind = DeclarationItem::Declaration;
            item.name = name;
            item.value = trimBlanks(text.mid(colon + 1, i - colon - 1));
            // A value left open (a bracket, a string) would swallow the ";"
            // the generator writes after it; one with a line break kept in it
            // (a string ended by its line) cannot be written on one line.
            item.plain =
                !hasComment && !hasEscape && !item.value.contains(u'\n') && endsClean(item.value);
            item.movable = item.plain && !item.value.contains(u'!');
            if (item.plain) {
                const qsizetype bang = item.value.lastIndexOf(u'!');
                item.important = bang >= 0 && equalUpperLatin(trimBlanks(item.value.mid(bang + 1)),
                                                              u"IMPORTANT");
            }
            if (hasEscape) {
                item.overlaps = ~quint64(0);
            } else {
                const NameInfo info = nameInfo(name);
                item.property = info.property;
                item.overlaps = info.overlaps;
                item.tails = info.tails;
            }
        } else {
            item.kind = DeclarationItem::Other;
            item.text = trimBlanks(raw);
            if (hasBlock || hasEscape)
                item.overlaps = ~quint64(0);
        }
        work.items.append(item);
    }
    return work;
}

int WorkingText::movableIndex(const QString &property) const
{
    return movableIndex(propertyId(property));
}

int WorkingText::movableIndex(int property) const
{
    if (property < 0)
        return -1;
    const quint64 bit = quint64(1) << property;
    int index = -1;
    bool crossed = false;
    for (int k = 0; k < items.size(); ++k) {
        const DeclarationItem &item = items[k];
        if (item.taken)
            continue;
        if (item.property == property) {
            if (index >= 0)
                return -1; // the property stands twice: neither is taken
            index = k;
        } else if (index < 0 && ((item.overlaps | item.tails) & bit)) {
            // The generated lines go first: nothing taken may jump over a
            // remaining declaration that sets the same property. And only
            // the first mention counts: the tail of a longer name still in
            // the text hides a later real one.
            crossed = true;
        } else if (index >= 0 && decides(item, bit)) {
            // A later declaration that stays would override it: the panel
            // would show a value the browser does not use.
            crossed = true;
        }
    }
    if (index < 0 || crossed || !items[index].movable)
        return -1;
    return index;
}

bool WorkingText::decides(const DeclarationItem &item, quint64 bit)
{
    // The old "*" and "_" hacks are no properties to a browser of today.
    return item.kind == DeclarationItem::Declaration && (item.overlaps & bit) &&
           !item.name.startsWith(u'*') && !item.name.startsWith(u'_');
}

int WorkingText::winnerIndex(int property) const
{
    if (property < 0)
        return -1;
    const quint64 bit = quint64(1) << property;
    int last = -1;
    int lastImportant = -1;
    for (int k = 0; k < items.size(); ++k) {
        const DeclarationItem &item = items[k];
        if (item.taken || !decides(item, bit))
            continue;
        last = k;
        if (item.important)
            lastImportant = k;
    }
    return lastImportant >= 0 ? lastImportant : last;
}

std::array<int, 64> WorkingText::winnerIndexes() const
{
    std::array<int, 64> last, important;
    last.fill(-1);
    important.fill(-1);
    for (int k = 0; k < items.size(); ++k) {
        const DeclarationItem &item = items[k];
        if (item.taken || !decides(item, item.overlaps))
            continue;
        for (quint64 bits = item.overlaps; bits; bits &= bits - 1) {
            const int p = std::countr_zero(bits);
            last[p] = k;
            if (item.important)
                important[p] = k;
        }
    }
    for (size_t p = 0; p < last.size(); ++p)
        if (important[p] >= 0)
            last[p] = important[p];
    return last;
}

QString DeclarationItem::currentValue() const
{
    return rewritten.isNull() ? value.toString() : rewritten;
}

QString DeclarationItem::valueWithoutImportant() const
{
    const QString v = currentValue();
    if (!important)
        return v;
    return QStringView(v).left(v.lastIndexOf(u'!')).trimmed().toString();
}

QString DeclarationItem::memoText() const
{
    QString out;
    switch (kind) {
    case Declaration:
        out.reserve(name.size() + value.size() + 2);
        out.append(name).append(u':');
        if (rewritten.isNull())
            out.append(value);
        else
            out.append(rewritten);
        break;
    case Other:
        out = text.toString();
        if (closedByBrace)
            return out;
        break;
    case Comment:
        return text.toString();
    }
    // The ";" must end the piece when read again, not fall inside it and
    // pile up with every round through the panel. A string or escape left
    // open ends at the line; an open bracket or comment runs to the end,
    // where the piece needs no ";".
    if (endsClean(out))
        out.append(u';');
    else if (terminated)
        out.append(QLatin1String("\n;"));
    return out;
}

bool WorkingText::isEmpty() const
{
    for (const DeclarationItem &item : items)
        if (!item.taken)
            return false;
    return true;
}

QStringList WorkingText::remainderLines() const
{
    QStringList out;
    out.reserve(items.size());
    for (const DeclarationItem &item : items) {
        if (item.taken)
            continue;
        QString line = item.memoText();
        if (!line.contains(u'\n')) {
            out.append(std::move(line));
            continue;
        }
        // The generator takes a memo line starting with ";" for one of its
        // own and drops it, unless the line goes on a comment or a string.
        BodyScan scan;
        scan.stringsGoOn = true; // as the generator reads them
        for (const QString &l : line.split(u'\n')) {
            const bool continues = scan.inComment || scan.escapedBreak;
            out.append(!continues && l.startsWith(u';') ? u' ' + l : l);
            scan.scan(l);
        }
    }
    return out;
}

int TakePattern(WorkingText &work, const QString &pattern)
{
    const PropertyPattern p = resolve(pattern);
    const int index = work.movableIndex(p.property);
    if (index < 0)
        return -1;
    const QStringView value = work.items[index].value;
    const bool whole = p.prefix.endsWith(u';');
    if (whole ? !equalUpperLatin(value, QStringView(p.prefix).chopped(1))
              : !startsWithUpperLatin(value, p.prefix))
        return -1;
    work.take(index);
    return index;
}

ValueEndRazmer TakeValue(WorkingText &work, const QString &pattern,
                         const std::function<bool(const ValueEndRazmer &)> &accept)
{
    return takeValue(work, resolve(pattern), accept);
}

void TakeFont(WorkingText &work, PanelState &state, const QStringList &familyItems)
{
    for (PanelItem::Kind kind :
         {PanelItem::FontFamilyDecl, PanelItem::FontWeightDecl, PanelItem::FontSizeDecl})
        takeItem(work, {kind}, state, familyItems);
}

bool ClipIsExact(const QString &value)
{
    if (value.count(u',') != 3 || value.indexOf(u')') != value.size() - 1)
        return false;
    bool any = false;
    for (QStringView raw : clipParts(value)) {
        const QStringView part = trimBlanks(raw);
        if (equalUpperLatin(part, u"AUTO"))
            continue;
        const std::optional<LengthParts> length = parseLength(part);
        if (!length || !IsLengthValue(ClipTop, *length))
            return false;
        any = true;
    }
    return any;
}

void TakeClip(const QString &value, PanelState &state)
{
    const int fields[4] = {ClipTop, ClipRight, ClipBottom, ClipLeft};
    const QList<QStringView> parts = clipParts(value);
    for (int i = 0; i < 4 && i < parts.size(); ++i) {
        const std::optional<LengthParts> length = parseLength(trimBlanks(parts[i]));
        if (!length)
            continue; // "auto"
        LengthFieldState &f = state.lengths[fields[i]];
        f.text = length->number.toString();
        f.unit = length->unit.toString().toLower();
        f.set = true;
    }
}

PanelState ClearedPanel(const PanelState &previous)
{
    PanelState s = previous;
    const auto &combos = FontCombos();
    for (int c : {FontFamily, FontFamily2, FontWeight})
        s.fonts[c] = {false, combos[c].items.first(), 0};
    // The size box shows its first item but keeps its selection.
    s.fonts[FontSize].set = false;
    s.fonts[FontSize].text = combos[FontSize].items.first();
    s.family2Enabled = false;
    for (LengthFieldState &f : s.lengths) {
        f.set = false;
        f.text.clear();
    }
    s.down.fill(-1);
    s.bold = false;
    for (int i = 0; i < ColorPairCount; ++i)
        s.colors[i] = {false, ColorPairs()[i].clearColor};
    s.transparent = false;
    s.picture.caption = NoPictureCaption;
    s.picture.enabled = false;
    s.picture.ticked = false;
    s.overrides.clear();
    return s;
}

PanelResult DeclarationsToPanel(const PanelState &previous, const QStringList &memoLines,
                                const QStringList &familyItems)
{
    WorkingText work = JoinDeclarations(memoLines);
    PanelResult result{ClearedPanel(previous), {}};
    PanelState &state = result.state;
    bool picture = false;
    using K = PanelItem::Kind;
    for (const PanelItem &step : PatternOrder()) {
        switch (step.kind) {
        case K::FontFamilyDecl:
            TakeFont(work, state, familyItems);
            break;
        case K::FontWeightDecl:
        case K::FontSizeDecl:
            break; // taken together with the family
        case K::Group:
            // The picture's position, attachment and repeat are only looked
            // for when a picture was taken.
            if (!IsPictureGroup(step.index) || picture)
                takeItem(work, step, state, familyItems);
            break;
        case K::Color:
        case K::BackgroundColor: {
            const int pair = step.kind == K::Color ? step.index : int(BackGroundColorPair);
            if (!takeItem(work, step, state, familyItems))
                state.colors[pair].color = *CssTextToColor(ColorPairs()[pair].defaultName);
            break;
        }
        case K::Picture:
            picture = takeItem(work, step, state, familyItems);
            break;
        case K::Length:
        case K::Clip:
            takeItem(work, step, state, familyItems);
            break;
        }
    }
    showOverrides(work, state, familyItems);
    state.family2Enabled = state.fonts[FontFamily].set;

    result.lines = GeneratedLines(state);
    if (!work.isEmpty()) {
        result.lines.reserve(result.lines.size() + work.items.size() + 2);
        result.lines.append(UnsupportedMarker);
        result.lines.append(work.remainderLines());
        result.lines.append(QString());
    }
    return result;
}

QStringList EditWinners(const QStringList &keptLines, const QList<WinnerEdit> &edits,
                        QList<WinnerEditResult> *results)
{
    WorkingText work = JoinDeclarations(keptLines);
    results->clear();
    for (const WinnerEdit &edit : edits) {
        const int property = itemProperty(edit.item);
        const int w = work.winnerIndex(property);
        if (w < 0) {
            results->append(WinnerEditResult::NoWinner);
            continue;
        }
        DeclarationItem &d = work.items[w];
        WinnerEditResult result = WinnerEditResult::Refused;
        switch (overrideKind(d, property, edit.item)) {
        case OverrideKind::Same:
            if (edit.value) {
                d.rewritten = d.important ? *edit.value + u' ' + importantTail(d) : *edit.value;
            } else {
                // Cleared: the property is no longer set here, by none of
                // its declarations that the panel could have shown.
                for (DeclarationItem &other : work.items)
                    if (!other.taken && other.kind == DeclarationItem::Declaration &&
                        other.property == property && other.plain)
                        other.taken = true;
            }
            result = WinnerEditResult::Applied;
            break;
        case OverrideKind::BoxSide:
            if (edit.value) {
                QStringList sides = fourSides(boxTokens(d.valueWithoutImportant()));
                sides[boxSide(edit.item.index)] = *edit.value;
                const QString tail = d.important ? u' ' + importantTail(d) : QString();
                d.rewritten = shortSides(sides) + tail;
                result = WinnerEditResult::Applied;
            }
            break;
        case OverrideKind::Other:
            break;
        }
        results->append(result);
    }
    if (work.isEmpty())
        return {};
    QStringList lines{UnsupportedMarker};
    lines.append(work.remainderLines());
    lines.append(QString());
    return lines;
}

} // namespace qm::core
