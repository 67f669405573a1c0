#pragma once
// What the document client accepts of the names a document service gives: one check for every
// name that reaches a request, the reading of a WebDAV folder listing, and the address of a file
// in a case's folder. Kept apart from the transport so that they can be tested on their own.

#include "platform/components/THTTPrioClientObject.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace TDocumentNames {

// The name when it is a plain file name: not empty, not "." or "..", no "/" or "\", no control
// character, and none of these in any percent-decoded form of it either (the service or a server
// on the way may decode once more). Anything else is EDocumentServiceError
// "El servicio de documentos dio un nombre de archivo no válido: "<name>"." with the control
// characters of the name shown percent-encoded.
QString Checked(const QString& name);

// The names of the files of the folder whose path (percent-encoded, ending in "/") is
// `folderPath`, from the body of a PROPFIND answer of depth 1, sorted. Collections and the folder
// itself are left out; every other entry must be a direct member of the folder whose name passes
// Checked, else the whole listing is refused with Checked's error. An unreadable body is
// EDocumentServiceError with `what` (the request and its address) leading the message.
QStringList ParseListing(const QByteArray& body, const QString& folderPath, const QString& what);

// The folder `relativeFolder` (plain segments joined by "/") under the service's root, ending in "/".
QUrl FolderUrl(const QUrl& root, const QString& relativeFolder);
// A file of that folder; `name` must have passed Checked. Every character outside RFC 3986's
// unreserved set is percent-encoded.
QUrl FileUrl(const QUrl& root, const QString& relativeFolder, const QString& name);

}  // namespace TDocumentNames
