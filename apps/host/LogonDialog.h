#pragma once
// The host's logon window: user, password and company, and the database the module works on:
// with the server empty, a SQLite file; with a server ("HOST" or "HOST:PORT"), the name of a
// PostgreSQL database on it, which checks the user and password.

#include "apps/host/ModuleLibrary.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

class LogonDialog : public QDialog {
    Q_OBJECT
public:
    LogonDialog(const QString& user, const QString& company, const QString& database, QWidget* parent = nullptr,
                const QString& server = QString());

    // The texts entered; the password field is emptied once it has been read.
    LogonData TakeLogon();

    QLineEdit* UserEdit() const { return FUser; }
    QLineEdit* PasswordEdit() const { return FPassword; }
    QLineEdit* CompanyEdit() const { return FCompany; }
    QLineEdit* DatabaseEdit() const { return FDatabase; }
    QLineEdit* ServerEdit() const { return FServer; }
    QPushButton* AcceptButton() const { return FAccept; }

private:
    void UpdateAccept();

    QLineEdit* FUser;
    QLineEdit* FPassword;
    QLineEdit* FCompany;
    QLineEdit* FDatabase;
    QLineEdit* FServer;
    QPushButton* FAccept;
};
