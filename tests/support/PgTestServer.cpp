/*
 * Creates, starts, stops and finds a throwaway PostgreSQL cluster. Start() runs initdb, optionally
 * installs TLS files, starts the server on a free port and saves the coordinates in server.ini,
 * which ReadInfo() loads in another process. Shared() ties this together: it reads the coordinates
 * from the folder in VNM_PGTEST_DIR, or else starts a server that lives as long as the process.
 * The server programs run through RunTool(), which drops root, so files they need must first be
 * handed to their user.
 */
#include "support/PgTestServer.h"

#include "support/ListeningSocket.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QVersionNumber>

#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kRunAs = "nobody";

bool AsRoot()
{
    return geteuid() == 0;
}

// Runs a server program, as "nobody" when this process is root.
bool RunTool(const QString& program, const QStringList& args, QString& output, int timeoutMs = 120000)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (AsRoot()) {
        // setpriv changes user and group and clears the supplementary groups, so nothing of root's
        // group access remains. The "--" ends its own options; what follows belongs to the server
        // program.
        p.start(QStringLiteral("setpriv"),
                QStringList {QStringLiteral("--reuid=%1").arg(QLatin1String(kRunAs)), QStringLiteral("--regid=nogroup"),
                             QStringLiteral("--clear-groups"), QStringLiteral("--"), program}
                    + args);
    } else {
        p.start(program, args);
    }
    if (!p.waitForStarted(10000)) {
        output = p.errorString();
        return false;
    }
    p.waitForFinished(timeoutMs);
    output = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Hands a path to the server's user (nothing to do when the tests do not run as root).
bool GiveToServerUser(const QString& path)
{
    if (!AsRoot()) return true;
    const passwd* pw = getpwnam(kRunAs);
    if (!pw) return false;
    return chown(QFile::encodeName(path).constData(), pw->pw_uid, pw->pw_gid) == 0;
}

// Two 64-bit draws from the system's generator, written in hex without padding: 2 to 32 digits.
QString RandomSecret()
{
    return QString::number(QRandomGenerator::system()->generate64(), 16)
        + QString::number(QRandomGenerator::system()->generate64(), 16);
}

}  // namespace

QString PgTestServer::BinDir()
{
    QDir base(QStringLiteral("/usr/lib/postgresql"));
    QString best;
    QVersionNumber bestVersion;
    for (const QString& v : base.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString bin = base.filePath(v + QStringLiteral("/bin"));
        // Both tools are required, so a version folder that holds only client programs is passed
        // over.
        if (!QFileInfo(bin + QStringLiteral("/initdb")).isExecutable()
            || !QFileInfo(bin + QStringLiteral("/pg_ctl")).isExecutable())
            continue;
        // Versions are compared as numbers: of "9.6" and "16", 16 wins, while a comparison of
        // texts would pick "9.6".
        const QVersionNumber n = QVersionNumber::fromString(v);
        if (best.isEmpty() || n > bestVersion) {
            best = bin;
            bestVersion = n;
        }
    }
    return best;
}

bool PgTestServer::Start(const QString& folder, TPgServerInfo& info, QString& error, const QString& tlsCertificate,
                         const QString& tlsKey)
{
    const QString bin = BinDir();
    if (bin.isEmpty()) {
        error = QStringLiteral("PostgreSQL server binaries not found in /usr/lib/postgresql/*/bin");
        return false;
    }
    QDir().mkpath(folder);
    // The server's user must reach its own folder below ours.
    if (AsRoot()) chmod(QFile::encodeName(folder).constData(), 0755);
    const QString home = QDir(folder).filePath(QStringLiteral("pg"));
    QDir().mkpath(home);
    if (!GiveToServerUser(home)) {
        error = QStringLiteral("cannot hand %1 to user %2").arg(home, QLatin1String(kRunAs));
        return false;
    }
    const QString data = home + QStringLiteral("/data");
    const QString pwFile = home + QStringLiteral("/pw");
    info.Admin = QStringLiteral("vnm_admin");
    info.AdminPassword = RandomSecret();
    {
        // The block closes the file, and so flushes the password to disk, before initdb reads it.
        QFile f(pwFile);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            error = f.errorString();
            return false;
        }
        f.write(info.AdminPassword.toUtf8() + '\n');
    }
    // Owner-only access makes the handover below necessary: under root, initdb runs as another
    // user and could not read a file that root still owned.
    QFile::setPermissions(pwFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    GiveToServerUser(pwFile);
    QString out;
    // TCP logins need a SCRAM password and local-socket logins are rejected. The fixed locale and
    // encoding keep sorting and text handling independent of the machine's settings. Skipping the
    // sync is acceptable because the cluster need not survive a crash.
    const bool made = RunTool(bin + QStringLiteral("/initdb"),
                              {QStringLiteral("-D"), data, QStringLiteral("-U"), info.Admin,
                               QStringLiteral("--pwfile=") + pwFile, QStringLiteral("--auth-host=scram-sha-256"),
                               QStringLiteral("--auth-local=reject"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                               QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--no-sync")},
                              out);
    // Removed before the result is looked at, so the password file goes after a failed initdb too.
    QFile::remove(pwFile);
    if (!made) {
        error = QStringLiteral("initdb failed: %1").arg(out);
        return false;
    }
    QString tls;
    // The copies can only be made after initdb, which refuses a data folder that already has files
    // in it. The names given to the server are relative, and it resolves them against the data
    // folder.
    if (!tlsCertificate.isEmpty()) {
        // The server reads its own copies; the key must be its user's alone.
        const QString cert = data + QStringLiteral("/server.crt"), key = data + QStringLiteral("/server.key");
        if (!QFile::copy(tlsCertificate, cert) || !QFile::copy(tlsKey, key)) {
            error = QStringLiteral("cannot copy the TLS files");
            return false;
        }
        QFile::setPermissions(key, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        GiveToServerUser(cert);
        GiveToServerUser(key);
        tls = QStringLiteral(" -c ssl=on -c ssl_cert_file=server.crt -c ssl_key_file=server.key");
    }
    // ClosedPort() releases the port before the server binds it, so another process can take it in
    // between. Each further attempt, five at most, asks for a new port on the same cluster.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int port = ListeningSocket::ClosedPort();
        if (!port) continue;
        // The three settings switched off trade crash durability for speed, which a throwaway
        // cluster can afford.
        const QString options = QStringLiteral("-h 127.0.0.1 -p %1 -k '' -c fsync=off -c synchronous_commit=off "
                                               "-c full_page_writes=off -c max_connections=300 -c shared_buffers=32MB")
                                    .arg(port)
            + tls;
        if (RunTool(bin + QStringLiteral("/pg_ctl"),
                    {QStringLiteral("-D"), data, QStringLiteral("-l"), home + QStringLiteral("/server.log"),
                     QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("-o"), options,
                     QStringLiteral("start")},
                    out)) {
            info.Port = port;
            return WriteInfo(folder, info);
        }
    }
    QFile log(home + QStringLiteral("/server.log"));
    log.open(QIODevice::ReadOnly);
    error = QStringLiteral("pg_ctl start failed: %1 %2").arg(out, QString::fromLocal8Bit(log.readAll()));
    return false;
}

// Without a postmaster.pid there is nothing to stop, so a call for a folder whose server never ran
// does nothing. The "fast" mode disconnects clients instead of waiting for them, and -w returns
// only after the shutdown, so the caller may then delete the folder.
void PgTestServer::Stop(const QString& folder)
{
    const QString bin = BinDir();
    const QString data = QDir(folder).filePath(QStringLiteral("pg/data"));
    if (bin.isEmpty() || !QFileInfo::exists(data + QStringLiteral("/postmaster.pid"))) return;
    QString out;
    RunTool(bin + QStringLiteral("/pg_ctl"),
            {QStringLiteral("-D"), data, QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w"),
             QStringLiteral("stop")},
            out);
}

bool PgTestServer::WriteInfo(const QString& folder, const TPgServerInfo& info)
{
    const QString path = QDir(folder).filePath(QStringLiteral("server.ini"));
    {
        QSettings s(path, QSettings::IniFormat);
        s.setValue(QStringLiteral("host"), info.Host);
        s.setValue(QStringLiteral("port"), info.Port);
        s.setValue(QStringLiteral("admin"), info.Admin);
        s.setValue(QStringLiteral("password"), info.AdminPassword);
        s.setValue(QStringLiteral("missing"), info.Missing);
        // Writes the file now, so that status() reports a failed write and the file exists when
        // its permissions are narrowed.
        s.sync();
        if (s.status() != QSettings::NoError) return false;
    }
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A missing file leaves info untouched. In an existing file, an absent key overwrites its field
// with an empty text or port 0, the default host included.
bool PgTestServer::ReadInfo(const QString& folder, TPgServerInfo& info)
{
    const QString path = QDir(folder).filePath(QStringLiteral("server.ini"));
    if (!QFileInfo::exists(path)) return false;
    QSettings s(path, QSettings::IniFormat);
    info.Host = s.value(QStringLiteral("host")).toString();
    info.Port = s.value(QStringLiteral("port")).toInt();
    info.Admin = s.value(QStringLiteral("admin")).toString();
    info.AdminPassword = s.value(QStringLiteral("password")).toString();
    info.Missing = s.value(QStringLiteral("missing")).toString();
    return true;
}

namespace {
// The destructor's body runs before the members are destroyed, so the server is stopped while Dir
// still exists; only then is the folder deleted.
struct TOwnServer {
    QTemporaryDir Dir;
    TPgServerInfo Info;
    bool Started = false;
    ~TOwnServer()
    {
        if (Started) PgTestServer::Stop(Dir.path());
    }
};
}  // namespace

// The first call decides for the whole process. known is set before the attempt, so a failed start
// is not repeated: later calls return the same info with the reason in Missing, which callers must
// check before connecting. The static own stops its server when the process exits.
const TPgServerInfo& PgTestServer::Shared()
{
    static std::unique_ptr<TOwnServer> own;
    static TPgServerInfo shared;
    static bool known = false;
    if (known) return own ? own->Info : shared;
    known = true;
    const QString folder = qEnvironmentVariable("VNM_PGTEST_DIR");
    if (!folder.isEmpty()) {
        if (!ReadInfo(folder, shared)) shared.Missing = QStringLiteral("no test server in %1").arg(folder);
        return shared;
    }
    own = std::make_unique<TOwnServer>();
    QString error;
    own->Started = Start(own->Dir.path(), own->Info, error);
    if (!own->Started) own->Info.Missing = error;
    return own->Info;
}
