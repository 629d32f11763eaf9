#pragma once
#include <QIcon>
#include <QPixmap>
#include <QString>

// Pictures of our own for the panel's speed buttons and for the small
// pictures in front of the tool-bar length fields, drawn at run time so that
// they follow the font and stay crisp. Keyed by the control's objectName; a
// null icon when the control has none.
QIcon PanelIcon(const QString &objectName);

// The picture in front of a tool-bar length field (keyed by the edit's
// objectName); a null pixmap when there is none.
QPixmap FieldPicture(const QString &editName);

// The size every picture is drawn at.
inline constexpr int PanelIconSize = 20;
