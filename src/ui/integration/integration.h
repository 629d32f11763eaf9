#pragma once

namespace qm::core {
class Prompts;
}

// The desktop services behind the menus "Интеграция" and "Помощь".
namespace Integration {

// Opens a mail to the author in the user's mail program.
void MailToAuthor();
// Opens the author's web site in the user's web browser.
void OpenAuthorSite();
// The "Интеграция" command: asks, then makes this program the handler of
// ".css" files for the current user. True when the association was written.
bool N36Click(qm::core::Prompts &prompts);

} // namespace Integration
