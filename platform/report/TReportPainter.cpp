#include "platform/report/TReportPainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <memory>
#include <vector>

namespace {

// A report font on the painter's device, with the advances of the characters measured so far.
class TDeviceFont {
public:
    TDeviceFont(const TReportFont& source, double pointSize, QPaintDevice* device)
        : Source(source), Font(source.Family)
    {
        Font.setPointSizeF(pointSize);
        Font.setBold(source.Bold);
        Font.setItalic(source.Italic);
        Metrics = std::make_unique<QFontMetricsF>(Font, device);
        LineHeight = Metrics->height() + Metrics->leading();
    }

    bool Is(const TReportFont& f) const
    {
        return f.PixelHeight == Source.PixelHeight && f.Bold == Source.Bold && f.Italic == Source.Italic &&
               f.Family == Source.Family;
    }

    // True when `text` lies on one line inside `frame` for certain: then it needs no clipping.
    // Only printable ASCII is measured (accented capitals reach above the line), by the sum of
    // the characters' advances with a pixel to spare, its first and last glyphs not reaching out
    // of their advances; anything else is clipped.
    bool FitsOnOneLine(const QString& text, const QRectF& frame)
    {
        if (text.isEmpty()) return true;
        if (LineHeight > frame.height()) return false;
        qreal width = 1.0;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u < 0x20 || u > 0x7E) return false;
            width += Char(u).Advance;
            if (width > frame.width()) return false;
        }
        return Char(text.front().unicode()).LeftBearing >= 0 && Char(text.back().unicode()).RightBearing >= 0;
    }

    TReportFont Source;
    QFont Font;
    std::unique_ptr<QFontMetricsF> Metrics;
    qreal LineHeight = 0;

private:
    struct TChar {
        qreal Advance = 0, LeftBearing = 0, RightBearing = 0;
    };
    const TChar& Char(char16_t u)
    {
        auto it = Chars.constFind(u);
        if (it == Chars.constEnd()) {
            const QChar c(u);
            it = Chars.insert(u, TChar{Metrics->horizontalAdvance(c), Metrics->leftBearing(c), Metrics->rightBearing(c)});
        }
        return *it;
    }
    QHash<char16_t, TChar> Chars;
};

}  // namespace

namespace TReportPainter {

void PaintPage(QPainter& painter, const TPreparedPage& page, double pxPerMm)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double dpi = painter.device() ? painter.device()->logicalDpiY() : 96.0;
    auto r = [&](double x, double y, double w, double h) { return QRectF(x * pxPerMm, y * pxPerMm, w * pxPerMm, h * pxPerMm); };
    // Fonts and the black pen are set only when they change, and a text is clipped to its frame
    // only when it may reach out of it: every state change and clip costs its share of a PDF.
    std::vector<std::unique_ptr<TDeviceFont>> fonts;
    TDeviceFont* current = nullptr;
    bool textPen = false;
    for (const TPreparedItem& it : page.Items) {
        switch (it.Kind) {
        case pkText: {
            if (!current || !current->Is(it.Font)) {
                current = nullptr;
                for (const auto& f : fonts)
                    if (f->Is(it.Font)) current = f.get();
                if (!current) {
                    // The font's pixel height is given at 96 dpi; a point size keeps it on any device.
                    const double points = it.Font.PixelHeight * pxPerMm * 25.4 / 96.0 * 72.0 / dpi;
                    fonts.push_back(std::make_unique<TDeviceFont>(it.Font, points, painter.device()));
                    current = fonts.back().get();
                }
                painter.setFont(current->Font);
            }
            if (!textPen) {
                painter.setPen(Qt::black);
                textPen = true;
            }
            int flags = it.HAlign == haCenter ? Qt::AlignHCenter : it.HAlign == haRight ? Qt::AlignRight : Qt::AlignLeft;
            flags |= it.VAlign == vaCenter ? Qt::AlignVCenter : it.VAlign == vaBottom ? Qt::AlignBottom : Qt::AlignTop;
            if (it.WordWrap) flags |= Qt::TextWordWrap;
            const QRectF frame = r(it.X, it.Y, it.W, it.H);
            if (current->FitsOnOneLine(it.Text, frame)) {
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
