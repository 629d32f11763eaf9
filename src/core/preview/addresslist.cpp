#include "core/preview/addresslist.h"

#include <QRegularExpression>

namespace qm::core {

namespace {

#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
constexpr Qt::CaseSensitivity FileNameCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity FileNameCase = Qt::CaseSensitive;
#endif

// An address cut where its parts are compared differently.
struct AddressParts
{
    enum class Kind
    {
        File, // `name` is the file's path
        Url   // `name` is the host (and port)
    } kind;
    QString scheme;   // lower case; empty for a plain path
    QString userInfo; // before an "@" in the authority
    QString name;
    QString rest; // query and fragment of a file; path, query and fragment of a URL
};

AddressParts splitAddress(const QString &address)
{
    // A scheme of one letter is a drive: "C:\site\index.html" is a path.
    qsizetype colon = address.indexOf(u':');
    bool hasScheme = colon > 1;
    for (qsizetype i = 0; hasScheme && i < colon; ++i) {
        const QChar c = address.at(i);
        hasScheme = (c.isLetter() && c.unicode() < 128) ||
                    (i > 0 && (c.isDigit() || c == u'+' || c == u'-' || c == u'.'));
    }
    if (!hasScheme)
        return {AddressParts::Kind::File, {}, {}, address, {}};

    const QString scheme = address.left(colon).toLower();
    const QString afterScheme = address.mid(colon + 1);
    if (scheme == QLatin1String("file")) {
        const qsizetype tail = afterScheme.indexOf(QRegularExpression(QStringLiteral("[?#]")));
        return {AddressParts::Kind::File,
                scheme,
                {},
                afterScheme.left(tail),
                tail < 0 ? QString() : afterScheme.mid(tail)};
    }
    if (!afterScheme.startsWith(QLatin1String("//")))
        return {AddressParts::Kind::Url, scheme, {}, {}, afterScheme};
    qsizetype end = afterScheme.indexOf(QRegularExpression(QStringLiteral("[/?#]")), 2);
    if (end < 0)
        end = afterScheme.size();
    const QString authority = afterScheme.mid(2, end - 2);
    const qsizetype at = authority.lastIndexOf(u'@');
    return {AddressParts::Kind::Url, scheme, authority.left(at < 0 ? 0 : at), authority.mid(at + 1),
            afterScheme.mid(end)};
}

} // namespace

bool isSameAddress(const QString &a, const QString &b)
{
    const AddressParts x = splitAddress(a);
    const AddressParts y = splitAddress(b);
    const Qt::CaseSensitivity nameCase =
        x.kind == AddressParts::Kind::File ? FileNameCase : Qt::CaseInsensitive;
    return x.kind == y.kind && x.scheme == y.scheme && x.userInfo == y.userInfo &&
           x.name.compare(y.name, nameCase) == 0 && x.rest == y.rest;
}

bool isBrowserInternalAddress(const QString &address)
{
    // "res:" is where the old embedded browser kept its error pages; the
    // others are Chromium's. Browsers report schemes in lower case, so an
    // address typed as "RES://..." is the user's own and is kept.
    static const char *const schemes[] = {
        "res:", "chrome:", "chrome-error:", "devtools:", "view-source:", "chrome-extension:"};
    for (const char *scheme : schemes) {
        if (address.startsWith(QLatin1String(scheme)))
            return true;
    }
    return false;
}

bool rememberCompletedAddress(QStringList &list, const QString &address)
{
    if (address.isEmpty() || isBrowserInternalAddress(address))
        return false;
    list.removeIf([&](const QString &item) { return isSameAddress(item, address); });
    list.prepend(address);
    return true;
}

std::optional<QString> baseAddressFromSheet(const QStringList &sheetLines)
{
    static const QLatin1String key("LINK_HTML=");
    std::optional<QString> found;
    for (const QString &line : sheetLines) {
        const qsizetype at = line.indexOf(key);
        if (at < 0)
            continue;
        QString address = line.mid(at + key.size());
        const qsizetype semicolon = address.indexOf(QLatin1Char(';'));
        if (semicolon >= 0)
            address.remove(semicolon, 1);
        found = address;
    }
    return found;
}

} // namespace qm::core
