// The document client's reading of a service's folder listing and its check of names, on any
// answer: every name that it accepts, put into a request's address, names a file directly in the
// case's folder, even for a server that decodes the address once or twice and takes "\" for a
// separator.
//
// Input: the first byte picks the form: even, the rest is the whole PROPFIND answer; odd, the
// rest is one href, set into an answer that lists it beside the folder itself.

#include "FuzzTarget.h"

#include "platform/components/TDocumentNames.h"

namespace {

const QUrl kRoot(QStringLiteral("http://127.0.0.1:8080/dav/"));
const QString kFolder = QStringLiteral("inbox/1/123/4711/VNmRuvel");

// The segments a server sees in the path after decoding it `times` times, with "/" and "\" as
// separators; dot segments are kept, so that the caller can see them.
QStringList ServerSegments(QString path, int times)
{
    for (int i = 0; i < times; ++i) path = QUrl::fromPercentEncoding(path.toUtf8());
    path.replace(u'\\', u'/');
    return path.split(u'/', Qt::SkipEmptyParts);
}

void CheckAddress(const QString& name)
{
    const QUrl folder = TDocumentNames::FolderUrl(kRoot, kFolder);
    const QUrl file = TDocumentNames::FileUrl(kRoot, kFolder, name);
    const QString folderPath = folder.path(QUrl::FullyEncoded);
    const QString filePath = file.path(QUrl::FullyEncoded);
    VNM_FUZZ_CHECK(file.isValid());
    VNM_FUZZ_CHECK(filePath.startsWith(folderPath));
    VNM_FUZZ_CHECK(!filePath.endsWith(u'/'));
    for (int times = 0; times <= 2; ++times) {
        const QStringList segments = ServerSegments(filePath, times);
        const QStringList folderSegments = ServerSegments(folderPath, times);
        VNM_FUZZ_CHECK(segments.size() == folderSegments.size() + 1);
        VNM_FUZZ_CHECK(segments.mid(0, folderSegments.size()) == folderSegments);
        VNM_FUZZ_CHECK(segments.last() != QLatin1String(".") && segments.last() != QLatin1String(".."));
    }
    // What goes on the request line holds no blank, control character or raw non-ASCII byte.
    for (const char c : file.toString(QUrl::FullyEncoded).toUtf8()) VNM_FUZZ_CHECK(c > 32 && c < 127);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const bool hrefOnly = data[0] & 1;
    const QByteArray rest = FuzzBytes(data + 1, size - 1);
    const QString folderPath = TDocumentNames::FolderUrl(kRoot, kFolder).path(QUrl::FullyEncoded);
    QByteArray body = rest;
    if (hrefOnly) {
        body = "<?xml version=\"1.0\" encoding=\"utf-8\"?><D:multistatus xmlns:D=\"DAV:\"><D:response><D:href>"
            + folderPath.toUtf8()
            + "</D:href><D:propstat><D:prop><D:resourcetype><D:collection/></D:resourcetype></D:prop></D:propstat>"
              "</D:response><D:response><D:href>"
            + rest
            + "</D:href><D:propstat><D:prop><D:resourcetype/></D:prop></D:propstat></D:response></D:multistatus>";
    }
    QStringList names;
    try {
        names = TDocumentNames::ParseListing(body, folderPath, QStringLiteral("listado"));
    } catch (const EDocumentServiceError&) {
    }
    for (const QString& name : names) CheckAddress(name);

    // The same bytes as a name of its own.
    const QString name = FuzzText(data + 1, size - 1);
    bool accepted = false;
    try {
        VNM_FUZZ_CHECK(TDocumentNames::Checked(name) == name);
        accepted = true;
    } catch (const EDocumentServiceError&) {
    }
    if (accepted) CheckAddress(name);
    return 0;
}
