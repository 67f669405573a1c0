#pragma once
// The host's logon window: user, password and company, and the database the module works on:
// with the server empty, a SQLite file; with a server ("HOST" or "HOST:PORT"), the name of a
// PostgreSQL database on it, which checks the user and password itself.
// Aceptar runs the logon check; a refusal is shown in the window, which stays open.

#include "apps/host/ModuleLibrary.h"

#include "ui_LogonDialog.h"

#include <QDialog>

#include <functional>

// The controls come from LogonDialog.ui.
class LogonDialog : public QDialog, private Ui::LogonDialog {
    Q_OBJECT
public:
    // The empty text accepts the logon (which the check may rewrite), any other text refuses it.
    using TCheck = std::function<QString(LogonData& logon)>;

    LogonDialog(const QString& user, const QString& company, const QString& database, TCheck check = {},
                QWidget* parent = nullptr, const QString& server = QString());

    // The texts entered, as the check gave them back once it accepted them; the password field
    // is emptied once it has been read.
    LogonData TakeLogon();

    QLineEdit* UserEdit() const { return edtUsuario; }
    QLineEdit* PasswordEdit() const { return edtContrasena; }
    QLineEdit* CompanyEdit() const { return edtEmpresa; }
    QLineEdit* DatabaseEdit() const { return edtBaseDatos; }
    QLineEdit* ServerEdit() const { return edtServidor; }
    QPushButton* AcceptButton() const { return btnAceptar; }
    QLabel* NoteLabel() const { return lblNota; }
    QLabel* MessageLabel() const { return lblMensaje; }  // the last refusal, empty until one

private:
    void UpdateAccept();
    void TryAccept();
    LogonData ReadFields() const;

    TCheck FCheck;
    bool FChecked = false;
    LogonData FLogon;
};
