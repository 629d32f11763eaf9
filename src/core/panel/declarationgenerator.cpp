#include "core/panel/declarationgenerator.h"

#include "core/panel/declarationparser.h"
#include "core/panel/lengths.h"
#include "core/sheet/sheettext.h"

#include <cstring>
#include <optional>

namespace qm::core {

namespace {

// One generated line, built with plain copies: the lines are written anew for
// every style shown and every panel click.
class Line
{
public:
    Line() : buffer_(192, Qt::Uninitialized), data_(buffer_.data()) {}

    Line &append(QStringView text)
    {
        // An empty view may have no data at all, which memcpy must not get.
        if (text.isEmpty())
            return *this;
        reserve(text.size());
        std::memcpy(data_ + size_, text.data(), size_t(text.size()) * sizeof(QChar));
        size_ += text.size();
        return *this;
    }
    Line &append(QChar c)
    {
        reserve(1);
        data_[size_++] = c;
        return *this;
    }
    qsizetype size() const { return size_; }
    // Takes back what was appended after `size`.
    void truncate(qsizetype size) { size_ = qMin(size_, size); }
    const QChar *data() const { return data_; }
    // The line so far; the buffer starts again empty for the next one.
    QString take()
    {
        QString line(data_, size_);
        size_ = 0;
        return line;
    }

private:
    void reserve(qsizetype more)
    {
        if (size_ + more <= buffer_.size())
            return;
        buffer_.resize(qMax(buffer_.size() * 2, size_ + more));
        data_ = buffer_.data();
    }

    QString buffer_;
    QChar *data_;
    qsizetype size_ = 0;
};

bool isIdentStart(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u'_' || u >= 0x80;
}

bool isIdentChar(QChar c)
{
    const char16_t u = c.unicode();
    return isIdentStart(c) || (u >= u'0' && u <= u'9') || u == u'-';
}

// An identifier a family name may be made of: no escapes, and none of the
// words that would mean something else where a family stands.
bool isFamilyIdent(QStringView word)
{
    qsizetype i = 0;
    if (word.startsWith(u"--")) {
        i = 2;
    } else {
        if (word.startsWith(u'-'))
            i = 1;
        if (i >= word.size() || !isIdentStart(word[i]))
            return false;
    }
    for (; i < word.size(); ++i)
        if (!isIdentChar(word[i]))
            return false;
    for (const char *keyword : {"INHERIT", "INITIAL", "UNSET", "REVERT", "REVERT-LAYER", "DEFAULT"})
        if (word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0)
            return false;
    return true;
}

bool isSimpleString(QStringView text)
{
    if (text.size() < 2 || (text.front() != u'"' && text.front() != u'\''))
        return false;
    const QChar quote = text.front();
    if (text.back() != quote)
        return false;
    const QStringView inner = text.mid(1, text.size() - 2);
    return !inner.contains(quote) && !inner.contains(u'\\') && !inner.contains(u'\n');
}

QString quoted(QStringView text, QChar quote)
{
    QString out;
    out.reserve(text.size() + 2);
    out.append(quote);
    for (QChar c : text) {
        if (c == u'\n') {
            out.append(QLatin1String("\\a "));
            continue;
        }
        if (c == quote || c == u'\\')
            out.append(u'\\');
        out.append(c);
    }
    out.append(quote);
    return out;
}

// Without the blanks the parser reads as white space (QString::trimmed would
// also take characters that CSS counts as letters of a name).
QStringView trimBlanks(QStringView text)
{
    qsizetype from = 0, to = text.size();
    while (from < to && text[from].unicode() < 33)
        ++from;
    while (to > from && text[to - 1].unicode() < 33)
        --to;
    return text.mid(from, to - from);
}

// Calls `each` with every name of a family list, split at the commas outside
// quotes, until it returns false; false then.
template <typename Each> bool eachFamilyName(QStringView list, Each each)
{
    qsizetype from = 0;
    QChar quote;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QChar c = list[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u',') {
            if (!each(trimBlanks(list.mid(from, i - from))))
                return false;
            from = i + 1;
        }
    }
    return each(trimBlanks(list.mid(from)));
}

bool familyListAsWritten(QStringView list)
{
    return eachFamilyName(list, [](QStringView name) { return IsFamilyAsWritten(name); });
}

// A family box's text as the generator writes it (FamilyListText), without
// a copy where it stands as written.
void appendFamilies(Line &line, const QString &list)
{
    if (familyListAsWritten(list))
        line.append(trimBlanks(list));
    else
        line.append(FamilyListText(list));
}

// Appends a field's value (number and unit); false, with nothing appended,
// when it has none.
bool appendLength(Line &line, int row, LengthFieldState &f)
{
    const std::optional<QStringView> number = LengthValueNumber(row, f.text, &f.unit);
    if (!number)
        return false;
    line.append(*number).append(f.unit);
    return true;
}

// The value the size box writes: a keyword as typed (the unit caption
// emptied), a size typed with its unit as typed, a number with the unit
// caption (px when it is empty); nothing for any other text.
bool appendFontSize(Line &line, PanelState &state)
{
    const QString &text = state.fonts[FontSize].text;
    if (FontSizeKeywords().contains(upperLatin(text))) {
        state.fontSizeUnit.clear();
        line.append(FontSizeDeclaration).append(text);
        return true;
    }
    if (const std::optional<LengthParts> typed = parseLength(text);
        typed && !typed->unit.isEmpty()) {
        if (!IsLengthValue(FontSizeRow, *typed))
            return false;
        line.append(FontSizeDeclaration).append(text);
        return true;
    }
    const std::optional<QStringView> number =
        LengthValueNumber(FontSizeRow, text, &state.fontSizeUnit);
    if (!number)
        return false;
    line.append(FontSizeDeclaration).append(*number).append(state.fontSizeUnit);
    return true;
}

void appendItem(Line &line, const PanelItem &item, PanelState &state)
{
    using K = PanelItem::Kind;
    switch (item.kind) {
    case K::FontFamilyDecl: {
        const FontComboState &first = state.fonts[FontFamily];
        if (!first.set)
            return;
        const qsizetype start = line.size();
        line.append(FontFamilyDeclaration);
        const qsizetype names = line.size();
        appendFamilies(line, first.text);
        if (line.size() == names) {
            line.truncate(start); // no name at all
            return;
        }
        const FontComboState &second = state.fonts[FontFamily2];
        if (second.set) {
            const qsizetype comma = line.size();
            line.append(u", ");
            appendFamilies(line, second.text);
            if (line.size() == comma + 2)
                line.truncate(comma);
        }
        line.append(u';');
        return;
    }
    case K::FontWeightDecl:
        if (state.fonts[FontWeight].set && !state.fonts[FontWeight].text.isEmpty())
            line.append(FontWeightDeclaration).append(state.fonts[FontWeight].text).append(u';');
        return;
    case K::FontSizeDecl: {
        if (state.fonts[FontSize].set && appendFontSize(line, state))
            line.append(u';');
        return;
    }
    case K::Length: {
        LengthFieldState &f = state.lengths[item.index];
        if (!f.set)
            return;
        // The declaration goes first; a field with no value takes it back.
        const qsizetype start = line.size();
        line.append(LengthFields()[item.index].declaration);
        if (appendLength(line, item.index, f))
            line.append(u';');
        else
            line.truncate(start);
        return;
    }
    case K::Group: {
        const int b = state.down[item.index];
        if (b < 0 || (IsPictureGroup(item.index) && !state.picture.ticked))
            return;
        const ButtonGroupInfo &g = ButtonGroups()[item.index];
        line.append(g.declaration).append(g.buttons[b].word).append(u';');
        return;
    }
    case K::Color: {
        const ColorPairState &c = state.colors[item.index];
        if (c.ticked)
            line.append(ColorPairs()[item.index].declaration)
                .append(ColorToCssText(c.color))
                .append(u';');
        return;
    }
    case K::BackgroundColor:
        if (state.transparent)
            line.append(TransparentDeclaration);
        else
            appendItem(line, {K::Color, BackGroundColorPair}, state);
        return;
    case K::Picture:
        // The path keeps its letter case: servers and file systems tell
        // "A.gif" from "a.gif".
        if (state.picture.ticked && !state.picture.path.isEmpty())
            line.append(PictureDeclaration)
                .append(UrlText(state.picture.path, state.picture.quote))
                .append(u");");
        return;
    case K::Clip: {
        // A side set to no valid length reads "auto", as an unset one; a
        // rectangle of four "auto" is not written.
        const int places[4] = {ClipTop, ClipRight, ClipBottom, ClipLeft};
        const qsizetype start = line.size();
        bool any = false;
        line.append(ClipDeclaration);
        for (int i = 0; i < 4; ++i) {
            LengthFieldState &f = state.lengths[places[i]];
            const qsizetype side = line.size();
            if (f.set && appendLength(line, places[i], f)) {
                any = true;
            } else {
                line.truncate(side);
                line.append(u"auto");
            }
            line.append(i < 3 ? u", " : u");");
        }
        if (!any)
            line.truncate(start);
        return;
    }
    }
}

// The lines of the memo that the generator keeps, as it keeps them.
void appendKept(QStringList &out, const QStringList &memoLines)
{
    BodyScan comment;
    comment.stringsGoOn = true;
    for (const QString &line : memoLines) {
        // The lines a comment or a continued string spans are its text: they
        // stay as they stand, empty or starting with ";", or the text would
        // change with every click.
        const bool continuesText = comment.inComment || comment.escapedBreak;
        comment.scan(line);
        if (continuesText) {
            out.append(line);
            continue;
        }
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        out.append(line.startsWith(QLatin1String("  ")) ? line : QStringLiteral("  ") + line);
    }
}

// The lines the generator keeps, unindented where it would indent them: what
// the parser reads as the remainder.
QStringList keptLines(const QStringList &memoLines)
{
    QStringList kept;
    BodyScan comment;
    comment.stringsGoOn = true;
    for (const QString &line : memoLines) {
        const bool continuesText = comment.inComment || comment.escapedBreak;
        comment.scan(line);
        if (continuesText || !(line.isEmpty() || line.startsWith(u';')))
            kept.append(line);
    }
    return kept;
}

// The value of an item's declaration text: " Margin-top: 5px;" gives "5px".
QString valueOf(const QString &itemText)
{
    const qsizetype colon = itemText.indexOf(QLatin1String(": "));
    return itemText.mid(colon + 2).chopped(1);
}

} // namespace

QString FamilyListText(const QString &list)
{
    if (familyListAsWritten(list))
        return trimBlanks(list).toString();
    QStringList out;
    eachFamilyName(list, [&out](QStringView name) {
        if (!name.isEmpty())
            out.append(IsFamilyAsWritten(name) ? name.toString() : quoted(name, u'"'));
        return true;
    });
    return out.join(QLatin1String(", "));
}

bool IsFamilyAsWritten(QStringView name)
{
    if (name.isEmpty())
        return false;
    if (isSimpleString(name))
        return true;
    // Identifiers separated by single blanks, as the parser's collapsed text
    // holds them.
    for (qsizetype from = 0;;) {
        const qsizetype blank = name.indexOf(u' ', from);
        if (!isFamilyIdent(name.mid(from, blank < 0 ? -1 : blank - from)))
            return false;
        if (blank < 0)
            return true;
        from = blank + 1;
    }
}

QString UrlText(const QString &path, QChar quote)
{
    bool needsQuotes = !quote.isNull();
    for (QChar c : path) {
        const char16_t u = c.unicode();
        needsQuotes = needsQuotes || u <= 0x20 || u == 0x7F || u == u'"' || u == u'\'' ||
                      u == u'(' || u == u')' || u == u'\\';
    }
    if (!needsQuotes)
        return path;
    return quoted(path, quote.isNull() ? QChar(u'"') : quote);
}

QString ItemText(const PanelItem &item, PanelState &state)
{
    Line line;
    appendItem(line, item, state);
    return line.take();
}

QStringList GeneratedLines(PanelState &state)
{
    QStringList out;
    out.reserve(EmissionTable().size());
    Line line;
    for (const QList<PanelItem> &row : EmissionTable()) {
        line.append(u';');
        for (const PanelItem &item : row) {
            if (state.overrides.isEmpty() || !state.overrideOf(item))
                appendItem(line, item, state);
        }
        if (line.size() == 1)
            line.take();
        else
            out.append(line.take());
    }
    return out;
}

QStringList PanelToDeclarations(PanelState &state, const QStringList &memoLines)
{
    for (const QString &line : memoLines)
        if (line.contains(u'=') && line.contains(QLatin1String("LINK_HTML=")))
            return memoLines;

    // A control whose property is decided below the marker edits the
    // declaration that wins there, once its value differs from the one shown.
    QList<WinnerEdit> edits;
    QStringList texts;
    Line line;
    for (const ControlOverride &o : std::as_const(state.overrides)) {
        if (o.kind == OverrideKind::Other)
            continue;
        appendItem(line, o.item, state);
        if (QStringView(line.data(), line.size()) == o.shown) {
            line.truncate(0);
            continue;
        }
        const QString text = line.take();
        edits.append({o.item, text.isEmpty() ? std::nullopt : std::optional(valueOf(text))});
        texts.append(text);
    }
    QStringList edited;
    if (!edits.isEmpty()) {
        QList<WinnerEditResult> results;
        edited = EditWinners(keptLines(memoLines), edits, &results);
        for (qsizetype i = 0; i < edits.size(); ++i) {
            for (qsizetype k = 0; k < state.overrides.size(); ++k) {
                ControlOverride &o = state.overrides[k];
                if (!(o.item == edits[i].item))
                    continue;
                if (results[i] == WinnerEditResult::Applied)
                    o.shown = texts[i];
                else if (results[i] == WinnerEditResult::NoWinner)
                    state.overrides.removeAt(k); // nothing below overrides it any more
                break;
            }
        }
    }

    QStringList out = GeneratedLines(state);
    out.reserve(out.size() + memoLines.size());
    appendKept(out, edits.isEmpty() ? memoLines : edited);
    return out;
}

} // namespace qm::core
