/*
 * Collects the logon fields and closes as accepted only when the check, if there is one, answers
 * with an empty text. An accepted logon waits in FLogon, marked by FChecked, until TakeLogon moves
 * it out; without a check TakeLogon reads the fields instead.
 */
#include "apps/host/LogonDialog.h"

LogonDialog::LogonDialog(const QString& user, const QString& company, const QString& database, TCheck check,
                         QWidget* parent, const QString& server)
    : QDialog(parent), FCheck(std::move(check))
{
    setupUi(this);
    // The box orders its buttons as the desktop does; Designer cannot give it buttons of our texts.
    bbxBotones->addButton(btnAceptar, QDialogButtonBox::AcceptRole);
    bbxBotones->addButton(btnCancelar, QDialogButtonBox::RejectRole);
    connect(bbxBotones, &QDialogButtonBox::accepted, this, &LogonDialog::TryAccept);
    connect(bbxBotones, &QDialogButtonBox::rejected, this, &QDialog::reject);

    edtUsuario->setText(user);
    edtEmpresa->setText(company);
    edtBaseDatos->setText(database);
    edtServidor->setText(server);
    connect(edtUsuario, &QLineEdit::textChanged, this, &LogonDialog::UpdateAccept);
    connect(edtBaseDatos, &QLineEdit::textChanged, this, &LogonDialog::UpdateAccept);
    // The texts were set before the signals were connected, so the button's first state has to be
    // worked out here.
    UpdateAccept();
    (user.isEmpty() ? edtUsuario : edtContrasena)->setFocus();
}

void LogonDialog::UpdateAccept()
{
    btnAceptar->setEnabled(!edtUsuario->text().trimmed().isEmpty() && !edtBaseDatos->text().trimmed().isEmpty());
}

LogonData LogonDialog::ReadFields() const
{
    LogonData logon;
    logon.user = edtUsuario->text().trimmed();
    logon.password = edtContrasena->text();
    logon.company = edtEmpresa->text().trimmed();
    logon.database = edtBaseDatos->text().trimmed();
    logon.server = edtServidor->text().trimmed();
    return logon;
}

void LogonDialog::TryAccept()
{
    // FChecked stays false on this path, which sends TakeLogon to the fields.
    if (!FCheck) {
        accept();
        return;
    }
    LogonData logon = ReadFields();
    // The check works on a local copy, so what it rewrites does not show in the fields.
    const QString refusal = FCheck(logon);
    if (!refusal.isEmpty()) {
        logon.password.fill(u'\0');
        lblMensaje->setText(refusal);
        edtContrasena->clear();
        edtContrasena->setFocus();
        return;
    }
    lblMensaje->clear();
    FLogon = std::move(logon);
    FChecked = true;
    edtContrasena->clear();  // the accepted logon holds it until it is taken
    accept();
}

LogonData LogonDialog::TakeLogon()
{
    // The reset that follows makes this a one-time handover: a second call would read the fields,
    // with the password already emptied.
    LogonData logon = FChecked ? std::move(FLogon) : ReadFields();
    FLogon = LogonData();
    FChecked = false;
    edtContrasena->clear();
    return logon;
}
