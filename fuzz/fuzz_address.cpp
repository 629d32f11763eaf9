// The browser address to file path conversion: a fragment never reaches the
// path, a Windows path never keeps a forward slash, plain text stays as it
// is, and a page that lies beside the sheet is found whatever folder the
// address names.
#include "fuzzcheck.h"

#include "core/preview/addresstolocalpath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace qm::core;

namespace {

struct Folder
{
    QTemporaryDir dir;
    QString sheet;
    QString page;
    Folder()
    {
        sheet = dir.filePath(QStringLiteral("sheet.css"));
        page = dir.filePath(QStringLiteral("page.html"));
        QFile f(page);
        if (!f.open(QIODevice::WriteOnly))
            std::abort();
    }
};

const Folder &folder()
{
    static const Folder f;
    return f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 4096)
        return 0;
    const QString address =
        QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QByteArray story = "address " + fuzz::visible(address);

    const QString unix = AddressToLocalPath(address, QString(), QLatin1Char('/'));
    FUZZ_CHECK(!unix.contains(u'#'), story + "\ngives " + fuzz::visible(unix));
    const QString windows = AddressToLocalPath(address, QString(), QLatin1Char('\\'));
    FUZZ_CHECK(!windows.contains(u'#') && !windows.contains(u'/'),
               story + "\ngives " + fuzz::visible(windows));

    // Text with nothing to convert names no file in the sheet's (otherwise
    // empty) folder, so it comes back unchanged.
    static const QString special = QStringLiteral("%#:/\\");
    bool plain = address != QStringLiteral("page.html");
    for (QChar c : address)
        plain = plain && !special.contains(c);
    if (plain) {
        const QString r = AddressToLocalPath(address, folder().sheet, QLatin1Char('/'));
        FUZZ_CHECK(r == address, story + "\ngives " + fuzz::visible(r));
    }

    if (!address.contains(u'#')) {
        const QString r = AddressToLocalPath(address + QStringLiteral("/page.html"), folder().sheet,
                                             QLatin1Char('/'));
        FUZZ_CHECK(QFileInfo(r).isFile() && QFileInfo(r).fileName() == QStringLiteral("page.html"),
                   story + "/page.html\ngives " + fuzz::visible(r));
    }
    return 0;
}
