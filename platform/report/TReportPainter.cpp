#include "platform/report/TReportPainter.h"

#include "platform/report/TReportRichText.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace {

// A report font on the painter's device, with what is known of the characters measured so far.
class TDeviceFont {
public:
    // `vector`: the device draws outlines (PDF, printer), where a clip changes nothing of a glyph
    // that it does not cut; on a raster device it changes the glyphs' anti-aliasing near it.
    TDeviceFont(const TReportFont& source, double pointSize, QPaintDevice* device, bool vector)
        : Source(source), Font(source.Family), FVector(vector)
    {
        Font.setPointSizeF(pointSize);
        Font.setBold(source.Bold);
        Font.setItalic(source.Italic);
        Metrics = std::make_unique<QFontMetricsF>(Font, device);
        LineHeight = Metrics->height() + Metrics->leading();
    }

    bool Is(const TReportFont& f) const
    {
        return f.PixelHeight == Source.PixelHeight && f.Bold == Source.Bold && f.Italic == Source.Italic
            && f.Family == Source.Family;
    }

    // True when `text` lies on one line inside `frame` for certain: then it needs no clipping.
    // Measured: printable ASCII, by the sum of the characters' advances with a pixel to spare, the
    // first and last glyphs not reaching out of their advances (on a raster device a clip near a
    // glyph changes its anti-aliasing). On a vector device also the Latin-1 letters whose ink
    // stays within the line (accented capitals reach above it), the first and last glyphs' ink
    // allowed past their advances where the frame has room for it, with a margin for kerning.
    // Anything else is clipped.
    bool FitsOnOneLine(const QString& text, const QRectF& frame, TReportHAlign align)
    {
        if (text.isEmpty()) return true;
        if (LineHeight > frame.height()) return false;
        const qreal spare = FVector ? std::max<qreal>(1.0, LineHeight / 20) : 1.0;
        qreal width = 0;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u < 0x20 || (u > 0x7E && (!FVector || u < 0xA0)) || u > 0xFF) return false;
            const TChar& m = Char(u);
            if (!m.InLine) return false;
            width += m.Advance;
            if (width + spare > frame.width()) return false;
        }
        const qreal left = std::max<qreal>(0, -Char(text.front().unicode()).LeftBearing);
        const qreal right = std::max<qreal>(0, -Char(text.back().unicode()).RightBearing);
        if (!FVector) return left == 0 && right == 0;
        const qreal room = frame.width() - width - spare;
        switch (align) {
        case haLeft:
            return left == 0 && right <= room;
        case haRight:
            return right == 0 && left <= room;
        case haCenter:
            return std::max(left, right) <= room / 2;
        }
        return false;
    }

    TReportFont Source;
    QFont Font;
    std::unique_ptr<QFontMetricsF> Metrics;
    qreal LineHeight = 0;

private:
    struct TChar {
        bool Known = false;
        bool InLine = false;  // the ink lies between the line's ascent and descent
        qreal Advance = 0, LeftBearing = 0, RightBearing = 0;
    };
    const TChar& Char(char16_t u)  // u <= 0xFF
    {
        TChar& m = FChars[u];
        if (!m.Known) {
            const QChar c(u);
            const QRectF ink = Metrics->boundingRect(c);
            m.Known = true;
            m.InLine = u < 0x7F || (-ink.top() <= Metrics->ascent() && ink.bottom() <= Metrics->descent());
            m.Advance = Metrics->horizontalAdvance(c);
            m.LeftBearing = Metrics->leftBearing(c);
            m.RightBearing = Metrics->rightBearing(c);
        }
        return m;
    }
    bool FVector;
    std::array<TChar, 256> FChars {};
};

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
    auto r = [&](double x, double y, double w, double h) {
        return QRectF(x * pxPerMm, y * pxPerMm, w * pxPerMm, h * pxPerMm);
    };
    // Fonts and the black pen are set only when they change, and a text is clipped to its frame
    // only when it may reach out of it: every state change and clip costs its share of a PDF.
    std::vector<std::unique_ptr<TDeviceFont>> fonts;
    const bool vector = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf;
    TDeviceFont* current = nullptr;
    bool textPen = false;
    for (const TPreparedItem& it : page.Items) {
        switch (it.Kind) {
        case pkText: {
            if (options.HtmlTags && TReportRichText::HasTags(it.Text)) {
                PaintRichText(painter, it, pxPerMm);  // saves and restores the painter's state
                break;
            }
            if (!current || !current->Is(it.Font)) {
                current = nullptr;
                for (const auto& f : fonts)
                    if (f->Is(it.Font)) current = f.get();
                if (!current) {
                    // The font's pixel height is given at 96 dpi; a point size keeps it on any device.
                    const double points = it.Font.PixelHeight * pxPerMm * 25.4 / 96.0 * 72.0 / dpi;
                    fonts.push_back(std::make_unique<TDeviceFont>(it.Font, points, painter.device(), vector));
                    current = fonts.back().get();
                }
                painter.setFont(current->Font);
            }
            if (!textPen) {
                painter.setPen(Qt::black);
                textPen = true;
            }
            int flags = it.HAlign == haCenter ? Qt::AlignHCenter
                : it.HAlign == haRight        ? Qt::AlignRight
                                              : Qt::AlignLeft;
            flags |= it.VAlign == vaCenter ? Qt::AlignVCenter : it.VAlign == vaBottom ? Qt::AlignBottom : Qt::AlignTop;
            if (it.WordWrap) flags |= Qt::TextWordWrap;
            const QRectF frame = r(it.X, it.Y, it.W, it.H);
            if (current->FitsOnOneLine(it.Text, frame, it.HAlign)) {
                painter.drawText(frame, flags, it.Text);
            } else {
                painter.save();
                painter.setClipRect(frame);
                painter.drawText(frame, flags, it.Text);
                painter.restore();
            }
            break;
        }
        case pkLine: {
            QPen pen(Qt::black);
            pen.setWidthF(it.PenWidth * pxPerMm * 25.4 / 96.0);
            painter.setPen(pen);
            textPen = false;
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
