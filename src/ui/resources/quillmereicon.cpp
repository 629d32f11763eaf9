/*
 * Loads the program's icon from the SVG in the resources, draws it as a square image at pixel
 * ratio 1, and encodes the 128-pixel drawing as PNG bytes.
 */
#include "ui/resources/quillmereicon.h"
#include <QBuffer>

QIcon quillmereIcon()
{
    return QIcon(QStringLiteral(":/quillmere.svg"));
}

QImage quillmereIconImage(int size)
{
    return quillmereIcon().pixmap(QSize(size, size), 1.0).toImage();
}

QByteArray quillmereIconPng()
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    quillmereIconImage(128).save(&buffer, "PNG");
    return png;
}
