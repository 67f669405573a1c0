// The PDF export's settings as the written file shows them: pictures as JPEG of quality 95, HTML
// tags drawn rather than printed, the progress window while writing, an earlier file replaced.

#include "ReportFixture.h"

#include "platform/report/TReportPainter.h"
#include "platform/report/TfrxProgress.h"
#include "platform/runtime/Exceptions.h"
#include "support/WindowWatch.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/Buffer.hh>

namespace {

// Waits without a time limit and hands back standard output only. A program that cannot start
// gives an empty string, so a missing tool shows up as a text comparison that fails.
QString RunProgram(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text pdftotext reads in a frame of the page, in points from the top left corner.
QString PdfTextIn(const QString& path, int page, int x, int y, int w, int h)
{
    QStringList args;
    // The page goes in twice, as first (-f) and last (-l) page, so that one page is read; the
    // indexes below rely on this order.
    for (int v : {page, page, x, y, w, h}) args << QString::number(v);
    // No resolution is given, so pdftotext measures the frame at its default 72 dpi, where one
    // pixel is one point. The final "-" sends the text to standard output.
    return RunProgram(QStringLiteral("pdftotext"),
                      {QStringLiteral("-f"), args[0], QStringLiteral("-l"), args[1], QStringLiteral("-x"), args[2],
                       QStringLiteral("-y"), args[3], QStringLiteral("-W"), args[4], QStringLiteral("-H"), args[5],
                       path, QStringLiteral("-")});
}

// The quantisation tables (DQT segments) of a JPEG stream, which its quality decides.
QByteArray QuantTables(const QByteArray& jpeg)
{
    QByteArray out;
    qsizetype at = 2;  // after SOI
    // Walks the segments: 0xFF, a marker byte, then a big-endian length that counts its own two
    // bytes but not the marker. A DQT with one 8-bit table has length 67, so 65 bytes are kept and
    // the walk moves on by 69. The uchar casts matter because a signed char never equals 0xFF.
    while (at + 4 <= jpeg.size() && uchar(jpeg[at]) == 0xFF) {
        const uchar marker = uchar(jpeg[at + 1]);
        const int length = (uchar(jpeg[at + 2]) << 8) | uchar(jpeg[at + 3]);
        // A stream may spread its tables over several DQT segments; they are joined in stream
        // order.
        if (marker == 0xDB) out += jpeg.mid(at + 4, length - 2);
        // Past the start of scan comes entropy-coded data without segment lengths, so the walk
        // cannot go on.
        if (marker == 0xDA) break;  // image data follows
        at += 2 + length;
    }
    return out;
}

// Gives the reference to compare with, written by Qt's own JPEG writer. A failed write is reported
// by EXPECT_TRUE but does not stop the caller, which then gets whatever bytes there are.
QByteArray JpegOf(const QImage& image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return bytes;
}

// The filter keeps its leading slash, as in "/DCTDecode".
struct PdfImage {
    std::string filter;
    int width = 0, height = 0;
    QByteArray data;  // as stored
};

// Goes through the document's objects rather than the pages' resources, so an image object shared
// by several pages would be listed once.
std::vector<PdfImage> Images(const QString& path)
{
    QPDF doc;
    doc.processFile(path.toStdString().c_str());
    std::vector<PdfImage> out;
    for (QPDFObjectHandle& o : doc.getAllObjects()) {
        if (!o.isStream()) continue;
        QPDFObjectHandle dict = o.getDict();
        if (!dict.getKey("/Subtype").isNameAndEquals("/Image")) continue;
        PdfImage image;
        image.filter = dict.getKey("/Filter").isName() ? dict.getKey("/Filter").getName() : "<none>";
        image.width = dict.getKey("/Width").getIntValueAsInt();
        image.height = dict.getKey("/Height").getIntValueAsInt();
        // The raw data is the stream before its filter is undone. For a DCT image that is the
        // whole JPEG, which QuantTables and QImage can read.
        const auto raw = o.getRawStreamData();
        image.data = QByteArray(reinterpret_cast<const char*>(raw->getBuffer()), qsizetype(raw->getSize()));
        out.push_back(image);
    }
    return out;
}

}  // namespace

class ReportPdfSettingsTest : public ReportTest {
protected:
    // Removed with its files when the test object is destroyed, so the tests share no output.
    QTemporaryDir dir;
    TfrxPDFExport pdf;  // the defaults
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(ReportPdfSettingsTest, TheLogoIsStoredAsJpegOfQuality95)
{
    const QString path = Path("logo.pdf");
    // No PrepareReport is needed first: the export prepares the pages itself.
    report.ExportToPdf(path, pdf);
    // Same size and colour as the logo in the fixture, though the tables compared depend on the
    // quality, not on the picture.
    QImage red(80, 40, QImage::Format_RGB888);
    red.fill(Qt::red);
    const QByteArray q95 = QuantTables(JpegOf(red, 95)).toHex();
    // Without this check, two qualities sharing the same tables would let a wrong quality pass.
    ASSERT_NE(QuantTables(JpegOf(red, 94)).toHex(), q95);  // the tables tell the qualities apart
    const std::vector<PdfImage> images = Images(path);
    ASSERT_EQ(3u, images.size());  // the logo of each page's header
    for (const PdfImage& image : images) {
        EXPECT_EQ("/DCTDecode", image.filter);
        EXPECT_EQ(80, image.width);
        EXPECT_EQ(40, image.height);
        EXPECT_EQ(q95, QuantTables(image.data).toHex());
        const QImage back = QImage::fromData(image.data, "JPEG");
        // Has to stop the test, since a null image has no pixel to read below.
        ASSERT_FALSE(back.isNull());
        // The centre of the 80 x 40 picture. JPEG is lossy and converts the colours, so pure red
        // may come back a few steps off.
        EXPECT_NEAR(255, qRed(back.pixel(40, 20)), 3);
        EXPECT_NEAR(0, qGreen(back.pixel(40, 20)), 3);
        EXPECT_NEAR(0, qBlue(back.pixel(40, 20)), 3);
    }
}

struct TagCase {
    const char* name;
    const char* text;
    bool htmlTags;
    const char* read;  // what pdftotext reads on the page, lines joined with "|"
};

// GoogleTest finds this overload through the type's namespace and names the case with it in
// messages, instead of dumping the struct's bytes.
void PrintTo(const TagCase& c, std::ostream* os)
{
    *os << c.name;
}

// The base is already a ::testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class ReportPdfTagsTest : public ReportPdfSettingsTest, public ::testing::WithParamInterface<TagCase> { };

TEST_P(ReportPdfTagsTest, ATaggedTextIsDrawnWithoutItsTags)
{
    // BuildLayout adds the page footer last, so it is the last band.
    TReportBand& footer = report.Layout.Bands.back();
    // A copy, so the new text keeps the kind and font of the footer's first one while the original
    // stays in place.
    TReportElement text = footer.Elements.front();
    // Starts right of the "Usuario" text, which ends at 60 + 50 = 110 mm, so the frame read below
    // catches this text alone.
    text.Left = 120;
    text.Width = 75;
    text.Height = 14;
    text.Text = QString::fromUtf8(GetParam().text);
    // The footer sits on the bottom margin, so 14 mm puts its top at 279.4 - 10 - 14 = 255.4 mm.
    // Two records still fit, 25 + 200 + 14 = 239 mm of 259.4, and the last page stays number 3.
    footer.Height = 14;
    footer.Add(text);
    pdf.HTMLTags = GetParam().htmlTags;
    const QString path = Path("tags.pdf");
    report.ExportToPdf(path, pdf);
    // the added text: 130 mm from the left, 255.4 mm from the top of the last page
    QStringList lines;
    // In points the text starts at 130 / 25.4 * 72 = 368.5 and 255.4 / 25.4 * 72 = 724; the frame
    // begins about 2 points before. Blank lines and the form feed that ends a page are dropped.
    for (const QString& line : PdfTextIn(path, 3, 366, 722, 216, 42).split(u'\n'))
        if (!line.trimmed().isEmpty() && line.trimmed() != QStringLiteral("\f")) lines << line.trimmed();
    EXPECT_EQ(QString::fromUtf8(GetParam().read), lines.join(u'|'));
}

// Tag names count in either case and attribute values with or without quotes; an unknown <c> and a
// lone < stay in the text. The names become part of the test names, so they must be unique and
// hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Tags, ReportPdfTagsTest,
    ::testing::Values(TagCase {"Bold", "Total <b>neto</b>", true, "Total neto"},
                      TagCase {"ItalicUnderline", "<i>uno</i> <u>dos</u> <I>tres</I>", true, "uno dos tres"},
                      TagCase {"FontColour", "<font color=\"#ff0000\">rojo</font> y <font color=blue>azul</font>", true,
                               "rojo y azul"},
                      TagCase {"LineBreak", "arriba<br>abajo", true, "arriba|abajo"},
                      TagCase {"SelfClosingBreak", "uno<br/>dos<BR />tres", true, "uno|dos|tres"},
                      TagCase {"NotATag", "a <c> b < 3", true, "a <c> b < 3"},
                      TagCase {"TagsOff", "Total <b>neto</b>", false, "Total <b>neto</b>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportPdfSettingsTest, TheTagsGiveBoldAndColourToTheirRunOnly)
{
    // The same page drawn twice: once with a tagged word, once plain; only the tagged run differs.
    TReportPaintOptions options;
    // Paints one item of 60 x 10 mm on a fresh white image and returns it.
    auto draw = [&](const QString& text) {
        TPreparedPage page;
        page.Width = 60;
        page.Height = 10;
        TPreparedItem it;
        it.X = 0;
        it.Y = 0;
        it.W = 60;
        it.H = 10;
        it.Text = text;
        it.Font.PixelHeight = 20;
        page.Items.push_back(it);
        // 60 mm at 96 dpi is 226.8 pixels and 10 mm is 37.8, both rounded up. A new QImage is
        // uninitialised, hence the fill.
        QImage image(227, 38, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // The scale is in pixels per millimetre, 96 / 25.4 = 3.78.
        TReportPainter::PaintPage(painter, page, 96 / 25.4, options);
        // Painting has to end before the image leaves the lambda, while the painter still refers
        // to it.
        painter.end();
        return image;
    };
    const QImage plain = draw(QStringLiteral("ab"));
    const QImage tagged = draw(QStringLiteral("<font color=\"#ff0000\">ab</font>"));
    int red = 0, blackInPlain = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) {
            const QRgb t = tagged.pixel(x, y), p = plain.pixel(x, y);
            // Antialiasing blends glyph edges with the white paper, so only clearly red pixels
            // count: a half-covered edge of about (255, 128, 128) does not.
            if (qRed(t) > 200 && qGreen(t) < 60) ++red;
            if (qRed(p) < 60) ++blackInPlain;
            EXPECT_FALSE(qRed(p) > 200 && qGreen(p) < 60) << "red in the plain text at " << x << "," << y;
        }
    // A low bound, enough to show that glyphs were drawn without depending on the font's exact
    // shapes.
    EXPECT_GT(red, 20);
    EXPECT_GT(blackInPlain, 20);
}

// What the progress window shows each time it paints, and whether it is still there.
struct ProgressWatch : WindowWatch<TfrxProgress> {
    ProgressWatch() : WindowWatch<TfrxProgress>([](TfrxProgress& p) { return p.Text(); }) { }
};

TEST_F(ReportPdfSettingsTest, TheProgressWindowShowsEachPageAndGoesAway)
{
    ProgressWatch watch;
    report.ExportToPdf(Path("progreso.pdf"), pdf);
    EXPECT_EQ(1, watch.Shown);
    // One painting before the first page and one per page make four texts for three pages.
    EXPECT_EQ((QStringList {"Exportando a PDF|Página 0 de 3", "Exportando a PDF|Página 1 de 3",
                            "Exportando a PDF|Página 2 de 3", "Exportando a PDF|Página 3 de 3"}),
              watch.Painted);
    EXPECT_TRUE(watch.Window.isNull());
}

TEST_F(ReportPdfSettingsTest, TheProgressWindowGoesAwayWhenTheExportFails)
{
    ProgressWatch watch;
    // The window must go away although the export is left by an exception.
    EXPECT_THROW(report.ExportToPdf(QStringLiteral("/nonexistent-folder/pagos.pdf"), pdf), EInOutError);
    EXPECT_EQ(1, watch.Shown);
    EXPECT_FALSE(watch.Painted.isEmpty());
    EXPECT_TRUE(watch.Window.isNull());
}

TEST_F(ReportPdfSettingsTest, NoProgressWindowWhenSetOff)
{
    ProgressWatch watch;
    // On by default, as the two tests above rely on.
    pdf.ShowProgress = false;
    report.ExportToPdf(Path("sin-progreso.pdf"), pdf);
    EXPECT_EQ(0, watch.Shown);
}

TEST_F(ReportPdfSettingsTest, NoDocumentOutlineNoPdfANoProtection)
{
    // Even pages with outline entries give a document without an outline.
    report.Layout.Bands[2].OutlineText = QStringLiteral("Solicitud [QryNmRuvel.RMT_SOUV]");
    const QString path = Path("sin-esquema.pdf");
    report.ExportToPdf(path, pdf);
    // One entry per record. If the prepared pages had no outline, its absence from the file would
    // prove nothing.
    ASSERT_EQ(5u, report.PreparedPages().Outline.size());
    QPDF doc;
    doc.processFile(path.toStdString().c_str());
    QPDFObjectHandle root = doc.getRoot();
    EXPECT_FALSE(root.hasKey("/Outlines"));
    EXPECT_FALSE(root.hasKey("/OutputIntents"));  // a PDF/A file names its output intent
    EXPECT_FALSE(doc.isEncrypted());
    EXPECT_FALSE(doc.getTrailer().hasKey("/Encrypt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The prefix under which XMP metadata declares PDF/A conformance.
    EXPECT_FALSE(file.readAll().contains("pdfaid"));
}
