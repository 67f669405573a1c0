#pragma once
// The preview window of a prepared report: one page at a time, with page navigation, zoom,
// search, the outline, printing, PDF export (with its settings dialog, or quick), page setup,
// and saving and opening prepared reports. A form: the report shows it modally through the
// application object. Its buttons run through the application object's dispatcher, so a
// failure shows as a message box.

#include "platform/report/TPreparedReport.h"
#include "platform/ui/TForm.h"
#include "ui_TReportPreview.h"

#include <functional>

class QTimer;

// The controls come from TReportPreview.ui.
class TReportPreview : public TForm, private Ui::TReportPreview {
    Q_OBJECT
public:
    explicit TReportPreview(TComponent* AOwner = nullptr);

    // Shows these pages from the first, at 100 %, in place of any still being prepared.
    void SetPages(const TPreparedReport& pages);

    // While the report is still being prepared: the window's event loop calls OnPrepareMore,
    // between the clerk's actions, for as long as it answers true; each call prepares a further
    // part. The pages shown grow with AppendPage; FinishPages replaces them by the whole report
    // (the same pages, the page count final, the outline filled), keeping the page shown and zoom.
    void StartPreparing(std::function<bool()> prepareMore);
    bool Preparing() const { return bool(FPrepareMore); }
    void AppendPage(const TPreparedPage& page);
    void FinishPages(const TPreparedReport& pages);
    // Prepares the rest now (a test's modal answer, which runs no event loop).
    void FinishPendingWork() override;
    const TPreparedReport& Pages() const { return FPages; }

    int PageIndex() const { return FPage; }  // 0-based
    int PageCount() const { return FPages.PageCount(); }
    double Zoom() const { return FZoom; }  // 1.0 is 100 %
    QString PageText() const;  // "Página 1 de 3"

    void GoToPage(int index);  // clamped to the pages
    void FirstPage() { GoToPage(0); }
    void PriorPage() { GoToPage(FPage - 1); }
    void NextPage() { GoToPage(FPage + 1); }
    void LastPage() { GoToPage(PageCount() - 1); }
    void SetZoom(double zoom);  // 0.25 to 4
    void ZoomIn() { SetZoom(FZoom * 1.25); }
    void ZoomOut() { SetZoom(FZoom / 1.25); }
    // Goes to the next page (after the current one, from the start again at the end) holding
    // `text`; false when no page holds it.
    bool Find(const QString& text);

    // The outline panel beside the page: one entry per outline item of the pages; choosing one
    // goes to its page. Hidden until the outline button shows it.
    void ShowOutline(bool show);
    bool OutlineShown() const;
    QTreeWidget* OutlinePanel() const { return tvEsquema; }

    const QImage& PageImage() const { return FImage; }  // the current page as shown

    // The buttons' actions; a button without one is disabled.
    std::function<void()> OnPrint;
    std::function<void()> OnExportPdf;  // with the export's settings dialog
    std::function<void()> OnQuickExport;  // the same export, without the dialog
    std::function<void()> OnPageSetup;
    std::function<void()> OnSave;
    std::function<void()> OnLoad;
    void UpdateButtons();

private:
    void PrepareMore();
    void Render();
    void FillOutline();

    TPreparedReport FPages;
    std::function<bool()> FPrepareMore;
    QTimer* FPrepareTimer = nullptr;
    int FPage = 0;
    double FZoom = 1.0;
    QImage FImage;
};
