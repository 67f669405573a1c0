#pragma once
// The machine's accounts for the PAM tests: libpam_wrapper, preloaded into a probe process,
// gives the module's PAM service "vnmruvel" a service folder of the test's own, where pam_matrix
// checks the accounts of a password file ("account:password:service" lines). No real account is
// touched. pam_wrapper must be loaded before the process starts, so the test drives a probe.

#include "support/PamWrapperSkip.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class PamWrapperAccounts {
public:
    PamWrapperAccounts() = default;
    PamWrapperAccounts(const PamWrapperAccounts&) = delete;
    PamWrapperAccounts& operator=(const PamWrapperAccounts&) = delete;

    // Writes the password file and the service; false with the reason in error.
    bool Write(const QByteArray& passdb, QString& error);

    QString FilePath(const QString& name) const { return FFolder.filePath(name); }

    // The probe's environment: pam_wrapper preloaded, the test's service folder, and drive C:
    // without CNmRuvel.ini, so that the logon domain is "." by default.
    QProcessEnvironment ProbeEnvironment() const;

    struct Run {
        QString Output;  // the probe's standard output
        QString Failure;  // empty when the probe ran to its end and exited with 0
    };
    // Starts the probe with the arguments and the password on its standard input.
    static Run RunProbe(const QString& program, const QStringList& arguments, const QString& password,
                        const QProcessEnvironment& environment);

private:
    QTemporaryDir FFolder;
};
