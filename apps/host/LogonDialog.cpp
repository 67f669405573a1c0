#include "apps/host/LogonDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

LogonDialog::LogonDialog(const QString& user, const QString& company, const QString& database, QWidget* parent,
                         const QString& server)
    : QDialog(parent),
      FUser(new QLineEdit(user, this)),
      FPassword(new QLineEdit(this)),
      FCompany(new QLineEdit(company, this)),
      FDatabase(new QLineEdit(database, this)),
      FServer(new QLineEdit(server, this))
{
    setWindowTitle(QStringLiteral("Velkor - Ingreso"));
    FPassword->setEchoMode(QLineEdit::Password);
    FDatabase->setMinimumWidth(320);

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
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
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

LogonData LogonDialog::TakeLogon()
{
    LogonData logon;
    logon.user = FUser->text().trimmed();
    logon.password = FPassword->text();
    logon.company = FCompany->text().trimmed();
    logon.database = FDatabase->text().trimmed();
    logon.server = FServer->text().trimmed();
    FPassword->clear();
    return logon;
}
