/*
 * Builds a private PAM setup in a temporary folder and runs a probe program against it. Write()
 * must come first: it puts down the password file and the service file that names it.
 * ProbeEnvironment() then points pam_wrapper at that folder, and RunProbe() starts the program
 * with this environment and turns its end into either an output or a failure text.
 */
#include "support/PamWrapperAccounts.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

bool WriteFile(const QString& path, const QByteArray& content, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
        error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

}  // namespace

bool PamWrapperAccounts::Write(const QByteArray& passdb, QString& error)
{
    if (!FFolder.isValid()) {
        error = QStringLiteral("no temporary folder");
        return false;
    }
    const QString passdbFile = FilePath(QStringLiteral("passdb"));
    const QString services = FilePath(QStringLiteral("services"));
    if (!WriteFile(passdbFile, passdb, error)) return false;
    if (!QDir().mkpath(services)) {
        error = QStringLiteral("cannot make ") + services;
        return false;
    }
    const QString module = QStringLiteral(VNM_PAM_WRAPPER_MODULE_DIR "/pam_matrix.so");
    // Logon and account check both go through pam_matrix with the same password file. The
    // two-argument arg() fills both places in one pass, so a "%2" inside the module path would
    // stay as it is.
    return WriteFile(
        services + QStringLiteral("/vnmruvel"),
        QStringLiteral("auth required %1 passdb=%2\naccount required %1 passdb=%2\n").arg(module, passdbFile).toUtf8(),
        error);
}

QProcessEnvironment PamWrapperAccounts::ProbeEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VNM_PAM_WRAPPER_LIBRARY));
    environment.insert(QStringLiteral("PAM_WRAPPER"), QStringLiteral("1"));
    environment.insert(QStringLiteral("PAM_WRAPPER_SERVICE_DIR"), FilePath(QStringLiteral("services")));
    // A value inherited from the caller must not compete with the file given as passdb= in the
    // service.
    environment.remove(QStringLiteral("PAM_MATRIX_PASSWD"));
    environment.insert(QStringLiteral("VNMRUVEL_DRIVE_C"), FilePath(QStringLiteral("C")));
    return environment;
}

PamWrapperAccounts::Run PamWrapperAccounts::RunProbe(const QString& program, const QStringList& arguments,
                                                     const QString& password, const QProcessEnvironment& environment)
{
    Run run;
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(program, arguments);
    if (!probe.waitForStarted(10000)) {
        run.Failure = QStringLiteral("not started: ") + probe.errorString();
        return run;
    }
    probe.write(password.toUtf8());
    // Closing the channel gives the probe end of file, without which one that reads its input to
    // the end would wait until the time-out.
    probe.closeWriteChannel();
    if (!probe.waitForFinished(60000)) {
        probe.kill();
        // Reaps the killed process before the QProcess goes out of scope.
        probe.waitForFinished();
        run.Failure = QStringLiteral("did not finish");
        return run;
    }
    if (probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0) {
        run.Failure
            = QStringLiteral("exit %1: %2").arg(probe.exitCode()).arg(QString::fromUtf8(probe.readAllStandardError()));
        return run;
    }
    run.Output = QString::fromUtf8(probe.readAllStandardOutput());
    return run;
}
