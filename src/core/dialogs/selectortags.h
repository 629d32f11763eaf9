#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace qm::core {

// The fixed vocabulary of the selector constructor: tag pages, tag
// explanations and the pseudo lists.
namespace SelectorTags {

inline const QString NoneItem = QStringLiteral("[none]");

struct TagPage
{
    QString caption;  // tab text
    QString listName; // objectName of the page's list
    QStringList tags; // without the leading "[none]"
};

// "[none]" and every tag of the full list, each as "TAG=explanation".
const QStringList &tagSource();
// The six pages in tab order; the first holds the full list.
const QList<TagPage> &tagPages();
const QStringList &pseudoElements(); // "[none]" first
const QStringList &pseudoClasses();  // "[none]" first

// The explanation of an item from lines of the form "TAG=text"; the last
// matching line wins, "Нет справки" when none matches.
QString tagHelp(const QStringList &source, const QString &item);
// The text the hint label shows for an item.
QString tagHint(const QStringList &source, const QString &item);

} // namespace SelectorTags

} // namespace qm::core
