/*
 * Draws the items of a page in their stored order, so later items cover earlier ones. Positions
 * and sizes are multiplied from millimetres to device pixels, and the clip set for a text or
 * picture is undone before the next item. The painter gets its earlier state back at the end.
 */
#include "platform/report/TReportPainter.h"

#include <QFont>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

namespace TReportPainter {

void PaintPage(QPainter& painter, const TPreparedPage& page, double pxPerMm)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Needed to undo Qt's own conversion from points to pixels; 96 stands in when the painter has
    // no device.
    const double dpi = painter.device() ? painter.device()->logicalDpiY() : 96.0;
    auto r = [&](double x, double y, double w, double h) { return QRectF(x * pxPerMm, y * pxPerMm, w * pxPerMm, h * pxPerMm); };
    for (const TPreparedItem& it : page.Items) {
        switch (it.Kind) {
        case pkText: {
            // The font's pixel height is given at 96 dpi; a point size keeps it on any device.
            QFont font(it.Font.Family);
            // At 96 px per inch and a 96 dpi device, 13 px gives 13 * 72 / 96 = 9.75 points;
            // doubling pxPerMm gives 19.5.
            font.setPointSizeF(it.Font.PixelHeight * pxPerMm * 25.4 / 96.0 * 72.0 / dpi);
            font.setBold(it.Font.Bold);
            font.setItalic(it.Font.Italic);
            painter.setFont(font);
            painter.setPen(Qt::black);
            int flags = it.HAlign == haCenter ? Qt::AlignHCenter : it.HAlign == haRight ? Qt::AlignRight : Qt::AlignLeft;
            flags |= it.VAlign == vaCenter ? Qt::AlignVCenter : it.VAlign == vaBottom ? Qt::AlignBottom : Qt::AlignTop;
            if (it.WordWrap) flags |= Qt::TextWordWrap;
            const QRectF frame = r(it.X, it.Y, it.W, it.H);
            painter.save();
            painter.setClipRect(frame);
            painter.drawText(frame, flags, it.Text);
            painter.restore();
            break;
        }
        case pkLine: {
            QPen pen(Qt::black);
            // A width of 1 is one device pixel at 96 px per inch and 3.125 at 300.
            pen.setWidthF(it.PenWidth * pxPerMm * 25.4 / 96.0);
            painter.setPen(pen);
            painter.drawLine(QPointF(it.X * pxPerMm, it.Y * pxPerMm), QPointF((it.X + it.W) * pxPerMm, it.Y * pxPerMm));
            break;
        }
        case pkPicture:
            painter.save();
            // The clip is the element's frame while the image has its own rectangle, so an image
            // larger than the frame is cropped.
            painter.setClipRect(r(it.X, it.Y, it.W, it.H));
            painter.drawImage(r(it.ImgX, it.ImgY, it.ImgW, it.ImgH), it.Image);
            painter.restore();
            break;
        }
    }
    painter.restore();
}

}  // namespace TReportPainter
