// The declaration parser and generator: showing a style in the panel and
// writing it back is a fixed point (parse, generate, parse again gives the
// same panel and the same lines), and comments come back intact.
#include "fuzzcheck.h"

#include "core/panel/declarationgenerator.h"
#include "core/panel/declarationparser.h"
#include "core/panel/panelvocabulary.h"
#include "core/sheet/sheettext.h"

using namespace qm::core;

namespace {

const QStringList &fonts()
{
    static const QStringList items =
        FontFamilyItems({"Arial", "Courier New", "Georgia", "Times New Roman", "Verdana"});
    return items;
}

// The comments of the text, outside quoted strings (which end at their
// line); an unclosed one runs to the end.
QStringList commentsOf(const QString &text)
{
    QStringList out;
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == u'\\')
                ++i;
            else if (c == quote || c == u'\n')
                quote = QChar();
        } else if (c == u'\\') {
            ++i;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'/' && text.mid(i + 1, 1) == u"*") {
            qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            QString comment = text.mid(i, end < 0 ? -1 : end + 2 - i);
            // White space ending a comment left open is the memo's.
            while (end < 0 && comment.size() > 2 &&
                   (comment.back().isSpace() || comment.back().unicode() < 33))
                comment.chop(1);
            end = end < 0 ? text.size() : end + 2;
            out.append(comment);
            i = end - 1;
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList memo = fuzz::linesOf(data, size);

    const PanelResult shown = DeclarationsToPanel(PanelState(), memo, fonts());
    PanelState state = shown.state;
    const QStringList generated = PanelToDeclarations(state, shown.lines);
    const PanelResult again = DeclarationsToPanel(shown.state, generated, fonts());

    const QByteArray story = fuzz::visible(memo) + "\nshown as\n" + fuzz::visible(shown.lines) +
                             "\ngenerated\n" + fuzz::visible(generated) + "\nshown again as\n" +
                             fuzz::visible(again.lines);
    FUZZ_CHECK(again.state == shown.state, story);
    FUZZ_CHECK(again.lines == shown.lines, story);

    // Only a memo with no line that the generator treats specially.
    const QString in = memo.join(u'\n');
    if (!upperLatin(in).contains(QLatin1String("LINK_HTML="))) {
        const QString out = shown.lines.join(u'\n');
        for (const QString &comment : commentsOf(in)) {
            if (isMarkerLine(comment))
                continue;
            FUZZ_CHECK(out.contains(comment), "comment " + fuzz::visible(comment) + "\n" + story);
        }
    }
    return 0;
}
