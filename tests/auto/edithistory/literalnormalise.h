#pragma once
// The history's comparison text written literally, as the reference the
// one-pass version is checked against (here and by the fuzz target in fuzz/):
// each step deletes its first match until none is left.
#include "core/sheet/sheettext.h"

#include <QString>

inline QString literalNormalise(QString s)
{
    for (qsizetype i; (i = s.indexOf(qm::core::UnsupportedMarker)) >= 0;)
        s.remove(i, qm::core::UnsupportedMarker.size());
    for (qsizetype i; (i = s.indexOf(u' ')) >= 0;)
        s.remove(i, 1);
    for (qsizetype i; (i = s.indexOf(QLatin1String(";;"))) >= 0;)
        s.remove(i, 1);
    for (qsizetype i; (i = s.indexOf(u'\n')) >= 0;)
        s.remove(i, 1);
    for (qsizetype i; (i = s.indexOf(u'\r')) >= 0;)
        s.remove(i, 1);
    return s;
}
