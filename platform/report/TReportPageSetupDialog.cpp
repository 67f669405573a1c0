/*
 * Fills the controls from a page setup, reads them back into a new one, and answers mrOk only when
 * the margins leave room on the sheet. The paper travels as the QSizeF stored with its combo
 * entry, so reading back needs neither the table of papers nor the text shown. Sizes stay as held
 * in portrait; the orientation is kept apart and swaps them only in the margin check.
 */
#include "platform/report/TReportPageSetupDialog.h"

#include "platform/ui/TApplication.h"

#include <QLocale>
#include <QSizeF>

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

}  // namespace

TReportPageSetupDialog::TReportPageSetupDialog(TComponent* AOwner) : TForm(AOwner)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog);
    // The box orders its buttons as the desktop does; Designer cannot give it buttons of our texts.
    bbxBotones->addButton(btnAceptar, QDialogButtonBox::AcceptRole);
    bbxBotones->addButton(btnCancelar, QDialogButtonBox::RejectRole);
    connect(btnAceptar, &QPushButton::clicked, this, [this] { Application->Dispatch([this] { Aceptar(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    // Selects a paper from the start, so Configuracion has a size to read even if no caller loads
    // a setup.
    Cargar(TReportPageSetup());
}

void TReportPageSetupDialog::Cargar(const TReportPageSetup& setup)
{
    cmbPapel->clear();
    int current = -1;
    for (const TPaper& p : kPapers) {
        // Sizes match within 0.05 mm: 215.92 still counts as 215.9, while 216 does not. The count
        // taken before addItem is the index this paper is about to get.
        if (std::abs(p.width - setup.PaperWidth) < 0.05 && std::abs(p.height - setup.PaperHeight) < 0.05)
            current = cmbPapel->count();
        cmbPapel->addItem(QString::fromUtf8(p.name), QSizeF(p.width, p.height));
    }
    if (current < 0) {
        // A paper of the layout that is not in the list stays choosable.
        cmbPapel->insertItem(
            0,
            QStringLiteral("Del reporte (%1 x %2 mm)")
                .arg(QLocale().toString(setup.PaperWidth, 'g', 6), QLocale().toString(setup.PaperHeight, 'g', 6)),
            QSizeF(setup.PaperWidth, setup.PaperHeight));
        current = 0;
    }
    cmbPapel->setCurrentIndex(current);
    rbVertical->setChecked(setup.Orientation == roPortrait);
    rbHorizontal->setChecked(setup.Orientation == roLandscape);
    spnIzquierdo->setValue(setup.LeftMargin);
    spnSuperior->setValue(setup.TopMargin);
    spnDerecho->setValue(setup.RightMargin);
    spnInferior->setValue(setup.BottomMargin);
}

TReportPageSetup TReportPageSetupDialog::Configuracion() const
{
    TReportPageSetup setup;
    const QSizeF paper = cmbPapel->currentData().toSizeF();
    setup.PaperWidth = paper.width();
    setup.PaperHeight = paper.height();
    setup.Orientation = rbHorizontal->isChecked() ? roLandscape : roPortrait;
    setup.LeftMargin = spnIzquierdo->value();
    setup.TopMargin = spnSuperior->value();
    setup.RightMargin = spnDerecho->value();
    setup.BottomMargin = spnInferior->value();
    return setup;
}

void TReportPageSetupDialog::Aceptar()
{
    const TReportPageSetup s = Configuracion();
    // Width() and Height() are those of the turned sheet: Letter in landscape is 279.4 mm wide, so
    // side margins of 140 and 140 are refused. A sum equal to the sheet is refused too.
    if (s.LeftMargin + s.RightMargin >= s.Width() || s.TopMargin + s.BottomMargin >= s.Height()) {
        Application->MessageDlg(QStringLiteral("Los márgenes no dejan espacio para imprimir en la página."), mtWarning,
                                {mbOK});
        return;
    }
    SetModalResult(mrOk);
}
