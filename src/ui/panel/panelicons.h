#pragma once
#include <QIcon>
#include <QPixmap>
#include <QString>

// Pictures of the panel's speed buttons and of the tool-bar length fields:
// SVG files in the resource, ":/icons/panel/<objectName>.svg". Keyed by the
// control's objectName; a null icon when the control has none.
QIcon PanelIcon(const QString &objectName);

// The picture in front of a tool-bar length field (keyed by the edit's
// objectName); a null pixmap when there is none.
QPixmap FieldPicture(const QString &editName);

// The size every picture is drawn for.
inline constexpr int PanelIconSize = 20;
