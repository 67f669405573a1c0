#pragma once
// The WebDAV peers of the document tests, each on 127.0.0.1 on a free port, in a folder of the
// test's, stopped by its own pid when the object goes: nginx with the dav-ext module, Apache's
// mod_dav, and a stand-in whose folder listing the test writes (hostile_dav.py beside this file).

#include "support/ListeningSocket.h"
#include "support/TestCertificates.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

#include <unistd.h>

#ifndef VNM_SOURCE_DIR
#error "VNM_SOURCE_DIR must name the source tree"
#endif

inline QString RunForOutput(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The one login of a service's archive/ folder, in the file both servers read.
inline void WriteHtpasswd(const QString& path, const QString& account, const QString& password)
{
    const QString hash = RunForOutput("openssl", {"passwd", "-apr1", password});
    QFile users(path);
    users.open(QIODevice::WriteOnly);
    users.write((account + ':' + hash + '\n').toUtf8());
}

// A WebDAV service: nginx with the dav-ext module, serving `root`; archive/ asks for the login
// `account` with `password`.
class NginxDav {
public:
    // With a key pair the service speaks https only.
    NginxDav(const QString& dir, const QString& root, const QString& account, const QString& password,
             const TestCertificates::KeyPair& tls = {})
        : FDir(dir), FTls(!tls.certificate.isEmpty())
    {
        QDir().mkpath(dir + "/tmp");
        WriteHtpasswd(dir + "/htpasswd", account, password);
        FPort = ListeningSocket::ClosedPort();
        const QString t = dir + "/tmp";
        const QString conf
            = QStringLiteral(
                  "load_module /usr/lib/nginx/modules/ngx_http_dav_ext_module.so;\n"
                  "daemon off;\nmaster_process off;\n%1"
                  "pid %2/nginx.pid;\nerror_log %2/error.log;\n"
                  "events { worker_connections 64; }\n"
                  "http {\n"
                  "  access_log off;\n"
                  "  client_body_temp_path %3/body; proxy_temp_path %3/proxy; fastcgi_temp_path %3/fastcgi;\n"
                  "  uwsgi_temp_path %3/uwsgi; scgi_temp_path %3/scgi;\n"
                  "  server {\n"
                  "    listen 127.0.0.1:%4%6;\n"
                  "    root %5;\n%7"
                  // No create_full_put_path: as on any standard WebDAV service, a PUT creates no folder.
                  "    location / { dav_methods PUT DELETE MKCOL COPY MOVE; dav_ext_methods PROPFIND OPTIONS; }\n"
                  "    location /archive/ { dav_methods PUT DELETE MKCOL COPY MOVE; dav_ext_methods PROPFIND OPTIONS;\n"
                  "                 auth_basic \"documentos\"; auth_basic_user_file %2/htpasswd; }\n"
                  "  }\n"
                  "}\n")
                  .arg(::geteuid() == 0 ? QStringLiteral("user root root;\n") : QString(), dir, t)
                  .arg(FPort)
                  .arg(root, FTls ? QStringLiteral(" ssl") : QString(),
                       FTls ? QStringLiteral("    ssl_certificate %1;\n    ssl_certificate_key %2;\n")
                                  .arg(tls.certificate, tls.key)
                            : QString());
        QFile file(dir + "/nginx.conf");
        file.open(QIODevice::WriteOnly);
        file.write(conf.toUtf8());
        file.close();
        FProcess.setProcessChannelMode(QProcess::ForwardedChannels);
        FProcess.start("nginx", {"-p", dir, "-c", dir + "/nginx.conf", "-e", dir + "/error.log"});
        FProcess.waitForStarted();
        for (int i = 0; i < 500 && FProcess.state() == QProcess::Running && !ListeningSocket::Accepts(FPort); ++i)
            QThread::msleep(20);
    }
    ~NginxDav() { Stop(); }

    bool Running() const { return FProcess.state() == QProcess::Running && ListeningSocket::Accepts(FPort); }
    void Stop()
    {
        if (FProcess.state() == QProcess::NotRunning) return;
        FProcess.terminate();  // SIGTERM to this nginx's own pid
        if (!FProcess.waitForFinished(10000)) FProcess.kill();
        FProcess.waitForFinished(10000);
    }
    QString Url() const { return QStringLiteral("%1://127.0.0.1:%2/").arg(FTls ? "https" : "http").arg(FPort); }
    QString ErrorLog() const
    {
        QFile log(FDir + "/error.log");
        log.open(QIODevice::ReadOnly);
        return QString::fromUtf8(log.readAll());
    }

private:
    QString FDir;
    bool FTls = false;
    quint16 FPort = 0;
    QProcess FProcess;
};

// A second WebDAV service: Apache's mod_dav, its own instance with its configuration, pid, lock
// database and log under `dir`, serving `root`; archive/ asks for the login. Run by root, Apache
// serves as "nobody": Share() hands it what the test wrote.
class ApacheDav {
public:
    ApacheDav(const QString& dir, const QString& root, const QString& account, const QString& password)
        : FDir(dir), FRoot(root)
    {
        QDir().mkpath(dir + "/run");
        WriteHtpasswd(dir + "/htpasswd", account, password);
        FPort = ListeningSocket::ClosedPort();
        const QString modules = QStringLiteral("/usr/lib/apache2/modules/");
        QString conf;
        for (const char* module :
             {"mpm_event", "authz_core", "authn_core", "authn_file", "auth_basic", "authz_user", "dav", "dav_fs"})
            conf += QStringLiteral("LoadModule %1_module %2mod_%1.so\n").arg(QLatin1String(module), modules);
        if (::geteuid() == 0) conf += QStringLiteral("User nobody\nGroup nogroup\n");
        conf
            += QStringLiteral(
                   "ServerName 127.0.0.1\nListen 127.0.0.1:%1\nPidFile %2/run/httpd.pid\nErrorLog %2/error.log\n"
                   "StartServers 1\nServerLimit 1\nThreadsPerChild 4\nMaxRequestWorkers 4\nMinSpareThreads 1\nMaxSpareThreads 4\n"
                   "DavLockDB %2/run/davlock\nDocumentRoot %3\n"
                   "<Directory %3>\n  Dav On\n  Require all granted\n</Directory>\n"
                   "<Location /archive/>\n  AuthType Basic\n  AuthName documentos\n  AuthUserFile %2/htpasswd\n"
                   "  Require valid-user\n</Location>\n")
                   .arg(FPort)
                   .arg(dir, root);
        QFile file(dir + "/httpd.conf");
        file.open(QIODevice::WriteOnly);
        file.write(conf.toUtf8());
        file.close();
        Share();
        FProcess.setProcessChannelMode(QProcess::ForwardedChannels);
        FProcess.start("/usr/sbin/apache2", {"-f", dir + "/httpd.conf", "-DFOREGROUND"});
        FProcess.waitForStarted();
        for (int i = 0; i < 500 && FProcess.state() == QProcess::Running && !ListeningSocket::Accepts(FPort); ++i)
            QThread::msleep(20);
    }
    ~ApacheDav()
    {
        if (FProcess.state() == QProcess::NotRunning) return;
        FProcess.terminate();  // SIGTERM to this Apache's own parent process, which stops its child
        if (!FProcess.waitForFinished(10000)) FProcess.kill();
        FProcess.waitForFinished(10000);
    }

    bool Running() const { return FProcess.state() == QProcess::Running && ListeningSocket::Accepts(FPort); }
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(FPort); }
    QString ErrorLog() const
    {
        QFile log(FDir + "/error.log");
        log.open(QIODevice::ReadOnly);
        return QString::fromUtf8(log.readAll());
    }
    // Makes the served tree and the lock folder Apache's own when it serves as "nobody".
    void Share() const
    {
        if (::geteuid() != 0) return;
        RunForOutput("chown", {"-R", "nobody:nogroup", FRoot, FDir + "/run"});
    }

private:
    QString FDir;
    QString FRoot;
    quint16 FPort = 0;
    QProcess FProcess;
};

// A stand-in service whose folder listing is the test's to write (tests/support/hostile_dav.py):
// it records every request line it receives.
class HostileDav {
public:
    explicit HostileDav(const QString& dir) : FDir(dir)
    {
        SetListing({});
        FProcess.setProcessChannelMode(QProcess::ForwardedChannels);
        FProcess.start("/usr/bin/python3",
                       {QStringLiteral(VNM_SOURCE_DIR "/tests/support/hostile_dav.py"), dir + "/port",
                        dir + "/requests.log", dir + "/listing"});
        FProcess.waitForStarted();
        for (int i = 0; i < 500 && FProcess.state() == QProcess::Running && !QFileInfo::exists(dir + "/port"); ++i)
            QThread::msleep(20);
        QFile port(dir + "/port");
        if (port.open(QIODevice::ReadOnly)) FPort = quint16(port.readAll().toUInt());
    }
    ~HostileDav()
    {
        FProcess.terminate();
        if (!FProcess.waitForFinished(10000)) FProcess.kill();
        FProcess.waitForFinished(10000);
    }

    bool Running() const { return FPort != 0 && FProcess.state() == QProcess::Running; }
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(FPort); }
    // One href per item, written into the listing as it stands.
    void SetListing(const QList<QByteArray>& hrefs) const
    {
        QFile file(FDir + "/listing");
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        for (const QByteArray& href : hrefs) file.write(href + '\n');
    }
    // "METHOD PATH" of every request, in order, the path as it stood on the request line.
    QStringList Requests() const
    {
        QFile log(FDir + "/requests.log");
        if (!log.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    QString FDir;
    quint16 FPort = 0;
    QProcess FProcess;
};
