/*
 * Runs the Python SMTP server as a child process and reads its results from files in a shared
 * temporary folder. The constructor returns only once the ready file has appeared and given the
 * port, and throws otherwise. After that the server appends its records to files, which Records()
 * parses afresh on each call, so a test sees what has been written by then.
 */
#include "support/SmtpTestServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QProcessEnvironment>

#include <stdexcept>

SmtpTestServer::SmtpTestServer(const Options& options)
{
    if (!FFolder.isValid()) throw std::runtime_error("no temporary folder for the SMTP server");
    const QString source = qEnvironmentVariable("VNM_SOURCE_DIR", QStringLiteral(VNM_SOURCE_DIR));
    const QString script = source + QStringLiteral("/tests/support/smtp_server.py");
    QStringList arguments {script, QStringLiteral("--dir"), FFolder.path()};
    if (!options.user.isEmpty()) arguments << QStringLiteral("--user") << options.user;
    if (!options.certificate.isEmpty())
        arguments << QStringLiteral("--cert") << options.certificate << QStringLiteral("--key") << options.key;
    if (options.tls12Max) arguments << QStringLiteral("--tls-max") << QStringLiteral("1.2");

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Passed through the environment because command-line arguments show up in the process list.
    environment.insert(QStringLiteral("SMTP_FIXTURE_PASSWORD"), options.password);
    FProcess.setProcessEnvironment(environment);
    FProcess.setStandardOutputFile(FFolder.filePath(QStringLiteral("server.log")));
    FProcess.setStandardErrorFile(FFolder.filePath(QStringLiteral("server.log")), QIODevice::Append);
    // Debian's aiosmtpd belongs to the system interpreter.
    FProcess.start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!FProcess.waitForStarted(10000)) throw std::runtime_error("cannot start /usr/bin/python3");

    // The server writes its ready file once it accepts connections; waiting for its exit in
    // small steps notices a server that dies instead.
    const QString ready = FFolder.filePath(QStringLiteral("ready"));
    QDeadlineTimer deadline(30000);
    while (!QFile::exists(ready)) {
        // Each pass waits up to 20 ms, for 30 seconds in all. After a throw this class's
        // destructor does not run, but the QProcess member's own destructor kills a server still
        // running.
        if (FProcess.waitForFinished(20) || deadline.hasExpired())
            throw std::runtime_error("the SMTP test server did not start: " + Log().toStdString());
    }
    QFile file(ready);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read the ready file of the SMTP test server");
    FPort = quint16(file.readAll().trimmed().toUInt());
}

SmtpTestServer::~SmtpTestServer()
{
    if (FProcess.state() != QProcess::NotRunning) {
        FProcess.kill();
        // Waits for the end so that the server is gone before FFolder deletes its files.
        FProcess.waitForFinished(10000);
    }
}

QString SmtpTestServer::Log() const
{
    QFile file(FFolder.filePath(QStringLiteral("server.log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A file that cannot be opened gives an empty list, the same as no records.
QList<QJsonObject> SmtpTestServer::Records(const QString& name) const
{
    QList<QJsonObject> records;
    QFile file(FFolder.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) return records;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // Text ending in a newline splits into one extra empty piece: "{}\n" gives "{}" and "",
        // and the second is skipped.
        if (!line.trimmed().isEmpty()) records.append(QJsonDocument::fromJson(line).object());
    }
    return records;
}
