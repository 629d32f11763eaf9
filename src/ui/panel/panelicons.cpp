#include "ui/panel/panelicons.h"

#include <array>
#include <functional>
#include <QApplication>
#include <qdrawutil.h>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace {

using Drawing = std::function<void(QPainter &)>;

const QColor Ink(40, 40, 40);
const QColor Accent(30, 90, 200);
const QColor Faint(150, 150, 150);
const QColor Warn(200, 40, 40);

QPixmap paint(const Drawing &draw)
{
    QPixmap pixmap(PanelIconSize, PanelIconSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, false);
    draw(p);
    return pixmap;
}

void bar(QPainter &p, int x, int y, int w, int h, const QColor &c)
{
    p.fillRect(x, y, w, h, c);
}

void line(QPainter &p, int x1, int y1, int x2, int y2, const QColor &c, int width = 1,
          Qt::PenStyle style = Qt::SolidLine)
{
    p.setPen(QPen(c, width, style, Qt::FlatCap));
    p.drawLine(x1, y1, x2, y2);
}

void frame(QPainter &p, const QRect &r, const QColor &c, int width = 1,
           Qt::PenStyle style = Qt::SolidLine)
{
    p.setPen(QPen(c, width, style, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

void cross(QPainter &p, int x, int y, int size)
{
    line(p, x, y, x + size, y + size, Warn, 2);
    line(p, x + size, y, x, y + size, Warn, 2);
}

// A letter drawn as a button face: the styles the toolbar buttons stand for.
Drawing glyph(const QString &text, std::function<void(QFont &)> style = {})
{
    return [text, style](QPainter &p) {
        QFont f = QApplication::font();
        f.setPixelSize(14);
        if (style)
            style(f);
        p.setFont(f);
        p.setPen(Ink);
        p.drawText(QRect(0, 0, PanelIconSize, PanelIconSize), Qt::AlignCenter, text);
    };
}

// Four text lines; `offsets` moves each line's start, `lengths` sets its length.
Drawing textLines(std::array<int, 4> starts, std::array<int, 4> lengths)
{
    return [=](QPainter &p) {
        for (int i = 0; i < 4; ++i)
            bar(p, starts[i], 4 + i * 4, lengths[i], 2, Ink);
    };
}

// A gray "x" on its baseline with a blue mark aligned against it.
Drawing verticalAlign(std::function<void(QPainter &)> mark)
{
    return [mark](QPainter &p) {
        line(p, 0, 1, 19, 1, Faint, 1, Qt::DotLine);
        line(p, 0, 18, 19, 18, Faint, 1, Qt::DotLine);
        QFont f = QApplication::font();
        f.setPixelSize(12);
        p.setFont(f);
        p.setPen(Faint);
        p.drawText(1, 13, QStringLiteral("x"));
        mark(p);
    };
}

Drawing superscript(int baseline)
{
    return verticalAlign([baseline](QPainter &p) {
        QFont f = QApplication::font();
        f.setPixelSize(9);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Accent);
        p.drawText(10, baseline, QStringLiteral("2"));
    });
}

Drawing alignedBox(int top)
{
    return verticalAlign([top](QPainter &p) { bar(p, 11, top, 7, 5, Accent); });
}

QPalette bevelPalette()
{
    QPalette pal;
    pal.setColor(QPalette::Light, QColor(250, 250, 250));
    pal.setColor(QPalette::Midlight, QColor(225, 225, 225));
    pal.setColor(QPalette::Dark, QColor(60, 60, 60));
    pal.setColor(QPalette::Mid, QColor(120, 120, 120));
    pal.setColor(QPalette::Button, QColor(170, 170, 170));
    return pal;
}

Drawing border(Qt::PenStyle style, int width = 2)
{
    return [=](QPainter &p) { frame(p, QRect(3, 3, 13, 13), Ink, width, style); };
}

// Outset and inset panels, ridge and groove lines.
Drawing bevel(bool sunken, bool line)
{
    return [=](QPainter &p) {
        // On a grey face, so that the light edges show against the button.
        const QRect r(1, 1, 18, 18);
        const QPalette pal = bevelPalette();
        const QBrush face = pal.brush(QPalette::Button);
        if (line)
            qDrawShadeRect(&p, r, pal, sunken, 2, 2, &face);
        else
            qDrawShadePanel(&p, r, pal, sunken, 3, &face);
    };
}

// The picture box: a small frame with a marker at one of nine places.
Drawing position(int column, int row)
{
    return [=](QPainter &p) {
        frame(p, QRect(2, 2, 15, 15), Faint);
        bar(p, 4 + column * 4, 4 + row * 4, 4, 4, Accent);
    };
}

void tile(QPainter &p, int x, int y)
{
    bar(p, x, y, 5, 5, Accent);
}

Drawing repeat(bool x, bool y)
{
    return [=](QPainter &p) {
        for (int r = 0; r < (y ? 3 : 1); ++r)
            for (int c = 0; c < (x ? 3 : 1); ++c)
                tile(p, 2 + c * 6, 2 + r * 6);
    };
}

void landscape(QPainter &p)
{
    frame(p, QRect(2, 3, 11, 13), Faint);
    QPainterPath hill;
    hill.moveTo(3, 15);
    hill.lineTo(7, 8);
    hill.lineTo(12, 15);
    p.fillPath(hill, Accent);
}

void doubleArrow(QPainter &p, int x, int y1, int y2)
{
    line(p, x, y1, x, y2, Ink);
    line(p, x - 2, y1 + 2, x, y1, Ink);
    line(p, x + 2, y1 + 2, x, y1, Ink);
    line(p, x - 2, y2 - 2, x, y2, Ink);
    line(p, x + 2, y2 - 2, x, y2, Ink);
}

void sideArrow(QPainter &p, int x1, int x2, int y)
{
    line(p, x1, y, x2, y, Accent);
    line(p, x1 + 2, y - 2, x1, y, Accent);
    line(p, x1 + 2, y + 2, x1, y, Accent);
    line(p, x2 - 2, y - 2, x2, y, Accent);
    line(p, x2 - 2, y + 2, x2, y, Accent);
}

// A table of `rows` by `cols` cells in the icon; `fill` says which cells are
// the part the display value stands for.
Drawing table(int rows, int cols, std::function<bool(int, int)> fill, int top = 2)
{
    return [=](QPainter &p) {
        const int w = 16 / cols;
        const int h = (18 - top) / rows;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                if (fill && fill(r, c))
                    bar(p, 2 + c * w, top + r * h, w, h, Accent);
        for (int r = 0; r <= rows; ++r)
            line(p, 2, top + r * h, 2 + cols * w, top + r * h, Ink);
        for (int c = 0; c <= cols; ++c)
            line(p, 2 + c * w, top, 2 + c * w, top + rows * h, Ink);
    };
}

void textRows(QPainter &p, int x1, int x2, std::initializer_list<int> ys)
{
    for (int y : ys)
        bar(p, x1, y, x2 - x1, 1, Faint);
}

const QHash<QString, Drawing> &drawings()
{
    static const QHash<QString, Drawing> all = [] {
        QHash<QString, Drawing> d;
        // Font and text: the Russian letter conventions of text editors.
        d.insert("Font_Size_Bold", glyph("Ж", [](QFont &f) { f.setBold(true); }));
        d.insert("Font_Style_Normal", glyph("К"));
        d.insert("Font_Style_Italic", glyph("К", [](QFont &f) { f.setItalic(true); }));
        d.insert("Font_Variant_Normal", glyph("Аа", [](QFont &f) { f.setPixelSize(12); }));
        d.insert("Font_Variant_SmallCaps", glyph("Аа", [](QFont &f) {
                     f.setPixelSize(12);
                     f.setCapitalization(QFont::SmallCaps);
                 }));
        d.insert("Text_decoration_UnderLine", glyph("Ч", [](QFont &f) { f.setUnderline(true); }));
        d.insert("Text_decoration_LineThrough", glyph("З", [](QFont &f) { f.setStrikeOut(true); }));
        d.insert("Text_decoration_OverLine", [](QPainter &p) {
            glyph("Н")(p);
            line(p, 5, 2, 15, 2, Ink);
        });
        d.insert("Text_decoration_Blink", [](QPainter &p) {
            glyph("М")(p);
            line(p, 1, 1, 3, 3, Accent);
            line(p, 18, 1, 16, 3, Accent);
            line(p, 1, 18, 3, 16, Accent);
            line(p, 18, 18, 16, 16, Accent);
        });
        d.insert("Text_decoration_None", [](QPainter &p) {
            glyph("Т")(p);
            cross(p, 13, 13, 5);
        });
        d.insert("Text_Align_Left", textLines({3, 3, 3, 3}, {14, 9, 14, 7}));
        d.insert("Text_Align_Right", textLines({3, 8, 3, 10}, {14, 9, 14, 7}));
        d.insert("Text_Align_Center", textLines({3, 5, 3, 6}, {14, 10, 14, 8}));
        d.insert("Text_Align_Justify", textLines({3, 3, 3, 3}, {14, 14, 14, 7}));
        d.insert("Vertical_Align_Top", alignedBox(2));
        d.insert("Vertical_Align_TextTop", alignedBox(5));
        d.insert("Vertical_Align_Middle", alignedBox(7));
        d.insert("Vertical_Align_Baseline", alignedBox(8));
        d.insert("Vertical_Align_TextBottom", alignedBox(11));
        d.insert("Vertical_Align_Bottom", alignedBox(13));
        d.insert("Vertical_Align_Sub", superscript(18));
        d.insert("Vertical_Align_Super", superscript(8));

        // Border styles.
        d.insert("BorderSolid", border(Qt::SolidLine));
        d.insert("BorderDotted", border(Qt::DotLine));
        d.insert("BorderDashed", border(Qt::DashLine));
        d.insert("BorderDouble", [](QPainter &p) {
            frame(p, QRect(2, 2, 15, 15), Ink);
            frame(p, QRect(5, 5, 9, 9), Ink);
        });
        d.insert("BorderOutSet", bevel(false, false));
        d.insert("BorderInSet", bevel(true, false));
        d.insert("BorderRidge", bevel(false, true));
        d.insert("BorderGroove", bevel(true, true));
        d.insert("BorderNone", [](QPainter &p) {
            frame(p, QRect(3, 3, 13, 13), Faint, 1, Qt::DotLine);
            cross(p, 6, 6, 7);
        });

        // Background picture: position, attachment, repeat.
        const char *places[3][3] = {{"BGrPosLT", "BGrPosCT", "BGrPosRT"},
                                    {"BGrPosLC", "BGrPosCC", "BGrPosRC"},
                                    {"BGrPosLB", "BGrPosCB", "BGrPosRB"}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                d.insert(places[r][c], position(c, r));
        d.insert("BGrAttFixed", [](QPainter &p) {
            landscape(p);
            p.setPen(Warn);
            p.setBrush(Warn);
            p.drawEllipse(QRect(13, 2, 5, 5));
            line(p, 15, 7, 15, 12, Ink);
        });
        d.insert("BGrAttScroll", [](QPainter &p) {
            landscape(p);
            doubleArrow(p, 16, 3, 16);
        });
        d.insert("BGrRepXY", repeat(true, true));
        d.insert("BGrRepX", repeat(true, false));
        d.insert("BGrRepY", repeat(false, true));
        d.insert("BGrRepNone", repeat(false, false));

        // Display: boxes and the parts of a table.
        d.insert("DisplayBlock", [](QPainter &p) {
            textRows(p, 2, 18, {3, 16});
            bar(p, 2, 7, 16, 6, Accent);
        });
        d.insert("DisplayInLine", [](QPainter &p) {
            textRows(p, 2, 18, {5, 15});
            bar(p, 2, 10, 16, 1, Faint);
            bar(p, 7, 8, 6, 5, Accent);
        });
        d.insert("DisplayListItem", [](QPainter &p) {
            for (int y : {5, 10, 15}) {
                bar(p, 2, y - 1, 3, 3, Accent);
                bar(p, 7, y, 11, 1, Faint);
            }
        });
        d.insert("DisplayMarker", [](QPainter &p) {
            p.setPen(Accent);
            p.setBrush(Accent);
            p.drawEllipse(QRect(3, 7, 6, 6));
            bar(p, 11, 10, 7, 1, Faint);
        });
        d.insert("DisplayNone", [](QPainter &p) {
            frame(p, QRect(2, 4, 15, 11), Faint, 1, Qt::DashLine);
            cross(p, 6, 6, 7);
        });
        d.insert("DisplayTable", table(3, 3, [](int, int) { return false; }));
        d.insert("DisplayInLineTable", [](QPainter &p) {
            bar(p, 0, 10, 20, 1, Faint);
            table(
                2, 2, [](int, int) { return false; }, 6)(p);
        });
        d.insert("DisplayTableCaption", [](QPainter &p) {
            bar(p, 4, 2, 12, 3, Accent);
            table(2, 3, {}, 7)(p);
        });
        d.insert("DisplayTableHeaderGroup", table(4, 3, [](int r, int) { return r == 0; }));
        d.insert("DisplayTableFooterGroup", table(4, 3, [](int r, int) { return r == 3; }));
        d.insert("DisplayTableRowGroup", table(4, 3, [](int r, int) { return r == 1 || r == 2; }));
        d.insert("DisplayTableRow", table(3, 3, [](int r, int) { return r == 1; }));
        d.insert("DisplayTableCell", table(3, 3, [](int r, int c) { return r == 1 && c == 1; }));
        d.insert("DisplayTableColumn", table(3, 3, [](int, int c) { return c == 1; }));
        d.insert("DisplayTableColumnGroup",
                 table(3, 4, [](int, int c) { return c == 1 || c == 2; }));

        // Visibility.
        auto eye = [](QPainter &p, const QColor &pupil) {
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(QPen(Ink, 1.2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(1.5, 5.5, 17, 9));
            p.setBrush(pupil);
            p.drawEllipse(QRectF(7, 7, 6, 6));
            p.setRenderHint(QPainter::Antialiasing, false);
        };
        d.insert("VisibilityVisible", [eye](QPainter &p) { eye(p, Accent); });
        d.insert("VisibilityHidden", [eye](QPainter &p) {
            eye(p, Faint);
            line(p, 2, 17, 17, 2, Warn, 2);
        });
        d.insert("VisibilityCollapse", [](QPainter &p) {
            table(2, 3, {}, 2)(p);
            bar(p, 2, 17, 16, 2, Accent);
            line(p, 10, 12, 10, 15, Accent);
        });

        // Overflow: the content and the box's edge.
        auto content = [](QPainter &p, int right) {
            for (int y : {6, 9, 12, 15})
                bar(p, 4, y, right - 4, 1, Ink);
        };
        d.insert("OverflowVisible", [content](QPainter &p) {
            frame(p, QRect(2, 3, 11, 14), Faint);
            content(p, 20);
        });
        d.insert("OverflowHidden", [content](QPainter &p) {
            content(p, 13);
            frame(p, QRect(2, 3, 11, 14), Accent);
        });
        d.insert("OverflowScroll", [content](QPainter &p) {
            frame(p, QRect(2, 3, 15, 14), Ink);
            content(p, 12);
            frame(p, QRect(13, 3, 4, 14), Ink);
            bar(p, 14, 6, 3, 5, Accent);
        });
        d.insert("OverflowAuto", [content](QPainter &p) {
            frame(p, QRect(2, 3, 15, 14), Ink);
            content(p, 12);
            frame(p, QRect(13, 3, 4, 14), Faint, 1, Qt::DotLine);
            bar(p, 14, 6, 3, 5, Faint);
        });

        // Position in the flow and floats.
        d.insert("PositionStatic", [](QPainter &p) {
            bar(p, 2, 2, 16, 4, Faint);
            bar(p, 2, 8, 16, 4, Accent);
            bar(p, 2, 14, 16, 4, Faint);
        });
        d.insert("PositionRelative", [](QPainter &p) {
            bar(p, 2, 2, 16, 4, Faint);
            frame(p, QRect(2, 8, 15, 3), Faint, 1, Qt::DotLine);
            bar(p, 5, 10, 14, 4, Accent);
            bar(p, 2, 15, 16, 3, Faint);
        });
        d.insert("PositionAbsolute", [](QPainter &p) {
            frame(p, QRect(1, 1, 17, 17), Ink);
            bar(p, 10, 4, 6, 6, Accent);
            line(p, 10, 2, 10, 3, Faint);
            line(p, 16, 7, 17, 7, Faint);
            textRows(p, 3, 8, {6, 10, 14});
        });
        d.insert("PositionFixed", [](QPainter &p) {
            frame(p, QRect(1, 1, 17, 17), Ink);
            bar(p, 1, 1, 18, 3, Ink);
            bar(p, 10, 11, 6, 5, Accent);
            p.setPen(Warn);
            p.setBrush(Warn);
            p.drawEllipse(QRect(11, 6, 4, 4));
        });
        d.insert("FloatLeft", [](QPainter &p) {
            bar(p, 2, 3, 7, 7, Accent);
            textRows(p, 11, 18, {4, 7, 10});
            textRows(p, 2, 18, {13, 16});
        });
        d.insert("FloatRight", [](QPainter &p) {
            bar(p, 11, 3, 7, 7, Accent);
            textRows(p, 2, 9, {4, 7, 10});
            textRows(p, 2, 18, {13, 16});
        });

        // Pictures in front of the tool-bar length fields.
        d.insert("Text_Indent", [](QPainter &p) {
            textLines({9, 3, 3, 3}, {9, 15, 15, 10})(p);
            line(p, 2, 5, 6, 5, Accent);
            line(p, 5, 3, 7, 5, Accent);
            line(p, 5, 7, 7, 5, Accent);
        });
        d.insert("Line_Height", [](QPainter &p) {
            bar(p, 7, 4, 11, 2, Ink);
            bar(p, 7, 15, 11, 2, Ink);
            doubleArrow(p, 3, 3, 17);
        });
        d.insert("Word_Spacing", [](QPainter &p) {
            bar(p, 1, 6, 6, 5, Ink);
            bar(p, 13, 6, 6, 5, Ink);
            sideArrow(p, 7, 12, 15);
        });
        d.insert("Letter_Spacing", [](QPainter &p) {
            QFont f = QApplication::font();
            f.setPixelSize(11);
            p.setFont(f);
            p.setPen(Ink);
            p.drawText(1, 11, QStringLiteral("A"));
            p.drawText(12, 11, QStringLiteral("B"));
            sideArrow(p, 3, 16, 15);
        });
        return d;
    }();
    return all;
}

} // namespace

QIcon PanelIcon(const QString &objectName)
{
    const auto it = drawings().constFind(objectName);
    return it == drawings().cend() ? QIcon() : QIcon(paint(*it));
}

QPixmap FieldPicture(const QString &editName)
{
    const auto it = drawings().constFind(editName);
    return it == drawings().cend() ? QPixmap() : paint(*it);
}
