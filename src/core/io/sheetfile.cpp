/*
 * Turns a style sheet file's bytes into lines and back. decodeSheetBytes picks the encoding from a
 * byte-order mark or from whether the bytes are valid UTF-8, refuses zero bytes inside the text,
 * and records the format so that encodeSheetLines can write edited lines back the same way.
 * SheetFileLines applies the same rules to zero bytes, marks and line ends without decoding the
 * whole file: it indexes every 32nd line by byte offset and by decoded-character offset, and it
 * decodes a line only when asked. readWholeFile and the write and remove helpers do the file input
 * and output, and writes go through writeKeepingIdentity.
 */
#include "core/io/sheetfile.h"
#include "core/io/charscan.h"
#include "core/io/cp1251.h"
#include "core/io/filekind.h"
#include "core/io/identitywrite.h"
#include "core/io/systemreason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm::core {

// Gives only the encoding's name: the byte-order mark and the line end are not part of it.
QString TextFormat::describe() const
{
    switch (encoding) {
    case Encoding::Windows1251:
        return QStringLiteral("Windows-1251");
    case Encoding::Utf8:
        return QStringLiteral("UTF-8");
    case Encoding::Utf16LE:
        return QStringLiteral("UTF-16LE");
    case Encoding::Utf16BE:
        return QStringLiteral("UTF-16BE");
    }
    // Reached only with a value outside the enumerators, and gives an empty string.
    return {};
}

namespace {

// Sets *hasNonAscii when any byte is 0x80 or above; an empty array is valid and has no non-ASCII.
// The result is false at the first bad lead byte, a sequence cut off by the end, a missing
// continuation byte, or a value the check below rejects.
bool isValidUtf8(const QByteArray &bytes, bool *hasNonAscii)
{
    *hasNonAscii = false;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        // Plain ASCII goes eight bytes at a time.
        if (i + 8 <= n) {
            quint64 word;
            memcpy(&word, p + i, 8);
            // A word with no high bit set is eight ASCII bytes. Any other word sends this round to
            // the byte-by-byte path below, and the next round tries eight again.
            if ((word & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        *hasNonAscii = true;
        int extra;
        char32_t cp;
        // The lead byte gives the sequence length and its payload bits: 110xxxxx has one
        // continuation byte, 1110xxxx two, 11110xxx three. A continuation byte (10xxxxxx), or a
        // byte of 0xF8 or above, cannot start a sequence.
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The last continuation byte sits at i + extra, so that index must be below n. For
        // example, a lone C3 as the last byte (i = n - 1, extra = 1) fails.
        if (i + extra >= n)
            return false;
        for (int k = 1; k <= extra; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point.
        if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) ||
            (extra == 3 && cp < 0x10000) || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return false;
        i += extra + 1;
    }
    return true;
}

// Gives each line's start and length in text without its break, and stores the first break met in
// *firstLineEnd, which stays empty when there is none. A break at the very end adds no empty line:
// a LF b LF gives two lines, a LF LF gives a and an empty line, and empty text gives none.
QList<DecodedText::LineRange> splitLines(QStringView text, QString *firstLineEnd)
{
    QList<DecodedText::LineRange> lines;
    lines.reserve(text.size() / 24 + 1);
    const char16_t *d = text.utf16();
    const qsizetype n = text.size();
    firstLineEnd->clear();
    qsizetype start = 0;
    while (start < n) {
        const qsizetype end = findFirstOf<u'\n', u'\r'>(d, start, n);
        lines.append({start, end - start});
        if (end == n)
            break;
        // A CR directly followed by LF is one break, and a CR that is the last character is a
        // break on its own.
        const bool crlf = d[end] == u'\r' && end + 1 < n && d[end + 1] == u'\n';
        if (firstLineEnd->isEmpty())
            *firstLineEnd = crlf              ? QStringLiteral("\r\n")
                            : d[end] == u'\r' ? QStringLiteral("\r")
                                              : QStringLiteral("\n");
        start = end + (crlf ? 2 : 1);
    }
    return lines;
}

} // namespace

// On refusal, out.error holds the reason and ok stays false, while text and lineRanges stay empty.
// The format may already be partly set by then.
DecodedText decodeSheetBytes(const QByteArray &input)
{
    DecodedText out;
    QByteArray bytes = input;

    TextFormat &f = out.format;
    QString text;
    // Only the mark selects UTF-16. UTF-16 without a mark falls to the byte branch below, where it
    // is refused if it holds zero bytes and is otherwise read as one of the 8-bit encodings.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const bool le = bytes.startsWith("\xFF\xFE");
        f.encoding = le ? TextFormat::Encoding::Utf16LE : TextFormat::Encoding::Utf16BE;
        f.bom = true;
        // Our own slice drops the mark; a second one is text and stays.
        QStringDecoder dec(le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                           QStringDecoder::Flag::ConvertInitialBom);
        text = dec.decode(QByteArrayView(bytes).sliced(2));
        // An odd last byte is half a character: the decoder keeps it back
        // silently, and the next save would drop it.
        if (dec.hasError() || bytes.size() % 2 != 0) {
            out.error = QStringLiteral("Файл повреждён: неверная последовательность UTF-16.");
            return out;
        }
        // Trailing zero characters are padding and are cut off, and a zero followed by anything
        // else refuses the file: a b 0 0 becomes ab, while a 0 b is refused.
        const qsizetype nul = text.indexOf(QChar(0));
        if (nul >= 0) {
            for (qsizetype i = nul; i < text.size(); ++i)
                if (!text.at(i).isNull()) {
                    out.error =
                        QStringLiteral("Файл не является текстовым (содержит нулевые символы).");
                    return out;
                }
            text.truncate(nul);
        }
    } else {
        // This is the same padding rule as for UTF-16, applied to the raw bytes before any
        // decoding.
        const qsizetype nul = bytes.indexOf('\0');
        if (nul >= 0) {
            for (qsizetype i = nul; i < bytes.size(); ++i)
                if (bytes.at(i) != '\0') {
                    out.error = QStringLiteral(
                        "Файл не является текстовым (содержит нулевые байты) и не может быть "
                        "открыт как таблица стилей.");
                    return out;
                }
            bytes.truncate(nul);
        }
        bool nonAscii = false;
        if (bytes.startsWith("\xEF\xBB\xBF")) {
            // Bytes that are no UTF-8 would come back as replacement
            // characters and be lost at the next save.
            bool unused;
            if (!isValidUtf8(bytes, &unused)) {
                out.error = QStringLiteral("Файл повреждён: неверная последовательность UTF-8.");
                return out;
            }
            f.encoding = TextFormat::Encoding::Utf8;
            f.bom = true;
            // QString::fromUtf8 would drop a second mark as well.
            QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
            text = dec.decode(QByteArrayView(bytes).sliced(3));
        } else if (const bool utf8 = isValidUtf8(bytes, &nonAscii); utf8 && nonAscii) {
            f.encoding = TextFormat::Encoding::Utf8;
            text = QString::fromUtf8(bytes);
        } else if (utf8) {
            // Plain ASCII: stored as Windows-1251, which is the same here.
            f.encoding = TextFormat::Encoding::Windows1251;
            text = QString::fromLatin1(bytes);
        } else {
            // Anything that is not valid UTF-8 is taken as Windows-1251.
            f.encoding = TextFormat::Encoding::Windows1251;
            text = decodeCp1251(bytes);
        }
    }
    QString lineEnd;
    out.lineRanges = splitLines(text, &lineEnd);
    out.text = std::move(text);
    // With no line break at all, the format keeps its default line end, CR LF as TextFormat sets
    // it.
    if (!lineEnd.isEmpty())
        f.lineEnd = lineEnd;
    out.ok = true;
    return out;
}

namespace {

// UTF-16 units of a line's bytes: one per byte, or for UTF-8 (checked valid)
// one per sequence and two for a sequence of four bytes.
qsizetype charsIn(QByteArrayView bytes, bool utf8)
{
    if (!utf8)
        return bytes.size();
    qsizetype units = 0;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Each byte that is not a continuation byte (10xxxxxx) starts a character and counts as
        // one unit. A lead byte of 0xF0 or above starts four bytes, beyond 16 bits, so it adds a
        // second unit for the surrogate pair: C3 A9 gives 1, and F0 xx xx xx gives 2.
        units += (b & 0xC0) != 0x80;
        units += b >= 0xF0;
    }
    return units;
}

} // namespace

SheetFileLines::SheetFileLines(const QByteArray &input)
{
    auto refuse = [&] {
        // The reasons are decodeSheetBytes's own.
        m_error = decodeSheetBytes(input).error;
        m_ok = false;
    };
    if (input.startsWith("\xFF\xFE") || input.startsWith("\xFE\xFF")) {
        m_kind = Kind::Decoded;
        m_decoded = decodeSheetBytes(input);
        m_ok = m_decoded.ok;
        m_error = m_decoded.error;
        m_count = m_decoded.lineCount();
        qsizetype chars = 0;
        for (qsizetype i = 0; i < m_count; ++i) {
            if (i % LinesPerMark == 0)
                m_markChars.append(chars);
            // Each line counts its length plus one for its break, whether that break was one
            // character or CR LF.
            chars += m_decoded.lineRanges.at(i).length + 1;
        }
        // The last line's break is not counted, and an empty file stays at 0 rather than -1: lines
        // ab and c give 3 + 2 = 5, so the length is 4.
        m_length = qMax<qsizetype>(0, chars - 1);
        return;
    }
    QByteArray bytes = input;
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0) {
        for (qsizetype i = nul; i < bytes.size(); ++i) {
            if (bytes.at(i) != '\0') {
                refuse();
                return;
            }
        }
        bytes.truncate(nul);
    }
    bool nonAscii = false;
    // This check runs with any mark still on the bytes; the mark is itself valid UTF-8 and counts
    // as non-ASCII.
    const bool utf8 = isValidUtf8(bytes, &nonAscii);
    qsizetype start = 0;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        if (!utf8) {
            refuse();
            return;
        }
        m_kind = Kind::Utf8;
        start = 3;
    } else {
        // The choice matches decodeSheetBytes: valid with non-ASCII is UTF-8, valid pure ASCII is
        // read byte for byte, and anything else is Windows-1251.
        m_kind = utf8 && nonAscii ? Kind::Utf8 : utf8 ? Kind::Latin1 : Kind::Windows1251;
    }
    m_bytes = start ? bytes.sliced(start) : bytes;

    // Lines end at CR, LF or CR LF, in the bytes as in the decoded text: in
    // all three encodings these are single bytes of their own.
    const char *d = m_bytes.constData();
    const qsizetype n = m_bytes.size();
    qsizetype at = 0;
    qsizetype chars = 0;
    // Gives the index of the next byte c at or after from, or n when there is none.
    auto find = [&](char c, qsizetype from) {
        const void *hit = memchr(d + from, c, size_t(n - from));
        return hit ? static_cast<const char *>(hit) - d : n;
    };
    qsizetype nextLf = -1;
    qsizetype nextCr = -1;
    while (at < n) {
        if (m_count % LinesPerMark == 0) {
            m_marks.append(at);
            m_markChars.append(chars);
        }
        ++m_count;
        // The next LF and CR at or after the line's start, each searched for
        // again only once the lines have passed it (a file without CR would
        // otherwise be searched to its end for every line).
        if (nextLf < at)
            nextLf = find('\n', at);
        if (nextCr < at)
            nextCr = find('\r', at);
        // The nearer break ends the line. When neither is left, both are n and the line runs to
        // the end.
        const qsizetype end = std::min(nextLf, nextCr);
        chars += charsIn(QByteArrayView(d + at, end - at), m_kind == Kind::Utf8) + 1;
        if (end == n)
            break;
        // Steps over the break, two bytes for CR LF. When that reaches n the loop ends, so a
        // trailing break adds no empty line, as in splitLines.
        at = end + (d[end] == '\r' && end + 1 < n && d[end + 1] == '\n' ? 2 : 1);
    }
    m_length = qMax<qsizetype>(0, chars - 1);
    m_ok = true;
}

void SheetFileLines::lineBytes(qsizetype index, qsizetype *start, qsizetype *end) const
{
    const char *d = m_bytes.constData();
    const qsizetype n = m_bytes.size();
    qsizetype at = m_marks.at(index / LinesPerMark);
    qsizetype stop = at;
    for (qsizetype k = index % LinesPerMark;; --k) {
        stop = at;
        while (stop < n && d[stop] != '\n' && d[stop] != '\r')
            ++stop;
        if (k == 0)
            break;
        at = stop + (stop + 1 < n && d[stop] == '\r' && d[stop + 1] == '\n' ? 2 : 1);
    }
    *start = at;
    *end = stop;
}

// The length is in characters of the decoded text, counted from the bytes without decoding them.
qsizetype SheetFileLines::lineLength(qsizetype index) const
{
    if (m_kind == Kind::Decoded)
        return m_decoded.lineRanges.at(index).length;
    qsizetype start = 0, end = 0;
    lineBytes(index, &start, &end);
    return charsIn(QByteArrayView(m_bytes.constData() + start, end - start), m_kind == Kind::Utf8);
}

qsizetype SheetFileLines::offsetOf(qsizetype index) const
{
    if (m_count == 0)
        return 0;
    // Out-of-range indexes are clamped, so a negative index gives 0 and one past the end gives the
    // last line's start.
    index = qBound<qsizetype>(0, index, m_count - 1);
    // Starts from the mark's offset and adds each earlier line with its break, which takes at most
    // 31 lineLength calls.
    qsizetype offset = m_markChars.at(index / LinesPerMark);
    for (qsizetype l = index - index % LinesPerMark; l < index; ++l)
        offset += lineLength(l) + 1;
    return offset;
}

qsizetype SheetFileLines::lineAt(qsizetype offset) const
{
    if (m_count == 0)
        return 0;
    // The last mark at or before the offset, then line by line.
    const auto mark = std::upper_bound(m_markChars.cbegin(), m_markChars.cend(), offset);
    qsizetype line = qMax<qsizetype>(0, (mark - m_markChars.cbegin()) - 1) * LinesPerMark;
    qsizetype start = m_markChars.at(line / LinesPerMark);
    while (line + 1 < m_count) {
        const qsizetype next = start + lineLength(line) + 1;
        if (offset < next)
            break;
        start = next;
        ++line;
    }
    return line;
}

QString SheetFileLines::line(qsizetype index) const
{
    // index must lie in [0, count()), and this is only asserted.
    Q_ASSERT(index >= 0 && index < m_count);
    if (m_kind == Kind::Decoded) {
        const DecodedText::LineRange &r = m_decoded.lineRanges.at(index);
        return m_decoded.text.sliced(r.start, r.length);
    }
    qsizetype at = 0, end = 0;
    lineBytes(index, &at, &end);
    const QByteArrayView bytes(m_bytes.constData() + at, end - at);
    switch (m_kind) {
    case Kind::Latin1:
        return QString::fromLatin1(bytes);
    case Kind::Windows1251:
        return decodeCp1251(bytes);
    case Kind::Utf8:
    case Kind::Decoded:
        break;
    }
    // A mark at a line's start is a character there, as inside the text.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

// Copies every line out of text; lineRanges alone avoids that copy.
QStringList DecodedText::lines() const
{
    QStringList out;
    out.reserve(lineRanges.size());
    for (const LineRange &r : lineRanges)
        out.append(text.sliced(r.start, r.length));
    return out;
}

// Builds the whole text first, reserving its exact length in UTF-16 units, and then encodes it
// once.
QByteArray encodeSheetLines(const QStringList &lines, TextFormat *format, bool *switchedToUtf8)
{
    if (switchedToUtf8)
        *switchedToUtf8 = false;
    qsizetype size = 0;
    for (const QString &l : lines)
        size += l.size() + format->lineEnd.size();
    QString text;
    text.reserve(size);
    for (const QString &l : lines) {
        text += l;
        text += format->lineEnd;
    }

    switch (format->encoding) {
    // Windows-1251 is tried first. Only when encodeCp1251 reports failure does the text go out as
    // UTF-8 without a mark, with *format now saying so for the next save.
    case TextFormat::Encoding::Windows1251: {
        QByteArray bytes;
        if (encodeCp1251(text, &bytes))
            return bytes;
        format->encoding = TextFormat::Encoding::Utf8;
        format->bom = false;
        if (switchedToUtf8)
            *switchedToUtf8 = true;
        return text.toUtf8();
    }
    case TextFormat::Encoding::Utf8:
        return (format->bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8();
    case TextFormat::Encoding::Utf16LE:
    // UTF-16 is only ever detected by its mark, so the encoder is asked to write it whatever
    // format->bom says.
    case TextFormat::Encoding::Utf16BE: {
        const bool le = format->encoding == TextFormat::Encoding::Utf16LE;
        QStringEncoder enc(le ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE,
                           QStringEncoder::Flag::WriteBom);
        return enc.encode(text);
    }
    }
    // Reached only for an encoding value outside the enumerators, and gives empty bytes.
    return {};
}

// Refusals and read failures come back with ok false and a message naming the path in native
// separators.
FileRead readWholeFile(const QString &path)
{
    FileRead r;
    const QString name = QDir::toNativeSeparators(path);
    // Looked at before it is opened: opening a named pipe waits for a writer.
    int error = 0;
    const FileKind kind = fileKindOf(path, &error);
    if (kind != FileKind::Regular) {
        r.error = notAFileMessage(path, kind, error);
        return r;
    }
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        r.error =
            QStringLiteral("Не удалось прочитать файл %1:\n%2").arg(name, systemReason(errno));
        return r;
    }
    // Swapped for something else since it was looked at: still refused.
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        r.error = notAFileMessage(path, FileKind::Other);
        return r;
    }
    QByteArray bytes;
    // st_size is only a hint: the loop reads until read gives 0, so a file that grows or shrinks
    // meanwhile is read as it is then.
    bytes.reserve(qsizetype(st.st_size) + 1);
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A read cut short by a signal is retried, not reported.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            r.error = QStringLiteral("Ошибка чтения файла %1:\n%2").arg(name, systemReason(errno));
            ::close(fd);
            return r;
        }
        if (n == 0)
            break;
        bytes.append(buffer, n);
    }
    ::close(fd);
    r.bytes = std::move(bytes);
    r.ok = true;
    return r;
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    const WriteOutcome w = writeKeepingIdentity(path, bytes, InPlace::Never);
    // *error is set only on failure and is left untouched on success.
    if (!w.ok && error)
        *error = w.error;
    return w.ok;
}

bool removeFileIfExists(const QString &path, QString *error)
{
    // A file that is already gone counts as removed. unlink removes a symbolic link itself, not
    // what it points to, and fails on a folder.
    if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT)
        return true;
    if (error)
        *error = QStringLiteral("Не удалось удалить файл %1:\n%2")
                     .arg(QDir::toNativeSeparators(path), systemReason(errno));
    return false;
}

QString BackupCopy(const QString &sheetPath)
{
    // For example, a/style.css gives a/style.css.ORIGINAL; nothing on disk is checked or created.
    return sheetPath + QStringLiteral(".ORIGINAL");
}

} // namespace qm::core
