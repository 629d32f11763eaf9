/*
 * Looks a control's objectName up as an SVG resource. An empty name or a missing file yields a
 * null icon, and then a null pixmap.
 */
#include "ui/panel/panelicons.h"

#include <QFile>

QIcon PanelIcon(const QString &objectName)
{
    const QString file = QStringLiteral(":/icons/panel/%1.svg").arg(objectName);
    return !objectName.isEmpty() && QFile::exists(file) ? QIcon(file) : QIcon();
}

QPixmap FieldPicture(const QString &editName)
{
    const QIcon icon = PanelIcon(editName);
    return icon.isNull() ? QPixmap() : icon.pixmap(PanelIconSize, PanelIconSize);
}
