#include "ui/integration/integration.h"
#include "core/integration/authorlinks.h"
#include "core/integration/fileassociation.h"
#include "ui/resources/quillmereicon.h"
#include <QCoreApplication>
#include <QDesktopServices>

using namespace qm::core;

namespace Integration {

// Whether the desktop could open the address is not checked: there is
// nothing the user could do about it here.
void MailToAuthor()
{
    QDesktopServices::openUrl(AuthorLinks::mailToAuthorUrl());
}

void OpenAuthorSite()
{
    QDesktopServices::openUrl(AuthorLinks::authorSiteUrl());
}

bool N36Click(Prompts &prompts)
{
    return FileAssociation::N36Click(prompts, QCoreApplication::applicationFilePath(),
                                     quillmereIconPng());
}

} // namespace Integration
