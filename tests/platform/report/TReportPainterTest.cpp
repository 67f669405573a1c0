// The painter of prepared pages: what reaches the sheet is what each text clipped to its own
// frame gives, also now that a text that fits its frame is drawn without a clip.

#include "platform/report/TReportPainter.h"
#include "platform/ui/TApplication.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <gtest/gtest.h>

namespace {

// About 7.56 pixels to the millimetre, so the 100 x 60 mm page becomes an image of 755 x 453
// pixels.
constexpr double kPxPerMm = 96.0 / 25.4 * 2;  // twice the screen's size: small glyph details count

TPreparedItem Text(double x, double y, double w, double h, const QString& text, int px, bool bold = false,
                   bool italic = false, TReportHAlign align = haLeft)
{
    TPreparedItem it;
    it.Kind = pkText;
    it.X = x;
    it.Y = y;
    it.W = w;
    it.H = h;
    it.Text = text;
    it.Font.Family = QStringLiteral("Arial");
    it.Font.PixelHeight = px;
    it.Font.Bold = bold;
    it.Font.Italic = italic;
    it.HAlign = align;
    return it;
}

QImage Blank()
{
    QImage img(int(100 * kPxPerMm), int(60 * kPxPerMm), QImage::Format_RGB32);
    // 3780 dots per metre is 96 dots to the inch. Qt turns point sizes into pixels with this
    // value, so it has to agree with the 96 in the font size of EachClipped.
    img.setDotsPerMeterX(3780);
    img.setDotsPerMeterY(3780);
    img.fill(Qt::white);
    return img;
}

QImage Painted(const TPreparedPage& page)
{
    QImage img = Blank();
    QPainter p(&img);
    TReportPainter::PaintPage(p, page, kPxPerMm);
    return img;
}

// Every item on its own: its font, a black pen, clipped to its frame.
QImage EachClipped(const TPreparedPage& page)
{
    QImage img = Blank();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const TPreparedItem& it : page.Items) {
        const QRectF frame(it.X * kPxPerMm, it.Y * kPxPerMm, it.W * kPxPerMm, it.H * kPxPerMm);
        if (it.Kind == pkLine) {
            QPen pen(Qt::black);
            pen.setWidthF(it.PenWidth * kPxPerMm * 25.4 / 96.0);
            p.setPen(pen);
            p.drawLine(frame.topLeft(), frame.topRight());
            // Whatever is not a line is drawn as text below, so a page compared through this
            // function should hold only lines and texts.
            continue;
        }
        QFont font(it.Font.Family);
        // From pixel height to points: 11 * 2 = 22 pixels, times 72 / 96 gives 16.5 points, which
        // the 96 dpi image turns back into 22 pixels.
        font.setPointSizeF(it.Font.PixelHeight * kPxPerMm * 25.4 / 96.0 * 72.0 / 96.0);
        font.setBold(it.Font.Bold);
        font.setItalic(it.Font.Italic);
        p.setFont(font);
        p.setPen(Qt::black);
        int flags = it.HAlign == haRight ? Qt::AlignRight : it.HAlign == haCenter ? Qt::AlignHCenter : Qt::AlignLeft;
        flags |= Qt::AlignTop | Qt::TextWordWrap;
        // The clip is undone after each text; otherwise it would still cut the items that follow.
        p.save();
        p.setClipRect(frame);
        p.drawText(frame, flags, it.Text);
        p.restore();
    }
    return img;
}

class ReportPainter : public ::testing::Test {
protected:
    // Qt needs its application object before fonts can be used, even when painting on an image.
    void SetUp() override { TApplication::EnsureQtApplication(); }
};

TEST_F(ReportPainter, TextsThatFitTheirFramesLookAsWhenEachWasClipped)
{
    TPreparedPage page;
    page.Width = 100;
    page.Height = 60;
    // Both alignments at the edges, centring, bold, italic and accented capitals are mixed here.
    // One text is too long on purpose: ten digits at 22 pixels in a frame of 8 mm, about 60
    // pixels.
    page.Items = {Text(2, 2, 30, 4, QStringLiteral("Solicitud"), 11, true),
                  Text(35, 2, 21, 4, QStringLiteral("123456"), 11),
                  Text(2, 8, 60, 4, QString::fromUtf8("NÓMINA - SUBSIDIOS"), 11, true),
                  Text(2, 14, 40, 4, QStringLiteral("$ 84.050.000,00"), 11, false, false, haRight),
                  Text(2, 20, 40, 4, QStringLiteral("Marbeq"), 11, false, true, haCenter),
                  Text(2, 26, 60, 9.23, QString::fromUtf8("EMPRESA DE DEMOSTRACIÓN"), 13, true),
                  Text(2, 36, 20, 4, QStringLiteral("jefe"), 11),
                  Text(30, 36, 20, 4, QStringLiteral("staff"), 11, false, true, haRight),
                  Text(2, 42, 40, 4, QStringLiteral("(Tasa %) |$ 1.234| [g]"), 11, true),
                  Text(50, 42, 8, 4, QStringLiteral("1234567890"), 11),
                  Text(2, 48, 40, 4, QString::fromUtf8("Año ÑANDÚ"), 11),
                  Text(50, 48, 45, 4, QString::fromUtf8("Año definición ñandú güiro ÿ ß"), 11),
                  Text(50, 54, 45, 4, QString::fromUtf8("Página: ¿qué? ¡sí! 1º"), 11, true),
                  Text(2, 54, 40, 4, QString::fromUtf8("àéíóú ñ"), 13, false, true),
                  Text(60, 2, 25, 4, QStringLiteral("Tasa % Empresa"), 11, true, false, haRight),
                  Text(60, 8, 25, 4, QStringLiteral("Valor Cuota"), 11, true, false, haCenter),
                  Text(60, 14, 22, 4, QStringLiteral("Valor Cuota"), 11, true)};
    TPreparedItem line;
    line.Kind = pkLine;
    line.X = 2;
    line.Y = 25;
    line.W = 60;
    line.PenWidth = 2;
    // The line goes in as the fourth item, so texts are painted both before and after it and a pen
    // left over from the line would show in the comparison.
    page.Items.insert(page.Items.begin() + 3, line);
    const QImage ours = Painted(page);
    EXPECT_TRUE(ours == EachClipped(page));
    // Guards against two empty images passing as equal.
    EXPECT_FALSE(ours == Blank());
}

TEST_F(ReportPainter, ATextLongerThanItsFrameStaysInsideIt)
{
    TPreparedPage page;
    page.Width = 100;
    page.Height = 60;
    // Three ways to overflow: a text too wide for 12 mm that wraps into more lines than fit, two
    // lines in a height of 4 mm (30 pixels), and a 26 pixel font in a height of 2 mm (15 pixels).
    page.Items = {Text(10, 10, 12, 4, QStringLiteral("Intereses Pagados Banco"), 11, true),
                  Text(10, 20, 30, 4, QStringLiteral("Línea uno\nLínea dos"), 11),
                  Text(10, 30, 20, 2, QStringLiteral("Alto"), 13)};
    const QImage ours = Painted(page);
    EXPECT_TRUE(ours == EachClipped(page));
    // Nothing right of the first frame, nor below the last one.
    const int right = int(std::ceil(22 * kPxPerMm)) + 1;
    // The frame ends at 22 mm, pixel 166.3, so the check starts at column 168, one pixel clear of
    // the edge. The next frame starts at 20 mm, so these rows hold only the first text.
    for (int y = int(10 * kPxPerMm); y < int(14 * kPxPerMm); ++y)
        for (int x = right; x < right + 40; ++x) ASSERT_EQ(QColor(Qt::white).rgb(), ours.pixel(x, y)) << x << "," << y;
    const int below = int(std::ceil(32 * kPxPerMm)) + 1;
    for (int y = below; y < below + 10; ++y)
        for (int x = int(10 * kPxPerMm); x < int(30 * kPxPerMm); ++x)
            ASSERT_EQ(QColor(Qt::white).rgb(), ours.pixel(x, y)) << x << "," << y;
}

}  // namespace

#include "platform/report/TfrxPDFExport.h"

#include <QTemporaryDir>

#include <qpdf/Pl_Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

namespace {

// The clip paths ("W n") in the content of the first page of a PDF.
int ClipsInPdf(const QString& path)
{
    QPDF pdf;
    pdf.processFile(path.toLocal8Bit().constData());
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    // The content is read through qpdf because page streams are usually compressed in the file,
    // where a plain search would not find the operators.
    Pl_Buffer buffer("content");
    pages.at(0).pipeContents(&buffer);
    // The buffer handed out belongs to the caller; the QByteArray takes its own copy.
    std::unique_ptr<Buffer> bytes(buffer.getBuffer());
    const QByteArray content(reinterpret_cast<const char*>(bytes->getBuffer()), qsizetype(bytes->getSize()));
    // "W* n" does not contain "W n", so no clip is counted twice.
    return int(content.count("W n")) + int(content.count("W* n"));
}

// In a PDF a clip only matters where a glyph would leave its frame: the texts that surely stay
// inside write none, the others keep theirs.
TEST_F(ReportPainter, APdfClipsOnlyTheTextsThatMayLeaveTheirFrames)
{
    auto clips = [](const std::vector<TPreparedItem>& items) {
        TPreparedReport report;
        TPreparedPage page;
        page.Width = 215.9;
        page.Height = 279.4;
        page.Items = items;
        report.Pages.push_back(page);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("clips.pdf"));
        // The file is read before `dir` goes out of scope, which deletes it.
        TfrxPDFExport().Export(report, path);
        return ClipsInPdf(path);
    };
    // An empty page may carry clips of its own, so the counts are compared with this one and not
    // with zero.
    const int blank = clips({});
    // "Tasa % Empresa" passes here aligned left in 25 mm; the same text in the same width aligned
    // right is among those below that must keep a clip.
    EXPECT_EQ(
        blank,
        clips({Text(10, 10, 11, 4, QString::fromUtf8("Año"), 11, true),
               Text(30, 10, 22, 4, QStringLiteral("Valor Cuota"), 11, true),
               Text(60, 10, 25, 4, QStringLiteral("Tasa % Empresa"), 11, true),
               Text(90, 10, 60, 4, QString::fromUtf8("Definición de Pagos Subsidios UVR"), 11, true, false, haCenter),
               Text(160, 10, 30, 4, QStringLiteral("$ 84.050.000,00"), 11, false, false, haRight)}));
    // A glyph whose ink reaches past its advance, at the edge it is aligned to, keeps its clip.
    for (const TPreparedItem& outside :
         {Text(10, 20, 25, 4, QStringLiteral("Tasa % Empresa"), 11, true, false, haRight),
          Text(10, 30, 12, 4, QStringLiteral("Intereses Pagados Banco"), 11, true),
          Text(10, 40, 40, 4, QString::fromUtf8("dos\nlíneas"), 11), Text(10, 50, 40, 2, QStringLiteral("bajo"), 11)})
        EXPECT_GT(clips({outside}), blank) << qPrintable(outside.Text);
}

}  // namespace
