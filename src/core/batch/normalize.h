#pragma once
#include "core/io/sheetfile.h"
#include "core/session/panelport.h"
#include "core/sheet/sheettext.h"

namespace qm::core {

// The editor's reading and writing of a whole sheet without the editor:
// every style is shown in the panel in turn, as when the user selects it,
// and the sheet is rebuilt from what the panel wrote back.
struct NormalizedSheet
{
    bool ok = false;
    QString error;
    HMassiv table;
    QByteArray bytes;  // the rebuilt sheet, in the input's encoding and line ends
    TextFormat format; // as written (UTF-8 when the input's could not hold a character)
    bool switchedToUtf8 = false;
};

NormalizedSheet normalizeSheet(const QByteArray &input, PanelPort &panel);

} // namespace qm::core
