#include "ui/resources/quillmereicon.h"
#include <QBuffer>
#include <QPainter>
#include <QPainterPath>

QImage quillmereIconImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);

    // The sheet, with a folded corner.
    QPainterPath sheet;
    sheet.moveTo(10, 4);
    sheet.lineTo(42, 4);
    sheet.lineTo(54, 16);
    sheet.lineTo(54, 60);
    sheet.lineTo(10, 60);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(0x2A, 0x4D, 0x69), 2));
    p.setBrush(QColor(0xF4, 0xF7, 0xFA));
    p.drawPath(sheet);
    p.setBrush(QColor(0xC9, 0xD6, 0xE2));
    p.drawPolygon(QPolygonF({QPointF(42, 4), QPointF(42, 16), QPointF(54, 16)}));

    // The braces of a style rule.
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(26);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0x1E, 0x88, 0x7E));
    p.drawText(QRectF(10, 14, 44, 40), Qt::AlignCenter, QStringLiteral("{ }"));

    // The quill, across the sheet.
    QPainterPath quill;
    quill.moveTo(60, 2);
    quill.cubicTo(50, 6, 34, 22, 26, 40);
    quill.lineTo(30, 42);
    quill.cubicTo(40, 26, 54, 12, 60, 2);
    p.setPen(QPen(QColor(0x6B, 0x3E, 0x1E), 1.2));
    p.setBrush(QColor(0xE0, 0x8A, 0x2E));
    p.drawPath(quill);
    p.setPen(QPen(QColor(0x3A, 0x22, 0x10), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(27, 41), QPointF(22, 50));
    return image;
}

QIcon quillmereIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(QPixmap::fromImage(quillmereIconImage(size)));
    return icon;
}

QByteArray quillmereIconPng()
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    quillmereIconImage(128).save(&buffer, "PNG");
    return png;
}
