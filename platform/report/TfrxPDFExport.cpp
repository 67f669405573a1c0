#include "platform/report/TfrxPDFExport.h"

#include "platform/report/TReportPainter.h"
#include "platform/runtime/Exceptions.h"
#include "platform/ui/TApplication.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/Buffer.hh>

#include <stdexcept>

namespace {

constexpr int kResolution = 600;

[[noreturn]] void CreateError(const QString& path, const QString& reason)
{
    throw EInOutError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason));
}

QByteArray Render(const TPreparedReport& pages, const TfrxPDFExport& s)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kResolution);
        writer.setTitle(s.Title);
        writer.setCreator(s.Creator);
        const double pxPerMm = kResolution / 25.4;
        QPainter painter;
        for (size_t i = 0; i < pages.Pages.size(); ++i) {
            const TPreparedPage& page = pages.Pages[i];
            const bool landscape = page.Width > page.Height;
            const QPageSize size(QSizeF(landscape ? page.Height : page.Width, landscape ? page.Width : page.Height),
                                 QPageSize::Millimeter);
            writer.setPageLayout(QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                             QMarginsF(0, 0, 0, 0)));
            if (i == 0) {
                if (!painter.begin(&writer)) throw std::runtime_error("the PDF writer did not start");
            } else {
                writer.newPage();
            }
            TReportPainter::PaintPage(painter, page, pxPerMm);
        }
        if (pages.Pages.empty()) {
            // A document needs a page; an empty report gives one blank page.
            if (!painter.begin(&writer)) throw std::runtime_error("the PDF writer did not start");
        }
        painter.end();
    }
    return bytes;
}

QByteArray SetDocumentSettings(const QByteArray& pdf, const TfrxPDFExport& s)
{
    QPDF doc;
    doc.processMemoryFile("report.pdf", pdf.constData(), size_t(pdf.size()));
    QPDFObjectHandle trailer = doc.getTrailer();
    QPDFObjectHandle info = trailer.getKey("/Info");
    if (!info.isDictionary()) {
        info = doc.makeIndirectObject(QPDFObjectHandle::newDictionary());
        trailer.replaceKey("/Info", info);
    }
    auto text = [](const QString& v) { return QPDFObjectHandle::newUnicodeString(v.toStdString()); };
    info.replaceKey("/Title", text(s.Title));
    info.replaceKey("/Author", text(s.Author));
    info.replaceKey("/Subject", text(s.Subject));
    info.replaceKey("/Creator", text(s.Creator));

    QPDFObjectHandle prefs = QPDFObjectHandle::newDictionary();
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
    return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()), qsizetype(buffer->getSize()));
}

}  // namespace

void TfrxPDFExport::Export(const TPreparedReport& pages, const QString& path) const
{
    TApplication::EnsureQtApplication();
    QByteArray pdf;
    try {
        pdf = SetDocumentSettings(Render(pages, *this), *this);
    } catch (const std::exception& e) {
        CreateError(path, QString::fromUtf8(e.what()));
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) CreateError(path, file.errorString());
    if (file.write(pdf) != pdf.size() || !file.commit()) CreateError(path, file.errorString());
}
