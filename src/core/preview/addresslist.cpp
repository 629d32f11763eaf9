#include "core/preview/addresslist.h"

namespace qm::core {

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
    list.removeIf(
        [&](const QString &item) { return item.compare(address, Qt::CaseInsensitive) == 0; });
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
