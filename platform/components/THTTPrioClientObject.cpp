/*
 * Fetches, files and deletes the document of one workflow case, either in a folder on disk or on a
 * WebDAV service reached with libcurl. Each operation by key refuses a blank key, then lets the
 * key's prefix pick the branch; both branches use the same relative path, built from Request, so
 * Request must be filled in first. On the web side the requests run through one function that
 * applies the login, TLS and error rules, and the callers judge the remaining statuses. The
 * document is looked up afresh at each call. Only the name of the last local file read is kept,
 * and the upload files its bytes under it.
 */
#include "platform/components/THTTPrioClientObject.h"

#include "platform/components/TDocumentNames.h"
#include "platform/system/TWindowsPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>
#include <QUrl>

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <optional>

#include <sys/stat.h>

namespace {

// The transfer limit covers a whole request, connecting included. It applies to each request
// separately, so an upload that first creates five folders has six such limits, not one.
constexpr long kConnectTimeoutSeconds = 10;
constexpr long kTransferTimeoutSeconds = 120;

bool IsWebKey(const QString& key)
{
    return key.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || key.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// A blank key would name the folder the program was started in.
void CheckKey(const QString& key)
{
    if (key.trimmed().isEmpty())
        throw EDocumentServiceError(QStringLiteral(
            "No hay un servicio de documentos configurado para la empresa: WES_URLU y RUT_CONT están vacíos."));
}

// The folder of the case under `area`: only integers and a plain program code reach the path.
QString CaseFolder(const TDocumentRequest& request, const QString& area)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]+$"));
    if (!plain.match(request.Program).hasMatch())
        throw EDocumentServiceError(
            QStringLiteral("El código de programa de la solicitud no es válido: \"%1\".").arg(request.Program));
    // For area "inbox", company 3, employee 41, case 7 and program "AB1" this gives
    // "inbox/3/41/7/AB1": relative, without a trailing slash, so that it can be joined to a disk
    // root as well as to a service root.
    return area + QLatin1Char('/') + QString::number(request.Company) + QLatin1Char('/')
        + QString::number(request.Employee) + QLatin1Char('/') + QString::number(request.Case) + QLatin1Char('/')
        + request.Program;
}

const QString kInbox = QStringLiteral("inbox");
const QString kArchive = QStringLiteral("archive");

// ---- a folder on disk ----------------------------------------------------------------------

QString FolderRoot(const QString& key)
{
    // Matches "C:\docs" and "C:/docs", which are mapped to a local path; a key without a drive
    // letter and slash is used as it stands.
    static const QRegularExpression windowsDrive(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    if (windowsDrive.match(key).hasMatch()) return TWindowsPaths::Map(key);
    return key;
}

// The case's inbox document (the first file by name), or nothing. Every name of the folder is
// checked, as the names of a service's listing are.
std::optional<QFileInfo> FolderDocument(const QString& key, const TDocumentRequest& request)
{
    const QDir folder(QDir(FolderRoot(key)).filePath(CaseFolder(request, kInbox)));
    // A folder that does not exist lists as empty, so a case without a folder simply has no
    // document. Hidden files are included, so a name that begins with a dot can be the case's
    // document too.
    const QFileInfoList files = folder.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    // The loop runs before the first file is picked: one refused name anywhere in the folder stops
    // the operation, even if the first file's own name is fine.
    for (const QFileInfo& file : files) TDocumentNames::Checked(file.fileName());
    if (files.isEmpty()) return std::nullopt;
    return files.first();
}

QByteArray ReadWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("No se pudo leer el documento %1: %2").arg(path, file.errorString()));
    QByteArray bytes = file.readAll();
    // readAll reports no failure of its own and returns what it got so far, so only this test
    // tells a broken read from a complete document.
    if (file.error() != QFileDevice::NoError)
        throw EInOutError(QStringLiteral("No se pudo leer el documento %1: %2").arg(path, file.errorString()));
    return bytes;
}

// The documents are the employees' own: readable by their owner only, whatever the umask.
void WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    // QSaveFile: a failed write leaves no half-written document behind. Its temporary file gets
    // the mode before the first byte, and the rename keeps it.
    QSaveFile file(path);
    // The order matters: each step runs only if the one before succeeded, and commit, which puts
    // the file under its final name, comes last. If a step fails, commit is not reached and
    // QSaveFile drops its temporary file, leaving an earlier document at that path as it was.
    const bool ok = file.open(QIODevice::WriteOnly) && ::fchmod(file.handle(), S_IRUSR | S_IWUSR) == 0
        && file.write(bytes) == bytes.size() && file.commit();
    if (!ok) throw EInOutError(QStringLiteral("No se pudo escribir el documento %1: %2").arg(path, file.errorString()));
}

// ---- a WebDAV service -----------------------------------------------------------------------

void InitCurl()
{
    // A static local is initialised once, even when several threads arrive together. A failure is
    // remembered as well: every later request then throws without trying again.
    static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!ok)
        throw EDocumentServiceError(QStringLiteral("No se pudo iniciar el cliente HTTP del servicio de documentos."));
}

bool IsLoopbackHost(const QString& host)
{
    static const QRegularExpression ipv4Loopback(QStringLiteral("^127(\\.[0-9]{1,3}){3}$"));
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || host == QLatin1String("::1")
        || ipv4Loopback.match(host).hasMatch();
}

// The key as the folder URL of the service, without any login written into it.
QUrl ServiceRoot(const QString& key)
{
    QUrl url(key, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        throw EDocumentServiceError(QStringLiteral("La dirección del servicio de documentos no es válida."));
    url.setUserInfo(QString());
    url.setQuery(QString());
    url.setFragment(QString());
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/'))) url.setPath(path + QLatin1Char('/'));
    return url;
}

QString Shown(const QUrl& url)
{
    return url.toDisplayString(QUrl::RemoveUserInfo);
}

// Perform fills it in two steps: the body grows block by block during the transfer, and the status
// is read once the transfer has succeeded.
struct THttpAnswer {
    long Status = 0;
    QByteArray Body;
};

// The reading position of an upload. It does not own the bytes, which must stay alive and
// unchanged until the transfer ends.
struct TUploadSource {
    const QByteArray* Data = nullptr;
    qsizetype Position = 0;
};

size_t ReceiveBody(char* data, size_t size, size_t count, void* target)
{
    // libcurl delivers the body in blocks of its own choosing, so each is appended. Returning any
    // other count than the one received would make libcurl abort the transfer.
    static_cast<QByteArray*>(target)->append(data, qsizetype(size * count));
    return size * count;
}

size_t SendBody(char* buffer, size_t size, size_t count, void* source)
{
    auto* upload = static_cast<TUploadSource*>(source);
    const size_t left = size_t(upload->Data->size() - upload->Position);
    // Copies no more than the buffer holds or the document still has. With 70000 bytes and a
    // buffer of 65536, the first call gives 65536 and the second 4464; a further call would give
    // 0, which libcurl takes as the end.
    const size_t n = std::min(left, size * count);
    std::copy_n(upload->Data->constData() + upload->Position, n, buffer);
    upload->Position += qsizetype(n);
    return n;
}

// One deleter for both libcurl types; the pointer's type selects the matching release call, so
// handle and header list are freed on the throwing paths too.
struct TCurlFree {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Gives only the general reason, in Spanish; Perform adds libcurl's own detail in parentheses
// after it.
QString TransportFailure(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("no se pudo conectar con el servicio");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("el servicio no respondió a tiempo");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("no se pudo verificar el certificado del servicio");
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("falló la conexión segura con el servicio");
    default:
        return QStringLiteral("falló la comunicación con el servicio");
    }
}

// One request. `action` completes "No se pudo ..." in the messages. The password goes to libcurl
// only, never into a message.
// `shownUrl`, when given, is the address that the messages name (the document whose upload needs
// the folder, rather than the folder).
THttpAnswer Perform(const QByteArray& method, const QUrl& requestUrl, const TDocumentRequest& request,
                    const QString& action, const QByteArray* upload = nullptr,
                    const QByteArray& propfindBody = QByteArray(), const QUrl* shownUrl = nullptr)
{
    // The login test below reads this address too, so a shownUrl must have the scheme and host of
    // requestUrl. MakeCollections keeps to this by building both from the same root.
    const QUrl& url = shownUrl ? *shownUrl : requestUrl;
    InitCurl();
    const bool login = !request.WindowsAccount.isEmpty();
    // Tested before the handle exists, so a refused login sends nothing at all. Without an account
    // no login is sent, and plain http is accepted for any host.
    if (login && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 && !IsLoopbackHost(url.host()))
        throw EDocumentServiceError(
            QStringLiteral(
                "No se pudo %1: el servicio de documentos %2 no usa https y la clave de Windows no se envía sin cifrar.")
                .arg(action, Shown(url)));

    std::unique_ptr<CURL, TCurlFree> curl(curl_easy_init());
    if (!curl)
        throw EDocumentServiceError(QStringLiteral("No se pudo %1: el cliente HTTP no se pudo crear.").arg(action));
    CURL* c = curl.get();
    const QByteArray address = requestUrl.toString(QUrl::FullyEncoded).toUtf8();
    char errorText[CURL_ERROR_SIZE] = {};
    THttpAnswer answer;
    TUploadSource source {upload, 0};
    std::unique_ptr<curl_slist, TCurlFree> headers;
    const QByteArray account = request.WindowsAccount.toUtf8();
    QByteArray password = request.WindowsPassword.toUtf8();

    curl_easy_setopt(c, CURLOPT_URL, address.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // A 3xx answer comes back as an ordinary status, which the callers refuse like any other they
    // do not expect.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    // The path goes as built: its names are encoded and never dot segments, and nothing may fold it.
    curl_easy_setopt(c, CURLOPT_PATH_AS_IS, 1L);
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, kTransferTimeoutSeconds);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // Sets the lowest version accepted; newer ones may still be negotiated. The cast is needed
    // because curl_easy_setopt is variadic and reads a long here.
    curl_easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    const QByteArray bundle = qgetenv("SSL_CERT_FILE");
    if (!bundle.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO, bundle.constData());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, ReceiveBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &answer.Body);
    if (login) {
        curl_easy_setopt(c, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
        curl_easy_setopt(c, CURLOPT_USERNAME, account.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    if (upload) {
        // This option alone makes libcurl send a PUT; the method argument is not consulted when
        // there is an upload.
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(c, CURLOPT_READFUNCTION, SendBody);
        curl_easy_setopt(c, CURLOPT_READDATA, &source);
        curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload->size()));
    } else if (method == "PROPFIND") {
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "PROPFIND");
        // Setting a body would turn the request into a POST, hence the custom verb above. libcurl
        // does not copy these bytes, so propfindBody must outlive curl_easy_perform.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, propfindBody.constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, long(propfindBody.size()));
        // Depth 1 asks for the folder and its direct members, which is the shape ParseListing
        // accepts; a deeper entry would make it refuse the listing.
        curl_slist* list = curl_slist_append(nullptr, "Depth: 1");
        list = curl_slist_append(list, "Content-Type: application/xml; charset=utf-8");
        headers.reset(list);
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, list);
    } else if (method != "GET") {
        // Serves MKCOL and DELETE, which carry no body. GET needs no option, being what a new
        // handle does.
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.constData());
    }

    const CURLcode code = curl_easy_perform(c);
    // Done before the checks below, so that the local copy is overwritten on the throwing paths as
    // well.
    password.fill('\0');
    // Covers transport failures only: an HTTP error status such as 404 or 500 still counts as
    // CURLE_OK and is judged from the status.
    if (code != CURLE_OK) {
        const QString detail = errorText[0] ? QString::fromUtf8(errorText)
                                            : QString::fromUtf8(curl_easy_strerror(code));
        throw EDocumentServiceError(
            QStringLiteral("No se pudo %1 (%2): %3 (%4)").arg(action, Shown(url), TransportFailure(code), detail));
    }
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &answer.Status);
    // Handled here for every method, so the callers' status tests never meet 401 or 403.
    if (answer.Status == 401 || answer.Status == 403)
        throw EDocumentServiceError(
            QStringLiteral("No se pudo %1 (%2): el servicio rechazó el usuario de Windows \"%3\".")
                .arg(action, Shown(url), request.WindowsAccount));
    return answer;
}

[[noreturn]] void ThrowStatus(const QString& action, const QUrl& url, long status)
{
    throw EDocumentServiceError(QStringLiteral("No se pudo %1 (%2): el servicio respondió con el estado %3.")
                                    .arg(action, Shown(url))
                                    .arg(status));
}

// The name of the case's inbox document (the first file by name), or nothing.
std::optional<QString> WebDocument(const QString& key, const TDocumentRequest& request)
{
    const QString action = QStringLiteral("consultar los documentos del caso");
    const QUrl folder = TDocumentNames::FolderUrl(ServiceRoot(key), CaseFolder(request, kInbox));
    const QByteArray query = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                             "<D:propfind xmlns:D=\"DAV:\"><D:prop><D:resourcetype/></D:prop></D:propfind>";
    const THttpAnswer answer = Perform("PROPFIND", folder, request, action, nullptr, query);
    // A missing inbox folder means the case has no document and is no error. Any status other than
    // 207, the WebDAV multi-status answer, is one.
    if (answer.Status == 404) return std::nullopt;
    if (answer.Status != 207) ThrowStatus(action, folder, answer.Status);
    const QStringList names = TDocumentNames::ParseListing(
        answer.Body, folder.path(QUrl::FullyEncoded), QStringLiteral("No se pudo %1 (%2)").arg(action, Shown(folder)));
    if (names.isEmpty()) return std::nullopt;
    return names.first();
}

// Creates the missing collections of `folder` under the root, from the top, one level at a time:
// a standard WebDAV service creates no parent for a PUT. An existing level answers 405.
void MakeCollections(const QUrl& root, const QString& folder, const TDocumentRequest& request, const QString& action,
                     const QUrl& document)
{
    QString level;
    for (const QString& segment : folder.split(u'/', Qt::SkipEmptyParts)) {
        // For "archive/3/41/7/AB1" the levels are "archive", "archive/3" and so on, five requests
        // in all. Each parent must exist before its child is asked for.
        level += (level.isEmpty() ? QString() : QStringLiteral("/")) + segment;
        const QUrl url = TDocumentNames::FolderUrl(root, level);
        const THttpAnswer answer = Perform("MKCOL", url, request, action, nullptr, QByteArray(), &document);
        if (answer.Status != 201 && answer.Status != 405)
            throw EDocumentServiceError(
                QStringLiteral("No se pudo %1 (%2): el servicio respondió con el estado %3 al crear la carpeta %4.")
                    .arg(action, Shown(document))
                    .arg(answer.Status)
                    .arg(Shown(url)));
    }
}

}  // namespace

QByteArray THTTPrioClientObject::GetFileUploadByKey(const UnicodeString& key)
{
    CheckKey(key);
    if (!IsWebKey(key)) {
        const std::optional<QFileInfo> document = FolderDocument(key, Request);
        if (!document) return QByteArray();
        return ReadWholeFile(document->filePath());
    }
    const std::optional<QString> name = WebDocument(key, Request);
    if (!name) return QByteArray();
    const QString action = QStringLiteral("obtener el documento");
    const QUrl url = TDocumentNames::FileUrl(ServiceRoot(key), CaseFolder(Request, kInbox), *name);
    THttpAnswer answer = Perform("GET", url, Request, action);
    // The document can vanish between the listing and this request; that is answered as if the
    // case had none.
    if (answer.Status == 404) return QByteArray();
    if (answer.Status != 200) ThrowStatus(action, url, answer.Status);
    return answer.Body;
}

UnicodeString THTTPrioClientObject::GetFileNameByKey(const UnicodeString& key)
{
    CheckKey(key);
    std::optional<QString> name;
    if (IsWebKey(key)) {
        name = WebDocument(key, Request);
    } else if (const std::optional<QFileInfo> document = FolderDocument(key, Request)) {
        name = document->fileName();
    }
    if (!name) return UnicodeString();
    return TDocumentNames::Checked(*name);
}

void THTTPrioClientObject::ByteArrayToFile(const QByteArray& bytes, const UnicodeString& path)
{
    WriteWholeFile(path, bytes);
}

QByteArray THTTPrioClientObject::FileToByteArray(const UnicodeString& path)
{
    QByteArray bytes = ReadWholeFile(path);
    // Set only after the read succeeded, so a failed read keeps the earlier name. Only the last
    // path component is kept: "/tmp/a/x.pdf" gives "x.pdf".
    FLastReadName = QFileInfo(path).fileName();
    return bytes;
}

void THTTPrioClientObject::LoadInIntegrationServer(const QByteArray& bytes, const UnicodeString& key)
{
    CheckKey(key);
    // The name is not cleared after an upload, so it serves later uploads of this object until
    // another file is read. The bytes passed in are not compared with that file.
    QString name = FLastReadName;
    if (name.isEmpty()) {
        const QString inboxName = GetFileNameByKey(key);
        if (inboxName.isEmpty())
            throw EDocumentServiceError(QStringLiteral(
                "No se pudo cargar el documento en el servidor de integración: no hay un documento leído ni uno del caso."));
        name = inboxName;
    }
    // A local file's name has not been checked yet. "a%2Fb.pdf", for instance, is refused because
    // it decodes to "a/b.pdf".
    name = TDocumentNames::Checked(name);
    const QString folder = CaseFolder(Request, kArchive);

    if (!IsWebKey(key)) {
        const QDir root(FolderRoot(key));
        // Creates all missing levels at once and also succeeds when the folder is already there.
        if (!root.mkpath(folder))
            throw EInOutError(QStringLiteral("No se pudo crear la carpeta %1.").arg(root.filePath(folder)));
        WriteWholeFile(root.filePath(folder + QLatin1Char('/') + name), bytes);
        return;
    }
    const QString action = QStringLiteral("cargar el documento en el servidor de integración");
    const QUrl root = ServiceRoot(key);
    const QUrl url = TDocumentNames::FileUrl(root, folder, name);
    // A PUT into a missing folder fails, and services differ in how (409, or 500 from nginx).
    MakeCollections(root, folder, Request, action, url);
    const THttpAnswer answer = Perform("PUT", url, Request, action, &bytes);
    if (answer.Status != 200 && answer.Status != 201 && answer.Status != 204) ThrowStatus(action, url, answer.Status);
}

void THTTPrioClientObject::DeleteFileByKey(const UnicodeString& key)
{
    CheckKey(key);
    if (!IsWebKey(key)) {
        const std::optional<QFileInfo> document = FolderDocument(key, Request);
        // Removes only the first file by name, the one the fetching methods would pick at this
        // moment; other files of the folder stay, and the next of them becomes the case's
        // document.
        if (document && !QFile::remove(document->filePath()))
            throw EInOutError(QStringLiteral("No se pudo borrar el documento %1.").arg(document->filePath()));
        return;
    }
    const std::optional<QString> name = WebDocument(key, Request);
    if (!name) return;
    const QString action = QStringLiteral("borrar el documento");
    // FileUrl checks the name again: a removal names a file of the case's folder, never a folder.
    const QUrl url = TDocumentNames::FileUrl(ServiceRoot(key), CaseFolder(Request, kInbox), *name);
    const THttpAnswer answer = Perform("DELETE", url, Request, action);
    // A 404 means the document is already gone, which is the wanted result, so it passes as
    // success.
    if (answer.Status != 200 && answer.Status != 204 && answer.Status != 404) ThrowStatus(action, url, answer.Status);
}
