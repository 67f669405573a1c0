// The document client against a folder on disk and against a real WebDAV service (nginx on
// 127.0.0.1), and the related-program links of TVInfoAyuda.

#include "platform/components/THTTPrioClientObject.h"
#include "platform/components/TVInfoAyuda.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TDataSource.h"
#include "platform/data/TField.h"
#include "platform/runtime/Variant.h"
#include "platform/suite/Ugnnorma.h"
#include "platform/system/TShellLauncher.h"
#include "platform/ui/TApplication.h"
#include "platform/ui/TDBEdit.h"
#include "support/TestCertificates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <ostream>

// GoogleTest finds PrintTo by argument-dependent lookup. QString lives in the global namespace, so
// this overload has to stand outside the anonymous namespace below to be picked when a comparison
// of two texts fails.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Both ends use this value: NginxDav hashes it into the password file, and FillDecisionRequest
// sends it from the client unless a test passes another one.
const QString kPassword = QStringLiteral("Cl4ve-Secreta#77");
const QString kAccount = QStringLiteral("jperez");
// Spells company, employee, case and program in the order of the values FillViewRequest sets (1,
// 123, 4711, VNmRuvel). Changing one side alone makes the tests plant files where the client does
// not look.
const QString kCaseFolder = QStringLiteral("1/123/4711/VNmRuvel");
const QByteArray kPdf("%PDF-1.4\n\x00\x01\xff binary\r\n%%EOF\n", 30);

// The address keeps port 0, so bind makes the kernel choose an unused loopback port, which
// getsockname then reads back. The socket is closed before returning so that nginx can bind the
// same port itself.
quint16 FreePort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(s);
    return ntohs(address.sin_port);
}

// Makes a real connection and drops it at once, so true means that something is listening on the
// loopback port at this moment.
bool Accepts(quint16 port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(s);
    return ok;
}

// Waits up to 30 seconds and returns standard output only, without the final newline, so the
// result can be pasted into a line of a configuration file. A program that cannot be started gives
// an empty string.
QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// A WebDAV service: nginx with the dav-ext module, serving `root`; archive/ asks for a login.
class NginxDav {
public:
    // With a key pair the service speaks https only.
    NginxDav(const QString& dir, const QString& root, const TestCertificates::KeyPair& tls = {}) : FDir(dir), FTls(!tls.certificate.isEmpty())
    {
        // One call creates `dir` as well as its tmp folder. The password file, configuration, pid
        // file and log go into the first, and nginx's temporary paths into the second.
        QDir().mkpath(dir + "/tmp");
        // The -apr1 option gives the salted MD5 form that nginx accepts in an
        // auth_basic_user_file, where each line reads account:hash.
        const QString hash = Run("openssl", {"passwd", "-apr1", kPassword});
        QFile users(dir + "/htpasswd");
        users.open(QIODevice::WriteOnly);
        users.write((kAccount + ':' + hash + '\n').toUtf8());
        users.close();
        // The port has to be known before the configuration is composed, because it is written
        // into the listen line and later into Url().
        FPort = FreePort();
        const QString t = dir + "/tmp";
        // The arg calls fill the lowest markers first: %1 to %3 take the user line, `dir` and the
        // tmp folder, %4 the port, and %5 to %7 the root, the ssl flag and the certificate lines.
        // The certificate text has its own %1 and %2 filled before it is inserted. With daemon and
        // master_process off, nginx stays one foreground process, so the pid FProcess holds is the
        // one that serves. create_full_put_path lets a PUT create the missing folders of a case.
        const QString conf = QStringLiteral(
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
            "    location / { dav_methods PUT DELETE MKCOL COPY MOVE; dav_ext_methods PROPFIND OPTIONS;\n"
            "                 create_full_put_path on; }\n"
            "    location /archive/ { dav_methods PUT DELETE MKCOL COPY MOVE; dav_ext_methods PROPFIND OPTIONS;\n"
            "                 create_full_put_path on; auth_basic \"documentos\"; auth_basic_user_file %2/htpasswd; }\n"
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
        // The -e option names the same log the configuration does, so errors raised before or
        // while the configuration is read also show up in ErrorLog().
        FProcess.start("nginx", {"-p", dir, "-c", dir + "/nginx.conf", "-e", dir + "/error.log"});
        FProcess.waitForStarted();
        // Polls until the port answers, for at most 500 × 20 ms = 10 seconds plus the connection
        // attempts, and gives up early if nginx exits. The constructor reports no failure itself,
        // so callers check Running() afterwards.
        for (int i = 0; i < 500 && FProcess.state() == QProcess::Running && !Accepts(FPort); ++i) QThread::msleep(20);
    }
    ~NginxDav() { Stop(); }

    // Needs both a live process and an answering port: a process alone may still be starting, and
    // a port alone says nothing about who listens on it.
    bool Running() const { return FProcess.state() == QProcess::Running && Accepts(FPort); }
    // May be called twice: a test can stop the service early, and the destructor then returns at
    // the first check.
    void Stop()
    {
        if (FProcess.state() == QProcess::NotRunning) return;
        FProcess.terminate();  // SIGTERM to this nginx's own pid
        // A process that ignores SIGTERM for 10 seconds is killed. The second wait lets QProcess
        // collect it before the object is destroyed, and returns at once if the process has
        // already ended.
        if (!FProcess.waitForFinished(10000)) FProcess.kill();
        FProcess.waitForFinished(10000);
    }
    // Ends in a slash, so expected addresses are formed by appending "archive/..." or "inbox/..."
    // directly.
    QString Url() const { return QStringLiteral("%1://127.0.0.1:%2/").arg(FTls ? "https" : "http").arg(FPort); }
    QString ErrorLog() const
    {
        QFile log(FDir + "/error.log");
        log.open(QIODevice::ReadOnly);
        return QString::fromUtf8(log.readAll());
    }

private:
    QString FDir;
    // Set by whether the key pair has a certificate. It decides the ssl flag, the certificate
    // lines and the scheme in Url() together, so that these agree.
    bool FTls = false;
    quint16 FPort = 0;
    QProcess FProcess;
};

// Creates missing parent folders and replaces earlier content. ASSERT_TRUE needs a function
// returning void and leaves only this helper: after a failed open the test is marked as failed,
// but its caller goes on.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// A file that cannot be opened comes back as the marker "<no file>", which lets a test tell a
// missing document from an empty one.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return "<no file>";
    return file.readAll();
}

// Fills the four fields that pick the case folder, and no login. Another `caseNumber` moves the
// request to a sibling folder, such as 1/123/4712/VNmRuvel.
void FillViewRequest(THTTPrioClientObject& client, int32_t caseNumber = 4711)
{
    client.Request.Company = 1;
    client.Request.Employee = 123;
    client.Request.Case = caseNumber;
    client.Request.Program = "VNmRuvel";
}

// Adds to the view request what the upload and delete tests send, including the account and
// password that the archive/ location asks for.
void FillDecisionRequest(THTTPrioClientObject& client, const QString& password = kPassword)
{
    FillViewRequest(client);
    client.Request.RequestCode = 501;
    client.Request.CaseSecond = 4711;
    client.Request.WindowsAccount = kAccount;
    client.Request.WindowsPassword = password;
}

// ------------------------------------------------------------------ both backends

enum class Backend { Folder, WebDav };

void PrintTo(Backend backend, std::ostream* os) { *os << (backend == Backend::Folder ? "Carpeta" : "WebDAV"); }

// Runs each test once against a plain folder and once through nginx serving that same folder.
// Tests therefore plant and inspect files on disk under FRoot in both runs, and only FKey, the key
// handed to the client, changes between a path and a URL.
class Documentos : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FTemp.isValid());
        FRoot = FTemp.filePath("root");
        QDir().mkpath(FRoot);
        if (GetParam() == Backend::WebDav) {
            FServer = std::make_unique<NginxDav>(FTemp.filePath("nginx"), FRoot);
            // Stops the test here with nginx's own log as the message, since every later call
            // would otherwise fail with a less direct connection error.
            ASSERT_TRUE(FServer->Running()) << FServer->ErrorLog().toStdString();
            FKey = FServer->Url();
        } else {
            FKey = FRoot;
        }
    }

    QString Inbox(const QString& name) const { return FRoot + "/inbox/" + kCaseFolder + '/' + name; }
    QString Archive(const QString& name) const { return FRoot + "/archive/" + kCaseFolder + '/' + name; }

    QTemporaryDir FTemp;
    QString FRoot;
    QString FKey;
    // Declared after FTemp, so it is destroyed first: nginx has stopped before the folder it
    // serves and logs into is removed.
    std::unique_ptr<NginxDav> FServer;
};

TEST_P(Documentos, FetchGivesTheInboxDocumentAndItsName)
{
    WriteFile(Inbox("carta.pdf"), kPdf);
    // A document of another case of the same employee: the fetch must select by case number and
    // not take whatever it finds under the employee.
    WriteFile(FRoot + "/inbox/1/123/4712/VNmRuvel/otro.pdf", "otro caso");
    THTTPrioClientObject client;
    FillViewRequest(client);
    EXPECT_EQ(kPdf, client.GetFileUploadByKey(FKey));
    EXPECT_EQ(QStringLiteral("carta.pdf"), client.GetFileNameByKey(FKey));
}

TEST_P(Documentos, NameWithAFolderPartComesAsItsLastComponent)
{
    // On Linux a backslash is an ordinary character, so this is one file literally called
    // sub\carta.pdf in the case folder. The client must still treat the backslash as a folder
    // separator and return only carta.pdf.
    WriteFile(Inbox("sub\\carta.pdf"), kPdf);
    THTTPrioClientObject client;
    FillViewRequest(client);
    EXPECT_EQ(kPdf, client.GetFileUploadByKey(FKey));
    EXPECT_EQ(QStringLiteral("carta.pdf"), client.GetFileNameByKey(FKey));
}

TEST_P(Documentos, NameThatComesToNothingIsRefused)
{
    WriteFile(Inbox("sub\\"), kPdf);
    THTTPrioClientObject client;
    FillViewRequest(client);
    try {
        client.GetFileNameByKey(FKey);
        // FAIL records the failure and returns from the test without throwing, so the catch below
        // cannot swallow it. An exception of another type is not caught here either and fails the
        // test too.
        FAIL() << "no error";
    } catch (const EDocumentServiceError& e) {
        EXPECT_EQ(QStringLiteral("El servicio de documentos dio un nombre de archivo no válido: \"sub\\\"."), e.Message());
    }
}

TEST_P(Documentos, CaseWithoutDocumentGivesTheEmptyAnswer)
{
    WriteFile(FRoot + "/inbox/1/123/4712/VNmRuvel/otro.pdf", "otro caso");
    // Case 4713 has a folder with no document in it, while 4711 has no folder at all. Both must
    // give empty bytes and an empty name rather than an error.
    QDir().mkpath(FRoot + "/inbox/1/123/4713/VNmRuvel");
    for (int32_t caseNumber : {4711, 4713}) {
        THTTPrioClientObject client;
        FillViewRequest(client, caseNumber);
        EXPECT_EQ(QByteArray(), client.GetFileUploadByKey(FKey)) << caseNumber;
        EXPECT_EQ(QString(), client.GetFileNameByKey(FKey)) << caseNumber;
    }
}

TEST_P(Documentos, UploadFilesTheReadDocumentUnderArchive)
{
    const QString local = FTemp.filePath("Integracion/carta.pdf");
    WriteFile(local, kPdf);
    THTTPrioClientObject client;
    FillDecisionRequest(client);
    // The read must come before the upload and on the same client. LoadInIntegrationServer
    // receives only bytes and the key, yet the document is filed as carta.pdf, so the name has to
    // come from this call.
    const QByteArray bytes = client.FileToByteArray(local);
    EXPECT_EQ(kPdf, bytes);
    client.LoadInIntegrationServer(bytes, FKey);
    EXPECT_EQ(kPdf, ReadFile(Archive("carta.pdf")));
    EXPECT_FALSE(QFileInfo::exists(Inbox("carta.pdf")));
}

// Three files are planted: the case's inbox copy, its archived copy and another case's inbox
// document. Only the first may disappear.
TEST_P(Documentos, DeleteRemovesTheInboxCopyOnly)
{
    WriteFile(Inbox("carta.pdf"), kPdf);
    WriteFile(Archive("carta.pdf"), kPdf);
    WriteFile(FRoot + "/inbox/1/123/4712/VNmRuvel/otro.pdf", "otro caso");
    THTTPrioClientObject client;
    FillDecisionRequest(client);
    client.DeleteFileByKey(FKey);
    EXPECT_FALSE(QFileInfo::exists(Inbox("carta.pdf")));
    EXPECT_EQ(kPdf, ReadFile(Archive("carta.pdf")));
    EXPECT_EQ(QByteArray("otro caso"), ReadFile(FRoot + "/inbox/1/123/4712/VNmRuvel/otro.pdf"));
    client.DeleteFileByKey(FKey);  // nothing left: nothing happens
}

TEST_P(Documentos, ProgramCodeThatIsNoPlainNameIsRefused)
{
    THTTPrioClientObject client;
    FillViewRequest(client);
    // A program code becomes a folder name in the path, so "../" would lead out of the case's
    // folder. The request must fail with an error quoting the code, whichever backend is used.
    client.Request.Program = "../VNmRuvel";
    try {
        client.GetFileUploadByKey(FKey);
        FAIL() << "no error";
    } catch (const EDocumentServiceError& e) {
        EXPECT_EQ(QStringLiteral("El código de programa de la solicitud no es válido: \"../VNmRuvel\"."), e.Message());
    }
}

// The lambda names each run after its backend. GoogleTest requires these names to be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, Documentos, ::testing::Values(Backend::Folder, Backend::WebDav),
                         [](const auto& info) { return info.param == Backend::Folder ? "Carpeta" : "WebDAV"; });

// ------------------------------------------------------------------ local files

TEST(DocumentosArchivo, ByteArrayToFileWritesExactlyTheBytes)
{
    QTemporaryDir temp;
    const QString path = temp.filePath("carta.pdf");
    // The old content is longer than the new document, so a write that did not truncate the file
    // would leave a tail behind and fail the comparison.
    WriteFile(path, "contenido anterior, más largo que el nuevo documento");
    THTTPrioClientObject client;
    client.ByteArrayToFile(kPdf, path);
    EXPECT_EQ(kPdf, ReadFile(path));
}

TEST(DocumentosArchivo, UnreadableFileIsAnInputOutputError)
{
    QTemporaryDir temp;
    const QString path = temp.filePath("no-existe.pdf");
    THTTPrioClientObject client;
    try {
        client.FileToByteArray(path);
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        // Only the start is compared, because the reason after the colon comes from the system and
        // its wording can vary.
        EXPECT_TRUE(e.Message().startsWith("No se pudo leer el documento " + path + ": ")) << e.Message().toStdString();
    }
}

// ByteArrayToFile is not expected to create the parent folder: it must raise the error and leave
// nothing at the path.
TEST(DocumentosArchivo, WriteIntoAMissingFolderIsAnInputOutputError)
{
    QTemporaryDir temp;
    const QString path = temp.filePath("falta/carta.pdf");
    THTTPrioClientObject client;
    try {
        client.ByteArrayToFile(kPdf, path);
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_TRUE(e.Message().startsWith("No se pudo escribir el documento " + path + ": ")) << e.Message().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(path));
}

// ------------------------------------------------------------------ the service's refusals

struct TFailure {
    // Also becomes the test's name suffix, so it must be unique and hold only letters, digits or
    // underscores.
    const char* Name;
    const char* Operation;  // "upload", "delete", "fetch"
    // Chooses the kind of failure. True stops nginx and sends the right password; false leaves
    // nginx running and sends a wrong one.
    bool StopServer;
    const char* Expected;   // what the message holds (%1: the service's address)
};

void PrintTo(const TFailure& failure, std::ostream* os) { *os << failure.Name; }

class DocumentosFallas : public ::testing::TestWithParam<TFailure> {};

// Each refused operation must give a message that names the address, reveals nothing of the
// password and leaves the documents on disk as they were.
TEST_P(DocumentosFallas, MessageIsClearAndCarriesNoPassword)
{
    const TFailure& failure = GetParam();
    QTemporaryDir temp;
    const QString root = temp.filePath("root");
    QDir().mkpath(root);
    WriteFile(root + "/inbox/" + kCaseFolder + "/carta.pdf", kPdf);
    const QString local = temp.filePath("carta.pdf");
    WriteFile(local, kPdf);
    NginxDav server(temp.filePath("nginx"), root);
    ASSERT_TRUE(server.Running()) << server.ErrorLog().toStdString();
    // Stopped only after Running() has proved that it served, so the failure comes from the lost
    // connection and not from a bad setup. Url() still gives the old port.
    if (failure.StopServer) server.Stop();

    THTTPrioClientObject client;
    FillDecisionRequest(client, failure.StopServer ? kPassword : QStringLiteral("Clave-Errada!9"));
    const QString operation = failure.Operation;
    QString message;
    try {
        // The argument is evaluated before the call, so the file is read first, as the upload
        // needs. Any operation other than "upload" or "delete" falls through to the fetch.
        if (operation == "upload") client.LoadInIntegrationServer(client.FileToByteArray(local), server.Url());
        else if (operation == "delete") client.DeleteFileByKey(server.Url());
        else client.GetFileUploadByKey(server.Url());
        FAIL() << "no error";
    } catch (const EDocumentServiceError& e) {
        message = e.Message();
    }
    // The service's address replaces %1 in the expected text. The check is for containment because
    // the connection cases stop at an opening parenthesis or a colon, before the reason.
    EXPECT_TRUE(message.contains(QString::fromUtf8(failure.Expected).arg(server.Url()))) << message.toStdString();
    EXPECT_FALSE(message.contains(client.Request.WindowsPassword)) << message.toStdString();
    // The wrong password begins with this word, so the check also catches a message that shows
    // only part of it or an encoded form of the rest.
    EXPECT_FALSE(message.contains("Clave")) << message.toStdString();
    // A failed operation must neither archive anything nor lose the inbox copy.
    EXPECT_EQ(QByteArray("<no file>"), ReadFile(root + "/archive/" + kCaseFolder + "/carta.pdf"));
    EXPECT_TRUE(QFileInfo::exists(root + "/inbox/" + kCaseFolder + "/carta.pdf"));
}

// The delete case expects the message about consulting the case's documents, with the inbox folder
// as address: deleting begins by listing that folder, and with the service down it is the listing
// that fails.
INSTANTIATE_TEST_SUITE_P(
    Casos, DocumentosFallas,
    ::testing::Values(
        TFailure{"ClaveErrada", "upload", false,
                 "No se pudo cargar el documento en el servidor de integración (%1archive/1/123/4711/VNmRuvel/carta.pdf): "
                 "el servicio rechazó el usuario de Windows \"jperez\"."},
        TFailure{"ServicioDetenidoCarga", "upload", true,
                 "No se pudo cargar el documento en el servidor de integración (%1archive/1/123/4711/VNmRuvel/carta.pdf): "
                 "no se pudo conectar con el servicio ("},
        TFailure{"ServicioDetenidoBorrado", "delete", true,
                 "No se pudo consultar los documentos del caso (%1inbox/1/123/4711/VNmRuvel/): "
                 "no se pudo conectar con el servicio ("},
        TFailure{"ServicioDetenidoConsulta", "fetch", true,
                 "No se pudo consultar los documentos del caso (%1inbox/1/123/4711/VNmRuvel/): "}),
    [](const auto& info) { return std::string(info.param.Name); });

// ------------------------------------------------------------------ https

struct TTlsCase {
    const char* Name;
    // Pointer to the TestCertificates method that supplies the key pair nginx will present.
    // Keeping the method rather than the pair means it is called only when the test runs.
    TestCertificates::KeyPair (TestCertificates::*Pair)() const;
    bool Accepted;
};

void PrintTo(const TTlsCase& tlsCase, std::ostream* os) { *os << tlsCase.Name; }

class DocumentosHttps : public ::testing::TestWithParam<TTlsCase> {};

TEST_P(DocumentosHttps, ServiceCertificateIsVerified)
{
    const TestCertificates& certificates = TestCertificates::Get();
    QTemporaryDir temp;
    const QString root = temp.filePath("root");
    QDir().mkpath(root);
    const QString local = temp.filePath("carta.pdf");
    WriteFile(local, kPdf);
    NginxDav server(temp.filePath("nginx"), root, (certificates.*GetParam().Pair)());
    ASSERT_TRUE(server.Running()) << server.ErrorLog().toStdString();
    // OpenSSL takes its default CA file from this variable, so it has to be set before the client
    // connects. It is cleared right after the attempt, and the catch in between makes sure a
    // refused upload reaches that line too.
    qputenv("SSL_CERT_FILE", certificates.TrustedCaFile().toUtf8());
    THTTPrioClientObject client;
    FillDecisionRequest(client);
    QString message;
    try {
        client.LoadInIntegrationServer(client.FileToByteArray(local), server.Url());
    } catch (const EDocumentServiceError& e) {
        message = e.Message();
    }
    qunsetenv("SSL_CERT_FILE");
    const QString archived = root + "/archive/" + kCaseFolder + "/carta.pdf";
    if (GetParam().Accepted) {
        // An empty message means no exception was caught. The file check then proves that the
        // document really arrived.
        EXPECT_EQ(QString(), message);
        EXPECT_EQ(kPdf, ReadFile(archived));
    } else {
        const QString start = "No se pudo cargar el documento en el servidor de integración (" + server.Url() +
                              "archive/1/123/4711/VNmRuvel/carta.pdf): no se pudo verificar el certificado del servicio (";
        EXPECT_TRUE(message.startsWith(start)) << message.toStdString();
        EXPECT_FALSE(message.contains(kPassword)) << message.toStdString();
        EXPECT_EQ(QByteArray("<no file>"), ReadFile(archived));
    }
}

// Only the first certificate may be accepted. The other two must fail with the same certificate
// error and leave nothing in the archive.
INSTANTIATE_TEST_SUITE_P(Certificados, DocumentosHttps,
                         ::testing::Values(TTlsCase{"DeConfianza", &TestCertificates::ForLoopback, true},
                                           TTlsCase{"CaDesconocida", &TestCertificates::FromUntrustedCa, false},
                                           TTlsCase{"OtroNombre", &TestCertificates::ForOtherName, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// ------------------------------------------------------------------ related-program links

class InfoAyuda : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt aborts when a widget is created without an application object, so this comes before
        // FWindow and its children.
        TApplication::EnsureQtApplication();
        // Replaces the launcher with one that notes the address and reports success, so no browser
        // opens. The lambda captures this fixture, so the earlier launcher kept in FPrevious must
        // be put back before the fixture is destroyed.
        FPrevious = TShellLauncher::SetLauncher({[this](const QUrl& url) {
                                                     FOpened << url.toString();
                                                     return true;
                                                 },
                                                 nullptr});
        FWindow = std::make_unique<QWidget>();
        Label9 = new QLabel(QStringLiteral("Identificación"), FWindow.get());
        Label10 = new QLabel(QStringLiteral("Nro. Contrato"), FWindow.get());
        FEdtCodEmpl = new TDBEdit(FWindow.get());
        FEdtNroCont = new TDBEdit(FWindow.get());
        // Ayuda is handed labels and never the data set. The buddy ties each label to its edit,
        // and the edit's data source and field lead on to the record.
        Label9->setBuddy(FEdtCodEmpl);
        Label10->setBuddy(FEdtNroCont);
        FRecords.FieldDefs().Add("COD_EMPL", ftFloat);
        FRecords.FieldDefs().Add("NRO_CONT", ftString, 20);
        FRecords.CreateDataSet();
        FRecords.Append();
        // Stored as a floating-point number but expected in links as 79123456, without a decimal
        // part or exponent.
        FRecords.FieldByName("COD_EMPL")->SetAsVariant(Variant(79123456.0));
        // The slash is there on purpose: a link must carry it as %2F, while a host parameter keeps
        // it as it is.
        FRecords.FieldByName("NRO_CONT")->SetAsVariant(Variant(QStringLiteral("C-2026/07")));
        FRecords.Post();
        FSource.SetDataSet(&FRecords);
        for (TDBEdit* edit : {FEdtCodEmpl, FEdtNroCont}) edit->SetDataSource(&FSource);
        FEdtCodEmpl->SetDataField("COD_EMPL");
        FEdtNroCont->SetDataField("NRO_CONT");
    }
    void TearDown() override { TShellLauncher::SetLauncher(FPrevious); }

    // Keys pair with labels by position, the first with Label9. Each CrearLlavesInformacion call
    // then gives the parameter name and the field it is read from: "cod_empl" with field
    // "COD_EMPL" yields cod_empl=79123456 in the link.
    void Registrar(const Variant& keys)
    {
        Ayuda.AsignarEventosMouseDown({Label9, Label10}, keys);
        Ayuda.CrearLlavesInformacion("cod_empl", "COD_EMPL", Label9);
        Ayuda.CrearLlavesInformacion("NRO_CONT", "NRO_CONT", Label10);
    }

    TShellLauncher::Launcher FPrevious;
    // Addresses in the order they were opened, so tests can check the number and sequence of
    // launches as well as the text.
    QStringList FOpened;
    std::unique_ptr<QWidget> FWindow;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    TDBEdit* FEdtCodEmpl = nullptr;
    TDBEdit* FEdtNroCont = nullptr;
    TClientDataSet FRecords{QStringLiteral("QryNmRuvel")};
    TDataSource FSource;
    TVInfoAyuda Ayuda;
};

TEST_F(InfoAyuda, RegistersTheTwoLabelsInOrderAsLinks)
{
    Registrar(VarArrayOf({Variant("https://suite.example/VBiEmple"), Variant("https://suite.example/VNmContr")}));
    EXPECT_EQ((QList<QLabel*>{Label9, Label10}), Ayuda.Etiquetas());
    EXPECT_EQ(QStringLiteral("https://suite.example/VBiEmple"), Ayuda.LlaveEnlace(Label9));
    EXPECT_EQ(QStringLiteral("https://suite.example/VNmContr"), Ayuda.LlaveEnlace(Label10));
    for (QLabel* label : {Label9, Label10}) {
        EXPECT_TRUE(label->font().underline()) << label->text().toStdString();
        EXPECT_EQ(Qt::PointingHandCursor, label->cursor().shape()) << label->text().toStdString();
    }
}

TEST_F(InfoAyuda, PressOnALabelOpensItsKeyWithTheRecordsValue)
{
    Registrar(VarArrayOf({Variant("https://suite.example/VBiEmple"), Variant("https://suite.example/VNmContr")}));
    QTest::mouseClick(Label10, Qt::LeftButton);
    QTest::mouseClick(Label9, Qt::LeftButton);
    // A right click must open nothing, which is why three clicks are expected to leave two
    // addresses.
    QTest::mouseClick(Label9, Qt::RightButton);
    EXPECT_EQ((QStringList{"https://suite.example/VNmContr?NRO_CONT=C-2026%2F07",
                           "https://suite.example/VBiEmple?cod_empl=79123456"}),
              FOpened);
}

struct TLinkKey {
    const char* Name;
    const char* Key;
    const char* Expected;
};

void PrintTo(const TLinkKey& key, std::ostream* os) { *os << key.Name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one InfoAyuda already has.
class InfoAyudaLlaves : public InfoAyuda, public ::testing::WithParamInterface<TLinkKey> {};

TEST_P(InfoAyudaLlaves, KeyBecomesTheLinkThatOpens)
{
    Registrar(VarArrayOf({Variant(QString::fromUtf8(GetParam().Key)), Variant("")}));
    QTest::mouseClick(Label9, Qt::LeftButton);
    QTest::mouseClick(Label10, Qt::LeftButton);  // an empty key is no link
    EXPECT_EQ(QStringList{QString::fromUtf8(GetParam().Expected)}, FOpened);
    EXPECT_EQ((QList<QLabel*>{Label9}), Ayuda.Etiquetas());
    EXPECT_FALSE(Label10->font().underline());
}

// The separator depends on the key: one that already has a query, such as ?modo=1, gets
// &cod_empl=79123456 appended, while one without gets ?cod_empl=79123456.
INSTANTIATE_TEST_SUITE_P(
    Llaves, InfoAyudaLlaves,
    ::testing::Values(TLinkKey{"Url", "http://127.0.0.1:1/VBiEmple?modo=1", "http://127.0.0.1:1/VBiEmple?modo=1&cod_empl=79123456"},
                      TLinkKey{"UrlSinConsulta", "https://suite.example/VBiEmple", "https://suite.example/VBiEmple?cod_empl=79123456"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(InfoAyuda, EmptyKeyListRegistersNoneAndDropsTheEarlierLinks)
{
    Registrar(VarArrayOf({Variant("https://suite.example/VBiEmple"), Variant("https://suite.example/VNmContr")}));
    // Registrar still names fields for both labels after the empty key list. That must not bring a
    // link back: underline, hand cursor and click action all have to be gone.
    Registrar(Variant(Variant::Array{}));
    EXPECT_EQ(QList<QLabel*>{}, Ayuda.Etiquetas());
    QTest::mouseClick(Label9, Qt::LeftButton);
    QTest::mouseClick(Label10, Qt::LeftButton);
    EXPECT_EQ(QStringList{}, FOpened);
    for (QLabel* label : {Label9, Label10}) {
        EXPECT_FALSE(label->font().underline()) << label->text().toStdString();
        EXPECT_EQ(Qt::ArrowCursor, label->cursor().shape()) << label->text().toStdString();
    }
}

// A key that is no URL names another program of the suite: the suite's host is started on its
// module, found under the suite's program folder or on drive C:.
class InfoAyudaProgramas : public InfoAyuda {
protected:
    void SetUp() override
    {
        // The base comes first: it builds the form and the record, and saves the original launcher
        // before this fixture installs its own.
        InfoAyuda::SetUp();
        ASSERT_TRUE(FProgramas.isValid());
        ASSERT_TRUE(FDriveC.isValid());
        // These two variables point the program folder and drive C: at temporary folders, so each
        // test decides exactly which programs are installed.
        qputenv("VNMRUVEL_PROGRAM_FOLDER", FProgramas.path().toUtf8());
        qputenv("VNMRUVEL_DRIVE_C", FDriveC.path().toUtf8());
        // TearDown restores these by index, so the order here and there has to match.
        FGlobals = {gStCodiUsua, gStProtocolo, gStAliasCnx};
        gStCodiUsua = QStringLiteral("ana");
        gStProtocolo = QStringLiteral("SQLITE");
        gStAliasCnx = QStringLiteral("/datos/vnmruvel.db");
        // Corresponds to the "--company", "1" pair in the expected host arguments, as the three
        // globals above do to the user, protocol and database.
        Application->Tag = 1;
        // Records the message and answers OK at once. A real dialog would wait for someone to
        // close it.
        Application->OnMessageDlg = [this](const QString& message, TMsgDlgType, const TMsgDlgButtons&) {
            FShown << message;
            return mrOk;
        };
        // The returned launcher is not kept, since FPrevious already holds the original and the
        // value returned here is just the base fixture's recorder.
        TShellLauncher::SetLauncher({[this](const QUrl& url) {
                                         FOpened << url.toString();
                                         return true;
                                     },
                                     [this](const QString& program, const QStringList& arguments) {
                                         // One list per start, with the program first and its
                                         // arguments after it, so a single comparison covers the
                                         // whole command line.
                                         FStarted << (QStringList{program} + arguments);
                                         return true;
                                     }});
    }
    void TearDown() override
    {
        qunsetenv("VNMRUVEL_PROGRAM_FOLDER");
        qunsetenv("VNMRUVEL_DRIVE_C");
        gStCodiUsua = FGlobals.value(0);
        gStProtocolo = FGlobals.value(1);
        gStAliasCnx = FGlobals.value(2);
        Application->Tag = 0;
        Application->OnMessageDlg = nullptr;
        // Runs last and puts the original launcher back, which drops the lambdas that point to
        // this fixture.
        InfoAyuda::TearDown();
    }

    // Puts a copy of `file` at `folder`/`name`, folders made as needed.
    static void Instalar(const QString& file, const QString& folder, const QString& name)
    {
        ASSERT_TRUE(QDir().mkpath(folder));
        // QFile::copy does not overwrite, so installing twice at the same place in one test fails
        // this check.
        ASSERT_TRUE(QFile::copy(file, QDir(folder).filePath(name))) << name.toStdString();
    }
    void InstalarAnfitrion() { Instalar(QStringLiteral(VNM_RECORDING_PROGRAM), FProgramas.path(), QStringLiteral("velkor-host")); }

    QTemporaryDir FProgramas;
    QTemporaryDir FDriveC;
    QStringList FGlobals;
    QStringList FShown;
    QList<QStringList> FStarted;
};

// Message decides which outcome is expected: when it is set, that text must be shown and nothing
// started; when it is nullptr, the host must start on Module and nothing be shown.
struct TProgramCase {
    const char* Name;
    const char* Key;
    const char* InstalledAt;  // the module's place, "{p}" the program folder, "{c}" drive C:; nullptr: nowhere
    const char* Module;       // the module the host is started on
    const char* Message;      // what the clerk is told instead; nullptr: nothing
};
void PrintTo(const TProgramCase& c, std::ostream* os) { *os << c.Name; }

class InfoAyudaProgramaRelacionado : public InfoAyudaProgramas, public ::testing::WithParamInterface<TProgramCase> {};

TEST_P(InfoAyudaProgramaRelacionado, APressStartsTheSuitesHostOnTheProgramsModule)
{
    const TProgramCase& c = GetParam();
    // The temporary folders are known only at run time, so the table holds {p} and {c}, and this
    // fills them in for paths and messages alike.
    auto place = [this](const char* text) {
        return QString::fromUtf8(text).replace("{p}", FProgramas.path()).replace("{c}", FDriveC.path());
    };
    // The host is installed in every case, so an expected message can only be about the related
    // module.
    InstalarAnfitrion();
    if (c.InstalledAt) {
        const QFileInfo module(place(c.InstalledAt));
        Instalar(QStringLiteral(VNM_STANDIN_MODULE), module.path(), module.fileName());
    }
    Registrar(VarArrayOf({Variant(QString::fromUtf8(c.Key)), Variant("")}));
    QTest::mouseClick(Label9, Qt::LeftButton);
    if (c.Message) {
        EXPECT_EQ(QStringList{place(c.Message)}, FShown);
        EXPECT_EQ(QList<QStringList>{}, FStarted);
    } else {
        EXPECT_EQ(QStringList{}, FShown);
        EXPECT_EQ((QList<QStringList>{{FProgramas.filePath("velkor-host"), "--module", place(c.Module), "--user", "ana",
                                       "--company", "1", "--database", "/datos/vnmruvel.db", "--params",
                                       "cod_empl=79123456"}}),
                  FStarted);
    }
    EXPECT_EQ(QStringList{}, FOpened);  // never a file:// link
}

INSTANTIATE_TEST_SUITE_P(
    Programas, InfoAyudaProgramaRelacionado,
    ::testing::Values(
        TProgramCase{"EnLaCarpetaDeProgramas", "VBiEmple.vrlx", "{p}/VBiEmple.vrlx", "{p}/VBiEmple.vrlx", nullptr},
        TProgramCase{"EnUnaSubcarpeta", "Empleados\\VBiEmple.vrlx", "{p}/Empleados/VBiEmple.vrlx",
                     "{p}/Empleados/VBiEmple.vrlx", nullptr},
        TProgramCase{"EnLaUnidadC", "C:\\Velkor\\Programas\\VBiEmple.vrlx", "{c}/Velkor/Programas/VBiEmple.vrlx",
                     "{c}/Velkor/Programas/VBiEmple.vrlx", nullptr},
        TProgramCase{"NoInstalado", "VBiEmple.vrlx", nullptr, nullptr,
                     "El programa relacionado \"VBiEmple.vrlx\" no está instalado: no se encontró \"{p}/VBiEmple.vrlx\"."},
        TProgramCase{"RutaQueSaleDeLaCarpeta", "..\\otros\\VBiEmple.vrlx", "{p}/VBiEmple.vrlx", nullptr,
                     "La ruta del programa relacionado \"..\\otros\\VBiEmple.vrlx\" no es válida."}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(InfoAyudaProgramas, OnPostgreSqlTheHostGetsTheServerAndTheDatabaseName)
{
    // The fixture does not save this global, so the test keeps it and puts it back right after the
    // click, before the comparison.
    const QString server = gStParSrv;
    gStProtocolo = QStringLiteral("POSTGRESQL");
    gStAliasCnx = QStringLiteral("vnmruvel");
    // The port stays attached to the host name and both travel as one --server argument. In the
    // SQLITE cases the expected command line has no --server at all.
    gStParSrv = QStringLiteral("db.example.org:5433");
    InstalarAnfitrion();
    Instalar(QStringLiteral(VNM_STANDIN_MODULE), FProgramas.path(), QStringLiteral("VBiEmple.vrlx"));
    Registrar(VarArrayOf({Variant("VBiEmple.vrlx"), Variant("")}));
    QTest::mouseClick(Label9, Qt::LeftButton);
    gStParSrv = server;
    EXPECT_EQ((QList<QStringList>{{FProgramas.filePath("velkor-host"), "--module", FProgramas.filePath("VBiEmple.vrlx"),
                                   "--user", "ana", "--company", "1", "--database", "vnmruvel", "--server",
                                   "db.example.org:5433", "--params", "cod_empl=79123456"}}),
              FStarted);
}

TEST_F(InfoAyudaProgramas, TheKeysTravelAsExtraParametersOfTheHost)
{
    FRecords.Edit();
    // Spaces and inner quotes together: the inner quotes are dropped and the whole name=value pair
    // is wrapped in one pair of quotes, so it stays a single parameter. The value without spaces
    // is left unquoted.
    FRecords.FieldByName("NRO_CONT")->SetAsVariant(Variant(QStringLiteral("C 2026 \"7\"")));
    FRecords.Post();
    Registrar(VarArrayOf({Variant("VBiEmple.vrlx"), Variant("VNmContr.vrlx")}));
    EXPECT_EQ(QStringLiteral("cod_empl=79123456"), Ayuda.ParametrosAdicionales(Label9));
    EXPECT_EQ(QStringLiteral("\"NRO_CONT=C 2026 7\""), Ayuda.ParametrosAdicionales(Label10));
}

TEST_F(InfoAyudaProgramas, WithTheProgramInstalledTheSuitesHostStartsOnIt)
{
    TShellLauncher::SetLauncher({});  // the real one: the recording stand-in of the host starts
    InstalarAnfitrion();
    Instalar(QStringLiteral(VNM_STANDIN_MODULE), FProgramas.path(), QStringLiteral("VNmContr.vrlx"));
    Registrar(VarArrayOf({Variant("VBiEmple.vrlx"), Variant("VNmContr.vrlx")}));
    QTest::mouseClick(Label10, Qt::LeftButton);
    EXPECT_EQ(QStringList{}, FShown);
    QFile recorded(FProgramas.filePath("velkor-host.args"));
    // The host runs as a separate process, so the test waits for the file for up to 200 × 50 ms =
    // 10 seconds.
    for (int i = 0; i < 200 && !recorded.exists(); ++i) QThread::msleep(50);
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    EXPECT_EQ((QStringList{"--module", FProgramas.filePath("VNmContr.vrlx"), "--user", "ana", "--company", "1", "--database",
                           "/datos/vnmruvel.db", "--params", "NRO_CONT=C-2026/07"}),
              QString::fromUtf8(recorded.readAll()).split(u'\n', Qt::SkipEmptyParts));
}

}  // namespace
