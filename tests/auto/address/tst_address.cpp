/*
 * Data-driven tests of the preview's address helpers. AddressToLocalPath turns browser addresses
 * into file paths, isSameAddress compares two addresses, rememberCompletedAddress keeps a list
 * with the most recent first, and baseAddressFromSheet reads the LINK_HTML line of a sheet. Each
 * pair of slots is a _data table plus a runner that fetches its columns. Paths in the tables are
 * written with $DIR, which expand replaces by the temporary folder that initTestCase fills, so
 * rows can name real files without knowing where they are.
 */
#include "core/preview/addresslist.h"
#include "core/preview/addresstolocalpath.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace qm::core;

class tst_Address : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void addressToLocalPath_data();
    void addressToLocalPath();
    void sameAddress_data();
    void sameAddress();
    void completedAddresses_data();
    void completedAddresses();
    void baseAddress_data();
    void baseAddress();

private:
    // Replaces every $DIR in the text. A null sheet from a row stays null, and such rows use it
    // for a sheet that has no file.
    QString expand(QString text) const { return text.replace("$DIR", m_dir.path()); }
    // Created together with the test object and removed with its files when the object is
    // destroyed.
    QTemporaryDir m_dir;
};

void tst_Address::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A folder with a blank in its name, a page in it, and files beside a sheet.
    QVERIFY(QDir(m_dir.path()).mkpath("My Site/css"));
    for (const char *name : {"My Site/index.html", "My Site/css/site.css", "My Site/css/page.html",
                             "My Site/css/blank"}) {
        // Opening for writing creates each file empty. Only the fact that the file exists matters
        // to the rows.
        QFile file(m_dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

void tst_Address::addressToLocalPath_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("sheet");
    // The separator is a column, so the Unix rule and the Windows rule both run on every platform.
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("expected");

    const QChar unix('/');
    const QChar windows('\\');
    // Web addresses look for a file of the same name beside this sheet.
    const QString sheet = "$DIR/My Site/css/site.css";

    QTest::newRow("file address, escaped blank, fragment")
        << "file://$DIR/My%20Site/index.html#top" << QString() << unix << "$DIR/My Site/index.html";
    QTest::newRow("file address of a missing file stays converted")
        << "file:///nowhere/a%20b.html" << QString() << unix << "/nowhere/a b.html";
    QTest::newRow("plain local path")
        << "$DIR/My Site/index.html" << sheet << unix << "$DIR/My Site/index.html";
    // Only %20 becomes a blank. Every other percent escape, including an escaped slash, stays as
    // typed.
    QTest::newRow("other escapes are left alone")
        << "file:///nowhere/%D0%B0%2Fb.html" << QString() << unix << "/nowhere/%D0%B0%2Fb.html";
    QTest::newRow("cut at the first hash")
        << "file:///x/a.html#b#c" << QString() << unix << "/x/a.html";

    // page.html exists next to site.css, so the local file is used. In the next row other.html
    // does not exist, so the address comes back unchanged.
    QTest::newRow("web address falls back to the file beside the sheet")
        << "http://example.org/docs/page.html" << sheet << unix << "$DIR/My Site/css/page.html";
    QTest::newRow("web address with nothing beside the sheet")
        << "http://example.org/docs/other.html" << sheet << unix
        << "http://example.org/docs/other.html";
    // about:blank becomes the file named blank beside the sheet when that file exists. With no
    // sheet it stays as it is.
    QTest::newRow("about:blank beside a file named blank")
        << "about:blank" << sheet << unix << "$DIR/My Site/css/blank";
    QTest::newRow("about:blank with an unsaved sheet")
        << "about:blank" << QString() << unix << "about:blank";

    // The Windows form of the same rule, as the program behaves there.
    QTest::newRow("windows: file address")
        << "file:///C:/My%20Docs/page.htm#x" << QString() << windows << "C:\\My Docs\\page.htm";
    QTest::newRow("windows: upper-case scheme")
        << "FILE:///C:/a.htm" << QString() << windows << "C:\\a.htm";
    QTest::newRow("windows: backslash scheme")
        << "file:\\\\\\C:\\a.htm" << QString() << windows << "C:\\a.htm";
    QTest::newRow("windows: mixed-case scheme is kept")
        << "File:///C:/a.htm" << QString() << windows << "File:\\\\\\C:\\a.htm";
    // The scheme is taken out wherever it stands in the text, not only at its start.
    QTest::newRow("windows: scheme removed anywhere in the text")
        << "x file:///C:/a.htm" << QString() << windows << "x C:\\a.htm";
    // The res scheme is dropped, and so is everything from the hash on.
    QTest::newRow("windows: resource page") << "res://ieframe.dll/navcancl.htm#http://a/"
                                            << QString() << windows << "ieframe.dll\\navcancl.htm";
    // For a web address, the Windows rule only turns slashes into backslashes.
    QTest::newRow("windows: web address keeps its scheme")
        << "http://example.org/a/b.html" << QString() << windows
        << "http:\\\\example.org\\a\\b.html";
}

void tst_Address::addressToLocalPath()
{
    QFETCH(QString, address);
    QFETCH(QString, sheet);
    QFETCH(QChar, separator);
    QFETCH(QString, expected);
    // sheet and expected go through expand as well, so $DIR may stand in any column.
    QCOMPARE(AddressToLocalPath(expand(address), expand(sheet), separator), expand(expected));
}

void tst_Address::completedAddresses_data()
{
    QTest::addColumn<QStringList>("visits");
    QTest::addColumn<QStringList>("expected");

    // Each new visit goes to the top of the list.
    QTest::newRow("most recent first")
        << QStringList{"file:///a.html", "http://b/"} << QStringList{"http://b/", "file:///a.html"};
    QTest::newRow("same page again: one entry, on top")
        << QStringList{"file:///site/a.html", "http://b/", "file:///site/a.html"}
        << QStringList{"file:///site/a.html", "http://b/"};
    // Hosts are compared without regard to case. The later spelling replaces the earlier one and
    // moves to the top.
    QTest::newRow("host in other letters: one entry, later spelling on top")
        << QStringList{"http://Example.org/Page", "http://b/", "HTTP://example.ORG/Page"}
        << QStringList{"HTTP://example.ORG/Page", "http://b/"};
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    // Where the file system ignores case, both spellings name one file and the later spelling is
    // kept.
    QTest::newRow("file name in other letters: the same file")
        << QStringList{"file:///Site/A.html", "http://b/", "file:///site/a.HTML"}
        << QStringList{"file:///site/a.HTML", "http://b/"};
#else
    // Elsewhere they are two files, so both stay, the newer one first.
    QTest::newRow("file name in other letters: two files")
        << QStringList{"file:///Site/A.html", "http://b/", "file:///site/a.HTML"}
        << QStringList{"file:///site/a.HTML", "http://b/", "file:///Site/A.html"};
#endif
    // Browser error pages, res pages and the empty address are never remembered.
    QTest::newRow("browser pages stay out")
        << QStringList{"http://b/", "chrome-error://chromewebdata/", "res://ieframe.dll/x", ""}
        << QStringList{"http://b/"};
    // The res check minds case, so a capitalised RES address is kept like any other.
    QTest::newRow("an address the user typed in capitals is no browser page")
        << QStringList{"RES://x"} << QStringList{"RES://x"};
    QTest::newRow("about:blank is an ordinary address")
        << QStringList{"about:blank"} << QStringList{"about:blank"};
}

void tst_Address::sameAddress_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");

    // Letter case of a file name counts where the file system's does.
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    const bool caseBlindFiles = true;
#else
    // Must agree with the #if in completedAddresses_data, since the same platform rule decides
    // both tables.
    const bool caseBlindFiles = false;
#endif
    QTest::newRow("file URL, name in other letters") << "file:///tmp/Case.html"
                                                     << "file:///tmp/case.html" << caseBlindFiles;
    QTest::newRow("path, name in other letters") << "/tmp/Case.html"
                                                 << "/tmp/case.html" << caseBlindFiles;
    // The platform running the test decides, not the form of the path, so a Windows path on Unix
    // still minds case.
    QTest::newRow("Windows path, folder in other letters") << "C:\\Site\\a.html"
                                                           << "c:\\site\\a.html" << caseBlindFiles;
    QTest::newRow("file URL, scheme in capitals") << "FILE:///tmp/a.html"
                                                  << "file:///tmp/a.html" << true;
    // Only the file part follows the file system's case rule; case in the query always counts.
    QTest::newRow("file URL, query in other letters") << "file:///tmp/a.html?v=Old"
                                                      << "file:///tmp/a.html?v=OLD" << false;
    QTest::newRow("file URL and web address") << "file:///b/x"
                                              << "http://b/x" << false;

    // Scheme and host are compared without regard to case. Path, query and user are compared with
    // case, as the following rows show.
    QTest::newRow("URL, scheme and host in other letters") << "HTTP://Example.ORG/x"
                                                           << "http://example.org/x" << true;
    QTest::newRow("URL, port behind the host") << "http://B:8080/x"
                                               << "http://b:8080/x" << true;
    QTest::newRow("URL, path in other letters") << "http://b/Page"
                                                << "http://b/page" << false;
    QTest::newRow("URL, query in other letters") << "http://b/?q=A"
                                                 << "http://b/?q=a" << false;
    QTest::newRow("URL, user in other letters") << "ftp://Anna@b/x"
                                                << "ftp://anna@b/x" << false;
    // An address without a host is compared as written, so about:Blank differs from about:blank.
    QTest::newRow("URL without host, as written") << "about:Blank"
                                                  << "about:blank" << false;
    QTest::newRow("same text") << "about:blank"
                               << "about:blank" << true;
}

void tst_Address::sameAddress()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    // Both orders are checked, so the comparison must give the same answer either way round.
    QCOMPARE(isSameAddress(a, b), same);
    QCOMPARE(isSameAddress(b, a), same);
}

void tst_Address::completedAddresses()
{
    QFETCH(QStringList, visits);
    QFETCH(QStringList, expected);
    // Starts empty and takes each visit in turn, so the rows test the order as well as the
    // deduplication.
    QStringList list;
    for (const QString &address : visits)
        rememberCompletedAddress(list, address);
    QCOMPARE(list, expected);
}

void tst_Address::baseAddress_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("expected");

    QTest::newRow("created with a semicolon")
        << QStringList{"LINK_HTML {", "LINK_HTML=file:///C:/site/index.html;", "}"} << true
        << "file:///C:/site/index.html";
    QTest::newRow("updated without one")
        << QStringList{"LINK_HTML=http://example.org/"} << true << "http://example.org/";
    // Only the first semicolon is removed, even from the middle of the address. Later ones stay.
    QTest::newRow("only the first semicolon goes")
        << QStringList{"LINK_HTML=http://x/?a=1;b=2;"} << true << "http://x/?a=1b=2;";
    // The value starts after "LINK_HTML=". Text before it, including the key written without "=",
    // is dropped, and the rest of the line is kept.
    QTest::newRow("key anywhere in the line, text before it dropped")
        << QStringList{"LINK_HTML{LINK_HTML=about:blank;} body {"} << true << "about:blank} body {";
    // When several lines carry the key, the last one gives the address.
    QTest::newRow("the last line wins")
        << QStringList{"LINK_HTML=first.html;", "p {", "LINK_HTML=second.html", "}"} << true
        << "second.html";
    // An empty value still counts as found and gives an empty address, not a missing one.
    QTest::newRow("empty address") << QStringList{"LINK_HTML="} << true << "";
    // The key is matched with case.
    QTest::newRow("lower-case key is not the key")
        << QStringList{"link_html=index.html;"} << false << QString();
    QTest::newRow("no base page") << QStringList{"Body {", "color: red;", "}"} << false
                                  << QString();
}

void tst_Address::baseAddress()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, found);
    QFETCH(QString, expected);
    const std::optional<QString> address = baseAddressFromSheet(lines);
    // found decides both whether a value must exist and whether its text is compared.
    QCOMPARE(address.has_value(), found);
    if (found)
        QCOMPARE(*address, expected);
}

QTEST_GUILESS_MAIN(tst_Address)
#include "tst_address.moc"
