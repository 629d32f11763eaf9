#pragma once
#include <QString>

namespace qm::core {

// Who stands behind the program: the about box, the mail to the author and the
// home page all read these, and nothing else spells them out.
namespace AuthorInfo {

inline const QString ProductName = QStringLiteral("Quillmere");
inline const QString AuthorName = QStringLiteral("Quillmere team");
// The address shown in the about box; mail goes to both.
inline const QString MailAddress = QStringLiteral("author@example.org");
inline const QString SecondMailAddress = QStringLiteral("quillmere@example.org");
inline const QString SiteAddress = QStringLiteral("https://quillmere.example.org/");

} // namespace AuthorInfo

} // namespace qm::core
