#include "declarationparser.h"

#include "declarationgenerator.h"
#include "document/sheettext.h"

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

// Which panel properties a property sets, as bits of panelProperties().
quint64 overlapMask(const QString &upperName)
{
    thread_local QHash<QString, quint64> cache;
    const auto hit = cache.constFind(upperName);
    if (hit != cache.cend())
        return *hit;
    const QString name = canonicalName(upperName);
    quint64 mask = 0;
    if (name == QLatin1String("ALL")) {
        mask = ~quint64(0);
    } else if (!name.startsWith(QLatin1String("--"))) {
        const QStringList &props = panelProperties();
        for (int i = 0; i < props.size(); ++i) {
            bool hit = name == props[i];
            for (const QString &rule : overlapRules().value(props[i]))
                hit = hit || matchesRule(name, rule);
            if (hit)
                mask |= quint64(1) << i;
        }
    }
    cache.insert(upperName, mask);
    return mask;
}

quint64 propertyBit(const QString &upperName)
{
    const qsizetype i = panelProperties().indexOf(upperName);
    return i < 0 ? 0 : quint64(1) << i;
}

// ---------------------------------------------------------------------------
// Splitting the text

bool isBlank(QChar c)
{
    return c.unicode() < 33;
}

// Index just past a quoted string that starts at i. Like a browser, an
// unescaped line break ends the string.
qsizetype skipString(const QString &text, qsizetype i)
{
    const QChar quote = text[i];
    for (++i; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\')
            ++i;
        else if (c == quote)
            return i + 1;
        else if (c == u'\n')
            return i;
    }
    return text.size();
}

qsizetype skipComment(const QString &text, qsizetype i)
{
    const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
    return end < 0 ? text.size() : end + 2;
}

bool startsComment(const QString &text, qsizetype i)
{
    return text[i] == u'/' && i + 1 < text.size() && text[i + 1] == u'*';
}

// Collapses runs of white space to one blank and trims, leaving quoted
// strings and comments exactly as written.
QString collapse(const QString &text)
{
    QString out;
    out.reserve(text.size());
    bool pendingBlank = false;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (isBlank(c)) {
            pendingBlank = true;
            ++i;
            continue;
        }
        if (pendingBlank && !out.isEmpty())
            out.append(u' ');
        pendingBlank = false;
        qsizetype end = i + 1;
        if (c == u'"' || c == u'\'')
            end = skipString(text, i);
        else if (startsComment(text, i))
            end = skipComment(text, i);
        else if (c == u'\\')
            end = qMin(i + 2, text.size());
        out.append(QStringView(text).mid(i, end - i));
        i = end;
    }
    return out;
}

bool isPropertyName(const QString &name)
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

DeclarationItem makeItem(const QString &raw, qsizetype colon, bool hasComment, bool hasEscape,
                         bool hasBlock, bool closedByBrace)
{
    DeclarationItem item;
    if (colon >= 0) {
        item.name = collapse(raw.left(colon));
        if (!hasBlock && isPropertyName(item.name)) {
            item.kind = DeclarationItem::Declaration;
            item.value = collapse(raw.mid(colon + 1));
            item.upperName = upperLatin(item.name);
            item.upperValue = upperLatin(item.value);
            item.text = item.name + u':' + item.value + u';';
            item.movable = !hasComment && !hasEscape && !item.value.contains(u'!');
            item.blocksAll = hasEscape;
            item.overlaps = hasEscape ? ~quint64(0) : overlapMask(item.upperName);
            return item;
        }
        item.name.clear();
    }
    item.kind = DeclarationItem::Other;
    item.text = collapse(raw);
    if (!closedByBrace)
        item.text += u';';
    item.blocksAll = hasBlock || hasEscape;
    item.overlaps = item.blocksAll ? ~quint64(0) : 0;
    return item;
}

bool isMarkerText(const QString &comment)
{
    return isMarkerLine(comment);
}

// ---------------------------------------------------------------------------
// What the panel can show and write back exactly

bool isExactLength(const ValueEndRazmer &r)
{
    return IsWellFormedNumber(r.Number) && IsKnownUnit(r.Unit) &&
           upperLatin(r.Value) == r.Number + r.Unit;
}

// A colour the panel writes back as the same colour: a name of the table or
// a "#" form. The bare six digits are no colour to a browser.
bool isExactColor(const QString &upperValue)
{
    if (!upperValue.startsWith(u'#')) {
        bool named = false;
        for (const NamedColor &c : NamedColors())
            named = named || c.name == upperValue;
        if (!named)
            return false;
    }
    return CssTextToColor(upperValue).has_value();
}

// The item of a list whose upper-case form equals the text's, or -1.
int findItem(const QStringList &items, const QString &text)
{
    const QString up = upperLatin(text);
    for (int i = 0; i < items.size(); ++i)
        if (upperLatin(items[i]) == up)
            return i;
    return -1;
}

void showInCombo(FontComboState &combo, const QStringList &items, const QString &text)
{
    combo.index = findItem(items, text);
    combo.text = combo.index >= 0 ? items[combo.index] : text;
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
    if (path.isEmpty() || r.Value != path + u')')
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
QStringList clipParts(const QString &value)
{
    QStringList parts;
    qsizetype from = 0;
    for (int i = 0; i < 3; ++i) {
        const qsizetype comma = value.indexOf(u',', from);
        if (comma < 0)
            break;
        parts.append(value.mid(from, comma - from));
        from = comma + 1;
    }
    const qsizetype close = value.indexOf(u')', from);
    parts.append(value.mid(from, close < 0 ? -1 : close - from));
    return parts;
}

void takeGroup(WorkingText &work, PanelState &state, int group)
{
    const ButtonGroupInfo &g = ButtonGroups()[group];
    const QString pattern = PatternOf(g.declaration);
    ValueEndRazmer r = TakeValue(work, pattern, [&](const ValueEndRazmer &v) {
        const QString up = upperLatin(v.Value);
        for (const ButtonInfo &b : g.buttons)
            if (upperLatin(b.word) == up)
                return true;
        return false;
    });
    if (!r.Found)
        return;
    const QString up = upperLatin(r.Value);
    for (int b = 0; b < g.buttons.size(); ++b)
        if (upperLatin(g.buttons[b].word) == up)
            state.down[group] = b;
}

void takeColor(WorkingText &work, PanelState &state, int pair)
{
    const ColorPairInfo &info = ColorPairs()[pair];
    const bool background = pair == BackGroundColorPair;
    const ValueEndRazmer r =
        TakeValue(work, PatternOf(info.declaration), [&](const ValueEndRazmer &v) {
            const QString up = upperLatin(v.Value);
            return (background && up == QLatin1String("TRANSPARENT")) || isExactColor(up);
        });
    ColorPairState &c = state.colors[pair];
    if (!r.Found) {
        c.color = *CssTextToColor(info.defaultName);
        return;
    }
    const QString up = upperLatin(r.Value);
    if (background && up == QLatin1String("TRANSPARENT")) {
        state.transparent = true;
        return;
    }
    c.ticked = true;
    c.color = *CssTextToColor(up);
}

bool takePicture(WorkingText &work, PanelState &state)
{
    const ValueEndRazmer r = TakeValue(work, PatternOf(PictureDeclaration), isExactPicture);
    if (!r.Found)
        return false;
    state.picture.path = pictureOf(r.Value);
    state.picture.caption = pictureCaption(state.picture.path);
    state.picture.enabled = true;
    state.picture.ticked = true;
    return true;
}

} // namespace

// ---------------------------------------------------------------------------

WorkingText JoinDeclarations(const QStringList &memoLines)
{
    const QString text = memoLines.join(u'\n');
    WorkingText work;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (isBlank(text[i]) || text[i] == u';') {
            ++i;
            continue;
        }
        if (startsComment(text, i)) {
            const qsizetype end = skipComment(text, i);
            const QString comment = text.mid(i, end - i);
            i = end;
            if (isMarkerText(comment))
                continue;
            DeclarationItem item;
            item.kind = DeclarationItem::Comment;
            item.text = comment;
            work.items.append(item);
            continue;
        }
        const qsizetype start = i;
        qsizetype colon = -1;
        int depth = 0;
        bool hasComment = false, hasEscape = false, hasBlock = false, closedByBrace = false;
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
                    closedByBrace = true;
                    break;
                }
            } else if (c == u';' && depth == 0) {
                break;
            } else if (c == u':' && depth == 0 && colon < 0 && !hasBlock) {
                colon = i - start;
            }
            ++i;
        }
        i = qMin(i, n);
        work.items.append(makeItem(text.mid(start, i - start), colon, hasComment, hasEscape,
                                   hasBlock, closedByBrace));
    }

    for (int k = 0; k < work.items.size(); ++k) {
        const DeclarationItem &item = work.items[k];
        if (item.kind != DeclarationItem::Declaration)
            continue;
        work.byName_[item.upperName].append(k);
        for (qsizetype dash = item.upperName.indexOf(u'-'); dash >= 0;
             dash = item.upperName.indexOf(u'-', dash + 1))
            work.bySuffix_[item.upperName.mid(dash + 1)].append(k);
    }
    return work;
}

int WorkingText::movableIndex(const QString &property) const
{
    const auto found = byName_.constFind(property);
    if (found == byName_.cend())
        return -1;
    int index = -1;
    for (int k : *found) {
        if (items[k].taken)
            continue;
        if (index >= 0)
            return -1; // the property stands twice: neither is taken
        index = k;
    }
    if (index < 0 || !items[index].movable)
        return -1;
    // Only the first mention counts: the tail of a longer name still in the
    // text hides a later real one.
    const auto longer = bySuffix_.constFind(property);
    if (longer != bySuffix_.cend())
        for (int k : *longer)
            if (k < index && !items[k].taken)
                return -1;
    // The generated lines go first: nothing taken may jump over a remaining
    // declaration that sets the same property.
    const quint64 bit = propertyBit(property);
    for (int k = 0; k < index; ++k)
        if (!items[k].taken && (items[k].overlaps & bit))
            return -1;
    return index;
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
    for (const DeclarationItem &item : items)
        if (!item.taken)
            out.append(item.text.split(u'\n'));
    return out;
}

int TakePattern(WorkingText &work, const QString &pattern)
{
    const qsizetype colon = pattern.indexOf(u':');
    if (colon <= 0)
        return -1;
    const int index = work.movableIndex(pattern.left(colon));
    if (index < 0)
        return -1;
    const QString rest = pattern.mid(colon + 1);
    const QString &value = work.items[index].upperValue;
    const bool whole = rest.endsWith(u';');
    if (whole ? value != rest.chopped(1) : !value.startsWith(rest))
        return -1;
    work.take(index);
    return index;
}

ValueEndRazmer TakeValue(WorkingText &work, const QString &pattern,
                         const std::function<bool(const ValueEndRazmer &)> &accept)
{
    const qsizetype colon = pattern.indexOf(u':');
    if (colon <= 0)
        return {};
    const int index = work.movableIndex(pattern.left(colon));
    if (index < 0)
        return {};
    const DeclarationItem &item = work.items[index];
    const qsizetype prefix = pattern.size() - colon - 1;
    if (!item.upperValue.startsWith(QStringView(pattern).mid(colon + 1)))
        return {};
    ValueEndRazmer r = SplitValue(item.value.mid(prefix));
    if (accept && !accept(r))
        return {};
    work.take(index);
    return r;
}

bool TakeLength(WorkingText &work, const QString &pattern, LengthFieldState &field)
{
    const ValueEndRazmer r = TakeValue(work, pattern, isExactLength);
    if (!r.Found)
        return false;
    field.text = r.Number;
    bool whole = false;
    const int tag = r.Number.toInt(&whole);
    if (whole)
        field.tag = tag;
    field.set = true;
    field.unit = r.Unit.toLower();
    return true;
}

void TakeFont(WorkingText &work, PanelState &state, const QStringList &familyItems)
{
    const QString firstItem = FontCombos()[FontFamily].items.first();
    auto families = [](const QString &value) {
        const qsizetype comma = value.indexOf(u',');
        if (comma < 0)
            return QStringList{value.trimmed()};
        return QStringList{value.left(comma).trimmed(), value.mid(comma + 1).trimmed()};
    };
    const ValueEndRazmer family =
        TakeValue(work, QStringLiteral("FONT-FAMILY:"), [&](const ValueEndRazmer &r) {
            for (const QString &f : families(r.Value))
                if (f.isEmpty() || f == firstItem)
                    return false;
            return true;
        });
    if (family.Found) {
        const QStringList names = families(family.Value);
        showInCombo(state.fonts[FontFamily], familyItems, names[0]);
        if (names.size() > 1)
            showInCombo(state.fonts[FontFamily2], familyItems, names[1]);
    }

    const QStringList &weights = FontCombos()[FontWeight].items;
    const ValueEndRazmer weight =
        TakeValue(work, QStringLiteral("FONT-WEIGHT:"),
                  [&](const ValueEndRazmer &r) { return findItem(weights, r.Value) > 0; });
    if (weight.Found) {
        showInCombo(state.fonts[FontWeight], weights, weight.Value);
        state.bold = upperLatin(weight.Value) == QLatin1String("BOLD");
    }

    const QStringList &sizes = FontCombos()[FontSize].items;
    const ValueEndRazmer size =
        TakeValue(work, QStringLiteral("FONT-SIZE:"), [](const ValueEndRazmer &r) {
            return FontSizeKeywords().contains(upperLatin(r.Value)) || isExactLength(r);
        });
    if (size.Found) {
        if (FontSizeKeywords().contains(upperLatin(size.Value))) {
            showInCombo(state.fonts[FontSize], sizes, size.Value.toLower());
            state.fontSizeUnit.clear();
        } else {
            showInCombo(state.fonts[FontSize], sizes, size.Number);
            state.fontSizeUnit = size.Unit.toLower();
        }
    }
}

bool ClipIsExact(const QString &value)
{
    if (value.count(u',') != 3 || value.indexOf(u')') != value.size() - 1)
        return false;
    bool any = false;
    for (const QString &raw : clipParts(value)) {
        const QString part = raw.trimmed();
        if (part.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0)
            continue;
        const ValueEndRazmer r = SplitValue(part);
        QString unit;
        for (QChar c : part)
            if (IsUnitLetter(c))
                unit.append(c.toUpper());
        if (!IsWellFormedNumber(r.Number) || !IsKnownUnit(unit) ||
            upperLatin(part) != r.Number + unit)
            return false;
        any = true;
    }
    return any;
}

void TakeClip(const QString &value, PanelState &state)
{
    const int fields[4] = {ClipTop, ClipRight, ClipBottom, ClipLeft};
    const QStringList parts = clipParts(value);
    for (int i = 0; i < 4 && i < parts.size(); ++i) {
        const QString &part = parts[i];
        if (upperLatin(part).contains(QLatin1String("AUTO")))
            continue;
        LengthFieldState &f = state.lengths[fields[i]];
        f.text.clear();
        f.unit.clear();
        for (QChar c : part) {
            if (IsNumberChar(c))
                f.text.append(c);
            else if (IsUnitLetter(c))
                f.unit.append(c.toLower());
        }
        f.set = true;
    }
}

PanelState ClearPanel(const PanelState &previous)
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
    PanelResult result{ClearPanel(previous), {}};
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
            TakeLength(work, PatternOf(LengthFields()[step.index].declaration),
                       state.lengths[step.index]);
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
        case K::Clip: {
            const ValueEndRazmer r =
                TakeValue(work, PatternOf(ClipDeclaration),
                          [](const ValueEndRazmer &v) { return ClipIsExact(v.Value); });
            if (r.Found)
                TakeClip(r.Value, state);
            break;
        }
        }
    }
    state.family2Enabled = state.fonts[FontFamily].set;

    result.lines = GeneratedLines(state);
    if (!work.isEmpty()) {
        result.lines.append(UnsupportedMarker);
        result.lines.append(work.remainderLines());
        result.lines.append(QString());
    }
    return result;
}
