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
#include "support/ScopedUmask.h"
#include "support/TestCertificates.h"
#include "support/WebDavServers.h"
#include "support/QtPrinters.h"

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

#include <functional>
#include <memory>
#include <ostream>
#include <tuple>
#include <vector>

namespace {

const QString kPassword = QStringLiteral("Cl4ve-Secreta#77");
const QString kAccount = QStringLiteral("jperez");
// These path parts are the company, employee, case number and program that FillViewRequest sets,
// in that order, so the two must be changed together. The tests then find on disk what the client
// addresses from its Request.
const QString kCaseFolder = QStringLiteral("1/123/4711/VNmRuvel");
// The literal holds NULs, so its length comes from its size, without the terminating NUL.
constexpr char kPdfBytes[] = "%PDF-1.4\n\x00\x01\xff binary\r\n%%EOF\n";
// 27 bytes. Without the explicit size QByteArray would stop at the first NUL and keep just the 9
// bytes up to it, and the comparisons would no longer cover the binary part, the 0xff byte or the
// CRLF.
const QByteArray kPdf(kPdfBytes, sizeof kPdfBytes - 1);

// Makes the parent folders and replaces any earlier content. A failed ASSERT returns from this
// helper alone, so the calling test goes on; the helper has to return void for ASSERT to compile.
// The file is closed when the function returns, so a caller can read it back at once.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// A file that can't be opened gives the marker "<no file>" and not empty bytes, so a test can
// expect that a file is missing and tell that apart from an empty document.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return "<no file>";
    return file.readAll();
}

// Sets the four fields that make up the case's folder and no Windows account. The default case
// number leads to kCaseFolder; another one, such as 4713, leads to a neighbouring folder.
void FillViewRequest(THTTPrioClientObject& client, int32_t caseNumber = 4711)
{
    client.Request.Company = 1;
    client.Request.Employee = 123;
    client.Request.Case = caseNumber;
    client.Request.Program = "VNmRuvel";
}

// Adds the account that the uploads and deletions against the password-protected servers use. The
// password is a parameter so that DocumentosFallas can send a wrong one.
void FillDecisionRequest(THTTPrioClientObject& client, const QString& password = kPassword)
{
    FillViewRequest(client);
    client.Request.RequestCode = 501;
    client.Request.CaseSecond = 4711;
    client.Request.WindowsAccount = kAccount;
    client.Request.WindowsPassword = password;
}

// ------------------------------------------------------------------ both backends

enum class Backend { Folder, WebDav, Apache };

// The result is also the last part of the test names, so each case must return a distinct text of
// letters, digits and underscores. The switch has no default, which lets the compiler warn about
// an enumerator added without a name; the return after it serves values outside the enumeration.
const char* BackendName(Backend backend)
{
    switch (backend) {
    case Backend::Folder:
        return "Carpeta";
    case Backend::WebDav:
        return "WebDAV";
    case Backend::Apache:
        return "Apache";
    }
    return "?";
}

// GoogleTest finds this overload by argument-dependent lookup when it prints the parameter, so it
// has to stay in the namespace of Backend.
void PrintTo(Backend backend, std::ostream* os)
{
    *os << BackendName(backend);
}

// Runs the same tests against each backend. A test hands the client FKey alone, so the client has
// to tell a folder from a service by the key itself. Results are checked directly under FRoot on
// the disk, which is also the folder the servers serve.
class Documentos : public ::testing::TestWithParam<Backend> {
protected:
    // An ASSERT that fails here keeps the test body from running, so a server that didn't start is
    // reported with its own error log and not as a string of wrong answers from the client.
    void SetUp() override
    {
        ASSERT_TRUE(FTemp.isValid());
        FRoot = FTemp.filePath("root");
        QDir().mkpath(FRoot);
        if (GetParam() == Backend::WebDav) {
            FServer = std::make_unique<NginxDav>(FTemp.filePath("nginx"), FRoot, kAccount, kPassword);
            ASSERT_TRUE(FServer->Running()) << FServer->ErrorLog().toStdString();
            FKey = FServer->Url();
        } else if (GetParam() == Backend::Apache) {
            // Apache, serving as another user, must reach into the test's folder.
            QFile(FTemp.path())
                .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup
                                | QFile::ExeOther);
            FApache = std::make_unique<ApacheDav>(FTemp.filePath("apache"), FRoot, kAccount, kPassword);
            ASSERT_TRUE(FApache->Running()) << FApache->ErrorLog().toStdString();
            FKey = FApache->Url();
        } else {
            // The folder backend has no address; its key is the plain path of the root.
            FKey = FRoot;
        }
    }

    // Writes a file of the served tree.
    void Put(const QString& path, const QByteArray& bytes) const
    {
        WriteFile(path, bytes);
        // FApache is null for the other two backends. The call comes after the write because the
        // new file, and the folders made for it, don't exist before.
        if (FApache) FApache->Share();
    }

    // Inbox is where the client looks for a case's document and deletes it; Archive is where an
    // upload ends. Both have the same path below their first folder.
    QString Inbox(const QString& name) const { return FRoot + "/inbox/" + kCaseFolder + '/' + name; }
    QString Archive(const QString& name) const { return FRoot + "/archive/" + kCaseFolder + '/' + name; }

    // Declared before the servers and so destroyed after them: the folder that holds their files
    // is removed when they are gone.
    QTemporaryDir FTemp;
    QString FRoot;
    QString FKey;
    std::unique_ptr<NginxDav> FServer;
    std::unique_ptr<ApacheDav> FApache;
};

TEST_P(Documentos, FetchGivesTheInboxDocumentAndItsName)
{
    Put(Inbox("carta.pdf"), kPdf);
    // A document of the neighbouring case 4712. A client that searched the employee's folder and
    // not the case's own could return this one.
    Put(FRoot + "/inbox/1/123/4712/VNmRuvel/otro.pdf", "otro caso");
    THTTPrioClientObject client;
    FillViewRequest(client);
    EXPECT_EQ(kPdf, client.GetFileUploadByKey(FKey));
    EXPECT_EQ(QStringLiteral("carta.pdf"), client.GetFileNameByKey(FKey));
}

TEST_P(Documentos, NameThatComesToNothingIsRefused)
{
    // On the test's file system a backslash is an ordinary character, so this makes a file whose
    // whole name is "sub\". Whatever follows the last separator is empty, which leaves no name to
    // give the document.
    Put(Inbox("sub\\"), kPdf);
    THTTPrioClientObject client;
    FillViewRequest(client);
    try {
        client.GetFileNameByKey(FKey);
        // Reached when the call returns normally. FAIL records the failure and returns from the
        // test, so a missing refusal can't pass unnoticed.
        FAIL() << "no error";
    } catch (const EDocumentServiceError& e) {
        EXPECT_EQ(QStringLiteral("El servicio de documentos dio un nombre de archivo no válido: \"sub\\\"."),
                  e.Message());
    }
}

TEST_P(Documentos, CaseWithoutDocumentGivesTheEmptyAnswer)
{
    Put(FRoot + "/inbox/1/123/4712/VNmRuvel/otro.pdf", "otro caso");
    // The loop covers two ways of having no document: case 4711 has no folder at all, while 4713
    // has a folder with nothing in it. Neither may end in an error, and the document of case 4712
    // must not turn up in either.
    QDir().mkpath(FRoot + "/inbox/1/123/4713/VNmRuvel");
    for (int32_t caseNumber : {4711, 4713}) {
        THTTPrioClientObject client;
        FillViewRequest(client, caseNumber);
        // Qt compares a null and an empty QByteArray as equal, and likewise QString, so these two
        // checks hold for either form of the answer.
        EXPECT_EQ(QByteArray(), client.GetFileUploadByKey(FKey)) << caseNumber;
        EXPECT_EQ(QString(), client.GetFileNameByKey(FKey)) << caseNumber;
    }
}

TEST_P(Documentos, UploadFilesTheReadDocumentUnderArchive)
{
    // Outside FRoot, so the local copy isn't part of the served tree and can't be mistaken for the
    // uploaded one.
    const QString local = FTemp.filePath("Integracion/carta.pdf");
    WriteFile(local, kPdf);
    THTTPrioClientObject client;
    FillDecisionRequest(client);
    // This call matters for more than the bytes. LoadInIntegrationServer receives no file name,
    // and the inbox is empty here, so "carta.pdf" can only come from this earlier read on the same
    // client. Reading with one client and uploading with another would lose the name.
    const QByteArray bytes = client.FileToByteArray(local);
    EXPECT_EQ(kPdf, bytes);
    client.LoadInIntegrationServer(bytes, FKey);
    EXPECT_EQ(kPdf, ReadFile(Archive("carta.pdf")));
    EXPECT_FALSE(QFileInfo::exists(Inbox("carta.pdf")));
}

TEST_P(Documentos, DeleteRemovesTheInboxCopyOnly)
{
    Put(Inbox("carta.pdf"), kPdf);
    // The same name in the archive and another case's document in the inbox: a deletion that went
    // by name alone, or took in the employee's whole folder, would remove one of them.
    Put(Archive("carta.pdf"), kPdf);
    Put(FRoot + "/inbox/1/123/4712/VNmRuvel/otro.pdf", "otro caso");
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
    // The program code is the last part of the folder's path. Joined as it stands,
    // 1/123/4711/../VNmRuvel would lead to 1/123/VNmRuvel, outside the case. Without the check the
    // call would give the empty answer of a missing folder, and the test would reach FAIL.
    client.Request.Program = "../VNmRuvel";
    try {
        client.GetFileUploadByKey(FKey);
        FAIL() << "no error";
    } catch (const EDocumentServiceError& e) {
        EXPECT_EQ(QStringLiteral("El código de programa de la solicitud no es válido: \"../VNmRuvel\"."), e.Message());
    }
}

// The lambda replaces the numeric suffix, so a case is listed as
// Backends/Documentos.DeleteRemovesTheInboxCopyOnly/WebDAV and can be picked with a filter by that
// name.
INSTANTIATE_TEST_SUITE_P(Backends, Documentos, ::testing::Values(Backend::Folder, Backend::WebDav, Backend::Apache),
                         [](const auto& info) { return std::string(BackendName(info.param)); });

// ------------------------------------------------------------------ names that are no plain file name

struct TBadName {
    // Becomes part of the test's name, which GoogleTest limits to letters, digits and underscores.
    // That is why the odd characters stay in File.
    const char* Name;
    const char* File;  // the file's name in the case's inbox folder
    // Differs from File where the name holds a control character: the refusal shows a newline as
    // %0A and a tab as %09, so the message stays on one line.
    const char* Shown;  // the name as the refusal shows it
};

// Without this overload GoogleTest prints the raw bytes of the struct, here pointers that tell a
// reader nothing and can change from run to run.
void PrintTo(const TBadName& bad, std::ostream* os)
{
    *os << bad.Name;
}

class DocumentosNombresInvalidos : public ::testing::TestWithParam<std::tuple<Backend, TBadName>> { };

// Every request that would use the name refuses it, and nothing of the service changes.
TEST_P(DocumentosNombresInvalidos, EveryOperationRefusesTheName)
{
    const auto& [backend, bad] = GetParam();
    QTemporaryDir temp;
    const QString root = temp.filePath("root");
    const QString inbox = root + "/inbox/" + kCaseFolder + '/';
    // Written before a server starts and before the folder's permissions are opened for Apache, so
    // the document is in place when the first request comes.
    WriteFile(inbox + QString::fromUtf8(bad.File), kPdf);
    // Declared after temp so that a running server is stopped before its folder is removed. For
    // the folder backend both pointers stay null and the key is the root's path.
    std::unique_ptr<NginxDav> nginx;
    std::unique_ptr<ApacheDav> apache;
    QString key = root;
    if (backend == Backend::WebDav) {
        nginx = std::make_unique<NginxDav>(temp.filePath("nginx"), root, kAccount, kPassword);
        ASSERT_TRUE(nginx->Running()) << nginx->ErrorLog().toStdString();
        key = nginx->Url();
    } else if (backend == Backend::Apache) {
        // QTemporaryDir makes its folder for its owner alone. The execute bits for group and
        // others let Apache's user pass through to the served tree without being able to list this
        // folder.
        QFile(temp.path())
            .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
        apache = std::make_unique<ApacheDav>(temp.filePath("apache"), root, kAccount, kPassword);
        ASSERT_TRUE(apache->Running()) << apache->ErrorLog().toStdString();
        key = apache->Url();
    }
    // One call of arg() fills the message. A further arg() on the result would go wrong for names
    // such as "%2e%2e", where it would take the "%2" for a place marker of its own.
    const QString expected = QStringLiteral("El servicio de documentos dio un nombre de archivo no válido: \"%1\".")
                                 .arg(QString::fromUtf8(bad.Shown));
    // The upload gets its bytes directly, with no FileToByteArray before it. With no local file
    // read, the client takes the name from the case's inbox, and so meets the bad name like the
    // other three operations.
    const std::vector<std::pair<const char*, std::function<void(THTTPrioClientObject&)>>> operations = {
        {"GetFileUploadByKey", [&](THTTPrioClientObject& c) { c.GetFileUploadByKey(key); }},
        {"GetFileNameByKey", [&](THTTPrioClientObject& c) { c.GetFileNameByKey(key); }},
        {"DeleteFileByKey", [&](THTTPrioClientObject& c) { c.DeleteFileByKey(key); }},
        {"LoadInIntegrationServer", [&](THTTPrioClientObject& c) { c.LoadInIntegrationServer(kPdf, key); }},
    };
    for (const auto& [operation, run] : operations) {
        // A new client for each operation, so a name kept from one call can't influence the next.
        THTTPrioClientObject client;
        FillDecisionRequest(client);
        // Stays as it is when the operation doesn't refuse. The comparison below then fails and
        // names the operation, and the loop goes on to the others.
        QString message = QStringLiteral("<no error>");
        try {
            run(client);
        } catch (const EDocumentServiceError& e) {
            message = e.Message();
        }
        EXPECT_EQ(expected, message) << operation;
    }
    EXPECT_EQ(kPdf, ReadFile(inbox + QString::fromUtf8(bad.File)));
    // The archive folder itself must be missing: the upload has to refuse the name before it makes
    // the first folder, not just before it writes the file.
    EXPECT_FALSE(QFileInfo::exists(root + "/archive"));
}

// Each of the three backends runs with each of the five names, 15 cases in all. "%2e%2e" and
// "a%2Fcarta.pdf" are the literal names on the disk; decoded once too often they would become ".."
// and "a/carta.pdf". "sub\carta.pdf" is refused whole, not cut down to the plain name after the
// backslash.
INSTANTIATE_TEST_SUITE_P(
    Nombres, DocumentosNombresInvalidos,
    ::testing::Combine(::testing::Values(Backend::Folder, Backend::WebDav, Backend::Apache),
                       ::testing::Values(TBadName {"CarpetaEnElNombre", "sub\\carta.pdf", "sub\\carta.pdf"},
                                         TBadName {"PuntosCodificados", "%2e%2e", "%2e%2e"},
                                         TBadName {"BarraCodificada", "a%2Fcarta.pdf", "a%2Fcarta.pdf"},
                                         TBadName {"SaltoDeLinea", "carta\n.pdf", "carta%0A.pdf"},
                                         TBadName {"Tabulador", "\tcarta.pdf", "%09carta.pdf"})),
    [](const auto& info) {
        // Gives names such as WebDAV_PuntosCodificados; the backend's part is needed because each
        // bad name occurs once per backend and the names must be unique.
        return std::string(BackendName(std::get<0>(info.param))) + "_" + std::get<1>(info.param).Name;
    });

// ------------------------------------------------------------------ a hostile service

const QString kInboxPath = QStringLiteral("/inbox/1/123/4711/VNmRuvel/");

// One listing with a single entry, and the refusal it must lead to. The same refusal is expected
// from the four operations, since each of them starts from the listing.
struct THostileListing {
    const char* Name;
    const char* Href;  // the listing's href; a leading "+" stands for the case's inbox folder, {NUL} for a NUL byte
    const char* Expected;  // the refusal's message, or its start when it ends in "..."
};

void PrintTo(const THostileListing& listing, std::ostream* os)
{
    *os << listing.Name;
}

// The two plain TESTs further down use the same suite name without this fixture. The cases
// instantiated from it carry the prefix "Listados/", so GoogleTest keeps them as a separate suite.
class DocumentosServicioHostil : public ::testing::TestWithParam<THostileListing> { };

// Whatever the listing names, the client sends the listing's PROPFIND of the case's folder and
// nothing else: no GET, DELETE or PUT, least of all outside the case's folder.
TEST_P(DocumentosServicioHostil, NoRequestLeavesTheCaseFolder)
{
    const THostileListing& listing = GetParam();
    QTemporaryDir temp;
    // One server for the four operations, so its record of requests grows through the whole loop
    // and is compared once at the end.
    HostileDav server(temp.path());
    ASSERT_TRUE(server.Running());
    QByteArray href = listing.Href;
    // Takes the place of the leading "+": "+a%2Fb" becomes "/inbox/1/123/4711/VNmRuvel/a%2Fb". An
    // href without it, such as "/etc/passwd", goes out unchanged.
    if (href.startsWith('+')) href = kInboxPath.toUtf8() + href.mid(1);
    // Href is a C string, so a real NUL in the literal would end it there. The marker is exchanged
    // for the byte once the text is in a QByteArray, which carries its own length.
    href.replace("{NUL}", QByteArray(1, '\0'));
    server.SetListing({href});
    const QString propfind = "PROPFIND " + kInboxPath;
    const QString expected = QString::fromUtf8(listing.Expected);

    const std::vector<std::pair<const char*, std::function<void(THTTPrioClientObject&)>>> operations = {
        {"GetFileUploadByKey", [&](THTTPrioClientObject& c) { c.GetFileUploadByKey(server.Url()); }},
        {"GetFileNameByKey", [&](THTTPrioClientObject& c) { c.GetFileNameByKey(server.Url()); }},
        {"DeleteFileByKey", [&](THTTPrioClientObject& c) { c.DeleteFileByKey(server.Url()); }},
        {"LoadInIntegrationServer", [&](THTTPrioClientObject& c) { c.LoadInIntegrationServer(kPdf, server.Url()); }},
    };
    QStringList expectedRequests;
    for (const auto& [operation, run] : operations) {
        THTTPrioClientObject client;
        FillViewRequest(client);
        QString message = QStringLiteral("<no error>");
        try {
            run(client);
        } catch (const EDocumentServiceError& e) {
            message = e.Message();
        }
        // Messages that end in "..." hold a %1 for the service's address and go on with a text the
        // test doesn't fix. The others are compared as they stand: they may contain literal
        // sequences such as "%2e%2e", which arg() would take for place markers.
        if (expected.endsWith("..."))
            EXPECT_TRUE(message.startsWith(expected.chopped(3).arg(server.Url())))
                << operation << ": " << message.toStdString();
        else EXPECT_EQ(expected, message) << operation;
        // One listing request per operation, so four equal entries in the end. Comparing the
        // complete list in order is what shows that no other request was sent.
        expectedRequests << propfind;
    }
    EXPECT_EQ(expectedRequests, server.Requests());
}

// Names are decoded once: "+%2e%2e" is refused as "..", while "+%252e%252e" becomes "%2e%2e" and
// is refused in that form. An entry for another host is shown by its path alone. The five steps up
// in SubiendoDesdeElCaso would lead from the case's folder to the server's root. The encoded NUL
// is refused as a name, but "&#0;" and a raw NUL aren't allowed in XML, so there the whole answer
// can't be read and the message is a different one.
INSTANTIATE_TEST_SUITE_P(
    Listados, DocumentosServicioHostil,
    ::testing::Values(
        THostileListing {"DosPuntos", "+..", "El servicio de documentos dio un nombre de archivo no válido: \"..\"."},
        THostileListing {"DosPuntosCodificados", "+%2e%2e",
                         "El servicio de documentos dio un nombre de archivo no válido: \"..\"."},
        THostileListing {"DosPuntosMayusculas", "+%2E%2E",
                         "El servicio de documentos dio un nombre de archivo no válido: \"..\"."},
        THostileListing {"DosPuntosDobleCodificados", "+%252e%252e",
                         "El servicio de documentos dio un nombre de archivo no válido: \"%2e%2e\"."},
        THostileListing {"Punto", "+.", "El servicio de documentos dio un nombre de archivo no válido: \".\"."},
        THostileListing {"PuntoCodificado", "+%2e",
                         "El servicio de documentos dio un nombre de archivo no válido: \".\"."},
        THostileListing {"Separador", "+a/b", "El servicio de documentos dio un nombre de archivo no válido: \"a/b\"."},
        THostileListing {"SeparadorCodificado", "+a%2Fb",
                         "El servicio de documentos dio un nombre de archivo no válido: \"a/b\"."},
        THostileListing {"BarraInvertida", "+a%5Cb",
                         "El servicio de documentos dio un nombre de archivo no válido: \"a\\b\"."},
        THostileListing {"RutaAbsoluta", "/etc/passwd",
                         "El servicio de documentos dio un nombre de archivo no válido: \"/etc/passwd\"."},
        THostileListing {"OtroServidor", "http://127.0.0.1:1/etc/passwd",
                         "El servicio de documentos dio un nombre de archivo no válido: \"/etc/passwd\"."},
        THostileListing {
            "SubiendoDesdeElCaso", "+../../../../../VNmRuvel/carta.pdf",
            "El servicio de documentos dio un nombre de archivo no válido: \"../../../../../VNmRuvel/carta.pdf\"."},
        THostileListing {"NulCodificado", "+carta%00.pdf",
                         "El servicio de documentos dio un nombre de archivo no válido: \"carta%00.pdf\"."},
        THostileListing {"NulEnElXml", "+carta&#0;.pdf",
                         "No se pudo consultar los documentos del caso (%1inbox/1/123/4711/VNmRuvel/): "
                         "la respuesta del servicio no se pudo leer: ..."},
        THostileListing {"NulCrudo", "+carta{NUL}.pdf",
                         "No se pudo consultar los documentos del caso (%1inbox/1/123/4711/VNmRuvel/): "
                         "la respuesta del servicio no se pudo leer: ..."},
        THostileListing {"SaltoDeLinea", "+carta%0D%0A.pdf",
                         "El servicio de documentos dio un nombre de archivo no válido: \"carta%0D%0A.pdf\"."}),
    [](const auto& info) { return std::string(info.param.Name); });

// A listing with one hostile name among good ones is refused as a whole.
TEST(DocumentosServicioHostil, OneHostileNameRefusesTheWholeListing)
{
    QTemporaryDir temp;
    HostileDav server(temp.path());
    ASSERT_TRUE(server.Running());
    // The bad name stands between two good ones. A client that checked and deleted entry by entry
    // would already have removed a.pdf when it reached "..".
    server.SetListing({(kInboxPath + "a.pdf").toUtf8(), (kInboxPath + "..").toUtf8(), (kInboxPath + "z.pdf").toUtf8()});
    THTTPrioClientObject client;
    FillViewRequest(client);
    try {
        client.DeleteFileByKey(server.Url());
        FAIL() << "no error";
    } catch (const EDocumentServiceError& e) {
        EXPECT_EQ(QStringLiteral("El servicio de documentos dio un nombre de archivo no válido: \"..\"."), e.Message());
    }
    // Just the listing was asked for, so a.pdf was not deleted before the refusal.
    EXPECT_EQ(QStringList {"PROPFIND " + kInboxPath}, server.Requests());
}

// A good name reaches the requests percent-encoded, within the case's folder; the upload makes
// the missing folders one level at a time, from the top, before it puts the file.
TEST(DocumentosServicioHostil, GoodNameIsEncodedAndTheUploadMakesEachFolder)
{
    QTemporaryDir temp;
    HostileDav server(temp.path());
    ASSERT_TRUE(server.Running());
    // Decodes to "acta de pago ñ%?#..pdf": %C3%B1 is ñ in UTF-8, and %25, %3F and %23 are
    // characters that would change the meaning of a URL if sent bare. The two dots inside the name
    // are allowed; the refusals above concern a name that is ".." as a whole.
    const QString encoded = QStringLiteral("acta%20de%20pago%20%C3%B1%25%3F%23..pdf");
    server.SetListing({(kInboxPath + encoded).toUtf8()});
    THTTPrioClientObject client;
    FillViewRequest(client);
    EXPECT_EQ(QByteArray("documento"), client.GetFileUploadByKey(server.Url()));
    EXPECT_EQ(QStringLiteral("acta de pago ñ%?#..pdf"), client.GetFileNameByKey(server.Url()));
    // No local file was read with this client, so the upload asks for the listing again and files
    // the bytes under the name found there.
    client.LoadInIntegrationServer(kPdf, server.Url());
    client.DeleteFileByKey(server.Url());
    const QString archive = QStringLiteral("/archive/1/123/4711/VNmRuvel/");
    // In order: the fetch lists and gets, the name query just lists, the upload lists, makes five
    // folders and puts, and the deletion lists and deletes: 12 requests. The listing is asked for
    // anew each time. The folders must go from the top down because WebDAV refuses to make a
    // collection whose parent is missing.
    EXPECT_EQ((QStringList {"PROPFIND " + kInboxPath, "GET " + kInboxPath + encoded, "PROPFIND " + kInboxPath,
                            "PROPFIND " + kInboxPath, "MKCOL /archive/", "MKCOL /archive/1/", "MKCOL /archive/1/123/",
                            "MKCOL /archive/1/123/4711/", "MKCOL " + archive, "PUT " + archive + encoded,
                            "PROPFIND " + kInboxPath, "DELETE " + kInboxPath + encoded}),
              server.Requests());
}

// ------------------------------------------------------------------ no service configured

struct TBlankKey {
    const char* Name;
    const char* Key;
};

void PrintTo(const TBlankKey& key, std::ostream* os)
{
    *os << key.Name;
}

class DocumentosSinServicio : public ::testing::TestWithParam<TBlankKey> { };

// An empty key would mean the folder the program runs in: nothing there is read, written or
// deleted, whatever the operation.
TEST_P(DocumentosSinServicio, BlankKeyIsRefusedBeforeAnythingIsTouched)
{
    QTemporaryDir temp;
    // Lies exactly where the relative path inbox/1/123/4711/VNmRuvel leads once the temporary
    // folder is the current one. If a blank key were let through, the client would find and could
    // delete this document.
    const QString inbox = temp.filePath("inbox/" + kCaseFolder + "/carta.pdf");
    WriteFile(inbox, kPdf);
    const QString previous = QDir::currentPath();
    // The current folder belongs to the whole process, so it is put back below, before temp is
    // removed and before other tests run.
    ASSERT_TRUE(QDir::setCurrent(temp.path()));
    // The lambdas need no capture, since GetParam is a static function of the fixture.
    const std::vector<std::pair<const char*, std::function<void(THTTPrioClientObject&)>>> operations = {
        {"GetFileUploadByKey",
         [](THTTPrioClientObject& c) { c.GetFileUploadByKey(QString::fromUtf8(GetParam().Key)); }},
        {"GetFileNameByKey", [](THTTPrioClientObject& c) { c.GetFileNameByKey(QString::fromUtf8(GetParam().Key)); }},
        {"DeleteFileByKey", [](THTTPrioClientObject& c) { c.DeleteFileByKey(QString::fromUtf8(GetParam().Key)); }},
        {"LoadInIntegrationServer",
         [](THTTPrioClientObject& c) { c.LoadInIntegrationServer(kPdf, QString::fromUtf8(GetParam().Key)); }},
    };
    for (const auto& [operation, run] : operations) {
        THTTPrioClientObject client;
        FillDecisionRequest(client);
        QString message = QStringLiteral("<no error>");
        try {
            run(client);
        } catch (const EDocumentServiceError& e) {
            message = e.Message();
        }
        EXPECT_EQ(
            QStringLiteral(
                "No hay un servicio de documentos configurado para la empresa: WES_URLU y RUT_CONT están vacíos."),
            message)
            << operation;
    }
    QDir::setCurrent(previous);
    EXPECT_EQ(kPdf, ReadFile(inbox));
    // A single entry at the top: the refused upload didn't leave an "archive" folder beside the
    // inbox.
    EXPECT_EQ(QStringList {"inbox"}, QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot));
}

// Spaces, tabs and line ends count as blank as well, so a check for the empty string alone
// wouldn't pass these cases.
INSTANTIATE_TEST_SUITE_P(Claves, DocumentosSinServicio,
                         ::testing::Values(TBlankKey {"Vacia", ""}, TBlankKey {"Blancos", "   "},
                                           TBlankKey {"Tabulador", "\t \r\n"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// ------------------------------------------------------------------ local files

TEST(DocumentosArchivo, ByteArrayToFileWritesExactlyTheBytes)
{
    QTemporaryDir temp;
    const QString path = temp.filePath("carta.pdf");
    // More than 50 bytes against the 27 of kPdf. If the file were overwritten without being cut
    // first, the end of the old text would remain after the new document.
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
        // Just the start is compared, because the reason after the colon depends on the system.
        // The type differs too: trouble with a local file is an EInOutError, trouble with the
        // document service an EDocumentServiceError.
        EXPECT_TRUE(e.Message().startsWith("No se pudo leer el documento " + path + ": ")) << e.Message().toStdString();
    }
}

TEST(DocumentosArchivo, WriteIntoAMissingFolderIsAnInputOutputError)
{
    QTemporaryDir temp;
    // ByteArrayToFile doesn't make missing folders, unlike the upload, which makes those of the
    // archive. A caller has to see to the local folder first.
    const QString path = temp.filePath("falta/carta.pdf");
    THTTPrioClientObject client;
    try {
        client.ByteArrayToFile(kPdf, path);
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_TRUE(e.Message().startsWith("No se pudo escribir el documento " + path + ": "))
            << e.Message().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(path));
}

// ------------------------------------------------------------------ modes of the files written

struct TModeCase {
    const char* Name;
    bool Existing;  // a file of mode 0644 is there before
};

void PrintTo(const TModeCase& modeCase, std::ostream* os)
{
    *os << modeCase.Name;
}

class DocumentosModos : public ::testing::TestWithParam<TModeCase> { };

// The documents are the employees' own: their owner alone reads them, whatever the umask.
TEST_P(DocumentosModos, WrittenDocumentsAreTheOwnersOnlyUnderUmask022)
{
    // Under this umask a file created in the ordinary way gets mode 0644, so a mode of 0600 at the
    // end must come from the client itself.
    ScopedUmask mask(022);
    QTemporaryDir temp;
    const QString fetched = temp.filePath("Integracion/carta.pdf");
    const QString root = temp.filePath("root");
    const QString archived = root + "/archive/" + kCaseFolder + "/carta.pdf";
    if (GetParam().Existing) {
        // Writing into an existing file keeps its mode. These two files start readable by others,
        // so the case fails if the client sets the mode just on files it creates.
        for (const QString& path : {fetched, archived}) {
            WriteFile(path, "antes");
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
            // Checks the starting point. If the files were already 0600 here, the test would pass
            // without showing anything.
            ASSERT_EQ(QStringLiteral("0644"), FileMode(path));
        }
    } else {
        // The local folder must exist for ByteArrayToFile to succeed. The archive's folders are
        // left out on purpose, since the upload makes them.
        QDir().mkpath(temp.filePath("Integracion"));
    }
    THTTPrioClientObject client;
    FillDecisionRequest(client);
    client.ByteArrayToFile(kPdf, fetched);
    // The key is a plain path, so the upload goes to a folder on disk and the mode of the archived
    // file can be read directly. FileToByteArray runs first and gives the upload its file name.
    client.LoadInIntegrationServer(client.FileToByteArray(fetched), root);
    EXPECT_EQ(QStringLiteral("0600"), FileMode(fetched));
    EXPECT_EQ(QStringLiteral("0600"), FileMode(archived));
    EXPECT_EQ(kPdf, ReadFile(archived));
}

INSTANTIATE_TEST_SUITE_P(Modos, DocumentosModos,
                         ::testing::Values(TModeCase {"Nuevo", false}, TModeCase {"Existente", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// ------------------------------------------------------------------ the service's refusals

struct TFailure {
    const char* Name;
    // The test compares the first two; any other text runs the fetch.
    const char* Operation;  // "upload", "delete", "fetch"
    // Chooses the kind of failure: true stops the service and sends the right password, false
    // leaves it running and sends a wrong one.
    bool StopServer;
    const char* Expected;  // what the message holds (%1: the service's address)
};

void PrintTo(const TFailure& failure, std::ostream* os)
{
    *os << failure.Name;
}

class DocumentosFallas : public ::testing::TestWithParam<TFailure> { };

// Checks three things on each failure: the message says what failed and at which address, it
// doesn't contain the password, and the files on the server are as they were.
TEST_P(DocumentosFallas, MessageIsClearAndCarriesNoPassword)
{
    const TFailure& failure = GetParam();
    QTemporaryDir temp;
    const QString root = temp.filePath("root");
    QDir().mkpath(root);
    WriteFile(root + "/inbox/" + kCaseFolder + "/carta.pdf", kPdf);
    const QString local = temp.filePath("carta.pdf");
    WriteFile(local, kPdf);
    NginxDav server(temp.filePath("nginx"), root, kAccount, kPassword);
    ASSERT_TRUE(server.Running()) << server.ErrorLog().toStdString();
    // Stopped after it has run, so Url() gives an address in the proper form at which nothing
    // answers any more.
    if (failure.StopServer) server.Stop();

    THTTPrioClientObject client;
    FillDecisionRequest(client, failure.StopServer ? kPassword : QStringLiteral("Clave-Errada!9"));
    const QString operation = failure.Operation;
    QString message;
    try {
        if (operation == "upload") client.LoadInIntegrationServer(client.FileToByteArray(local), server.Url());
        else if (operation == "delete") client.DeleteFileByKey(server.Url());
        else client.GetFileUploadByKey(server.Url());
        FAIL() << "no error";
    } catch (const EDocumentServiceError& e) {
        message = e.Message();
    }
    // The expected text is a part of the message and not the whole, so the system's own reason may
    // follow it.
    EXPECT_TRUE(message.contains(QString::fromUtf8(failure.Expected).arg(server.Url()))) << message.toStdString();
    EXPECT_FALSE(message.contains(client.Request.WindowsPassword)) << message.toStdString();
    // Catches a message that holds just the beginning of the wrong password, which the check for
    // the complete one would miss.
    EXPECT_FALSE(message.contains("Clave")) << message.toStdString();
    EXPECT_EQ(QByteArray("<no file>"), ReadFile(root + "/archive/" + kCaseFolder + "/carta.pdf"));
    EXPECT_TRUE(QFileInfo::exists(root + "/inbox/" + kCaseFolder + "/carta.pdf"));
}

// The upload's messages name the archive path straight away: the file was read locally, so no
// listing comes before. A deletion against a stopped service already fails on the listing, which
// is why its message speaks of consulting the documents. The texts that end in "(" are followed by
// the system's reason. A refused account is named in the message.
INSTANTIATE_TEST_SUITE_P(
    Casos, DocumentosFallas,
    ::testing::Values(
        TFailure {
            "ClaveErrada", "upload", false,
            "No se pudo cargar el documento en el servidor de integración (%1archive/1/123/4711/VNmRuvel/carta.pdf): "
            "el servicio rechazó el usuario de Windows \"jperez\"."},
        TFailure {
            "ServicioDetenidoCarga", "upload", true,
            "No se pudo cargar el documento en el servidor de integración (%1archive/1/123/4711/VNmRuvel/carta.pdf): "
            "no se pudo conectar con el servicio ("},
        TFailure {"ServicioDetenidoBorrado", "delete", true,
                  "No se pudo consultar los documentos del caso (%1inbox/1/123/4711/VNmRuvel/): "
                  "no se pudo conectar con el servicio ("},
        TFailure {"ServicioDetenidoConsulta", "fetch", true,
                  "No se pudo consultar los documentos del caso (%1inbox/1/123/4711/VNmRuvel/): "}),
    [](const auto& info) { return std::string(info.param.Name); });

// ------------------------------------------------------------------ https

struct TTlsCase {
    const char* Name;
    // A pointer to a member function, not a key pair: the parameters are built when the tests are
    // registered, while the certificates are fetched through TestCertificates::Get once the test
    // runs.
    TestCertificates::KeyPair (TestCertificates::*Pair)() const;
    bool Accepted;
};

void PrintTo(const TTlsCase& tlsCase, std::ostream* os)
{
    *os << tlsCase.Name;
}

class DocumentosHttps : public ::testing::TestWithParam<TTlsCase> { };

TEST_P(DocumentosHttps, ServiceCertificateIsVerified)
{
    const TestCertificates& certificates = TestCertificates::Get();
    QTemporaryDir temp;
    const QString root = temp.filePath("root");
    QDir().mkpath(root);
    const QString local = temp.filePath("carta.pdf");
    WriteFile(local, kPdf);
    // The outer parentheses are needed: a call binds tighter than ".*", so without them the
    // compiler would try to call Pair itself and not the member it points to.
    NginxDav server(temp.filePath("nginx"), root, kAccount, kPassword, (certificates.*GetParam().Pair)());
    ASSERT_TRUE(server.Running()) << server.ErrorLog().toStdString();
    // OpenSSL's variable for the file of trusted authorities. It is set after the server has
    // started and removed right after the upload, because the environment is shared by the whole
    // process and a later test would otherwise trust this authority too.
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
        // The message stays empty if nothing was thrown, so this line reports the text of an
        // unexpected refusal.
        EXPECT_EQ(QString(), message);
        EXPECT_EQ(kPdf, ReadFile(archived));
    } else {
        const QString start = "No se pudo cargar el documento en el servidor de integración (" + server.Url()
            + "archive/1/123/4711/VNmRuvel/carta.pdf): no se pudo verificar el certificado del servicio (";
        EXPECT_TRUE(message.startsWith(start)) << message.toStdString();
        EXPECT_FALSE(message.contains(kPassword)) << message.toStdString();
        // The connection must be given up before the document is sent, so nothing may have reached
        // the archive.
        EXPECT_EQ(QByteArray("<no file>"), ReadFile(archived));
    }
}

// The two refused certificates expect the same opening of the message, up to the parenthesis; the
// test doesn't tell apart the reasons given after it.
INSTANTIATE_TEST_SUITE_P(Certificados, DocumentosHttps,
                         ::testing::Values(TTlsCase {"DeConfianza", &TestCertificates::ForLoopback, true},
                                           TTlsCase {"CaDesconocida", &TestCertificates::FromUntrustedCa, false},
                                           TTlsCase {"OtroNombre", &TestCertificates::ForOtherName, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// ------------------------------------------------------------------ related-program links

class InfoAyuda : public ::testing::Test {
protected:
    // Builds a small form with two labels, two data-bound edits and one record, and puts a
    // recording launcher in place of the real one so that a click on a link opens nothing on the
    // machine.
    void SetUp() override
    {
        // Qt needs its application object before the first widget is constructed. For the same
        // reason the window is made here and isn't a plain member.
        TApplication::EnsureQtApplication();
        FPrevious = TShellLauncher::SetLauncher({[this](const QUrl& url) {
                                                     FOpened << url.toString();
                                                     // Tells the caller that the address was opened, so
                                                     // the code under test goes on as after a success.
                                                     return true;
                                                 },
                                                 nullptr});
        FWindow = std::make_unique<QWidget>();
        Label9 = new QLabel(QStringLiteral("Identificación"), FWindow.get());
        Label10 = new QLabel(QStringLiteral("Nro. Contrato"), FWindow.get());
        FEdtCodEmpl = new TDBEdit(FWindow.get());
        FEdtNroCont = new TDBEdit(FWindow.get());
        // Ties each label to its edit, and the edit leads through FSource to the record. Registrar
        // hands Ayuda labels and names but no data set.
        Label9->setBuddy(FEdtCodEmpl);
        Label10->setBuddy(FEdtNroCont);
        // The fields must be defined before CreateDataSet, which opens the set for the Append that
        // follows.
        FRecords.FieldDefs().Add("COD_EMPL", ftFloat);
        FRecords.FieldDefs().Add("NRO_CONT", ftString, 20);
        FRecords.CreateDataSet();
        FRecords.Append();
        // Stored as a floating-point number, yet the links must show it as 79123456, without
        // decimals or exponent.
        FRecords.FieldByName("COD_EMPL")->SetAsVariant(Variant(79123456.0));
        FRecords.FieldByName("NRO_CONT")->SetAsVariant(Variant(QStringLiteral("C-2026/07")));
        FRecords.Post();
        FSource.SetDataSet(&FRecords);
        for (TDBEdit* edit : {FEdtCodEmpl, FEdtNroCont}) edit->SetDataSource(&FSource);
        FEdtCodEmpl->SetDataField("COD_EMPL");
        FEdtNroCont->SetDataField("NRO_CONT");
    }
    void TearDown() override { TShellLauncher::SetLauncher(FPrevious); }

    // The keys belong to the labels by position, the first to Label9 and the second to Label10.
    // The first argument of CrearLlavesInformacion is the parameter's name as it appears in the
    // link, its case kept ("cod_empl"), and the second is the field that supplies the value.
    // Calling Registrar again replaces the earlier links.
    void Registrar(const Variant& keys)
    {
        Ayuda.AsignarEventosMouseDown({Label9, Label10}, keys);
        Ayuda.CrearLlavesInformacion("cod_empl", "COD_EMPL", Label9);
        Ayuda.CrearLlavesInformacion("NRO_CONT", "NRO_CONT", Label10);
    }

    // The launcher found at the start. TearDown puts it back, since the launcher is shared by the
    // process.
    TShellLauncher::Launcher FPrevious;
    QStringList FOpened;
    std::unique_ptr<QWidget> FWindow;
    // The window owns the labels and the edits as their parent; these pointers must not be deleted
    // separately.
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    TDBEdit* FEdtCodEmpl = nullptr;
    TDBEdit* FEdtNroCont = nullptr;
    TClientDataSet FRecords {QStringLiteral("QryNmRuvel")};
    TDataSource FSource;
    TVInfoAyuda Ayuda;
};

TEST_F(InfoAyuda, RegistersTheTwoLabelsInOrderAsLinks)
{
    Registrar(VarArrayOf({Variant("https://suite.example/VBiEmple"), Variant("https://suite.example/VNmContr")}));
    EXPECT_EQ((QList<QLabel*> {Label9, Label10}), Ayuda.Etiquetas());
    EXPECT_EQ(QStringLiteral("https://suite.example/VBiEmple"), Ayuda.LlaveEnlace(Label9));
    EXPECT_EQ(QStringLiteral("https://suite.example/VNmContr"), Ayuda.LlaveEnlace(Label10));
    // A registered label has to look like a link, underlined and with the pointing hand. The test
    // for the empty list checks that both are undone.
    for (QLabel* label : {Label9, Label10}) {
        EXPECT_TRUE(label->font().underline()) << label->text().toStdString();
        EXPECT_EQ(Qt::PointingHandCursor, label->cursor().shape()) << label->text().toStdString();
    }
}

TEST_F(InfoAyuda, PressOnALabelOpensItsKeyWithTheRecordsValue)
{
    Registrar(VarArrayOf({Variant("https://suite.example/VBiEmple"), Variant("https://suite.example/VNmContr")}));
    // Label10 is pressed first, and the expected list has its link first: links open in the order
    // of the clicks, not of the registration.
    QTest::mouseClick(Label10, Qt::LeftButton);
    QTest::mouseClick(Label9, Qt::LeftButton);
    // The right button must open nothing, so this third click adds no entry.
    QTest::mouseClick(Label9, Qt::RightButton);
    // The slash in the contract "C-2026/07" is encoded as %2F, so it stays part of the value in
    // the query.
    EXPECT_EQ((QStringList {"https://suite.example/VNmContr?NRO_CONT=C-2026%2F07",
                            "https://suite.example/VBiEmple?cod_empl=79123456"}),
              FOpened);
}

struct TLinkKey {
    const char* Name;
    const char* Key;
    const char* Expected;
};

void PrintTo(const TLinkKey& key, std::ostream* os)
{
    *os << key.Name;
}

// InfoAyuda already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would add a second Test base.
class InfoAyudaLlaves : public InfoAyuda, public ::testing::WithParamInterface<TLinkKey> { };

TEST_P(InfoAyudaLlaves, KeyBecomesTheLinkThatOpens)
{
    Registrar(VarArrayOf({Variant(QString::fromUtf8(GetParam().Key)), Variant("")}));
    QTest::mouseClick(Label9, Qt::LeftButton);
    QTest::mouseClick(Label10, Qt::LeftButton);  // an empty key is no link
    EXPECT_EQ(QStringList {QString::fromUtf8(GetParam().Expected)}, FOpened);
    EXPECT_EQ((QList<QLabel*> {Label9}), Ayuda.Etiquetas());
    EXPECT_FALSE(Label10->font().underline());
}

// The value is joined with "&" when the key already has a query, as after "modo=1", and with "?"
// when it has none.
INSTANTIATE_TEST_SUITE_P(Llaves, InfoAyudaLlaves,
                         ::testing::Values(TLinkKey {"Url", "http://127.0.0.1:1/VBiEmple?modo=1",
                                                     "http://127.0.0.1:1/VBiEmple?modo=1&cod_empl=79123456"},
                                           TLinkKey {"UrlSinConsulta", "https://suite.example/VBiEmple",
                                                     "https://suite.example/VBiEmple?cod_empl=79123456"}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(InfoAyuda, EmptyKeyListRegistersNoneAndDropsTheEarlierLinks)
{
    Registrar(VarArrayOf({Variant("https://suite.example/VBiEmple"), Variant("https://suite.example/VNmContr")}));
    // The same two labels with an empty array: labels without a key must not fail, and the links
    // of the first call have to go.
    Registrar(Variant(Variant::Array {}));
    EXPECT_EQ(QList<QLabel*> {}, Ayuda.Etiquetas());
    QTest::mouseClick(Label9, Qt::LeftButton);
    QTest::mouseClick(Label10, Qt::LeftButton);
    EXPECT_EQ(QStringList {}, FOpened);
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
        // The base comes first: it saves the launcher found at the start and builds the form. The
        // launcher set below replaces the base's recording one.
        InfoAyuda::SetUp();
        ASSERT_TRUE(FProgramas.isValid());
        ASSERT_TRUE(FDriveC.isValid());
        qputenv("VNMRUVEL_PROGRAM_FOLDER", FProgramas.path().toUtf8());
        qputenv("VNMRUVEL_DRIVE_C", FDriveC.path().toUtf8());
        // The order user, protocol, database matters, because TearDown puts the values back by
        // position.
        FGlobals = {gStCodiUsua, gStProtocolo, gStAliasCnx};
        gStCodiUsua = QStringLiteral("ana");
        gStProtocolo = QStringLiteral("SQLITE");
        gStAliasCnx = QStringLiteral("/datos/vnmruvel.db");
        // The tag is the company number: the tests expect it in the host's arguments as
        // "--company", "1".
        Application->Tag = 1;
        // Records the message in place of a dialog, which would wait for someone to close it and
        // hold up the test.
        Application->OnMessageDlg = [this](const QString& message, TMsgDlgType, const TMsgDlgButtons&) {
            FShown << message;
            return mrOk;
        };
        // The returned launcher is dropped on purpose. It is the base's recording one; FPrevious
        // still holds the one to restore at the end.
        TShellLauncher::SetLauncher({[this](const QUrl& url) {
                                         FOpened << url.toString();
                                         return true;
                                     },
                                     [this](const QString& program, const QStringList& arguments) {
                                         FStarted << (QStringList {program} + arguments);
                                         return true;
                                     }});
    }
    void TearDown() override
    {
        qunsetenv("VNMRUVEL_PROGRAM_FOLDER");
        qunsetenv("VNMRUVEL_DRIVE_C");
        // TearDown also runs when an ASSERT stopped SetUp before the globals were saved. value()
        // then gives an empty string, where the index operator would reach outside the list.
        gStCodiUsua = FGlobals.value(0);
        gStProtocolo = FGlobals.value(1);
        gStAliasCnx = FGlobals.value(2);
        Application->Tag = 0;
        Application->OnMessageDlg = nullptr;
        // Last, the reverse of SetUp; it puts back the launcher that was in use before the test.
        InfoAyuda::TearDown();
    }

    // Puts a copy of `file` at `folder`/`name`, folders made as needed.
    static void Instalar(const QString& file, const QString& folder, const QString& name)
    {
        ASSERT_TRUE(QDir().mkpath(folder));
        // QFile::copy doesn't overwrite, so installing the same name twice in one folder fails
        // here.
        ASSERT_TRUE(QFile::copy(file, QDir(folder).filePath(name))) << name.toStdString();
    }
    void InstalarAnfitrion()
    {
        Instalar(QStringLiteral(VNM_RECORDING_PROGRAM), FProgramas.path(), QStringLiteral("velkor-host"));
    }

    QTemporaryDir FProgramas;
    QTemporaryDir FDriveC;
    QStringList FGlobals;
    QStringList FShown;
    // One entry per start: the program's path first, then its arguments in order.
    QList<QStringList> FStarted;
};

// Either Module or Message is set in each case. A press starts the host or shows the clerk a
// message, and the test requires that the other list stays empty.
struct TProgramCase {
    const char* Name;
    const char* Key;
    const char* InstalledAt;  // the module's place, "{p}" the program folder, "{c}" drive C:; nullptr: nowhere
    const char* Module;  // the module the host is started on
    const char* Message;  // what the clerk is told instead; nullptr: nothing
};
void PrintTo(const TProgramCase& c, std::ostream* os)
{
    *os << c.Name;
}

class InfoAyudaProgramaRelacionado : public InfoAyudaProgramas, public ::testing::WithParamInterface<TProgramCase> { };

TEST_P(InfoAyudaProgramaRelacionado, APressStartsTheSuitesHostOnTheProgramsModule)
{
    const TProgramCase& c = GetParam();
    // The temporary folders aren't known when the cases are registered, so the cases carry "{p}"
    // and "{c}" and these are filled in here. It must not be called with nullptr, which is why
    // InstalledAt and Message are tested first.
    auto place = [this](const char* text) {
        return QString::fromUtf8(text).replace("{p}", FProgramas.path()).replace("{c}", FDriveC.path());
    };
    // Installed in each case, also where a message is expected, so the message can't be due to a
    // missing host.
    InstalarAnfitrion();
    if (c.InstalledAt) {
        const QFileInfo module(place(c.InstalledAt));
        Instalar(QStringLiteral(VNM_STANDIN_MODULE), module.path(), module.fileName());
    }
    Registrar(VarArrayOf({Variant(QString::fromUtf8(c.Key)), Variant("")}));
    QTest::mouseClick(Label9, Qt::LeftButton);
    if (c.Message) {
        EXPECT_EQ(QStringList {place(c.Message)}, FShown);
        EXPECT_EQ(QList<QStringList> {}, FStarted);
    } else {
        EXPECT_EQ(QStringList {}, FShown);
        // The user, company and database come from the globals and the tag set in SetUp. The
        // link's parameter goes last, in the form name=value. The arguments are a list, so a path
        // with spaces needs no quotes.
        EXPECT_EQ((QList<QStringList> {{FProgramas.filePath("velkor-host"), "--module", place(c.Module), "--user",
                                        "ana", "--company", "1", "--database", "/datos/vnmruvel.db", "--params",
                                        "cod_empl=79123456"}}),
                  FStarted);
    }
    EXPECT_EQ(QStringList {}, FOpened);  // never a file:// link
}

// Backslashes in a key become slashes below the program folder, and "C:\" leads to the folder set
// for that drive. In the last case a module of that name is installed, yet the path with ".." is
// refused because of its form and not because nothing was found.
INSTANTIATE_TEST_SUITE_P(
    Programas, InfoAyudaProgramaRelacionado,
    ::testing::Values(
        TProgramCase {"EnLaCarpetaDeProgramas", "VBiEmple.vrlx", "{p}/VBiEmple.vrlx", "{p}/VBiEmple.vrlx", nullptr},
        TProgramCase {"EnUnaSubcarpeta", "Empleados\\VBiEmple.vrlx", "{p}/Empleados/VBiEmple.vrlx",
                      "{p}/Empleados/VBiEmple.vrlx", nullptr},
        TProgramCase {"EnLaUnidadC", "C:\\Velkor\\Programas\\VBiEmple.vrlx", "{c}/Velkor/Programas/VBiEmple.vrlx",
                      "{c}/Velkor/Programas/VBiEmple.vrlx", nullptr},
        TProgramCase {
            "NoInstalado", "VBiEmple.vrlx", nullptr, nullptr,
            "El programa relacionado \"VBiEmple.vrlx\" no está instalado: no se encontró \"{p}/VBiEmple.vrlx\"."},
        TProgramCase {"RutaQueSaleDeLaCarpeta", "..\\otros\\VBiEmple.vrlx", "{p}/VBiEmple.vrlx", nullptr,
                      "La ruta del programa relacionado \"..\\otros\\VBiEmple.vrlx\" no es válida."}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(InfoAyudaProgramas, OnPostgreSqlTheHostGetsTheServerAndTheDatabaseName)
{
    // SetUp doesn't save this global, so the test keeps it itself. It is put back right after the
    // click, before the comparison.
    const QString server = gStParSrv;
    gStProtocolo = QStringLiteral("POSTGRESQL");
    gStAliasCnx = QStringLiteral("vnmruvel");
    gStParSrv = QStringLiteral("db.example.org:5433");
    InstalarAnfitrion();
    Instalar(QStringLiteral(VNM_STANDIN_MODULE), FProgramas.path(), QStringLiteral("VBiEmple.vrlx"));
    Registrar(VarArrayOf({Variant("VBiEmple.vrlx"), Variant("")}));
    QTest::mouseClick(Label9, Qt::LeftButton);
    gStParSrv = server;
    // Here "--server" stands between the database and the parameters. With SQLITE, as in the cases
    // above, it is left out.
    EXPECT_EQ(
        (QList<QStringList> {{FProgramas.filePath("velkor-host"), "--module", FProgramas.filePath("VBiEmple.vrlx"),
                              "--user", "ana", "--company", "1", "--database", "vnmruvel", "--server",
                              "db.example.org:5433", "--params", "cod_empl=79123456"}}),
        FStarted);
}

TEST_F(InfoAyudaProgramas, TheKeysTravelAsExtraParametersOfTheHost)
{
    FRecords.Edit();
    // Spaces and quotes together: the result for Label10 drops the inner quotes and wraps the
    // whole pair in one set, giving "NRO_CONT=C 2026 7" in quotes. The pair for Label9 has no
    // space and stays bare.
    FRecords.FieldByName("NRO_CONT")->SetAsVariant(Variant(QStringLiteral("C 2026 \"7\"")));
    FRecords.Post();
    Registrar(VarArrayOf({Variant("VBiEmple.vrlx"), Variant("VNmContr.vrlx")}));
    EXPECT_EQ(QStringLiteral("cod_empl=79123456"), Ayuda.ParametrosAdicionales(Label9));
    EXPECT_EQ(QStringLiteral("\"NRO_CONT=C 2026 7\""), Ayuda.ParametrosAdicionales(Label10));
}

TEST_F(InfoAyudaProgramas, WithTheProgramInstalledTheSuitesHostStartsOnIt)
{
    // From here on a real process is started. The recording functions of the fixture are gone, so
    // the result has to be read from the file that process writes.
    TShellLauncher::SetLauncher({});  // the real one: the recording stand-in of the host starts
    InstalarAnfitrion();
    Instalar(QStringLiteral(VNM_STANDIN_MODULE), FProgramas.path(), QStringLiteral("VNmContr.vrlx"));
    Registrar(VarArrayOf({Variant("VBiEmple.vrlx"), Variant("VNmContr.vrlx")}));
    QTest::mouseClick(Label10, Qt::LeftButton);
    EXPECT_EQ(QStringList {}, FShown);
    QFile recorded(FProgramas.filePath("velkor-host.args"));
    // The click doesn't wait for the started program. The loop gives it up to 200 times 50 ms, 10
    // seconds, to write its file, and the ASSERT after it reports a file that didn't appear.
    for (int i = 0; i < 200 && !recorded.exists(); ++i) QThread::msleep(50);
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    // The file holds one argument per line, and the empty part after the last line end is skipped.
    // The slash of the contract arrives as it is; percent-encoding belongs to the web links alone.
    EXPECT_EQ((QStringList {"--module", FProgramas.filePath("VNmContr.vrlx"), "--user", "ana", "--company", "1",
                            "--database", "/datos/vnmruvel.db", "--params", "NRO_CONT=C-2026/07"}),
              QString::fromUtf8(recorded.readAll()).split(u'\n', Qt::SkipEmptyParts));
}

}  // namespace
