/*
 * Reads and writes HTML pages, keeping the encoding, byte order mark and line-end style they were
 * found with. decodeHtml tries a byte order mark, then a meta charset, then UTF-8 when non-ASCII
 * bytes occur, then Windows-1251, and accepts an encoding only when re-encoding gives back the
 * same bytes. It records the first line end and turns every line end into "\n". encodeHtml
 * reverses this and falls back to UTF-8 with a mark; readHtmlFile and writeHtmlFile add the file
 * checks and report a status.
 */
#include "core/preview/htmlfile.h"
#include "core/io/sheetfile.h"
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

namespace qm::core {

namespace {

struct ByteOrderMark
{
    QByteArrayView bytes;
    const char *encoding;
};

// UTF-32LE before UTF-16LE: their marks share the first two bytes.
const ByteOrderMark byteOrderMarks[] = {
    {QByteArrayView("\xEF\xBB\xBF", 3), "UTF-8"},
    {QByteArrayView("\xFF\xFE\x00\x00", 4), "UTF-32LE"},
    {QByteArrayView("\x00\x00\xFE\xFF", 4), "UTF-32BE"},
    {QByteArrayView("\xFF\xFE", 2), "UTF-16LE"},
    {QByteArrayView("\xFE\xFF", 2), "UTF-16BE"},
};

// Decodes only when the bytes come back unchanged from the text, so that a
// page read in this encoding can always be saved without loss.
bool decodeLosslessly(QByteArrayView bytes, const QByteArray &encoding, QString &text)
{
    // A second mark behind the first is content and must survive.
    QStringDecoder decoder(encoding.constData(), QStringConverter::Flag::ConvertInitialBom);
    // An unknown encoding name, such as an unusual meta charset, fails here, so the caller moves
    // on to its next choice.
    if (!decoder.isValid())
        return false;
    QString decoded = decoder.decode(bytes);
    if (decoder.hasError())
        return false;
    QStringEncoder encoder(encoding.constData());
    const QByteArray back = encoder.encode(decoded);
    // The round trip rejects any decoding that would not save back to the same bytes, such as
    // invalid UTF-8 turned into replacement characters; the caller then tries a later encoding.
    if (encoder.hasError() || back != bytes)
        return false;
    text = std::move(decoded);
    return true;
}

// The charset a meta tag names within the first kilobyte, as browsers look
// for it; empty when there is none.
QByteArray metaCharset(const QByteArray &bytes)
{
    static const QRegularExpression meta(
        QStringLiteral(R"(<meta\b[^>]*?charset\s*=\s*["']?\s*([A-Za-z0-9_.:\-]+))"),
        QRegularExpression::CaseInsensitiveOption);
    // Only the first 1024 bytes are matched, read as Latin-1 so each byte is one character and the
    // ASCII tag text matches whatever the page's real encoding.
    const QRegularExpressionMatch match = meta.match(QString::fromLatin1(bytes.left(1024)));
    if (!match.hasMatch())
        return {};
    QByteArray name = match.captured(1).toLatin1();
    // An 8-bit page cannot be UTF-16; browsers read such a declaration as UTF-8.
    if (name.toLower().startsWith("utf-16"))
        name = "UTF-8";
    return name;
}

bool hasNonAscii(QByteArrayView bytes)
{
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    }
    return false;
}

// Only the first line end counts: text starting "a\r\nb\nc" is recorded as CrLf.
HtmlTextFormat::LineEnd firstLineEnd(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\n'))
            return HtmlTextFormat::LineEnd::Lf;
        if (text.at(i) == QLatin1Char('\r')) {
            return i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')
                       ? HtmlTextFormat::LineEnd::CrLf
                       : HtmlTextFormat::LineEnd::Cr;
        }
    }
    return HtmlTextFormat::LineEnd::CrLf; // the program's own style for new lines
}

QString lineEndText(HtmlTextFormat::LineEnd lineEnd)
{
    switch (lineEnd) {
    case HtmlTextFormat::LineEnd::Lf:
        return QStringLiteral("\n");
    case HtmlTextFormat::LineEnd::Cr:
        return QStringLiteral("\r");
    case HtmlTextFormat::LineEnd::CrLf:
        break;
    }
    return QStringLiteral("\r\n");
}

} // namespace

DecodedHtml decodeHtml(const QByteArray &bytes)
{
    DecodedHtml result;
    QString text;
    bool decoded = false;

    // The mark is stripped before decoding; if the rest fails the round trip, the later choices
    // are tried on the whole bytes, mark included.
    for (const ByteOrderMark &mark : byteOrderMarks) {
        if (bytes.startsWith(mark.bytes) &&
            decodeLosslessly(QByteArrayView(bytes).sliced(mark.bytes.size()), mark.encoding,
                             text)) {
            result.format.encoding = mark.encoding;
            result.format.byteOrderMark = true;
            decoded = true;
            break;
        }
    }
    if (!decoded) {
        const QByteArray declared = metaCharset(bytes);
        if (!declared.isEmpty() && decodeLosslessly(bytes, declared, text)) {
            result.format.encoding = declared;
            decoded = true;
        }
    }
    // Pure ASCII skips this step and lands on Windows-1251, which decodes ASCII bytes to the same
    // characters.
    if (!decoded && hasNonAscii(bytes) && decodeLosslessly(bytes, "UTF-8", text)) {
        result.format.encoding = "UTF-8";
        decoded = true;
    }
    if (!decoded) {
        // Every byte has a character in Windows-1251, so this always succeeds.
        decodeLosslessly(bytes, "windows-1251", text);
        result.format.encoding = "windows-1251";
    }

    // The line end is taken before normalising, and "\r\n" is replaced first so it becomes one
    // "\n" rather than two.
    result.format.lineEnd = firstLineEnd(text);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    result.text = std::move(text);
    return result;
}

EncodedHtml encodeHtml(const QString &text, const HtmlTextFormat &format)
{
    QString withLineEnds = text;
    // Lf needs no change, since decodeHtml leaves only "\n" in the text.
    if (format.lineEnd != HtmlTextFormat::LineEnd::Lf)
        withLineEnds.replace(QLatin1Char('\n'), lineEndText(format.lineEnd));

    EncodedHtml result;
    result.format = format;
    QStringEncoder encoder(format.encoding.constData(), format.byteOrderMark
                                                            ? QStringConverter::Flag::WriteBom
                                                            : QStringConverter::Flag::Default);
    // An invalid encoding name or a character the encoding cannot hold sends the text to the UTF-8
    // fallback below, and result.format then describes what was actually written.
    if (encoder.isValid()) {
        result.bytes = encoder.encode(withLineEnds);
        if (!encoder.hasError())
            return result;
    }
    QStringEncoder utf8(QStringConverter::Utf8, QStringConverter::Flag::WriteBom);
    result.bytes = utf8.encode(withLineEnds);
    result.format.encoding = "UTF-8";
    result.format.byteOrderMark = true;
    result.fellBackToUtf8 = true;
    return result;
}

HtmlReadResult readHtmlFile(const QString &path)
{
    HtmlReadResult result;
    // Only an existing regular file is read; a missing path or a directory gives NotFound.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        result.status = HtmlReadResult::Status::NotFound;
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.status = HtmlReadResult::Status::ReadFailed;
        result.error = file.errorString();
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.status = HtmlReadResult::Status::ReadFailed;
        result.error = file.errorString();
        return result;
    }
    result.html = decodeHtml(bytes);
    return result;
}

HtmlWriteResult writeHtmlFile(const QString &path, const QString &text,
                              const HtmlTextFormat &format)
{
    HtmlWriteResult result;
    // Writing never creates a file: the path must already be a regular file.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        result.status = HtmlWriteResult::Status::NotFound;
        return result;
    }
    const EncodedHtml encoded = encodeHtml(text, format);
    // Through the shared writer: a buffered QSaveFile reports a short write
    // (a full disk) as success.
    QString error;
    if (!writeFileAtomically(path, encoded.bytes, &error)) {
        result.status = HtmlWriteResult::Status::WriteFailed;
        // Only the text after the first line of the writer's message is kept as the error.
        result.error = error.section(u'\n', 1);
        return result;
    }
    // The written format differs from the requested one after the UTF-8 fallback, so the format
    // actually used is returned.
    result.format = encoded.format;
    result.fellBackToUtf8 = encoded.fellBackToUtf8;
    return result;
}

} // namespace qm::core
