/*
 * Marks which style names contain the filter text, ignoring letter case; every name is shown when
 * the text is empty.
 */
#include "core/session/stylefilter.h"

namespace qm::core {

QList<bool> styleFilterMatches(const QStringList &names, QStringView text)
{
    QList<bool> shown(names.size(), true);
    if (text.isEmpty())
        return shown;
    for (qsizetype i = 0; i < names.size(); ++i)
        shown[i] = QStringView(names.at(i)).contains(text, Qt::CaseInsensitive);
    return shown;
}

} // namespace qm::core
