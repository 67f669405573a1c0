#include "platform/components/TDocumentNames.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

bool IsControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

bool IsPlainForm(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || IsControl(c)) return false;
    }
    return true;
}

// The name as a message shows it: control characters percent-encoded, so that a NUL or a line
// break neither cuts nor bends the message.
QString Shown(const QString& name)
{
    QString shown;
    shown.reserve(name.size());
    for (const QChar c : name) {
        if (IsControl(c)) shown += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else shown += c;
    }
    return shown;
}

[[noreturn]] void Refuse(const QString& name)
{
    throw EDocumentServiceError(
        QStringLiteral("El servicio de documentos dio un nombre de archivo no válido: \"%1\".").arg(Shown(name)));
}

QString Decoded(const QString& encoded)
{
    return QUrl::fromPercentEncoding(encoded.toUtf8());
}

// The path of an href, still percent-encoded: an absolute URL loses its scheme and authority,
// and a query or fragment is dropped.
QString HrefPath(const QString& href)
{
    QString path = href;
    const qsizetype scheme = path.indexOf(QLatin1String("://"));
    if (scheme > 0 && path.lastIndexOf(u'/', scheme) < 0) {
        const qsizetype slash = path.indexOf(u'/', scheme + 3);
        path = slash < 0 ? QStringLiteral("/") : path.mid(slash);
    }
    static const QRegularExpression queryOrFragment(QStringLiteral("[?#]"));
    const qsizetype end = path.indexOf(queryOrFragment);
    if (end >= 0) path.truncate(end);
    return path;
}

// The decoded segments of a path, without the empty one that a trailing "/" leaves.
QStringList Segments(const QString& path)
{
    QStringList raw = path.split(u'/');
    if (!raw.isEmpty() && raw.last().isEmpty()) raw.removeLast();
    QStringList segments;
    segments.reserve(raw.size());
    for (const QString& s : raw) segments << Decoded(s);
    return segments;
}

}  // namespace

namespace TDocumentNames {

QString Checked(const QString& name)
{
    // Each decoding must leave a plain name; a form that no longer changes ends the check. The
    // bound only stops a name encoded over and over, which no service gives.
    QString form = name;
    for (int level = 0; level < 16; ++level) {
        if (!IsPlainForm(form)) Refuse(name);
        const QString next = Decoded(form);
        if (next == form) return name;
        form = next;
    }
    Refuse(name);
}

QStringList ParseListing(const QByteArray& body, const QString& folderPath, const QString& what)
{
    const QStringList folder = Segments(folderPath);
    const QString dav = QStringLiteral("DAV:");
    QStringList names;
    QXmlStreamReader xml(body);
    QString href;
    bool collection = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.namespaceUri() == dav) {
            if (xml.name() == QLatin1String("response")) {
                href.clear();
                collection = false;
            } else if (xml.name() == QLatin1String("href")) {
                href = xml.readElementText().trimmed();
            } else if (xml.name() == QLatin1String("collection")) {
                collection = true;
            }
        } else if (xml.isEndElement() && xml.namespaceUri() == dav && xml.name() == QLatin1String("response")) {
            const QString path = HrefPath(href);
            // A collection, the folder itself included, holds no document.
            if (href.isEmpty() || collection || path.endsWith(u'/')) continue;
            const QStringList segments = Segments(path);
            if (segments.size() == folder.size() && segments == folder) continue;
            const bool member = segments.size() == folder.size() + 1 && segments.mid(0, folder.size()) == folder;
            if (!member) {
                const bool inside = segments.size() > folder.size() && segments.mid(0, folder.size()) == folder;
                Refuse(inside ? segments.mid(folder.size()).join(u'/') : Decoded(path));
            }
            names << Checked(segments.last());
        }
    }
    if (xml.hasError())
        throw EDocumentServiceError(
            QStringLiteral("%1: la respuesta del servicio no se pudo leer: %2").arg(what, xml.errorString()));
    names.sort();
    return names;
}

QUrl FolderUrl(const QUrl& root, const QString& relativeFolder)
{
    QString path = root.path(QUrl::FullyEncoded);
    if (!path.endsWith(u'/')) path += u'/';
    for (const QString& segment : relativeFolder.split(u'/', Qt::SkipEmptyParts))
        path += QString::fromLatin1(QUrl::toPercentEncoding(segment)) + u'/';
    QUrl url = root;
    url.setPath(path, QUrl::StrictMode);
    return url;
}

QUrl FileUrl(const QUrl& root, const QString& relativeFolder, const QString& name)
{
    QUrl url = FolderUrl(root, relativeFolder);
    url.setPath(url.path(QUrl::FullyEncoded) + QString::fromLatin1(QUrl::toPercentEncoding(Checked(name))),
                QUrl::StrictMode);
    return url;
}

}  // namespace TDocumentNames
