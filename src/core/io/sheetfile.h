#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qm::core {

// How a text file was stored, so that it is written back the same way.
struct TextFormat
{
    enum class Encoding
    {
        Windows1251,
        Utf8,
        Utf16LE,
        Utf16BE
    };
    Encoding encoding = Encoding::Windows1251;
    bool bom = false;
    QString lineEnd = QStringLiteral("\r\n");

    bool operator==(const TextFormat &) const = default;
    QString describe() const;
    // A sheet the editor starts: UTF-8 with a byte-order mark, which every
    // browser honours whatever the encoding of the page linking it.
    static TextFormat forNewSheet() { return {Encoding::Utf8, true, QStringLiteral("\r\n")}; }
};

struct DecodedText
{
    bool ok = false;
    QString error; // a message for the user when !ok
    QString text;  // the whole text, line ends included
    TextFormat format;

    // Where each line stands in text, without its line end. Lines are not
    // copied out of the text unless asked for.
    struct LineRange
    {
        qsizetype start;
        qsizetype length;
    };
    QList<LineRange> lineRanges;

    qsizetype lineCount() const { return lineRanges.size(); }
    QStringList lines() const;
};

// Splits file bytes into lines at CR, LF or CR LF. The encoding is UTF-8 when
// the bytes start with its byte-order mark or are valid UTF-8 holding
// non-ASCII characters, UTF-16 with a byte-order mark, else Windows-1251.
// Zero bytes at the very end are padding and end the text; a zero byte
// followed by anything else means the file is not text and is refused.
DecodedText decodeSheetBytes(const QByteArray &bytes);

// The lines decodeSheetBytes gives for the same bytes, decoded one at a time
// when asked for: a large file is shown without holding it decoded. The
// bytes are shared, not copied (a UTF-16 file is decoded whole).
class SheetFileLines
{
public:
    SheetFileLines() = default;
    explicit SheetFileLines(const QByteArray &bytes);

    bool ok() const { return m_ok; }
    // What decodeSheetBytes says when it refuses the bytes.
    const QString &error() const { return m_error; }
    qsizetype count() const { return m_count; }
    QString line(qsizetype index) const;
    // Offsets in the decoded text, counting each line break as one
    // character: where a line starts, the line holding an offset (clamped),
    // and the text's length. Each costs at most a few lines' worth of bytes.
    qsizetype offsetOf(qsizetype index) const;
    qsizetype lineAt(qsizetype offset) const;
    qsizetype length() const { return m_length; }

private:
    enum class Kind
    {
        Latin1,
        Windows1251,
        Utf8,
        Decoded
    };
    static constexpr qsizetype LinesPerMark = 32;

    // The bytes of a line, [*start, *end); the line's length decoded.
    void lineBytes(qsizetype index, qsizetype *start, qsizetype *end) const;
    qsizetype lineLength(qsizetype index) const;

    bool m_ok = false;
    QString m_error;
    Kind m_kind = Kind::Latin1;
    QByteArray m_bytes; // the text: without a byte-order mark or zero padding
    DecodedText m_decoded;
    QList<qsizetype> m_marks;     // where every 32nd line starts
    QList<qsizetype> m_markChars; // the same as offsets in the decoded text
    qsizetype m_length = 0;
    qsizetype m_count = 0;
};

// Lines joined with the format's line end (the last line too), encoded. A
// character that Windows-1251 cannot hold is never dropped: the text is then
// written as UTF-8, *format is changed to say so and *switchedToUtf8 is set.
QByteArray encodeSheetLines(const QStringList &lines, TextFormat *format,
                            bool *switchedToUtf8 = nullptr);

struct FileRead
{
    bool ok = false;
    QString error;
    QByteArray bytes;
};

// Reads a whole file. Anything but a regular file (a folder, a named pipe,
// a device) is refused before it is opened, so reading never waits or runs
// on without end.
FileRead readWholeFile(const QString &path);

// Writes through a temporary file that replaces the target only once every
// byte is on disk: a failed write leaves the old file whole. A symbolic link
// is written through, and the file keeps its mode and, where the process may
// give it, its owner (see writeKeepingIdentity).
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error);

// Deletes a file if it exists; true when it is gone.
bool removeFileIfExists(const QString &path, QString *error);

// The backup copy of a sheet: its full path followed by ".ORIGINAL".
QString BackupCopy(const QString &sheetPath);

} // namespace qm::core
