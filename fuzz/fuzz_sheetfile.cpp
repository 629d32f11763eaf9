// The file layer: a text file decoded and encoded again gives the same
// bytes; any file the editor opens is written back into bytes that open as
// the same lines in the same encoding, and reads into the table of its lines;
// a refused file comes with a message.
#include "core/sheet/sheetreader.h"
#include "fuzzcheck.h"

#include <QStringDecoder>

using namespace qm::core;

namespace {

// The text behind the bytes, decoded by Qt's own converters, to see which
// line ends it uses.
QString rawText(const QByteArray &bytes, const TextFormat &f)
{
    switch (f.encoding) {
    case TextFormat::Encoding::Utf16LE:
    case TextFormat::Encoding::Utf16BE: {
        QStringDecoder dec(f.encoding == TextFormat::Encoding::Utf16LE ? QStringDecoder::Utf16LE
                                                                       : QStringDecoder::Utf16BE,
                           QStringDecoder::Flag::ConvertInitialBom);
        return dec.decode(QByteArrayView(bytes).sliced(2));
    }
    case TextFormat::Encoding::Utf8:
    case TextFormat::Encoding::Windows1251:
        // Line ends are single bytes in both.
        return QString::fromLatin1(bytes);
    }
    return {};
}

// Every line ends in the format's line end, the last one too.
bool isTextFile(const QString &text, const QString &lineEnd)
{
    if (text.contains(QChar(0)))
        return false;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype br = [&] {
            for (qsizetype j = i; j < text.size(); ++j)
                if (text.at(j) == u'\r' || text.at(j) == u'\n')
                    return j;
            return qsizetype(-1);
        }();
        if (br < 0 || QStringView(text).mid(br, lineEnd.size()) != lineEnd)
            return false;
        if (lineEnd == QStringLiteral("\r") && text.mid(br + 1, 1) == u"\n")
            return false;
        i = br + lineEnd.size();
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const DecodedText d = decodeSheetBytes(bytes);
    const QByteArray story = "bytes " + bytes.toHex(' ');
    if (!d.ok) {
        FUZZ_CHECK(!d.error.isEmpty() && d.lines().isEmpty(), story);
        return 0;
    }
    FUZZ_CHECK(d.error.isEmpty(), story);

    TextFormat format = d.format;
    bool switched = false;
    const QByteArray written = encodeSheetLines(d.lines(), &format, &switched);
    const QByteArray writtenStory = story + "\nwritten " + written.toHex(' ');
    // Whatever the editor decoded it can encode in the same encoding.
    FUZZ_CHECK(!switched && format == d.format, writtenStory);

    const DecodedText again = decodeSheetBytes(written);
    FUZZ_CHECK(again.ok && again.lines() == d.lines(), writtenStory);
    FUZZ_CHECK(again.format.encoding == d.format.encoding && again.format.bom == d.format.bom,
               writtenStory);

    // Opening reads the table where the lines stand in the decoded text;
    // that must be the table of the lines themselves.
    FUZZ_CHECK(LoadSheetIntoTable(d) == LoadSheetIntoTable(d.lines()), story);

    if (isTextFile(rawText(bytes, d.format), d.format.lineEnd))
        FUZZ_CHECK(written == bytes, writtenStory);
    return 0;
}
