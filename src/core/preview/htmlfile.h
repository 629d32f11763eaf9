#pragma once
#include <QByteArray>
#include <QString>

namespace qm::core {

// How a page's text was stored on disk, so that saving writes it back the same
// way: an unedited page is written back byte for byte.
struct HtmlTextFormat
{
    enum class LineEnd
    {
        CrLf,
        Lf,
        Cr
    };

    QByteArray encoding = "windows-1251"; // a name QStringEncoder knows
    bool byteOrderMark = false;
    LineEnd lineEnd = LineEnd::CrLf;

    bool operator==(const HtmlTextFormat &) const = default;
};

struct DecodedHtml
{
    QString text; // line ends are "\n" whatever the file used
    HtmlTextFormat format;
};

// Reads a page's bytes. A byte-order mark decides first; then a charset named
// by a meta tag near the top, when the bytes decode and encode back unchanged
// in it; then valid UTF-8 holding non-ASCII characters; else Windows-1251.
// The line-end style is the first one met in the file.
DecodedHtml decodeHtml(const QByteArray &bytes);

struct EncodedHtml
{
    QByteArray bytes;
    HtmlTextFormat format; // the format actually written
    bool fellBackToUtf8 = false;
};

// Writes the text in the given format. A character the encoding cannot hold
// is never dropped: the whole text is then written as UTF-8 with a byte-order
// mark, which browsers honour over a charset meta tag.
EncodedHtml encodeHtml(const QString &text, const HtmlTextFormat &format);

struct HtmlReadResult
{
    enum class Status
    {
        Ok,
        NotFound,
        ReadFailed
    };
    Status status = Status::Ok;
    QString error;
    DecodedHtml html;
};

HtmlReadResult readHtmlFile(const QString &path);

struct HtmlWriteResult
{
    enum class Status
    {
        Ok,
        NotFound,
        WriteFailed
    };
    Status status = Status::Ok;
    QString error;
    HtmlTextFormat format; // as written; differs from the one asked for after a fallback
    bool fellBackToUtf8 = false;
};

// Replaces the content of an existing file (atomically: a failed write leaves
// the old file whole). It never creates a file: a path that names no file
// gives NotFound and nothing is written.
HtmlWriteResult writeHtmlFile(const QString &path, const QString &text,
                              const HtmlTextFormat &format);

} // namespace qm::core
