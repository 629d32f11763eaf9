#include "core/panel/declarationgenerator.h"

#include "core/sheet/sheettext.h"

#include <cstring>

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

void appendLength(Line &line, const LengthFieldState &f)
{
    line.append(f.text).append(f.unit);
}

void appendItem(Line &line, const PanelItem &item, PanelState &state)
{
    using K = PanelItem::Kind;
    switch (item.kind) {
    case K::FontFamilyDecl: {
        const FontComboState &first = state.fonts[FontFamily];
        if (!first.set)
            return;
        line.append(FontFamilyDeclaration).append(first.text);
        const FontComboState &second = state.fonts[FontFamily2];
        if (second.set)
            line.append(u", ").append(second.text);
        line.append(u';');
        return;
    }
    case K::FontWeightDecl:
        if (state.fonts[FontWeight].set)
            line.append(FontWeightDeclaration).append(state.fonts[FontWeight].text).append(u';');
        return;
    case K::FontSizeDecl: {
        const FontComboState &size = state.fonts[FontSize];
        if (!size.set)
            return;
        if (FontSizeKeywords().contains(upperLatin(size.text)))
            state.fontSizeUnit.clear();
        line.append(FontSizeDeclaration).append(size.text).append(state.fontSizeUnit).append(u';');
        return;
    }
    case K::Length: {
        const LengthFieldState &f = state.lengths[item.index];
        if (f.set) {
            line.append(LengthFields()[item.index].declaration);
            appendLength(line, f);
            line.append(u';');
        }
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
        if (state.picture.ticked)
            line.append(PictureDeclaration).append(state.picture.path).append(u");");
        return;
    case K::Clip: {
        const int places[4] = {ClipTop, ClipRight, ClipBottom, ClipLeft};
        bool any = false;
        for (int row : places)
            any = any || state.lengths[row].set;
        if (!any)
            return;
        line.append(ClipDeclaration);
        for (int i = 0; i < 4; ++i) {
            const LengthFieldState &f = state.lengths[places[i]];
            if (f.set)
                appendLength(line, f);
            else
                line.append(u"auto");
            line.append(i < 3 ? u", " : u");");
        }
        return;
    }
    }
}

} // namespace

QStringList GeneratedLines(PanelState &state)
{
    QStringList out;
    out.reserve(EmissionTable().size());
    Line line;
    for (const QList<PanelItem> &row : EmissionTable()) {
        line.append(u';');
        for (const PanelItem &item : row)
            appendItem(line, item, state);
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

    QStringList out = GeneratedLines(state);
    out.reserve(out.size() + memoLines.size());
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
    return out;
}

} // namespace qm::core
