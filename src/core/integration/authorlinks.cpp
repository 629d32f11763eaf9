#include "core/integration/authorlinks.h"
#include "core/integration/authorinfo.h"

namespace qm::core {

namespace AuthorLinks {

QUrl mailToAuthorUrl()
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(AuthorInfo::MailAddress + u',' + AuthorInfo::SecondMailAddress);
    // QUrlQuery would write blanks as "+", which mail programs keep literally.
    url.setQuery(QStringLiteral("subject=") + AuthorInfo::ProductName +
                     QStringLiteral(" (тему не меняйте)"),
                 QUrl::DecodedMode);
    return url;
}

QUrl authorSiteUrl()
{
    return QUrl(AuthorInfo::SiteAddress);
}

} // namespace AuthorLinks

} // namespace qm::core
