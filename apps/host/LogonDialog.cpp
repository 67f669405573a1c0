#include "apps/host/LogonDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

LogonDialog::LogonDialog(const QString& user, const QString& company, const QString& database, TCheck check,
                         QWidget* parent, const QString& server)
    : QDialog(parent),
      FUser(new QLineEdit(user, this)),
      FPassword(new QLineEdit(this)),
      FCompany(new QLineEdit(company, this)),
      FDatabase(new QLineEdit(database, this)),
      FServer(new QLineEdit(server, this)),
      FNote(new QLabel(this)),
      FMessage(new QLabel(this)),
      FCheck(std::move(check))
{
    setWindowTitle(QStringLiteral("Velkor - Ingreso"));
    FPassword->setEchoMode(QLineEdit::Password);
    FDatabase->setMinimumWidth(320);

    FNote->setWordWrap(true);
    FNote->setText(QStringLiteral(
        "Usuario de la suite (GN_USUAR) y la contraseña de su cuenta de Windows, que se comprueba como "
        "la comprueba el módulo (CNmRuvel.ini). En la demostración de scripts/run: la cuenta de este "
        "equipo que la ejecuta, con su propia contraseña."));
    FMessage->setWordWrap(true);
    QPalette warning = FMessage->palette();
    warning.setColor(QPalette::WindowText, QColor(160, 0, 0));
    FMessage->setPalette(warning);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Usuario:"), FUser);
    form->addRow(QStringLiteral("&Contraseña:"), FPassword);
    form->addRow(QStringLiteral("&Empresa:"), FCompany);
    FServer->setPlaceholderText(QStringLiteral("vacío: archivo SQLite de este equipo"));
    form->addRow(QStringLiteral("&Servidor:"), FServer);
    form->addRow(QStringLiteral("&Base de datos:"), FDatabase);

    auto* buttons = new QDialogButtonBox(this);
    FAccept = buttons->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    FAccept->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &LogonDialog::TryAccept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FNote);
    layout->addLayout(form);
    layout->addWidget(FMessage);
    layout->addWidget(buttons);

    connect(FUser, &QLineEdit::textChanged, this, &LogonDialog::UpdateAccept);
    connect(FDatabase, &QLineEdit::textChanged, this, &LogonDialog::UpdateAccept);
    UpdateAccept();
    (user.isEmpty() ? FUser : FPassword)->setFocus();
}

void LogonDialog::UpdateAccept()
{
    FAccept->setEnabled(!FUser->text().trimmed().isEmpty() && !FDatabase->text().trimmed().isEmpty());
}

LogonData LogonDialog::ReadFields() const
{
    LogonData logon;
    logon.user = FUser->text().trimmed();
    logon.password = FPassword->text();
    logon.company = FCompany->text().trimmed();
    logon.database = FDatabase->text().trimmed();
    logon.server = FServer->text().trimmed();
    return logon;
}

void LogonDialog::TryAccept()
{
    if (!FCheck) {
        accept();
        return;
    }
    LogonData logon = ReadFields();
    const QString refusal = FCheck(logon);
    if (!refusal.isEmpty()) {
        logon.password.fill(u'\0');
        FMessage->setText(refusal);
        FPassword->clear();
        FPassword->setFocus();
        return;
    }
    FMessage->clear();
    FLogon = std::move(logon);
    FChecked = true;
    FPassword->clear();  // the accepted logon holds it until it is taken
    accept();
}

LogonData LogonDialog::TakeLogon()
{
    LogonData logon = FChecked ? std::move(FLogon) : ReadFields();
    FLogon = LogonData();
    FChecked = false;
    FPassword->clear();
    return logon;
}
