#pragma once
// The component package's document client (unit Mtomclientlibrary): fetches the supporting
// document of a workflow case from the integration server, files a decided case's document there
// and removes the waiting copy.
//
// The key of every operation names the service:
//   "http://..." or "https://..."  a WebDAV service reached with libcurl; PROPFIND lists a folder,
//                                  GET fetches, PUT uploads (creating missing folders with MKCOL,
//                                  one level at a time), DELETE removes a file. https is verified against the system's
//                                  roots, or the bundle in $SSL_CERT_FILE. No redirect is followed.
//   anything else                  a folder on disk, with the same layout.
// Layout under the key (the integers in decimal, the program code as given):
//   inbox/<company>/<employee>/<case>/<program>/<file>     the document waiting for a decision
//   archive/<company>/<employee>/<case>/<program>/<file>   where an upload files it
// The document of a case is the first file of its inbox folder by name. Every name the service
// gives passes one check (TDocumentNames::Checked) before any request uses it, and every name in a
// request address is percent-encoded: no request leaves the case's folder. A blank key is refused
// before anything is read, written or deleted. Files written locally are readable by their owner only.
//
// The Windows account and password of the request are the HTTP login (basic) whenever the account
// is not empty. The password is sent only over https, or over http to this machine (loopback);
// it is never put in a message.
//
// Every failure is an exception with a Spanish message: EInOutError for local files,
// EDocumentServiceError for the service.

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/UnicodeString.h"

#include <QByteArray>

#include <cstdint>

VNM_DECLARE_EXCEPTION(EDocumentServiceError, Exception)

// What identifies the document and the caller on the integration server, in the record's order.
struct TDocumentRequest {
    int32_t Company = 0;
    int32_t Employee = 0;
    int32_t Case = 0;
    UnicodeString Program;  // letters and digits only: it becomes a folder name
    int32_t RequestCode = 0;  // 501: the upload of a decision
    int32_t CaseSecond = 0;
    UnicodeString WindowsAccount;  // the HTTP login
    UnicodeString WindowsPassword;  // secret: never logged, traced or shown
};

class THTTPrioClientObject {
public:
    THTTPrioClientObject() = default;
    THTTPrioClientObject(const THTTPrioClientObject&) = delete;
    THTTPrioClientObject& operator=(const THTTPrioClientObject&) = delete;

    TDocumentRequest Request;

    // The bytes of the case's document; empty when the case has no document.
    QByteArray GetFileUploadByKey(const UnicodeString& key);
    // The file name of the case's document as the service gives it; empty when the case has no
    // document. A name that is no plain file name is refused (TDocumentNames::Checked).
    UnicodeString GetFileNameByKey(const UnicodeString& key);

    // Writes exactly the bytes to the local path (replacing the file as a whole), mode 0600.
    void ByteArrayToFile(const QByteArray& bytes, const UnicodeString& path);
    // The whole content of the local file; EInOutError when it cannot be read. The file's name
    // is the name under which LoadInIntegrationServer files the bytes.
    QByteArray FileToByteArray(const UnicodeString& path);

    // Files the bytes under archive/... with the name of the file last read by FileToByteArray
    // (or, when none was read, the name of the case's inbox document).
    void LoadInIntegrationServer(const QByteArray& bytes, const UnicodeString& key);
    // Removes the case's inbox document; nothing happens when there is none.
    void DeleteFileByKey(const UnicodeString& key);

private:
    UnicodeString FLastReadName;
};
