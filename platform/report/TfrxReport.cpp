#include "platform/report/TfrxReport.h"

#include "platform/report/ReportConsts.h"
#include "platform/report/TReportPageSetupDialog.h"
#include "platform/report/TReportPainter.h"
#include "platform/report/TReportPreview.h"
#include "platform/report/TfrxExportDialog.h"
#include "platform/runtime/Exceptions.h"
#include "platform/ui/TApplication.h"

#include <QElapsedTimer>
#include <QFileDialog>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <limits>
#include <utility>

namespace {

const QString kReportFilter = QStringLiteral("Reportes preparados (*.vrp)");

QString RunFileDialog(QWidget* parent, const QString& caption, const QString& filter, const QString& suffix,
                      bool forSaving, bool askBeforeReplacing)
{
    QFileDialog dialog(parent, caption, QString(), filter);
    dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(suffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !askBeforeReplacing);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().constFirst();
}

// A modal form made for one question and released after it, on every path.
template <class T> std::unique_ptr<T> MakeForm()
{
    T* made = nullptr;
    Application->CreateForm(made);
    return std::unique_ptr<T>(made);
}

}  // namespace

TfrxReport::TfrxReport() = default;

TfrxReport::~TfrxReport() = default;

TReportPreview* TfrxReport::Preview() const
{
    return FPreview.get();
}

void TfrxReport::AddDataSet(TfrxDBDataset* link)
{
    FDataSets.push_back(link);
}

std::unique_ptr<TReportEngine> TfrxReport::NewEngine() const
{
    auto engine = std::make_unique<TReportEngine>(Layout);
    for (TfrxDBDataset* link : FDataSets) engine->AddDataSet(link->UserName, link->DataSet);
    engine->OnGetValue = OnGetValue;
    return engine;
}

bool TfrxReport::PrepareReport()
{
    StopPreparation();
    FPages.Clear();
    FPrepared = false;
    FPages = NewEngine()->Prepare();
    FPrepared = true;
    return FPages.PageCount() > 0;
}

void TfrxReport::StopPreparation()
{
    if (!FPreparing) return;
    FPreparing.reset();
    FPages.Clear();  // nothing half prepared stays
    FPrepared = false;
}

// One part of the preparation behind the preview (all the rest with `toTheEnd`): true while more
// is to come. A failure ends it and closes the preview; ShowReport passes it on.
bool TfrxReport::PrepareMore(bool toTheEnd)
{
    if (!FPreparing) return false;
    if (FSlicing) return true;  // a window opened inside a part (a message) runs no further part
    FSlicing = true;
    struct TDone {
        bool& slicing;
        ~TDone() { slicing = false; }
    } done {FSlicing};
    QElapsedTimer clock;
    clock.start();
    try {
        // Records one by one for about a frame, so that the window keeps answering the clerk;
        // none more once the clerk closed it.
        const auto closing = [this] { return FPreview && FPreview->ModalResult() != mrNone; };
        while (FPreparing->Continue(toTheEnd ? std::numeric_limits<int>::max() : 1) && !closing()
               && (toTheEnd || clock.elapsed() < 20)) { }
    } catch (...) {
        FPrepareError = std::current_exception();
        StopPreparation();
        if (FPreview) {
            FPreview->SetPages(FPages);
            FPreview->Close();
        }
        return false;
    }
    if (!FPreparing->Finished()) {
        const TPreparedReport& so = FPreparing->PagesSoFar();
        if (FPreview)
            for (int p = FPreview->PageCount(); p < FPreparing->FinishedPages(); ++p)
                FPreview->AppendPage(so.Pages[size_t(p)]);
        return true;
    }
    FPages = FPreparing->Take();
    FPrepared = true;
    FPreparing.reset();
    if (FPreview) FPreview->FinishPages(FPages);
    return false;
}

// The pages prepared to the last before what needs them all; false when that preparation failed.
bool TfrxReport::FinishPreparation()
{
    if (FSlicing) return false;
    while (PrepareMore(true)) { }
    return !FPrepareError;
}

void TfrxReport::ShowReport(bool prepare)
{
    if (FPreview) return;  // the preview is already up: the clerk is in it
    if (prepare || !FPrepared) {
        FPages.Clear();
        FPrepared = false;
        FPrepareError = nullptr;
        FPreparing = NewEngine();
        try {
            FPreparing->Start();
            // The first page before the window shows; the rest while it is up.
            while (FPreparing->FinishedPages() == 0 && FPreparing->Continue(1)) { }
        } catch (...) {
            StopPreparation();
            throw;
        }
        if (FPreparing->Finished()) {
            FPages = FPreparing->Take();
            FPrepared = true;
            FPreparing.reset();
        }
    }
    TApplication::EnsureQtApplication();

    // The layout's page comes back as it was once the preview closes, whatever the page setup did.
    struct TRestorePage {
        TReportLayout& layout;
        TReportPageSetup page;
        ~TRestorePage() { layout.Page = page; }
    } restore {Layout, Layout.Page};

    FPreview = MakeForm<TReportPreview>();
    struct TRelease {
        TfrxReport& report;
        ~TRelease()
        {
            report.StopPreparation();  // closed before the last page
            report.FPreview.reset();
        }
    } release {*this};

    TReportPreview* preview = FPreview.get();
    preview->OnPrint = [this] { Print(); };
    if (PdfExport) {
        preview->OnExportPdf = [this] { ExportFromPreview(true); };
        preview->OnQuickExport = [this] { ExportFromPreview(false); };
    }
    preview->OnPageSetup = [this] { PageSetupFromPreview(); };
    preview->OnSave = [this] { SaveFromPreview(); };
    preview->OnLoad = [this] { LoadFromPreview(); };
    if (!Layout.Title.isEmpty()) preview->SetCaption(QStringLiteral("Vista previa - ") + Layout.Title);
    if (FPreparing) {
        TPreparedReport first;
        const TPreparedReport& so = FPreparing->PagesSoFar();
        first.Pages.assign(so.Pages.begin(), so.Pages.begin() + FPreparing->FinishedPages());
        preview->SetPages(first);
        preview->StartPreparing([this] { return PrepareMore(false); });
    } else {
        preview->SetPages(FPages);
    }
    preview->ShowModal();
    if (FPrepareError) std::rethrow_exception(std::exchange(FPrepareError, nullptr));
}

QString TfrxReport::AskPdfFileName()
{
    if (OnAskPdfFileName) return OnAskPdfFileName();
    // An existing file is replaced without a question.
    return RunFileDialog(FPreview.get(), QStringLiteral("Exportar a PDF"), QStringLiteral("Archivos PDF (*.pdf)"),
                         QStringLiteral("pdf"), true, false);
}

QString TfrxReport::AskReportFileName(bool forSaving)
{
    if (OnAskReportFileName) return OnAskReportFileName(forSaving);
    return RunFileDialog(FPreview.get(),
                         forSaving ? QStringLiteral("Guardar reporte") : QStringLiteral("Abrir reporte"), kReportFilter,
                         QStringLiteral("vrp"), forSaving, true);
}

void TfrxReport::ExportFromPreview(bool withDialog)
{
    if (!PdfExport || !FinishPreparation()) return;
    std::vector<int> pages;
    if (withDialog) {
        auto dialog = MakeForm<TfrxExportDialog>();
        dialog->Cargar(FPreview ? FPreview->PageIndex() : 0, FPages.PageCount());
        if (dialog->ShowModal() != mrOk) return;
        pages = dialog->Paginas();
    } else {
        for (int i = 0; i < FPages.PageCount(); ++i) pages.push_back(i);
    }
    const QString path = AskPdfFileName();
    if (path.isEmpty()) return;
    PdfExport->Export(FPages, pages, path);
}

void TfrxReport::PageSetupFromPreview()
{
    auto dialog = MakeForm<TReportPageSetupDialog>();
    dialog->Cargar(Layout.Page);
    if (dialog->ShowModal() != mrOk) return;
    Layout.Page = dialog->Configuracion();
    try {
        PrepareReport();
    } catch (...) {
        if (FPreview) FPreview->SetPages(FPages);  // no pages of the earlier preparation stay
        throw;
    }
    if (FPreview) FPreview->SetPages(FPages);
}

void TfrxReport::SaveFromPreview()
{
    const QString path = AskReportFileName(true);
    if (path.isEmpty() || !FinishPreparation()) return;
    FPages.SaveToFile(path);
}

void TfrxReport::LoadFromPreview()
{
    const QString path = AskReportFileName(false);
    if (path.isEmpty()) return;
    TPreparedReport loaded;
    loaded.LoadFromFile(path);  // a bad file leaves the pages shown as they are
    FPreparing.reset();
    FPages = std::move(loaded);
    FPrepared = true;
    if (FPreview) FPreview->SetPages(FPages);
}

bool TfrxReport::Print()
{
    if (!FinishPreparation()) return false;
    if (!FPrepared) PrepareReport();
    TApplication::EnsureQtApplication();
    QPrinter printer(QPrinter::HighResolution);  // the system's default printer
    // The sheet of the pages as prepared (or opened), which a page setup may have changed.
    double width = Layout.Page.Width(), height = Layout.Page.Height();
    if (!FPages.Pages.empty()) {
        width = FPages.Pages.front().Width;
        height = FPages.Pages.front().Height;
    }
    const bool landscape = width > height;
    printer.setFullPage(true);  // our positions count from the sheet's edge
    printer.setPageLayout(
        QPageLayout(QPageSize(QSizeF(landscape ? height : width, landscape ? width : height), QPageSize::Millimeter),
                    landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    printer.setFromTo(1, FPages.PageCount());
    if (OnPrintDialog) {
        if (!OnPrintDialog(printer)) return false;
    } else {
        QPrintDialog dialog(&printer, FPreview.get());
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
    if (!painter.begin(&printer)) throw EInOutError(ReportConsts::PrinterDidNotStart());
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
