#pragma once
// The host's logon window: user, password and company, and the database the module works on:
// with the server empty, a SQLite file; with a server ("HOST" or "HOST:PORT"), the name of a
// PostgreSQL database on it, which checks the user and password itself.
// Aceptar runs the logon check; a refusal is shown in the window, which stays open.

#include "apps/host/ModuleLibrary.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

class LogonDialog : public QDialog {
    Q_OBJECT
public:
    // The empty text accepts the logon (which the check may rewrite), any other text refuses it.
    using TCheck = std::function<QString(LogonData& logon)>;

    LogonDialog(const QString& user, const QString& company, const QString& database, TCheck check = {},
                QWidget* parent = nullptr, const QString& server = QString());

    // The texts entered, as the check gave them back once it accepted them; the password field
    // is emptied once it has been read.
    LogonData TakeLogon();

    QLineEdit* UserEdit() const { return FUser; }
    QLineEdit* PasswordEdit() const { return FPassword; }
    QLineEdit* CompanyEdit() const { return FCompany; }
    QLineEdit* DatabaseEdit() const { return FDatabase; }
    QLineEdit* ServerEdit() const { return FServer; }
    QPushButton* AcceptButton() const { return FAccept; }
    QLabel* NoteLabel() const { return FNote; }
    QLabel* MessageLabel() const { return FMessage; }  // the last refusal, empty until one

private:
    void UpdateAccept();
    void TryAccept();
    LogonData ReadFields() const;

    QLineEdit* FUser;
    QLineEdit* FPassword;
    QLineEdit* FCompany;
    QLineEdit* FDatabase;
    QLineEdit* FServer;
    QPushButton* FAccept;
    QLabel* FNote;
    QLabel* FMessage;
    TCheck FCheck;
    bool FChecked = false;
    LogonData FLogon;
};
