/*
 * Shows a prepared report one page at a time, drawn into an image at the chosen zoom, with an
 * outline and a text search that jump to pages. Pages arrive complete through SetPages, or one by
 * one through AppendPage while a zero-interval timer runs the preparing callback, until
 * FinishPages puts the final report in their place. Page and zoom changes go through Render, which
 * redraws the sheet and then refreshes the buttons.
 */
#include "platform/report/TReportPreview.h"

#include "platform/report/TReportPainter.h"
#include "platform/ui/TApplication.h"

#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <algorithm>
#include <cmath>

TReportPreview::TReportPreview(TComponent* AOwner) : TForm(AOwner)
{
    setupUi(this);
    scrHoja->setBackgroundRole(QPalette::Dark);  // not a property Designer sets
    auto on = [this](QPushButton* button, const std::function<void()>& action) {
        connect(button, &QPushButton::clicked, this, [action] { Application->Dispatch(action); });
    };
    // The handlers are looked up at each click, so they may be assigned after construction. The
    // button's enabled state follows only at the next UpdateButtons.
    on(btnImprimir, [this] {
        if (OnPrint) OnPrint();
    });
    on(btnExportarPdf, [this] {
        if (OnExportPdf) OnExportPdf();
    });
    on(btnExportacionRapida, [this] {
        if (OnQuickExport) OnQuickExport();
    });
    on(btnConfigurarPagina, [this] {
        if (OnPageSetup) OnPageSetup();
    });
    on(btnAbrir, [this] {
        if (OnLoad) OnLoad();
    });
    on(btnGuardar, [this] {
        if (OnSave) OnSave();
    });
    on(btnEsquema, [this] { ShowOutline(!OutlineShown()); });
    on(btnCerrar, [this] { Close(); });
    on(btnPrimera, [this] { FirstPage(); });
    on(btnAnterior, [this] { PriorPage(); });
    on(btnSiguiente, [this] { NextPage(); });
    on(btnUltima, [this] { LastPage(); });
    on(btnAlejar, [this] { ZoomOut(); });
    on(btnAcercar, [this] { ZoomIn(); });
    on(btnBuscar, [this] { Find(edtBuscar->text()); });
    connect(edtBuscar, &QLineEdit::returnPressed, this,
            [this] { Application->Dispatch([this] { Find(edtBuscar->text()); }); });
    connect(tvEsquema, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        if (item) GoToPage(item->data(0, Qt::UserRole).toInt());
    });
    // Where one click also activates an item, both signals arrive; the second GoToPage lands on
    // the same page.
    connect(tvEsquema, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (item) GoToPage(item->data(0, Qt::UserRole).toInt());
    });
    UpdateButtons();
}

void TReportPreview::SetPages(const TPreparedReport& pages)
{
    FPrepareMore = nullptr;  // these pages replace a report still being prepared
    if (FPrepareTimer) FPrepareTimer->stop();
    FPages = pages;
    FPage = 0;
    FZoom = 1.0;
    FillOutline();
    Render();
}

void TReportPreview::StartPreparing(std::function<bool()> prepareMore)
{
    FPrepareMore = std::move(prepareMore);
    if (!FPrepareTimer) {
        FPrepareTimer = new QTimer(this);
        FPrepareTimer->setInterval(0);  // whenever the loop has no event waiting
        connect(FPrepareTimer, &QTimer::timeout, this, [this] { PrepareMore(); });
    }
    FPrepareTimer->start();
}

void TReportPreview::PrepareMore()
{
    // The callback may end the preparation (or the window's run) itself.
    const std::function<bool()> more = FPrepareMore;
    // True keeps the callback and the timer for another turn; false, or no callback left, ends the
    // preparation.
    if (more && more()) return;
    FPrepareMore = nullptr;
    if (FPrepareTimer) FPrepareTimer->stop();
}

// Runs the remaining steps in a row instead of one for each turn of the event loop.
void TReportPreview::FinishPendingWork()
{
    while (Preparing()) PrepareMore();
}

void TReportPreview::AppendPage(const TPreparedPage& page)
{
    FPages.Pages.push_back(page);
    // Only the first page has to be drawn; later ones change just the page count and the buttons,
    // so the page being read is not painted again. The outline waits for FinishPages.
    if (PageCount() == 1) Render();
    else UpdateButtons();
}

void TReportPreview::FinishPages(const TPreparedReport& pages)
{
    FPages = pages;
    // Unlike SetPages, this keeps the reader's page and zoom. Index 4 becomes 2 if the final
    // report has three pages; the inner max keeps the upper bound at 0 for an empty report, as
    // clamp needs bounds in order.
    FPage = std::clamp(FPage, 0, std::max(0, PageCount() - 1));
    FillOutline();
    Render();
}

void TReportPreview::FillOutline()
{
    tvEsquema->clear();
    for (const TPreparedOutlineItem& o : FPages.Outline) {
        auto* item = new QTreeWidgetItem(tvEsquema, QStringList {o.Text});
        // This value goes unchanged to GoToPage, so it is an index from 0, not the printed page
        // number.
        item->setData(0, Qt::UserRole, o.Page);
    }
}

void TReportPreview::ShowOutline(bool show)
{
    tvEsquema->setVisible(show);
    btnEsquema->setChecked(show);
}

bool TReportPreview::OutlineShown() const
{
    // isHidden tells the panel's own state; isVisible would also be false while the window itself
    // is not yet shown.
    return !tvEsquema->isHidden();
}

QString TReportPreview::PageText() const
{
    return QStringLiteral("Página %1 de %2").arg(PageCount() ? FPage + 1 : 0).arg(PageCount());
}

void TReportPreview::GoToPage(int index)
{
    FPage = std::clamp(index, 0, std::max(0, PageCount() - 1));
    Render();
}

void TReportPreview::SetZoom(double zoom)
{
    FZoom = std::clamp(zoom, 0.25, 4.0);
    Render();
}

bool TReportPreview::Find(const QString& text)
{
    // Starts after the current page, so repeated searches advance; from index 2 it tries 3
    // onwards, then again from 0. With no match the page stays as it was.
    int found = FPages.FindText(text, FPage + 1);
    if (found < 0) found = FPages.FindText(text, 0);
    if (found < 0) return false;
    GoToPage(found);
    return true;
}

void TReportPreview::UpdateButtons()
{
    btnImprimir->setEnabled(bool(OnPrint) && PageCount() > 0);
    btnExportarPdf->setEnabled(bool(OnExportPdf) && PageCount() > 0);
    btnExportacionRapida->setEnabled(bool(OnQuickExport) && PageCount() > 0);
    btnGuardar->setEnabled(bool(OnSave) && PageCount() > 0);
    btnConfigurarPagina->setEnabled(bool(OnPageSetup));
    btnAbrir->setEnabled(bool(OnLoad));
    btnPrimera->setEnabled(FPage > 0);
    btnAnterior->setEnabled(FPage > 0);
    btnSiguiente->setEnabled(FPage + 1 < PageCount());
    btnUltima->setEnabled(FPage + 1 < PageCount());
    lblPagina->setText(PageText());
    lblZoom->setText(QStringLiteral("%1 %").arg(std::lround(FZoom * 100)));
}

void TReportPreview::Render()
{
    if (PageCount() == 0) {
        FImage = QImage();
        lblHoja->setPixmap(QPixmap());
    } else {
        const TPreparedPage& page = FPages.Pages[size_t(FPage)];
        // A Letter sheet, 215.9 by 279.4 mm, gives 816 by 1056 pixels at zoom 1 and twice that at
        // zoom 2.
        const double pxPerMm = 96.0 / 25.4 * FZoom;  // 100 %: the sheet's real size on a 96 dpi screen
        FImage = QImage(int(std::lround(page.Width * pxPerMm)), int(std::lround(page.Height * pxPerMm)),
                        QImage::Format_RGB32);
        // The density stays the same at every zoom: PaintPage divides by the device's dpi to get
        // point sizes, and the zoom already reaches it through pxPerMm.
        FImage.setDotsPerMeterX(3780);  // 96 dpi
        FImage.setDotsPerMeterY(3780);
        FImage.fill(Qt::white);
        QPainter painter(&FImage);
        TReportPainter::PaintPage(painter, page, pxPerMm);
        painter.end();
        lblHoja->setPixmap(QPixmap::fromImage(FImage));
    }
    UpdateButtons();
}
