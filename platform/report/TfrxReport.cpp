#include "platform/report/TfrxReport.h"

#include "platform/report/TReportPainter.h"
#include "platform/report/TReportPreview.h"
#include "platform/runtime/Exceptions.h"
#include "platform/ui/TApplication.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

TfrxReport::TfrxReport() = default;

TfrxReport::~TfrxReport()
{
    delete FPreview.data();
}

TReportPreview* TfrxReport::Preview() const
{
    return FPreview.data();
}

void TfrxReport::AddDataSet(TfrxDBDataset* link)
{
    FDataSets.push_back(link);
}

bool TfrxReport::PrepareReport()
{
    return Prepare(nullptr);
}

bool TfrxReport::Prepare(const std::function<void(const TPreparedPage& page)>& firstPage)
{
    FPages.Clear();
    FPrepared = false;
    TReportEngine engine(Layout);
    for (TfrxDBDataset* link : FDataSets) engine.AddDataSet(link->UserName, link->DataSet);
    engine.OnGetValue = OnGetValue;
    engine.Clock = Clock;
    engine.OnFirstPage = firstPage;
    FPages = engine.Prepare();
    FPrepared = true;
    return FPages.PageCount() > 0;
}

void TfrxReport::ShowPreview(const TPreparedReport& pages)
{
    TApplication::EnsureQtApplication();
    if (!FPreview) {
        FPreview = new TReportPreview;
        FPreview->setAttribute(Qt::WA_DeleteOnClose);
    }
    FPreview->OnPrint = [this] { Print(); };
    FPreview->OnExportPdf = nullptr;
    if (PdfExport)
        FPreview->OnExportPdf = [this] {
            const QString path = OnAskPdfFileName
                                     ? OnAskPdfFileName()
                                     : QFileDialog::getSaveFileName(FPreview, QStringLiteral("Exportar a PDF"), QString(),
                                                                    QStringLiteral("Archivos PDF (*.pdf)"));
            if (!path.isEmpty()) PdfExport->Export(FPages, path);
        };
    if (!Layout.Title.isEmpty()) FPreview->setWindowTitle(QStringLiteral("Vista previa - ") + Layout.Title);
    FPreview->SetPages(pages);
    FPreview->show();
}

void TfrxReport::ShowReport(bool prepare)
{
    if (prepare || !FPrepared) {
        const bool hadPreview = !FPreview.isNull();
        // The clerk sees the first page while the others are prepared: painted now, as the
        // progress window paints itself, with no input taken meanwhile. The window taking the
        // activation is no move between controls: data edits hand over nothing for it.
        auto firstPage = [this](const TPreparedPage& page) {
            TPreparedReport first;
            first.Pages.push_back(page);
            ShowPreview(first);
            FPreview->repaint();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
        try {
            Prepare(firstPage);
        } catch (...) {
            if (FPreview) {
                FPreview->SetPages(FPages);  // an open preview keeps no pages of an earlier preparation
                if (!hadPreview) FPreview->close();
            }
            throw;
        }
    }
    ShowPreview(FPages);
}

bool TfrxReport::Print()
{
    if (!FPrepared) PrepareReport();
    TApplication::EnsureQtApplication();
    QPrinter printer(QPrinter::HighResolution);  // the system's default printer
    const TReportPageSetup& setup = Layout.Page;
    printer.setFullPage(true);  // our positions count from the sheet's edge
    printer.setPageLayout(QPageLayout(QPageSize(QSizeF(setup.PaperWidth, setup.PaperHeight), QPageSize::Millimeter),
                                      setup.Orientation == roLandscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0)));
    printer.setFromTo(1, FPages.PageCount());
    if (OnPrintDialog) {
        if (!OnPrintDialog(printer)) return false;
    } else {
        QPrintDialog dialog(&printer, FPreview);
        dialog.setMinMax(1, FPages.PageCount());
        if (dialog.exec() != QDialog::Accepted) return false;
    }
    int from = printer.fromPage(), to = printer.toPage();
    if (from < 1 || to < from) {
        from = 1;
        to = FPages.PageCount();
    }
    to = qMin(to, FPages.PageCount());
    QPainter painter;
    if (!painter.begin(&printer)) throw EInOutError(QStringLiteral("The printer could not start printing"));
    const double pxPerMm = printer.resolution() / 25.4;
    for (int p = from; p <= to; ++p) {
        if (p > from) printer.newPage();
        TReportPainter::PaintPage(painter, FPages.Pages[size_t(p - 1)], pxPerMm);
    }
    painter.end();
    return true;
}

void TfrxReport::ExportToPdf(const QString& path, const TfrxPDFExport& settings)
{
    if (!FPrepared) PrepareReport();
    settings.Export(FPages, path);
}
