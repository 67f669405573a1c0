#pragma once
// A real SMTP server for the tests: tests/support/smtp_server.py (aiosmtpd) on 127.0.0.1 on a
// free port, in a temporary folder, stopped by its own pid when the object goes. It records
// every connection, AUTH command, accepted recipient, message and QUIT; the records are read
// back as JSON objects.

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class SmtpTestServer {
public:
    struct Options {
        QString user;  // the one login accepted, with password
        QString password;
        QString certificate;  // implicit TLS with this certificate and key when set
        QString key;
        bool tls12Max = false;  // offer TLS 1.2 at most
    };

    explicit SmtpTestServer(const Options& options);
    ~SmtpTestServer();
    SmtpTestServer(const SmtpTestServer&) = delete;
    SmtpTestServer& operator=(const SmtpTestServer&) = delete;

    quint16 Port() const { return FPort; }

    QList<QJsonObject> Connections() const { return Records(QStringLiteral("connections.jsonl")); }
    QList<QJsonObject> AuthCommands() const { return Records(QStringLiteral("auth.jsonl")); }
    // Every envelope recipient the server accepted, also for a message that never came.
    QList<QJsonObject> Recipients() const { return Records(QStringLiteral("rcpts.jsonl")); }
    QList<QJsonObject> Messages() const { return Records(QStringLiteral("messages.jsonl")); }
    QList<QJsonObject> Quits() const { return Records(QStringLiteral("quits.jsonl")); }

    // The server's own output, for failure reports.
    QString Log() const;

private:
    QList<QJsonObject> Records(const QString& name) const;

    QTemporaryDir FFolder;
    QProcess FProcess;
    quint16 FPort = 0;
};
