#include "platform/report/TfrxExportDialog.h"

#include "platform/ui/TApplication.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

TfrxExportDialog::TfrxExportDialog(TComponent* AOwner) : TForm(AOwner)
{
    Name = QStringLiteral("frxExportDialog");
    setWindowFlags(Qt::Dialog);
    SetCaption(QStringLiteral("Exportar a PDF"));
    auto* layout = new QVBoxLayout(this);
    auto* range = new QGroupBox(QStringLiteral("Páginas"), this);
    auto* grid = new QGridLayout(range);
    RbTodas = new QRadioButton(QStringLiteral("&Todas"), range);
    RbTodas->setObjectName(QStringLiteral("rbTodas"));
    RbActual = new QRadioButton(QStringLiteral("Página &actual"), range);
    RbActual->setObjectName(QStringLiteral("rbActual"));
    RbPaginas = new QRadioButton(QStringLiteral("&Páginas:"), range);
    RbPaginas->setObjectName(QStringLiteral("rbPaginas"));
    EdtPaginas = new QLineEdit(range);
    EdtPaginas->setObjectName(QStringLiteral("edtPaginas"));
    EdtPaginas->setPlaceholderText(QStringLiteral("1-3, 5"));
    connect(EdtPaginas, &QLineEdit::textEdited, RbPaginas, [this] { RbPaginas->setChecked(true); });
    grid->addWidget(RbTodas, 0, 0, 1, 2);
    grid->addWidget(RbActual, 1, 0, 1, 2);
    grid->addWidget(RbPaginas, 2, 0);
    grid->addWidget(EdtPaginas, 2, 1);
    layout->addWidget(range);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("&Aceptar"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnAceptar"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancelar"));
    connect(ok, &QPushButton::clicked, this, [this] { Application->Dispatch([this] { Aceptar(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    layout->addWidget(buttons);
    Cargar(0, 0);
}

void TfrxExportDialog::Cargar(int currentPage, int pageCount)
{
    FCurrent = currentPage;
    FCount = pageCount;
    RbTodas->setChecked(true);
    EdtPaginas->clear();
}

std::vector<int> TfrxExportDialog::Paginas() const
{
    std::vector<int> out;
    if (RbActual->isChecked()) {
        if (FCurrent >= 0 && FCurrent < FCount) out.push_back(FCurrent);
        return out;
    }
    if (!RbPaginas->isChecked()) {
        for (int i = 0; i < FCount; ++i) out.push_back(i);
        return out;
    }
    static const QRegularExpression part(QStringLiteral(R"(^\s*(\d{1,6})\s*(?:-\s*(\d{1,6})\s*)?$)"));
    for (const QString& piece : EdtPaginas->text().split(u',')) {
        const QRegularExpressionMatch m = part.match(piece);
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
        Application->MessageDlg(QStringLiteral("Indique páginas entre 1 y %1, por ejemplo \"1-3, 5\".").arg(FCount), mtWarning,
                                {mbOK});
        return;
    }
    SetModalResult(mrOk);
}
