// The prepared-report file: the pages as JSON, pictures as PNG, every measure as written in memory
// (docs/prepared-report-file.md).

#include "platform/report/TPreparedReport.h"

#include "platform/report/ReportConsts.h"
#include "platform/runtime/Exceptions.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

// Written at the root of each saved file and compared on loading; a file without exactly this
// string is refused.
const QLatin1String kFormat("vnm-prepared-report");
// Loading accepts this number alone, so raising it makes files saved earlier unreadable unless
// LoadFromFile learns to take them.
constexpr int kVersion = 1;

// Used in both directions: ItemToJson indexes these names with the enum's value, and Choice turns
// a name's index back into the enum. Their order must follow the enumerators, and changing a name
// breaks files already saved.
const char* const kHAlign[] = {"left", "center", "right"};
const char* const kVAlign[] = {"top", "center", "bottom"};

// Carries a reason out of the parsing helpers, which do not know the path. It does not derive from
// std::exception; LoadFromFile catches it and builds the full message.
struct TBadFile {
    QString Reason;
};

[[noreturn]] void Bad(const QString& reason)
{
    throw TBadFile {reason};
}

// A missing key yields a value of type Undefined, so the one comparison catches both an absent key
// and a wrong type. The conversions in the helpers below therefore do not fall back to their
// silent defaults.
QJsonValue Need(const QJsonObject& o, const char* key, QJsonValue::Type type, const QString& where)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.type() != type) Bad(QStringLiteral("falta \"%1\" o no es válido en %2").arg(QLatin1String(key), where));
    return v;
}
// QJsonValue reports whole numbers as Double as well, so 10 and 10.5 both pass.
double Number(const QJsonObject& o, const char* key, const QString& where)
{
    return Need(o, key, QJsonValue::Double, where).toDouble();
}
QString Text(const QJsonObject& o, const char* key, const QString& where)
{
    return Need(o, key, QJsonValue::String, where).toString();
}
bool Flag(const QJsonObject& o, const char* key, const QString& where)
{
    return Need(o, key, QJsonValue::Bool, where).toBool();
}
// The position of the matching name is the enum's value: "center" stands at index 1 and gives
// E(1). The comparison respects letter case, and N comes from the array, so a longer table needs
// no change here.
template <class E, size_t N>
E Choice(const QJsonObject& o, const char* key, const char* const (&names)[N], const QString& where)
{
    const QString v = Text(o, key, where);
    for (size_t i = 0; i < N; ++i)
        if (v == QLatin1String(names[i])) return E(i);
    Bad(QStringLiteral("\"%1\" no es válido en %2").arg(QLatin1String(key), where));
}

// Every kind stores x, y and w; the rest depends on the kind, and a line has no "h". ItemFromJson
// demands the same keys, so the two must change together.
QJsonObject ItemToJson(const TPreparedItem& it)
{
    QJsonObject o {{"x", it.X}, {"y", it.Y}, {"w", it.W}};
    switch (it.Kind) {
    case pkText:
        o.insert("kind", "text");
        o.insert("h", it.H);
        o.insert("text", it.Text);
        o.insert("font",
                 QJsonObject {{"family", it.Font.Family},
                              {"px", it.Font.PixelHeight},
                              {"bold", it.Font.Bold},
                              {"italic", it.Font.Italic}});
        o.insert("halign", QLatin1String(kHAlign[it.HAlign]));
        o.insert("valign", QLatin1String(kVAlign[it.VAlign]));
        o.insert("wordWrap", it.WordWrap);
        break;
    case pkLine:
        o.insert("kind", "line");
        o.insert("pen", it.PenWidth);
        break;
    case pkPicture: {
        o.insert("kind", "picture");
        o.insert("h", it.H);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // Saving fails for a null image, among other reasons. The exception leaves before any file
        // is opened, and SaveToFile adds the path to it.
        if (!it.Image.save(&buffer, "PNG")) throw std::runtime_error(ReportConsts::PictureNotWritten().toStdString());
        o.insert("image",
                 QJsonObject {{"x", it.ImgX},
                              {"y", it.ImgY},
                              {"w", it.ImgW},
                              {"h", it.ImgH},
                              {"png", QString::fromLatin1(png.toBase64())}});
        break;
    }
    }
    return o;
}

// Fields that a kind does not store keep the defaults of TPreparedItem, so a line comes back with
// H at 0. `where` names the item's place in the file for the error text.
TPreparedItem ItemFromJson(const QJsonObject& o, const QString& where)
{
    TPreparedItem it;
    const QString kind = Text(o, "kind", where);
    it.X = Number(o, "x", where);
    it.Y = Number(o, "y", where);
    it.W = Number(o, "w", where);
    if (kind == QLatin1String("text")) {
        it.Kind = pkText;
        it.H = Number(o, "h", where);
        it.Text = Text(o, "text", where);
        const QJsonObject f = Need(o, "font", QJsonValue::Object, where).toObject();
        it.Font.Family = Text(f, "family", where);
        it.Font.PixelHeight = int(Number(f, "px", where));
        it.Font.Bold = Flag(f, "bold", where);
        it.Font.Italic = Flag(f, "italic", where);
        it.HAlign = Choice<TReportHAlign>(o, "halign", kHAlign, where);
        it.VAlign = Choice<TReportVAlign>(o, "valign", kVAlign, where);
        it.WordWrap = Flag(o, "wordWrap", where);
    } else if (kind == QLatin1String("line")) {
        it.Kind = pkLine;
        it.PenWidth = Number(o, "pen", where);
    } else if (kind == QLatin1String("picture")) {
        it.Kind = pkPicture;
        it.H = Number(o, "h", where);
        const QJsonObject img = Need(o, "image", QJsonValue::Object, where).toObject();
        it.ImgX = Number(img, "x", where);
        it.ImgY = Number(img, "y", where);
        it.ImgW = Number(img, "w", where);
        it.ImgH = Number(img, "h", where);
        // Decoding skips characters outside the base64 alphabet instead of failing, so damaged
        // data shows up only when the image is loaded.
        const QByteArray png = QByteArray::fromBase64(Text(img, "png", where).toLatin1());
        if (!it.Image.loadFromData(png, "PNG")) Bad(QStringLiteral("la imagen de %1 no se puede leer").arg(where));
    } else {
        Bad(QStringLiteral("\"%1\" no es un elemento conocido en %2").arg(kind, where));
    }
    return it;
}

}  // namespace

// The whole document is built in memory before the path is touched, so a picture that cannot be
// encoded leaves an earlier file alone. QSaveFile then writes to a temporary file and puts it in
// place only on commit.
void TPreparedReport::SaveToFile(const QString& path) const
{
    auto fail = [&](const QString& reason) { throw EInOutError(ReportConsts::CannotCreateFile(path, reason)); };
    QJsonArray pages;
    try {
        for (const TPreparedPage& page : Pages) {
            QJsonArray items;
            for (const TPreparedItem& it : page.Items) items.append(ItemToJson(it));
            pages.append(QJsonObject {{"width", page.Width}, {"height", page.Height}, {"items", items}});
        }
    } catch (const std::exception& e) {
        // The message went in through toStdString, which is UTF-8, so it must be read back as
        // UTF-8 to keep its accents.
        fail(QString::fromUtf8(e.what()));
    }
    QJsonArray outline;
    for (const TPreparedOutlineItem& o : Outline)
        outline.append(QJsonObject {{"text", o.Text}, {"page", o.Page}, {"y", o.Y}});
    const QJsonObject root {{"format", kFormat}, {"version", kVersion}, {"pages", pages}, {"outline", outline}};
    const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Indented);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) fail(file.errorString());
    // commit is tried only after a full write. If either step fails, the exception destroys `file`
    // uncommitted and the temporary data is dropped.
    if (file.write(bytes) != bytes.size() || !file.commit()) fail(file.errorString());
}

// Everything is parsed into `loaded` and moved into this object in the last statement, so an
// exception at any earlier step leaves the current pages and outline untouched.
void TPreparedReport::LoadFromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw EInOutError(ReportConsts::CannotOpenFile(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    TPreparedReport loaded;
    try {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
        // Empty or malformed input gives a null document, which is not an object; a top-level
        // array is refused here too.
        if (!doc.isObject()) Bad(QStringLiteral("no es un documento JSON (%1)").arg(error.errorString()));
        const QJsonObject root = doc.object();
        if (root.value(QLatin1String("format")).toString() != kFormat) Bad(QStringLiteral("no lleva su formato"));
        const QJsonValue version = root.value(QLatin1String("version"));
        // The type is tested first, so a version written as the string "1" is refused instead of
        // being read as 0.
        if (!version.isDouble() || version.toDouble() != kVersion)
            Bad(QStringLiteral("su versión no es %1").arg(kVersion));
        const QJsonArray pages = Need(root, "pages", QJsonValue::Array, QStringLiteral("el documento")).toArray();
        for (qsizetype p = 0; p < pages.size(); ++p) {
            // Messages count pages and items from 1: index 0 is reported as "la página 1".
            const QString where = QStringLiteral("la página %1").arg(p + 1);
            if (!pages[p].isObject()) Bad(QStringLiteral("%1 no es válida").arg(where));
            const QJsonObject po = pages[p].toObject();
            TPreparedPage page;
            page.Width = Number(po, "width", where);
            page.Height = Number(po, "height", where);
            const QJsonArray items = Need(po, "items", QJsonValue::Array, where).toArray();
            for (qsizetype i = 0; i < items.size(); ++i) {
                const QString at = QStringLiteral("el elemento %1 de la página %2").arg(i + 1).arg(p + 1);
                if (!items[i].isObject()) Bad(QStringLiteral("%1 no es válido").arg(at));
                page.Items.push_back(ItemFromJson(items[i].toObject(), at));
            }
            loaded.Pages.push_back(std::move(page));
        }
        // The outline is read after the pages because each entry is checked against the number of
        // pages loaded.
        const QJsonArray outline = Need(root, "outline", QJsonValue::Array, QStringLiteral("el documento")).toArray();
        for (qsizetype i = 0; i < outline.size(); ++i) {
            const QString where = QStringLiteral("la entrada %1 del esquema").arg(i + 1);
            // An entry that is not an object becomes an empty object here, and the next Text call
            // then refuses it for its missing "text".
            const QJsonObject o = outline[i].toObject();
            TPreparedOutlineItem entry;
            entry.Text = Text(o, "text", where);
            entry.Page = int(Number(o, "page", where));
            entry.Y = Number(o, "y", where);
            // Page is 0-based: with three pages loaded, 0 to 2 are accepted and 3 is refused.
            if (entry.Page < 0 || entry.Page >= loaded.PageCount())
                Bad(QStringLiteral("%1 no lleva a una página").arg(where));
            loaded.Outline.push_back(entry);
        }
    } catch (const TBadFile& bad) {
        throw Exception(QStringLiteral("El archivo \"%1\" no es un reporte preparado: %2.").arg(path, bad.Reason));
    }
    *this = std::move(loaded);
}
