#pragma once
#include <QList>
#include <QStringList>
#include <QStringView>

namespace qm::core {

// The rows the style filter shows: the names that contain `text`, letter case
// ignored in every script (the filter is for finding, not for telling styles
// apart); every row for an empty text.
QList<bool> styleFilterMatches(const QStringList &names, QStringView text);

} // namespace qm::core
