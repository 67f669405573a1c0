#include "platform/report/TReportPreview.h"

#include "platform/report/TReportPainter.h"
#include "platform/ui/TApplication.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

TReportPreview::TReportPreview(TComponent* AOwner) : TForm(AOwner)
{
    Name = QStringLiteral("frxPreviewForm");
    SetCaption(QStringLiteral("Vista previa"));
    // Two rows: what is done with the report, then how it is read; one row would not fit a screen.
    auto* actions = new QHBoxLayout;
    auto* reading = new QHBoxLayout;
    QHBoxLayout* bar = actions;
    auto button = [&](const QString& text, const QString& name, const std::function<void()>& action) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, [action] { Application->Dispatch(action); });
        bar->addWidget(b);
        return b;
    };
    FPrintButton = button(QStringLiteral("Imprimir"), QStringLiteral("btnImprimir"), [this] { if (OnPrint) OnPrint(); });
    FExportButton = button(QStringLiteral("Exportar a PDF"), QStringLiteral("btnExportarPdf"),
                           [this] { if (OnExportPdf) OnExportPdf(); });
    FQuickExportButton = button(QStringLiteral("Exportación rápida"), QStringLiteral("btnExportacionRapida"),
                                [this] { if (OnQuickExport) OnQuickExport(); });
    FPageSetupButton = button(QStringLiteral("Configurar página"), QStringLiteral("btnConfigurarPagina"),
                              [this] { if (OnPageSetup) OnPageSetup(); });
    FLoadButton = button(QStringLiteral("Abrir"), QStringLiteral("btnAbrir"), [this] { if (OnLoad) OnLoad(); });
    FSaveButton = button(QStringLiteral("Guardar"), QStringLiteral("btnGuardar"), [this] { if (OnSave) OnSave(); });
    FOutlineButton = button(QStringLiteral("Esquema"), QStringLiteral("btnEsquema"), [this] { ShowOutline(!OutlineShown()); });
    FOutlineButton->setCheckable(true);
    button(QStringLiteral("Cerrar"), QStringLiteral("btnCerrar"), [this] { Close(); });
    actions->addStretch();
    bar = reading;
    FFirst = button(QStringLiteral("Primera"), QStringLiteral("btnPrimera"), [this] { FirstPage(); });
    FPrior = button(QStringLiteral("Anterior"), QStringLiteral("btnAnterior"), [this] { PriorPage(); });
    FPageLabel = new QLabel(this);
    bar->addWidget(FPageLabel);
    FNext = button(QStringLiteral("Siguiente"), QStringLiteral("btnSiguiente"), [this] { NextPage(); });
    FLast = button(QStringLiteral("Última"), QStringLiteral("btnUltima"), [this] { LastPage(); });
    button(QStringLiteral("Alejar"), QStringLiteral("btnAlejar"), [this] { ZoomOut(); });
    FZoomLabel = new QLabel(this);
    bar->addWidget(FZoomLabel);
    button(QStringLiteral("Acercar"), QStringLiteral("btnAcercar"), [this] { ZoomIn(); });
    FFindEdit = new QLineEdit(this);
    FFindEdit->setObjectName(QStringLiteral("edtBuscar"));
    FFindEdit->setPlaceholderText(QStringLiteral("Buscar"));
    bar->addWidget(FFindEdit);
    button(QStringLiteral("Buscar"), QStringLiteral("btnBuscar"), [this] { Find(FFindEdit->text()); });
    connect(FFindEdit, &QLineEdit::returnPressed, this, [this] { Application->Dispatch([this] { Find(FFindEdit->text()); }); });
    reading->addStretch();

    FSheet = new QLabel;
    FSheet->setAlignment(Qt::AlignCenter);
    FScroll = new QScrollArea(this);
    FScroll->setWidget(FSheet);
    FScroll->setWidgetResizable(true);
    FScroll->setBackgroundRole(QPalette::Dark);

    FOutline = new QTreeWidget(this);
    FOutline->setObjectName(QStringLiteral("tvEsquema"));
    FOutline->setHeaderHidden(true);
    FOutline->hide();
    connect(FOutline, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        if (item) GoToPage(item->data(0, Qt::UserRole).toInt());
    });
    connect(FOutline, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (item) GoToPage(item->data(0, Qt::UserRole).toInt());
    });
    auto* split = new QSplitter(this);
    split->addWidget(FOutline);
    split->addWidget(FScroll);
    split->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(actions);
    layout->addLayout(reading);
    layout->addWidget(split, 1);
    resize(1000, 800);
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
    if (more && more()) return;
    FPrepareMore = nullptr;
    if (FPrepareTimer) FPrepareTimer->stop();
}

void TReportPreview::FinishPendingWork()
{
    while (Preparing()) PrepareMore();
}

void TReportPreview::AppendPage(const TPreparedPage& page)
{
    FPages.Pages.push_back(page);
    if (PageCount() == 1) Render();
    else UpdateButtons();
}

void TReportPreview::FinishPages(const TPreparedReport& pages)
{
    FPages = pages;
    FPage = std::clamp(FPage, 0, std::max(0, PageCount() - 1));
    FillOutline();
    Render();
}

void TReportPreview::FillOutline()
{
    FOutline->clear();
    for (const TPreparedOutlineItem& o : FPages.Outline) {
        auto* item = new QTreeWidgetItem(FOutline, QStringList{o.Text});
        item->setData(0, Qt::UserRole, o.Page);
    }
}

void TReportPreview::ShowOutline(bool show)
{
    FOutline->setVisible(show);
    FOutlineButton->setChecked(show);
}

bool TReportPreview::OutlineShown() const
{
    return !FOutline->isHidden();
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
    int found = FPages.FindText(text, FPage + 1);
    if (found < 0) found = FPages.FindText(text, 0);
    if (found < 0) return false;
    GoToPage(found);
    return true;
}

void TReportPreview::UpdateButtons()
{
    FPrintButton->setEnabled(bool(OnPrint) && PageCount() > 0);
    FExportButton->setEnabled(bool(OnExportPdf) && PageCount() > 0);
    FQuickExportButton->setEnabled(bool(OnQuickExport) && PageCount() > 0);
    FSaveButton->setEnabled(bool(OnSave) && PageCount() > 0);
    FPageSetupButton->setEnabled(bool(OnPageSetup));
    FLoadButton->setEnabled(bool(OnLoad));
    FFirst->setEnabled(FPage > 0);
    FPrior->setEnabled(FPage > 0);
    FNext->setEnabled(FPage + 1 < PageCount());
    FLast->setEnabled(FPage + 1 < PageCount());
    FPageLabel->setText(PageText());
    FZoomLabel->setText(QStringLiteral("%1 %").arg(std::lround(FZoom * 100)));
}

void TReportPreview::Render()
{
    if (PageCount() == 0) {
        FImage = QImage();
        FSheet->setPixmap(QPixmap());
    } else {
        const TPreparedPage& page = FPages.Pages[size_t(FPage)];
        const double pxPerMm = 96.0 / 25.4 * FZoom;  // 100 %: the sheet's real size on a 96 dpi screen
        FImage = QImage(int(std::lround(page.Width * pxPerMm)), int(std::lround(page.Height * pxPerMm)), QImage::Format_RGB32);
        FImage.setDotsPerMeterX(3780);  // 96 dpi
        FImage.setDotsPerMeterY(3780);
        FImage.fill(Qt::white);
        QPainter painter(&FImage);
        TReportPainter::PaintPage(painter, page, pxPerMm);
        painter.end();
        FSheet->setPixmap(QPixmap::fromImage(FImage));
    }
    UpdateButtons();
}
