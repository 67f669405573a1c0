#include "platform/report/TReportPageSetupDialog.h"

#include "platform/ui/TApplication.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSizeF>
#include <QVBoxLayout>

#include <cmath>

namespace {

struct TPaper {
    const char* name;
    double width, height;  // mm, portrait
};

const TPaper kPapers[] = {
    {"Carta (215,9 x 279,4 mm)", 215.9, 279.4},
    {"Oficio (215,9 x 355,6 mm)", 215.9, 355.6},
    {"A4 (210 x 297 mm)", 210, 297},
    {"A5 (148 x 210 mm)", 148, 210},
};

QDoubleSpinBox* Margin(QWidget* parent, const char* name)
{
    auto* spin = new QDoubleSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(0, 100);
    spin->setDecimals(1);
    spin->setSuffix(QStringLiteral(" mm"));
    return spin;
}

}  // namespace

TReportPageSetupDialog::TReportPageSetupDialog(TComponent* AOwner) : TForm(AOwner)
{
    Name = QStringLiteral("frxPageSetup");
    setWindowFlags(Qt::Dialog);
    SetCaption(QStringLiteral("Configurar página"));
    auto* layout = new QVBoxLayout(this);

    auto* paper = new QFormLayout;
    CmbPapel = new QComboBox(this);
    CmbPapel->setObjectName(QStringLiteral("cmbPapel"));
    paper->addRow(QStringLiteral("&Papel:"), CmbPapel);
    layout->addLayout(paper);

    auto* orientation = new QGroupBox(QStringLiteral("Orientación"), this);
    auto* row = new QHBoxLayout(orientation);
    RbVertical = new QRadioButton(QStringLiteral("&Vertical"), orientation);
    RbVertical->setObjectName(QStringLiteral("rbVertical"));
    RbHorizontal = new QRadioButton(QStringLiteral("&Horizontal"), orientation);
    RbHorizontal->setObjectName(QStringLiteral("rbHorizontal"));
    row->addWidget(RbVertical);
    row->addWidget(RbHorizontal);
    layout->addWidget(orientation);

    auto* margins = new QGroupBox(QStringLiteral("Márgenes"), this);
    auto* form = new QFormLayout(margins);
    SpnIzquierdo = Margin(margins, "spnIzquierdo");
    SpnSuperior = Margin(margins, "spnSuperior");
    SpnDerecho = Margin(margins, "spnDerecho");
    SpnInferior = Margin(margins, "spnInferior");
    form->addRow(QStringLiteral("&Izquierdo:"), SpnIzquierdo);
    form->addRow(QStringLiteral("&Superior:"), SpnSuperior);
    form->addRow(QStringLiteral("&Derecho:"), SpnDerecho);
    form->addRow(QStringLiteral("I&nferior:"), SpnInferior);
    layout->addWidget(margins);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("&Aceptar"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnAceptar"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancelar"));
    connect(ok, &QPushButton::clicked, this, [this] { Application->Dispatch([this] { Aceptar(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    layout->addWidget(buttons);
    Cargar(TReportPageSetup());
}

void TReportPageSetupDialog::Cargar(const TReportPageSetup& setup)
{
    CmbPapel->clear();
    int current = -1;
    for (const TPaper& p : kPapers) {
        if (std::abs(p.width - setup.PaperWidth) < 0.05 && std::abs(p.height - setup.PaperHeight) < 0.05)
            current = CmbPapel->count();
        CmbPapel->addItem(QString::fromUtf8(p.name), QSizeF(p.width, p.height));
    }
    if (current < 0) {
        // A paper of the layout that is not in the list stays choosable.
        CmbPapel->insertItem(0, QStringLiteral("Del reporte (%1 x %2 mm)")
                                    .arg(QLocale().toString(setup.PaperWidth, 'g', 6), QLocale().toString(setup.PaperHeight, 'g', 6)),
                             QSizeF(setup.PaperWidth, setup.PaperHeight));
        current = 0;
    }
    CmbPapel->setCurrentIndex(current);
    RbVertical->setChecked(setup.Orientation == roPortrait);
    RbHorizontal->setChecked(setup.Orientation == roLandscape);
    SpnIzquierdo->setValue(setup.LeftMargin);
    SpnSuperior->setValue(setup.TopMargin);
    SpnDerecho->setValue(setup.RightMargin);
    SpnInferior->setValue(setup.BottomMargin);
}

TReportPageSetup TReportPageSetupDialog::Configuracion() const
{
    TReportPageSetup setup;
    const QSizeF paper = CmbPapel->currentData().toSizeF();
    setup.PaperWidth = paper.width();
    setup.PaperHeight = paper.height();
    setup.Orientation = RbHorizontal->isChecked() ? roLandscape : roPortrait;
    setup.LeftMargin = SpnIzquierdo->value();
    setup.TopMargin = SpnSuperior->value();
    setup.RightMargin = SpnDerecho->value();
    setup.BottomMargin = SpnInferior->value();
    return setup;
}

void TReportPageSetupDialog::Aceptar()
{
    const TReportPageSetup s = Configuracion();
    if (s.LeftMargin + s.RightMargin >= s.Width() || s.TopMargin + s.BottomMargin >= s.Height()) {
        Application->MessageDlg(QStringLiteral("Los márgenes no dejan espacio para imprimir en la página."), mtWarning,
                                {mbOK});
        return;
    }
    SetModalResult(mrOk);
}
