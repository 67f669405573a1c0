/*
 * Draws the chosen pages into a PDF in memory with Qt, reopens it with qpdf to compress the
 * pictures and set the document's properties, and only then writes the file. Both stages report
 * failure by exception, which Export turns into an EInOutError naming the path. Since the target
 * is touched last, a failure in drawing or compressing leaves an earlier file alone.
 */
#include "platform/report/TfrxPDFExport.h"

#include "platform/report/ReportConsts.h"
#include "platform/report/TReportPainter.h"
#include "platform/report/TfrxProgress.h"
#include "platform/runtime/Exceptions.h"
#include "platform/ui/TApplication.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/Buffer.hh>

#include <memory>
#include <set>
#include <stdexcept>

namespace {

constexpr int kResolution = 600;

[[noreturn]] void CreateError(const QString& path, const QString& reason)
{
    throw EInOutError(ReportConsts::CannotCreateFile(path, reason));
}

QByteArray Render(const TPreparedReport& pages, const std::vector<int>& numbers, const TfrxPDFExport& s,
                  TfrxProgress* progress)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // Declared before the painter so that it outlives it; both are gone before `bytes` is
        // returned.
        QPdfWriter writer(&buffer);
        writer.setResolution(kResolution);
        writer.setTitle(s.Title);
        writer.setCreator(s.Creator);
        // Device units per millimetre: 600 / 25.4 is about 23.6, so a 210 mm width spans about
        // 4961 units.
        const double pxPerMm = kResolution / 25.4;
        TReportPaintOptions options;
        options.HtmlTags = s.HTMLTags;
        options.LosslessImages = true;  // made JPEG of the set quality afterwards
        QPainter painter;
        for (size_t i = 0; i < numbers.size(); ++i) {
            const TPreparedPage& page = pages.Pages.at(size_t(numbers[i]));
            const bool landscape = page.Width > page.Height;
            // The size is given upright and the orientation turns it: a page 297 wide and 210 high
            // becomes 210 x 297 with Landscape. Passing the wide size with Landscape would turn it
            // upright again.
            const QPageSize size(QSizeF(landscape ? page.Height : page.Width, landscape ? page.Width : page.Height),
                                 QPageSize::Millimeter);
            // Set before begin() or newPage(), because a layout applies to the page started next;
            // this lets sheets of different sizes share a document.
            writer.setPageLayout(
                QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
            if (i == 0) {
                if (!painter.begin(&writer))
                    throw std::runtime_error(ReportConsts::PdfWriterDidNotStart().toStdString());
            } else {
                writer.newPage();
            }
            TReportPainter::PaintPage(painter, page, pxPerMm, options);
            if (progress) progress->Step(int(i + 1));
        }
        if (numbers.empty()) {
            // A document needs a page; an empty report gives one blank page.
            if (!painter.begin(&writer)) throw std::runtime_error(ReportConsts::PdfWriterDidNotStart().toStdString());
        }
        painter.end();
    }
    return bytes;
}

// The pictures as JPEG of the set quality. Qt wrote them losslessly, so they are compressed once;
// soft masks (a picture's transparency) and one-bit masks keep their lossless form.
void CompressImages(QPDF& doc, int quality)
{
    std::vector<QPDFObjectHandle> objects = doc.getAllObjects();
    // A soft mask is itself an image stream, and only the picture referring to it tells it apart.
    // Hence a first pass over all objects to collect the masks before any picture is changed.
    std::set<QPDFObjGen> masks;
    for (QPDFObjectHandle& o : objects)
        if (o.isStream() && o.getDict().hasKey("/SMask")) masks.insert(o.getDict().getKey("/SMask").getObjGen());
    for (QPDFObjectHandle& o : objects) {
        if (!o.isStream() || masks.count(o.getObjGen())) continue;
        QPDFObjectHandle dict = o.getDict();
        // getKey answers a null object for a missing key, so these tests simply fail without
        // asking hasKey first.
        if (!dict.getKey("/Subtype").isNameAndEquals("/Image")) continue;
        if (dict.getKey("/ImageMask").isBool() && dict.getKey("/ImageMask").getBoolValue()) continue;
        if (dict.getKey("/Filter").isNameAndEquals("/DCTDecode")) continue;
        // Only 8-bit RGB and grey match the two QImage formats used below; other pictures stay as
        // they were written.
        if (!dict.getKey("/BitsPerComponent").isInteger() || dict.getKey("/BitsPerComponent").getIntValue() != 8)
            continue;
        QPDFObjectHandle space = dict.getKey("/ColorSpace");
        const bool rgb = space.isNameAndEquals("/DeviceRGB");
        if (!rgb && !space.isNameAndEquals("/DeviceGray")) continue;
        const int w = dict.getKey("/Width").getIntValueAsInt(), h = dict.getKey("/Height").getIntValueAsInt();
        // Rows are packed without padding: 101 RGB pixels take 303 bytes. QImage must be told so,
        // as it otherwise expects rows aligned to 4 bytes.
        const int lineBytes = w * (rgb ? 3 : 1);
        const std::shared_ptr<Buffer> data = o.getStreamData(qpdf_dl_generalized);
        // QImage does not know the buffer's length and would read past the end of a short one.
        if (w <= 0 || h <= 0 || data->getSize() < size_t(lineBytes) * size_t(h))
            throw std::runtime_error(ReportConsts::PictureNotReadBack().toStdString());
        const QImage image = QImage(data->getBuffer(), w, h, lineBytes,
                                    rgb ? QImage::Format_RGB888 : QImage::Format_Grayscale8)
                                 .copy();
        QByteArray jpeg;
        QBuffer out(&jpeg);
        out.open(QIODevice::WriteOnly);
        QImageWriter writer(&out, "jpeg");
        writer.setQuality(quality);
        if (!writer.write(image))
            throw std::runtime_error(ReportConsts::JpegWriterFailed(writer.errorString()).toStdString());
        // The null clears the decode parameters, which belonged to the former filter. The rest of
        // the dictionary stays, so a picture keeps its link to its soft mask.
        o.replaceStreamData(jpeg.toStdString(), QPDFObjectHandle::newName("/DCTDecode"), QPDFObjectHandle::newNull());
    }
}

QByteArray SetDocumentSettings(const QByteArray& pdf, const TfrxPDFExport& s)
{
    QPDF doc;
    // qpdf reads from this memory without copying it, so `pdf` must live as long as `doc`.
    doc.processMemoryFile("report.pdf", pdf.constData(), size_t(pdf.size()));
    CompressImages(doc, s.JpegQuality);
    QPDFObjectHandle trailer = doc.getTrailer();
    QPDFObjectHandle info = trailer.getKey("/Info");
    // The information dictionary has to be an indirect object when the trailer refers to it.
    if (!info.isDictionary()) {
        info = doc.makeIndirectObject(QPDFObjectHandle::newDictionary());
        trailer.replaceKey("/Info", info);
    }
    // newUnicodeString takes UTF-8, which toStdString gives, so accented letters survive.
    auto text = [](const QString& v) { return QPDFObjectHandle::newUnicodeString(v.toStdString()); };
    info.replaceKey("/Title", text(s.Title));
    info.replaceKey("/Author", text(s.Author));
    info.replaceKey("/Subject", text(s.Subject));
    info.replaceKey("/Creator", text(s.Creator));

    QPDFObjectHandle prefs = QPDFObjectHandle::newDictionary();
    // The PDF keys say what to hide and the settings what to show, hence the negations.
    prefs.replaceKey("/HideToolbar", QPDFObjectHandle::newBool(!s.ShowToolbar));
    prefs.replaceKey("/HideMenubar", QPDFObjectHandle::newBool(!s.ShowMenubar));
    prefs.replaceKey("/HideWindowUI", QPDFObjectHandle::newBool(!s.ShowWindowUI));
    prefs.replaceKey("/FitWindow", QPDFObjectHandle::newBool(s.FitWindow));
    prefs.replaceKey("/CenterWindow", QPDFObjectHandle::newBool(s.CenterWindow));
    prefs.replaceKey("/PrintScaling", QPDFObjectHandle::newName(s.PrintScaling ? "/AppDefault" : "/None"));
    doc.getRoot().replaceKey("/ViewerPreferences", prefs);

    QPDFWriter writer(doc);
    writer.setOutputMemory();
    writer.write();
    auto buffer = writer.getBufferSharedPointer();
    // Copies the bytes, since qpdf's buffer is released on return.
    return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()), qsizetype(buffer->getSize()));
}

}  // namespace

void TfrxPDFExport::Export(const TPreparedReport& pages, const QString& path) const
{
    std::vector<int> all(size_t(pages.PageCount()));
    for (int i = 0; i < pages.PageCount(); ++i) all[size_t(i)] = i;
    Export(pages, all, path);
}

void TfrxPDFExport::Export(const TPreparedReport& pages, const std::vector<int>& pageNumbers, const QString& path) const
{
    TApplication::EnsureQtApplication();
    // Checked before any window or file is made. The message counts from 1: index 3 of a
    // three-page report is reported as page 4. An empty list passes and gives one blank page.
    for (int n : pageNumbers)
        if (n < 0 || n >= pages.PageCount()) CreateError(path, ReportConsts::PageDoesNotExist(n + 1));
    // The window goes on every path, the failed ones too.
    std::unique_ptr<TfrxProgress> progress;
    if (ShowProgress) {
        TfrxProgress* made = nullptr;
        Application->CreateForm(made);
        progress.reset(made);
        progress->Start(QStringLiteral("Exportando a PDF"), int(pageNumbers.size()));
    }
    QByteArray pdf;
    try {
        pdf = SetDocumentSettings(Render(pages, pageNumbers, *this, progress.get()), *this);
    } catch (const std::exception& e) {
        CreateError(path, QString::fromUtf8(e.what()));
    }
    // QSaveFile writes to a temporary file that replaces the target only at commit(); leaving by
    // an exception before that discards it.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) CreateError(path, file.errorString());
    if (file.write(pdf) != pdf.size() || !file.commit()) CreateError(path, file.errorString());
}
