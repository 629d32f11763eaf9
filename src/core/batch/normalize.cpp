#include "core/batch/normalize.h"
#include "core/sheet/sheetreader.h"

namespace qm::core {

NormalizedSheet normalizeSheet(const QByteArray &input, PanelPort &panel)
{
    NormalizedSheet out;
    const DecodedText text = decodeSheetBytes(input);
    if (!text.ok) {
        out.error = text.error;
        return out;
    }
    out.table = LoadSheetIntoTable(text);
    // Every entry as if the user had changed it: laid out from the table,
    // the text between entries kept.
    for (StyleEntry &style : out.table.styles) {
        const bool textOnly =
            style.block || style.statement || upperLatin(style.name) == QStringLiteral("LINK_HTML");
        style.setDeclarations(panel.DeclarationsToPanel(style.declarations(), textOnly));
    }
    out.format = text.format;
    out.bytes = encodeSheetLines(RebuildSheetLines(out.table), &out.format, &out.switchedToUtf8);
    out.ok = true;
    return out;
}

} // namespace qm::core
