#pragma once
// The preview window of a prepared report: one page at a time, with page navigation, zoom,
// search, printing and PDF export. Not modal; its buttons run through the application object's
// dispatcher, so a failure shows as a message box.

#include "platform/report/TPreparedReport.h"

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

class TReportPreview : public QWidget {
    Q_OBJECT
public:
    explicit TReportPreview(QWidget* parent = nullptr);

    // Shows these pages from the first, at 100 %.
    void SetPages(const TPreparedReport& pages);
    const TPreparedReport& Pages() const { return FPages; }

    int PageIndex() const { return FPage; }  // 0-based
    int PageCount() const { return FPages.PageCount(); }
    double Zoom() const { return FZoom; }    // 1.0 is 100 %
    QString PageText() const;                // "Página 1 de 3"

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

    const QImage& PageImage() const { return FImage; }  // the current page as shown

    std::function<void()> OnPrint;      // the print button; none: disabled
    std::function<void()> OnExportPdf;  // the export button; none: disabled
    void UpdateButtons();

private:
    void Render();

    TPreparedReport FPages;
    int FPage = 0;
    double FZoom = 1.0;
    QImage FImage;
    QScrollArea* FScroll = nullptr;
    QLabel* FSheet = nullptr;
    QLabel* FPageLabel = nullptr;
    QLabel* FZoomLabel = nullptr;
    QLineEdit* FFindEdit = nullptr;
    QPushButton* FPrintButton = nullptr;
    QPushButton* FExportButton = nullptr;
    QPushButton* FFirst = nullptr;
    QPushButton* FPrior = nullptr;
    QPushButton* FNext = nullptr;
    QPushButton* FLast = nullptr;
};
