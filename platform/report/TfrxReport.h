#pragma once
// A banded report (FastReport's TfrxReport): its layout, its dataset links, the variables'
// callback, the prepared pages, the modal preview window, printing and PDF export.
//
//   TfrxReport report;
//   report.Layout.AddVariable(" Globales", "gStNomProg");
//   TReportBand& data = report.Layout.AddBand(bkMasterData, 19);
//   data.DataSetName = "QryNmRuvel";
//   report.AddDataSet(&frxDBQryNmRuvel);            // UserName "QryNmRuvel"
//   report.OnGetValue = [](const UnicodeString VarName, Variant& Value) { ... };
//   report.PdfExport = &frxPDFExport1;              // offers PDF in the preview
//   report.ShowReport(true);

#include "platform/report/TPreparedReport.h"
#include "platform/report/TReportEngine.h"
#include "platform/report/TReportLayout.h"
#include "platform/report/TfrxDBDataset.h"
#include "platform/report/TfrxPDFExport.h"

#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QPrinter;
class TReportPreview;

class TfrxReport {
public:
    using TGetValueEvent = TReportEngine::TGetValueEvent;

    TfrxReport();
    ~TfrxReport();
    TfrxReport(const TfrxReport&) = delete;
    TfrxReport& operator=(const TfrxReport&) = delete;

    TReportLayout Layout;
    // Answers the variables (and any name of a text that is not a field): Value comes in Empty.
    TGetValueEvent OnGetValue;
    // The export the preview offers; none: the preview's export button is disabled.
    TfrxPDFExport* PdfExport = nullptr;

    // Asks where and how to print (a QPrintDialog when unset); false cancels. Tests set it.
    std::function<bool(QPrinter& printer)> OnPrintDialog;
    // Asks the PDF file name (a save dialog that does not ask before replacing a file, when
    // unset); an empty name cancels. Tests set it.
    std::function<QString()> OnAskPdfFileName;
    // Asks the name of a prepared-report file to save (forSaving) or to open (an open or save
    // dialog when unset); an empty name cancels. Tests set it.
    std::function<QString(bool forSaving)> OnAskReportFileName;

    void AddDataSet(TfrxDBDataset* link);  // the link must outlive the report's use of it

    // Discards earlier pages and prepares anew; true when there is at least one page. What a
    // dataset, OnGetValue or a print hook raises propagates, with no pages left.
    bool PrepareReport();
    // Prepares (with `prepare`, or when nothing is prepared) and shows the preview modally, at
    // 100 %, through the application object; returns when the preview is closed. The preview
    // shows once the first page is prepared; the further pages are prepared in its event loop
    // and appear as they come (printing, exporting and saving wait for the last). A preparation
    // that fails before the first page shows no preview; one that fails later closes it; either
    // way what was raised propagates from here, with no pages left. A preview closed before the
    // last page leaves nothing prepared. A page setup in the preview lasts for that showing.
    void ShowReport(bool prepare = true);
    // Prints the prepared pages after OnPrintDialog (or the print dialog); false when cancelled.
    bool Print();
    // Writes the prepared pages (prepared now when none are) as PDF with these settings.
    void ExportToPdf(const QString& path, const TfrxPDFExport& settings);

    // The preview's functions, as its buttons run them.
    void ExportFromPreview(bool withDialog);
    void PageSetupFromPreview();
    void SaveFromPreview();
    void LoadFromPreview();

    const TPreparedReport& PreparedPages() const { return FPages; }
    TReportPreview* Preview() const;  // the window being shown; none once it is closed

private:
    std::unique_ptr<TReportEngine> NewEngine() const;
    bool PrepareMore(bool toTheEnd);
    bool FinishPreparation();
    void StopPreparation();
    QString AskPdfFileName();
    QString AskReportFileName(bool forSaving);

    std::vector<TfrxDBDataset*> FDataSets;
    TPreparedReport FPages;
    bool FPrepared = false;
    std::unique_ptr<TReportEngine> FPreparing;  // the preparation going on behind the preview
    std::exception_ptr FPrepareError;  // what it raised, for ShowReport to pass on
    bool FSlicing = false;  // a part of it is being prepared
    std::unique_ptr<TReportPreview> FPreview;
};
