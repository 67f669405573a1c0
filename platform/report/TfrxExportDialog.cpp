/*
 * Turns the chosen option and the typed list into 0-based page numbers. Cargar gives the dialog
 * its page count and current page before it is shown; Aceptar closes it with mrOk only when
 * Paginas finds at least one page.
 */
#include "platform/report/TfrxExportDialog.h"

#include "platform/ui/TApplication.h"

#include <QRegularExpression>

TfrxExportDialog::TfrxExportDialog(TComponent* AOwner) : TForm(AOwner)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog);
    // The box orders its buttons as the desktop does; Designer cannot give it buttons of our texts.
    bbxBotones->addButton(btnAceptar, QDialogButtonBox::AcceptRole);
    bbxBotones->addButton(btnCancelar, QDialogButtonBox::RejectRole);
    // textEdited comes only from the user's typing, so the clear() in Cargar does not select the
    // list option.
    connect(edtPaginas, &QLineEdit::textEdited, rbPaginas, [this] { rbPaginas->setChecked(true); });
    connect(btnAceptar, &QPushButton::clicked, this, [this] { Application->Dispatch([this] { Aceptar(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    Cargar(0, 0);
}

void TfrxExportDialog::Cargar(int currentPage, int pageCount)
{
    FCurrent = currentPage;
    FCount = pageCount;
    rbTodas->setChecked(true);
    edtPaginas->clear();
}

std::vector<int> TfrxExportDialog::Paginas() const
{
    std::vector<int> out;
    if (rbActual->isChecked()) {
        if (FCurrent >= 0 && FCurrent < FCount) out.push_back(FCurrent);
        return out;
    }
    if (!rbPaginas->isChecked()) {
        for (int i = 0; i < FCount; ++i) out.push_back(i);
        return out;
    }
    // At most six digits, so toInt cannot overflow.
    static const QRegularExpression part(QStringLiteral(R"(^\s*(\d{1,6})\s*(?:-\s*(\d{1,6})\s*)?$)"));
    for (const QString& piece : edtPaginas->text().split(u',')) {
        const QRegularExpressionMatch m = part.match(piece);
        // One bad piece voids the whole list, an empty one after a trailing comma too. With 5
        // pages, "1-3, 5" gives 0, 1, 2, 4, and "4-6" gives nothing. Repeated pages are kept.
        if (!m.hasMatch()) return {};
        const int from = m.captured(1).toInt();
        const int to = m.captured(2).isEmpty() ? from : m.captured(2).toInt();
        if (from < 1 || to < from || to > FCount) return {};
        for (int p = from; p <= to; ++p) out.push_back(p - 1);
    }
    return out;
}

void TfrxExportDialog::Aceptar()
{
    if (Paginas().empty()) {
        Application->MessageDlg(QStringLiteral("Indique páginas entre 1 y %1, por ejemplo \"1-3, 5\".").arg(FCount),
                                mtWarning, {mbOK});
        return;
    }
    SetModalResult(mrOk);
}
