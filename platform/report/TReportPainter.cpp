#include "platform/report/TReportPainter.h"

#include "platform/report/TReportRichText.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

#include <QFont>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

namespace {

// A tagged text, laid out in pixels at 96 dpi and scaled onto the device.
void PaintRichText(QPainter& painter, const TPreparedItem& it, double pxPerMm)
{
    constexpr double kPxPerMm96 = 96.0 / 25.4;
    const auto doc = TReportRichText::Layout(it.Text, it.Font, it.W * kPxPerMm96, it.WordWrap, it.HAlign);
    const double frameH = it.H * kPxPerMm96;
    const double textH = doc->size().height();
    const double dy = it.VAlign == vaCenter ? (frameH - textH) / 2 : it.VAlign == vaBottom ? frameH - textH : 0;
    painter.save();
    painter.setClipRect(QRectF(it.X * pxPerMm, it.Y * pxPerMm, it.W * pxPerMm, it.H * pxPerMm));
    painter.translate(it.X * pxPerMm, it.Y * pxPerMm);
    painter.scale(pxPerMm / kPxPerMm96, pxPerMm / kPxPerMm96);
    painter.translate(0, dy);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    doc->documentLayout()->draw(&painter, context);
    painter.restore();
}

}  // namespace

namespace TReportPainter {

void PaintPage(QPainter& painter, const TPreparedPage& page, double pxPerMm, const TReportPaintOptions& options)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::LosslessImageRendering, options.LosslessImages);
    const double dpi = painter.device() ? painter.device()->logicalDpiY() : 96.0;
    auto r = [&](double x, double y, double w, double h) { return QRectF(x * pxPerMm, y * pxPerMm, w * pxPerMm, h * pxPerMm); };
    for (const TPreparedItem& it : page.Items) {
        switch (it.Kind) {
        case pkText: {
            if (options.HtmlTags && TReportRichText::HasTags(it.Text)) {
                PaintRichText(painter, it, pxPerMm);
                break;
            }
            // The font's pixel height is given at 96 dpi; a point size keeps it on any device.
            QFont font(it.Font.Family);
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
            pen.setWidthF(it.PenWidth * pxPerMm * 25.4 / 96.0);
            painter.setPen(pen);
            painter.drawLine(QPointF(it.X * pxPerMm, it.Y * pxPerMm), QPointF((it.X + it.W) * pxPerMm, it.Y * pxPerMm));
            break;
        }
        case pkPicture:
            painter.save();
            painter.setClipRect(r(it.X, it.Y, it.W, it.H));
            painter.drawImage(r(it.ImgX, it.ImgY, it.ImgW, it.ImgH), it.Image);
            painter.restore();
            break;
        }
    }
    painter.restore();
}

}  // namespace TReportPainter
