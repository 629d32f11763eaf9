#include "ui/mainwindow/toolicons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace ToolIcons {

namespace {

const QColor ink(40, 60, 110);
const QColor paper(255, 255, 255);

void sheet(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(ink, 1));
    p.setBrush(paper);
    p.drawRect(r);
}

void arrowHead(QPainter &p, QPointF tip, QPointF dir)
{
    const QPointF side(-dir.y(), dir.x());
    QPolygonF head;
    head << tip << tip - dir * 4 + side * 3 << tip - dir * 4 - side * 3;
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPolygon(head);
}

void curvedArrow(QPainter &p, bool forward)
{
    // A hook: down from the far side, round over the top, back to an arrow
    // head that points the way of the step.
    QPainterPath path;
    const qreal far = forward ? 3 : 13;
    const qreal near = forward ? 11 : 5;
    path.moveTo(far, 14);
    path.cubicTo(far, 6, (far + near) / 2, 4, near, 5.5);
    p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    arrowHead(p, QPointF(forward ? 15 : 1, 5.5), QPointF(forward ? 1 : -1, 0));
}

void lines(QPainter &p, qreal left, qreal right, std::initializer_list<qreal> ys)
{
    p.setPen(QPen(ink, 1));
    for (qreal y : ys)
        p.drawLine(QPointF(left, y), QPointF(right, y));
}

void draw(QPainter &p, Picture picture)
{
    switch (picture) {
    case Picture::Cut:
        p.setPen(QPen(ink, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(4, 2), QPointF(10.5, 11));
        p.drawLine(QPointF(12, 2), QPointF(5.5, 11));
        p.drawEllipse(QPointF(4.5, 12.5), 2.3, 2.3);
        p.drawEllipse(QPointF(11.5, 12.5), 2.3, 2.3);
        break;
    case Picture::Copy:
        sheet(p, QRectF(1.5, 1.5, 8, 10));
        sheet(p, QRectF(6.5, 4.5, 8, 10));
        lines(p, 8.5, 12.5, {7.5, 9.5, 11.5});
        break;
    case Picture::Paste:
        p.setPen(QPen(ink, 1));
        p.setBrush(QColor(200, 160, 90));
        p.drawRect(QRectF(2.5, 2.5, 11, 12));
        p.setBrush(QColor(150, 150, 150));
        p.drawRect(QRectF(5.5, 1.5, 5, 3));
        sheet(p, QRectF(5.5, 6.5, 7, 7));
        break;
    case Picture::Undo:
        curvedArrow(p, false);
        break;
    case Picture::Redo:
        curvedArrow(p, true);
        break;
    case Picture::NewStyle:
        sheet(p, QRectF(1.5, 1.5, 10, 13));
        lines(p, 3.5, 9.5, {4.5, 7.5, 10.5});
        p.setPen(QPen(QColor(0, 140, 0), 2));
        p.drawLine(QPointF(12.5, 8), QPointF(12.5, 15));
        p.drawLine(QPointF(9, 11.5), QPointF(16, 11.5));
        break;
    case Picture::Rename: {
        p.setPen(QPen(ink, 1));
        p.setBrush(paper);
        p.drawRect(QRectF(0.5, 4.5, 15, 8));
        QFont f = p.font();
        f.setPixelSize(8);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(1, 4, 11, 9), Qt::AlignCenter, QStringLiteral("ab"));
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(QPointF(13, 2.5), QPointF(13, 14.5));
        break;
    }
    case Picture::Delete:
        p.setPen(QPen(QColor(200, 30, 30), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    case Picture::Up:
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPolygon(QPolygonF({QPointF(8, 3), QPointF(14, 11), QPointF(2, 11)}));
        break;
    case Picture::Down:
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPolygon(QPolygonF({QPointF(8, 13), QPointF(14, 5), QPointF(2, 5)}));
        break;
    case Picture::Sort: {
        QFont f = p.font();
        f.setPixelSize(7);
        f.setBold(true);
        p.setFont(f);
        p.setPen(ink);
        p.drawText(QRectF(0, 0, 9, 8), Qt::AlignCenter, QStringLiteral("A"));
        p.drawText(QRectF(0, 8, 9, 8), Qt::AlignCenter, QStringLiteral("Z"));
        p.setPen(QPen(ink, 1.4));
        p.drawLine(QPointF(12, 2), QPointF(12, 11));
        arrowHead(p, QPointF(12, 15), QPointF(0, 1));
        break;
    }
    case Picture::FloatPanel:
        p.setPen(QPen(ink, 1));
        p.setBrush(paper);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(QColor(120, 150, 210));
        p.drawRect(QRectF(1.5, 1.5, 13, 3));
        p.drawRect(QRectF(11.5, 4.5, 3, 10));
        break;
    }
}

} // namespace

QIcon icon(Picture picture)
{
    QIcon result;
    for (const int scale : {1, 2}) {
        QPixmap pixmap(16 * scale, 16 * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p, picture);
        p.end();
        result.addPixmap(pixmap);
    }
    return result;
}

} // namespace ToolIcons
