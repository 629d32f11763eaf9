#include "core/panel/declarationparser.h"

#include "core/panel/declarationgenerator.h"
#include "core/sheet/sheettext.h"

#include <QHash>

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

QString pictureOf(const QString &value)
{
    QString path = value;
    while (path.endsWith(u')'))
        path.chop(1);
    return path;
}

bool isExactPicture(const ValueEndRazmer &r)
{
    const QString path = pictureOf(r.Value);
    if (path.isEmpty() || r.Value.size() != path.size() + 1)
        return false;
    for (QChar c : path)
        if (isBlank(c) || c == u'(' || c == u')')
            return false;
    return true;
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

// ---------------------------------------------------------------------------
// The steps of the pattern table, with their properties resolved once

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

bool takeLength(WorkingText &work, const PropertyPattern &p, LengthFieldState &field)
{
    const int index = work.movableIndex(p.property);
    const std::optional<LengthParts> length =
        index < 0 ? std::nullopt : parseLength(work.items[index].value);
    if (!length)
        return false;
    field.text = length->number.toString();
    bool whole = false;
    const int tag = length->number.toInt(&whole);
    if (whole)
        field.tag = tag;
    field.set = true;
    field.unit = length->unit.toString().toLower();
    work.take(index);
    return true;
}

void takeGroup(WorkingText &work, PanelState &state, int group)
{
    const int index = work.movableIndex(groupProperty(group));
    if (index < 0)
        return;
    const auto &buttons = ButtonGroups()[group].buttons;
    for (int b = 0; b < buttons.size(); ++b) {
        if (equalUpperLatin(buttons[b].word, work.items[index].value)) {
            state.down[group] = b;
            work.take(index);
            return;
        }
    }
}

void takeColor(WorkingText &work, PanelState &state, int pair)
{
    const ColorPairInfo &info = ColorPairs()[pair];
    ColorPairState &c = state.colors[pair];
    const int index = work.movableIndex(colorProperty(pair));
    const QStringView value = index < 0 ? QStringView() : work.items[index].value;
    if (index >= 0 && pair == BackGroundColorPair && equalUpperLatin(value, u"TRANSPARENT")) {
        // The colour panel keeps the white ClearPanel gave it.
        state.transparent = true;
        work.take(index);
        return;
    }
    const std::optional<ColorValue> color = index < 0 ? std::nullopt : exactColor(value);
    if (!color) {
        c.color = *CssTextToColor(info.defaultName);
        return;
    }
    c.ticked = true;
    c.color = *color;
    work.take(index);
}

bool takePicture(WorkingText &work, PanelState &state)
{
    static const PropertyPattern pattern = resolve(PatternOf(PictureDeclaration));
    const ValueEndRazmer r = takeValue(work, pattern, isExactPicture);
    if (!r.Found)
        return false;
    state.picture.path = pictureOf(r.Value);
    state.picture.caption = pictureCaption(state.picture.path);
    state.picture.enabled = true;
    state.picture.ticked = true;
    return true;
}

void takeClip(WorkingText &work, PanelState &state)
{
    static const PropertyPattern pattern = resolve(PatternOf(ClipDeclaration));
    const ValueEndRazmer r =
        takeValue(work, pattern, [](const ValueEndRazmer &v) { return ClipIsExact(v.Value); });
    if (r.Found)
        TakeClip(r.Value, state);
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
            item.movable = !hasComment && !hasEscape && !item.value.contains(u'!') &&
                           !item.value.contains(u'\n') && endsClean(item.value);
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
        }
    }
    if (index < 0 || crossed || !items[index].movable)
        return -1;
    return index;
}

QString DeclarationItem::memoText() const
{
    QString out;
    switch (kind) {
    case Declaration:
        out.reserve(name.size() + value.size() + 2);
        out.append(name).append(u':').append(value);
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
    static const PropertyPattern familyPattern = resolve(QStringLiteral("FONT-FAMILY:"));
    static const PropertyPattern weightPattern = resolve(QStringLiteral("FONT-WEIGHT:"));
    static const PropertyPattern sizePattern = resolve(QStringLiteral("FONT-SIZE:"));
    const QString &firstItem = FontCombos()[FontFamily].items.first();
    // The first family and the rest. A comma inside a quoted name does not
    // split: the generator would put a blank after it and rename the font.
    auto families = [](QStringView value) {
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
    };
    const ValueEndRazmer family = takeValue(work, familyPattern, [&](const ValueEndRazmer &r) {
        for (QStringView f : families(r.Value))
            if (f.isEmpty() || f == firstItem)
                return false;
        return true;
    });
    if (family.Found) {
        const QList<QStringView> names = families(family.Value);
        showInCombo(state.fonts[FontFamily], familyItems, names[0]);
        if (names.size() > 1)
            showInCombo(state.fonts[FontFamily2], familyItems, names[1]);
    }

    const QStringList &weights = FontCombos()[FontWeight].items;
    const ValueEndRazmer weight = takeValue(work, weightPattern, [&](const ValueEndRazmer &r) {
        return findItem(weights, r.Value) > 0;
    });
    if (weight.Found) {
        showInCombo(state.fonts[FontWeight], weights, weight.Value);
        state.bold = equalUpperLatin(weight.Value, u"BOLD");
    }

    const QStringList &sizes = FontCombos()[FontSize].items;
    auto isKeyword = [](const QString &value) { return findItem(FontSizeKeywords(), value) >= 0; };
    const ValueEndRazmer size = takeValue(work, sizePattern, [&](const ValueEndRazmer &r) {
        return isKeyword(r.Value) || parseLength(r.Value);
    });
    if (size.Found) {
        if (isKeyword(size.Value)) {
            showInCombo(state.fonts[FontSize], sizes, size.Value.toLower());
            state.fontSizeUnit.clear();
        } else {
            const LengthParts length = *parseLength(size.Value);
            showInCombo(state.fonts[FontSize], sizes, length.number);
            state.fontSizeUnit = length.unit.toString().toLower();
        }
    }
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
        if (!parseLength(part))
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
        case K::Length:
            takeLength(work, lengthPattern(step.index), state.lengths[step.index]);
            break;
        case K::Group:
            // The picture's position, attachment and repeat are only looked
            // for when a picture was taken.
            if (!IsPictureGroup(step.index) || picture)
                takeGroup(work, state, step.index);
            break;
        case K::Color:
            takeColor(work, state, step.index);
            break;
        case K::BackgroundColor:
            takeColor(work, state, BackGroundColorPair);
            break;
        case K::Picture:
            picture = takePicture(work, state);
            break;
        case K::Clip:
            takeClip(work, state);
            break;
        }
    }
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

} // namespace qm::core
