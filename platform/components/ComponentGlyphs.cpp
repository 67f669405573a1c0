/*
 * Paints the button glyphs with QPainter and packs each into a QIcon with a normal and a disabled
 * picture. GlyphIcon picks the ink, Pixmap prepares a transparent double-density surface, and Draw
 * puts the shape on it in a 16 by 16 coordinate space. Nothing is cached, so each call paints both
 * pictures anew.
 */
#include "platform/components/ComponentGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int kSize = 16;

// Fills a triangle 5 wide and 10 high, with x as its left edge in both directions. With left true
// and x = 6 the tip is at 6 and the base at 11, clear of a bar that spans 3 to 5.
void Triangle(QPainter& p, bool left, qreal x)
{
    QPainterPath path;
    if (left) {
        path.moveTo(x + 5, 3);
        path.lineTo(x, 8);
        path.lineTo(x + 5, 13);
    } else {
        path.moveTo(x, 3);
        path.lineTo(x + 5, 8);
        path.lineTo(x, 13);
    }
    path.closeSubpath();
    p.drawPath(path);
}

// Starts with a solid brush and no outline, which suits the filled shapes; stroked glyphs must set
// a pen, and clear the brush where the inside should stay empty.
void Draw(QPainter& p, TGlyph glyph, const QColor& ink)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    QPen line(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (glyph) {
    case TGlyph::First:
        p.drawRect(QRectF(3, 3, 2, 10));
        Triangle(p, true, 6);
        break;
    case TGlyph::Prior:
        Triangle(p, true, 5);
        break;
    case TGlyph::Next:
        Triangle(p, false, 6);
        break;
    case TGlyph::Last:
        Triangle(p, false, 5);
        p.drawRect(QRectF(11, 3, 2, 10));
        break;
    case TGlyph::Insert:
        p.drawRect(QRectF(7, 3, 2, 10));
        p.drawRect(QRectF(3, 7, 10, 2));
        break;
    case TGlyph::Delete:
        p.drawRect(QRectF(3, 7, 10, 2));
        break;
    case TGlyph::Edit: {
        QPainterPath path;
        path.moveTo(3, 11);
        path.lineTo(8, 5);
        path.lineTo(13, 11);
        path.closeSubpath();
        p.drawPath(path);
        break;
    }
    case TGlyph::Post:
        p.setPen(line);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
        break;
    case TGlyph::Cancel:
        p.setPen(line);
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    case TGlyph::Refresh: {
        p.setPen(line);
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock. The
        // arc runs from 60 to 340 degrees, leaving an 80 degree gap on the right, and the
        // arrowhead below covers its 60 degree end.
        p.drawArc(QRectF(3, 3, 10, 10), 60 * 16, 280 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPolygon(QPolygonF({QPointF(9, 1), QPointF(13, 4), QPointF(9, 6.5)}));
        break;
    }
    case TGlyph::Calendar:
        // A pen 1 wide centred on a half coordinate covers whole units (2.5 gives 2 to 3), which
        // keeps the frame sharp.
        p.setPen(QPen(ink, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 3.5, 11, 10));
        p.setBrush(QColor(192, 0, 0));
        p.drawRect(QRectF(2.5, 3.5, 11, 3));
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        // Cells start at x = 4, 7, 10 and y = 8, 10.5; the last ends at 12 both ways, inside the
        // frame.
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c) p.drawRect(QRectF(4 + c * 3, 8 + r * 2.5, 2, 1.5));
        break;
    case TGlyph::Notes:
        p.setPen(QPen(ink, 1));
        p.setBrush(QColor(255, 244, 160));
        p.drawRect(QRectF(3.5, 2.5, 9, 11));
        for (int i = 0; i < 4; ++i) p.drawLine(QPointF(5, 5 + i * 2.2), QPointF(11, 5 + i * 2.2));
        break;
    case TGlyph::Query:
        p.setPen(QPen(ink, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(2.5, 2.5, 7, 7));
        p.setPen(QPen(ink, 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(9, 9), QPointF(13.5, 13.5));
        break;
    }
}

QPixmap Pixmap(TGlyph glyph, const QColor& ink)
{
    // 32 by 32 device pixels at ratio 2 give the painter 16 by 16 logical units. The ratio has to
    // be set before the painter is created, and the fill is needed because a new pixmap's contents
    // are undefined.
    QPixmap pixmap(kSize * 2, kSize * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    Draw(p, glyph, ink);
    return pixmap;
}

QColor InkOf(TGlyph glyph)
{
    switch (glyph) {
    case TGlyph::Insert:
    case TGlyph::Post:
        return QColor(0, 128, 0);
    case TGlyph::Delete:
    case TGlyph::Cancel:
        return QColor(176, 0, 0);
    case TGlyph::Refresh:
        return QColor(0, 80, 160);
    default:
        return QColor(0, 0, 96);
    }
}

}  // namespace

QIcon GlyphIcon(TGlyph glyph)
{
    QIcon icon;
    icon.addPixmap(Pixmap(glyph, InkOf(glyph)), QIcon::Normal);
    // An explicit disabled picture keeps Qt from deriving one through the widget style. Only the
    // ink turns grey; the fixed fills of Calendar and Notes keep their colours.
    icon.addPixmap(Pixmap(glyph, QColor(160, 160, 160)), QIcon::Disabled);
    return icon;
}
