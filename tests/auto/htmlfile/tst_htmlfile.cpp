/*
 * Checks that decodeHtml turns raw page bytes into text plus a format (encoding, byte-order mark,
 * line end), and that encodeHtml gives back the same bytes from that pair. It also checks the
 * UTF-8 fallback for characters the encoding lacks, and the status codes of readHtmlFile and
 * writeHtmlFile. Each *_data function feeds rows to the test of the same name through QFETCH. The
 * small helpers build Windows-1251 bytes and read or write raw files, so results can be compared
 * byte for byte.
 */
#include "core/preview/htmlfile.h"
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace qm::core;

using LineEnd = HtmlTextFormat::LineEnd;
// Needed so LineEnd can be a QTest column type and be read back with QFETCH.
Q_DECLARE_METATYPE(HtmlTextFormat::LineEnd)

namespace {

// Gives real single-byte Cyrillic input, so a row can hold bytes that are not valid UTF-8.
QByteArray cp1251(const QString &text)
{
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

// A file that cannot be opened reads as an empty array, so a comparison fails instead of the test
// stopping.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A short write counts as failure, not only a failed open.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class tst_HtmlFile : public QObject
{
    Q_OBJECT

private slots:
    void decodeAndEncodeBack_data();
    void decodeAndEncodeBack();
    void unrepresentableCharacterFallsBackToUtf8();
    void editedTextKeepsFormat();
    void fileRoundTrip_data();
    void fileRoundTrip();
    void missingFiles();
    void failedWriteKeepsOldFile();
};

// Every expected text uses "\n" alone: decoding turns CR and CRLF into LF, and the detected
// lineEnd restores them on encoding. Rows with no line break at all expect CrLf, and pure ASCII
// with no meta tag is reported as windows-1251.
void tst_HtmlFile::decodeAndEncodeBack_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<bool>("bom");
    QTest::addColumn<LineEnd>("lineEnd");

    const QString privet = QString::fromUtf8("Привет");

    QTest::newRow("UTF-8 with a byte-order mark")
        << QByteArray("\xEF\xBB\xBF<p>") + privet.toUtf8() + "</p>\r\n"
        << "<p>" + privet + "</p>\n"
        << QByteArray("UTF-8") << true << LineEnd::CrLf;
    QTest::newRow("valid UTF-8 with Cyrillic") << "<p>" + privet.toUtf8() + "</p>\n<br>\n"
                                               << "<p>" + privet + "</p>\n<br>\n"
                                               << QByteArray("UTF-8") << false << LineEnd::Lf;
    QTest::newRow("Windows-1251 Cyrillic") << "<p>" + cp1251(privet) + "</p>\r\n"
                                           << "<p>" + privet + "</p>\n"
                                           << QByteArray("windows-1251") << false << LineEnd::CrLf;
    // The literal is split so that "b" is not read as a third hex digit of "\xA0". Byte 0x98 must
    // decode to U+0098 and encode back to the same byte.
    QTest::newRow("Windows-1251 no-break space and unassigned byte")
        << QByteArray("a\xA0"
                      "b\x98")
        << QString("a") + QChar(0xA0) + "b" + QChar(0x98) << QByteArray("windows-1251") << false
        << LineEnd::CrLf;
    QTest::newRow("ASCII only") << QByteArray("<p>x</p>") << "<p>x</p>"
                                << QByteArray("windows-1251") << false << LineEnd::CrLf;
    QTest::newRow("old Mac line ends") << QByteArray("a\rb\r") << "a\nb\n"
                                       << QByteArray("windows-1251") << false << LineEnd::Cr;
    QTest::newRow("meta charset makes an ASCII page UTF-8")
        << QByteArray("<meta charset=\"utf-8\">\n<p>x</p>") << "<meta charset=\"utf-8\">\n<p>x</p>"
        << QByteArray("utf-8") << false << LineEnd::Lf;
    // The declared charset wins even though D0 9F is valid UTF-8, so the two bytes become two
    // Windows-1251 characters.
    QTest::newRow("meta http-equiv windows-1251 over bytes that are valid UTF-8")
        << QByteArray("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                      "charset=windows-1251\">\xD0\x9F")
        << QString::fromUtf8("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                             "charset=windows-1251\">Рџ")
        << QByteArray("windows-1251") << false << LineEnd::CrLf;
    // Here the bytes are not valid UTF-8, so the declaration is overruled and Windows-1251 is
    // used.
    QTest::newRow("meta utf-8 that the bytes contradict")
        << "<meta charset=utf-8>" + cp1251(privet) << "<meta charset=utf-8>" + privet
        << QByteArray("windows-1251") << false << LineEnd::CrLf;
    QTest::newRow("meta koi8-r") << QByteArray("<meta charset='koi8-r'>\xF0\xD2\xC9\xD7\xC5\xD4")
                                 << "<meta charset='koi8-r'>" + privet << QByteArray("koi8-r")
                                 << false << LineEnd::CrLf;
    // A UTF-16 declaration cannot describe single-byte text, so the page is read as UTF-8 without
    // a byte-order mark.
    QTest::newRow("meta utf-16 in an 8-bit page is read as UTF-8")
        << "<meta charset=utf-16>" + privet.toUtf8() << "<meta charset=utf-16>" + privet
        << QByteArray("UTF-8") << false << LineEnd::CrLf;
    // The explicit length of 10 keeps the zero bytes that UTF-16LE puts after each ASCII
    // character.
    QTest::newRow("UTF-16LE with a byte-order mark")
        << QByteArray("\xFF\xFE<\0p\0>\0\n\0", 10) << "<p>\n"
        << QByteArray("UTF-16LE") << true << LineEnd::Lf;
    // Only the first mark is stripped; the second one survives as U+FEFF in the text.
    QTest::newRow("a second byte-order mark is content")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx") << QString(QChar(0xFEFF)) + "x"
        << QByteArray("UTF-8") << true << LineEnd::CrLf;
}

// The bytes are re-encoded with the format that decoding found, so every row must round-trip with
// no fallback.
void tst_HtmlFile::decodeAndEncodeBack()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QByteArray, encoding);
    QFETCH(bool, bom);
    QFETCH(LineEnd, lineEnd);

    const DecodedHtml decoded = decodeHtml(bytes);
    QCOMPARE(decoded.text, text);
    QCOMPARE(decoded.format.encoding, encoding);
    QCOMPARE(decoded.format.byteOrderMark, bom);
    QCOMPARE(decoded.format.lineEnd, lineEnd);

    const EncodedHtml encoded = encodeHtml(decoded.text, decoded.format);
    QVERIFY(!encoded.fellBackToUtf8);
    QCOMPARE(encoded.bytes, bytes);
}

// "✓" has no Windows-1251 byte, so the whole text is written as UTF-8 with a byte-order mark. The
// line end stays Lf, and the returned format says so.
void tst_HtmlFile::unrepresentableCharacterFallsBackToUtf8()
{
    const HtmlTextFormat cp1251Lf{"windows-1251", false, LineEnd::Lf};
    const QString text = QString::fromUtf8("Цена € ✓\n");

    const EncodedHtml encoded = encodeHtml(text, cp1251Lf);
    QVERIFY(encoded.fellBackToUtf8);
    QCOMPARE(encoded.bytes, QByteArray("\xEF\xBB\xBF") + text.toUtf8());
    QCOMPARE(encoded.format, (HtmlTextFormat{"UTF-8", true, LineEnd::Lf}));
    // Read again, the file is the same text: nothing was dropped.
    QCOMPARE(decodeHtml(encoded.bytes).text, text);

    // The euro sign exists in Windows-1251: no fallback for it.
    QVERIFY(!encodeHtml(QString::fromUtf8("€"), cp1251Lf).fellBackToUtf8);
}

// Text appended with "\n" comes back as CRLF and in Windows-1251, taken from the format of the
// first decode.
void tst_HtmlFile::editedTextKeepsFormat()
{
    const DecodedHtml decoded = decodeHtml("<p>" + cp1251(QString::fromUtf8("Да")) + "</p>\r\n");
    const EncodedHtml encoded =
        encodeHtml(decoded.text + QString::fromUtf8("<p>Нет</p>\n"), decoded.format);
    QVERIFY(!encoded.fellBackToUtf8);
    QCOMPARE(encoded.bytes, cp1251(QString::fromUtf8("<p>Да</p>\r\n<p>Нет</p>\r\n")));
}

void tst_HtmlFile::fileRoundTrip_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("UTF-8 page with Cyrillic") << "preview/utf8.html";
    QTest::newRow("Windows-1251 page") << "preview/cp1251.html";
}

// Overwriting the file between read and write shows that the write uses only the given text and
// format. The result must still match the fixture byte for byte.
void tst_HtmlFile::fileRoundTrip()
{
    QFETCH(QString, fixture);
    QTemporaryDir dir;
    const QString path = dir.filePath("page.html");
    QVERIFY(QFile::copy(QStringLiteral(QM_TEST_DATA_DIR "/") + fixture, path));
    const QByteArray original = readAll(path);

    const HtmlReadResult read = readHtmlFile(path);
    QCOMPARE(read.status, HtmlReadResult::Status::Ok);
    QVERIFY(read.html.text.contains(QString::fromUtf8("Съешь же ещё")));
    QVERIFY(writeAll(path, "changed meanwhile"));

    const HtmlWriteResult written = writeHtmlFile(path, read.html.text, read.html.format);
    QCOMPARE(written.status, HtmlWriteResult::Status::Ok);
    QCOMPARE(readAll(path), original);
}

// A folder path and an empty path are NotFound too, and writing never creates a file that did not
// exist.
void tst_HtmlFile::missingFiles()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("missing.html");

    QCOMPARE(readHtmlFile(missing).status, HtmlReadResult::Status::NotFound);
    QCOMPARE(readHtmlFile(dir.path()).status, HtmlReadResult::Status::NotFound);
    QCOMPARE(readHtmlFile(QString()).status, HtmlReadResult::Status::NotFound);

    // {} is a default-constructed HtmlTextFormat.
    QCOMPARE(writeHtmlFile(missing, "x", {}).status, HtmlWriteResult::Status::NotFound);
    QVERIFY(!QFileInfo::exists(missing));
    QCOMPARE(writeHtmlFile(dir.path(), "x", {}).status, HtmlWriteResult::Status::NotFound);
}

void tst_HtmlFile::failedWriteKeepsOldFile()
{
    // The replacement is written beside the file first; a folder that takes no
    // new files makes that fail even for root. /proc is such a folder.
    const QString path = QStringLiteral("/proc/self/comm");
    if (!QFileInfo(path).isFile())
        QSKIP("needs /proc");
    // Snapshot of the current contents, so the test can show the failed write left them unchanged.
    const QByteArray before = readAll(path);

    const HtmlWriteResult written = writeHtmlFile(path, "overwritten", {});
    QCOMPARE(written.status, HtmlWriteResult::Status::WriteFailed);
    QVERIFY(!written.error.isEmpty());
    QCOMPARE(readAll(path), before);

    // A disk that fills up during the write (here a file size limit, which
    // binds root too) is a failure, and the page on disk stays whole.
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("page.html"));
    QFile f(page);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<html></html>");
    f.close();
    // The soft limit drops to 8 bytes, below the 100-byte page. SIGXFSZ is ignored so that going
    // past the limit makes the write fail instead of killing the test process. The old limit is
    // restored before any QCOMPARE, since a failing check returns early and would leave the limit
    // in place.
    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 8;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const HtmlWriteResult full = writeHtmlFile(page, QString(100, u'x'), {});
    setrlimit(RLIMIT_FSIZE, &old);
    QCOMPARE(full.status, HtmlWriteResult::Status::WriteFailed);
    QCOMPARE(readAll(page), QByteArray("<html></html>"));
}

// Runs the tests without a GUI application, since nothing here draws widgets.
QTEST_GUILESS_MAIN(tst_HtmlFile)
#include "tst_htmlfile.moc"
