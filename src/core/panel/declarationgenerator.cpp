#include "declarationgenerator.h"

#include "document/sheettext.h"

namespace {

QString lengthText(const LengthFieldState &f)
{
    return f.text + f.unit;
}

void appendItem(QString &line, const PanelItem &item, PanelState &state)
{
    using K = PanelItem::Kind;
    switch (item.kind) {
    case K::FontFamilyDecl: {
        const FontComboState &first = state.fonts[FontFamily];
        if (!first.set)
            return;
        line += FontFamilyDeclaration + first.text;
        const FontComboState &second = state.fonts[FontFamily2];
        if (second.set)
            line += QStringLiteral(", ") + second.text;
        line += u';';
        return;
    }
    case K::FontWeightDecl:
        if (state.fonts[FontWeight].set)
            line += FontWeightDeclaration + state.fonts[FontWeight].text + u';';
        return;
    case K::FontSizeDecl: {
        const FontComboState &size = state.fonts[FontSize];
        if (!size.set)
            return;
        if (FontSizeKeywords().contains(upperLatin(size.text)))
            state.fontSizeUnit.clear();
        line += FontSizeDeclaration + size.text + state.fontSizeUnit + u';';
        return;
    }
    case K::Length: {
        const LengthFieldState &f = state.lengths[item.index];
        if (f.set)
            line += LengthFields()[item.index].declaration + lengthText(f) + u';';
        return;
    }
    case K::Group: {
        const int b = state.down[item.index];
        if (b < 0 || (IsPictureGroup(item.index) && !state.picture.ticked))
            return;
        const ButtonGroupInfo &g = ButtonGroups()[item.index];
        line += g.declaration + g.buttons[b].word + u';';
        return;
    }
    case K::Color: {
        const ColorPairState &c = state.colors[item.index];
        if (c.ticked)
            line += ColorPairs()[item.index].declaration + ColorToCssText(c.color) + u';';
        return;
    }
    case K::BackgroundColor:
        if (state.transparent)
            line += TransparentDeclaration;
        else
            appendItem(line, {K::Color, BackGroundColorPair}, state);
        return;
    case K::Picture:
        // The path keeps its letter case: servers and file systems tell
        // "A.gif" from "a.gif".
        if (state.picture.ticked)
            line += PictureDeclaration + state.picture.path + QStringLiteral(");");
        return;
    case K::Clip: {
        const int places[4] = {ClipTop, ClipRight, ClipBottom, ClipLeft};
        bool any = false;
        for (int row : places)
            any = any || state.lengths[row].set;
        if (!any)
            return;
        line += ClipDeclaration;
        for (int i = 0; i < 4; ++i) {
            const LengthFieldState &f = state.lengths[places[i]];
            line += f.set ? lengthText(f) : QStringLiteral("auto");
            line += i < 3 ? QStringLiteral(", ") : QStringLiteral(");");
        }
        return;
    }
    }
}

} // namespace

QStringList GeneratedLines(PanelState &state)
{
    QStringList out;
    for (const QList<PanelItem> &row : EmissionTable()) {
        QString line;
        for (const PanelItem &item : row)
            appendItem(line, item, state);
        if (!line.isEmpty())
            out.append(u';' + line);
    }
    return out;
}

QStringList PanelToDeclarations(PanelState &state, const QStringList &memoLines)
{
    for (const QString &line : memoLines)
        if (line.contains(QLatin1String("LINK_HTML=")))
            return memoLines;

    QStringList out = GeneratedLines(state);
    for (const QString &line : memoLines) {
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        out.append(line.startsWith(QLatin1String("  ")) ? line : QStringLiteral("  ") + line);
    }
    return out;
}
