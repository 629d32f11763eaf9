#pragma once
#include <QUrl>

namespace qm::core {

// The addresses handed to the desktop's mail program and web browser.
namespace AuthorLinks {

// mailto: both author addresses, with the subject "Quillmere (тему не меняйте)".
QUrl mailToAuthorUrl();
QUrl authorSiteUrl();

} // namespace AuthorLinks

} // namespace qm::core
