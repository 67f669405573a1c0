/*
 * Turns labels into links and keeps one entry per label in FEnlaces, holding its key, its query
 * items and the look it had before. AsignarEventosMouseDown has to come before
 * CrearLlavesInformacion, which only adds to a label already registered. A left press enters
 * through eventFilter and reaches Abrir, where the form of the key decides between opening a URL
 * and starting the suite's host on a module. Both ways read the field values through Valores at
 * that moment, so they follow the current record. Release undoes the link look and the event
 * filter, on a new registration and on destruction.
 */
#include "platform/components/TVInfoAyuda.h"

#include "platform/data/TDataSet.h"
#include "platform/data/TDataSource.h"
#include "platform/data/TField.h"
#include "platform/runtime/Exceptions.h"
#include "platform/components/TSuiteLogon.h"
#include "platform/runtime/SysUtils.h"
#include "platform/system/TShellLauncher.h"
#include "platform/system/TWindowsPaths.h"
#include "platform/ui/TApplication.h"
#include "platform/ui/TDBEdit.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrlQuery>

#include <algorithm>
#include <optional>

namespace {

const QString kAnfitrion = QStringLiteral("velkor-host");

// A scheme of one letter is a Windows drive, not a URL.
bool IsUrl(const QString& key)
{
    // At least two characters must stand before the colon: "https:" matches, "C:\Suite" does not,
    // and "VBiEmple.vrlx" has no colon at all.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(key).hasMatch();
}

bool IsExecutableFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

// The local file of a program's module: a "C:\..." path on drive C:, anything else under the
// suite's program folder, which it may not leave.
QString ModuleFile(const QString& key)
{
    // The drive pattern needs a separator after the colon. Keys in this form are mapped as a whole
    // and skip the splitting below.
    static const QRegularExpression windowsDrive(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    if (windowsDrive.match(key).hasMatch()) return TWindowsPaths::Map(key);
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    // Both separators split the key, so "sub\VBiEmple.vrlx" becomes "sub/VBiEmple.vrlx" under the
    // program folder. Empty parts are dropped, so doubled separators do no harm.
    const QStringList parts = key.split(separators, Qt::SkipEmptyParts);
    // A key made only of separators leaves no parts, and a ".." part would climb out of the
    // folder. Whole parts are compared, so a name such as "a..b" still passes.
    if (parts.isEmpty() || key.startsWith(u'/') || parts.contains(QStringLiteral("..")))
        throw EInOutError(QStringLiteral("La ruta del programa relacionado \"%1\" no es válida.").arg(key));
    return QDir::cleanPath(TWindowsPaths::SuiteProgramFolder() + u'/' + parts.join(u'/'));
}

// The suite's host: in the program folder, beside the running program, or on PATH.
QString FindHost()
{
    // The first match wins, so a host in the program folder is preferred to one beside the running
    // program. A file without execute permission is passed over and the search goes on.
    for (const QString& folder : {TWindowsPaths::SuiteProgramFolder(), QCoreApplication::applicationDirPath()}) {
        const QString candidate = QDir(folder).filePath(kAnfitrion);
        if (IsExecutableFile(candidate)) return candidate;
    }
    // Gives an empty string when PATH has no match either; ProgramaRelacionado turns that into its
    // error.
    return QStandardPaths::findExecutable(kAnfitrion);
}

// No value means the item must be left out, while an empty text is a value and still produces an
// item. Valores depends on this difference.
std::optional<QString> FieldValue(QLabel* label, const QString& fieldName)
{
    auto* edit = qobject_cast<TDBEdit*>(label->buddy());
    if (!edit || !edit->DataSource() || !edit->DataSource()->DataSet()) return std::nullopt;
    TDataSet* dataSet = edit->DataSource()->DataSet();
    if (!dataSet->Active()) return std::nullopt;
    TField* field = dataSet->FindField(fieldName);
    if (!field) return std::nullopt;
    return field->AsString();
}

}  // namespace

TVInfoAyuda::TVInfoAyuda(TComponent* AOwner) : QObject(nullptr), TComponent(AOwner) { }

TVInfoAyuda::~TVInfoAyuda()
{
    // The labels can outlive this object, so those still alive get their look back and lose the
    // filter.
    for (TEnlace& link : FEnlaces) Release(link);
}

void TVInfoAyuda::AsignarEventosMouseDown(const QList<QLabel*>& labels, const Variant& linkKeys)
{
    // Read every key first: an unreadable array leaves the earlier links as they were.
    QList<TEnlace> links;
    // Anything but an array counts as zero keys: the earlier links are then released and no new
    // ones are made. The loop stops at the shorter of the two lists.
    const int count = linkKeys.IsArray() ? linkKeys.ArrayCount() : 0;
    for (int i = 0; i < labels.size() && i < count; ++i) {
        const QString key = linkKeys[i].AsString();
        if (!labels[i] || key.isEmpty()) continue;
        // The first key given for a label wins. A second entry would save the look after the first
        // had changed it, and releasing both would leave the label underlined.
        if (std::any_of(links.cbegin(), links.cend(), [&](const TEnlace& l) { return l.Label == labels[i]; })) continue;
        TEnlace link;
        link.Label = labels[i];
        link.LinkKey = key;
        links << link;
    }

    // The old links must be released before the loop below saves each label's look. A label in
    // both lists would otherwise record the underline and the hand cursor as its own.
    for (TEnlace& link : FEnlaces) Release(link);
    FEnlaces = links;
    for (TEnlace& link : FEnlaces) {
        QLabel* label = link.Label;
        QFont font = label->font();
        link.WasUnderlined = font.underline();
        font.setUnderline(true);
        label->setFont(font);
        // Records whether the label had a cursor of its own or took its parent's; the shape alone
        // cannot tell, and Release treats the two cases differently.
        link.HadCursor = label->testAttribute(Qt::WA_SetCursor);
        link.Cursor = label->cursor().shape();
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
    }
}

// A label that is not registered is ignored. Repeating a llave replaces its field and keeps its
// place, so "COD" set to field A and then to B leaves one item that reads B. A new call of
// AsignarEventosMouseDown starts with empty item lists, so these calls must then be made again.
void TVInfoAyuda::CrearLlavesInformacion(const UnicodeString& llave, const UnicodeString& campo, QLabel* label)
{
    TEnlace* link = Find(label);
    if (!link) return;
    for (TLlave& item : link->Llaves) {
        if (item.Llave == llave) {
            item.Campo = campo;
            return;
        }
    }
    link->Llaves << TLlave {llave, campo};
}

QList<QLabel*> TVInfoAyuda::Etiquetas() const
{
    QList<QLabel*> labels;
    // The entry of a destroyed label stays in FEnlaces with a null pointer, so it is skipped here.
    for (const TEnlace& link : FEnlaces)
        if (link.Label) labels << link.Label.data();
    return labels;
}

UnicodeString TVInfoAyuda::LlaveEnlace(QLabel* label) const
{
    const TEnlace* link = Find(label);
    return link ? link->LinkKey : UnicodeString();
}

QList<QPair<QString, QString>> TVInfoAyuda::Valores(const TEnlace& link) const
{
    QList<QPair<QString, QString>> values;
    for (const TLlave& item : link.Llaves) {
        if (const std::optional<QString> value = FieldValue(link.Label, item.Campo))
            values.append({item.Llave, *value});
    }
    return values;
}

QUrl TVInfoAyuda::Enlace(QLabel* label) const
{
    const TEnlace* link = Find(label);
    if (!link || !IsUrl(link->LinkKey)) return QUrl();
    QUrl url(link->LinkKey);
    // Starts from the query already in the key, so a key ending in "?a=1" keeps that item and the
    // new ones follow it.
    QUrlQuery query(url);
    // QUrlQuery takes values as already percent-encoded, so the raw text is encoded first: "1+1"
    // goes out as "1%2B1", and a literal percent sign as "%25".
    for (const auto& [llave, value] : Valores(*link))
        query.addQueryItem(llave, QString(QUrl::toPercentEncoding(value)));
    url.setQuery(query);
    return url;
}

UnicodeString TVInfoAyuda::ParametrosAdicionales(QLabel* label) const
{
    const TEnlace* link = Find(label);
    if (!link) return UnicodeString();
    QStringList items;
    // Taken by copy because remove changes the value in place.
    for (auto [llave, value] : Valores(*link)) {
        QString item = llave + u'=' + value.remove(u'"');
        // The quotes enclose the whole item, not just the value: NOM with the value Ana "X" Ruiz
        // first loses its inner quotes and then becomes "NOM=Ana X Ruiz".
        if (item.contains(u' ')) item = u'"' + item + u'"';
        items << item;
    }
    return items.join(u' ');
}

TVInfoAyuda::TProgramaRelacionado TVInfoAyuda::ProgramaRelacionado(QLabel* label) const
{
    const TEnlace* link = Find(label);
    // An unregistered label or a URL key gives an empty structure, not an error.
    if (!link || IsUrl(link->LinkKey)) return TProgramaRelacionado();
    TProgramaRelacionado programa;
    programa.Modulo = ModuleFile(link->LinkKey);
    // The module is checked before the host, so when both are absent the message names the module.
    if (!QFileInfo(programa.Modulo).isFile())
        throw EInOutError(QStringLiteral("El programa relacionado \"%1\" no está instalado: no se encontró \"%2\".")
                              .arg(link->LinkKey, programa.Modulo));
    programa.Anfitrion = FindHost();
    if (programa.Anfitrion.isEmpty())
        throw EInOutError(
            QStringLiteral("No se encontró el programa %1, que abre los programas de la suite, ni en \"%2\" "
                           "ni junto a este programa ni en el PATH.")
                .arg(kAnfitrion, TWindowsPaths::SuiteProgramFolder()));
    const TSuiteLogon logon = TSuiteLogon::Current();
    programa.Argumentos = {QStringLiteral("--module"),  programa.Modulo,
                           QStringLiteral("--user"),    logon.User,
                           QStringLiteral("--company"), QString::number(Application->Tag)};
    // The logon's database (and its server, for PostgreSQL) go along; the password never does.
    const TLogonContext& base = logon.Connection;
    if (!base.Alias.isEmpty()) programa.Argumentos << QStringLiteral("--database") << base.Alias;
    // The protocol is compared without regard to case or surrounding blanks, and a blank server
    // adds no argument.
    if (SameText(Trim(base.Protocol), QStringLiteral("POSTGRESQL")) && !Trim(base.Server).isEmpty())
        programa.Argumentos << QStringLiteral("--server") << Trim(base.Server);
    // However many items there are, they travel as one list element after --params.
    const QString parametros = ParametrosAdicionales(label);
    if (!parametros.isEmpty()) programa.Argumentos << QStringLiteral("--params") << parametros;
    return programa;
}

void TVInfoAyuda::Abrir(QLabel* label)
{
    const TEnlace* link = Find(label);
    if (!link) return;
    if (IsUrl(link->LinkKey)) {
        TShellLauncher::OpenUrl(Enlace(label));
        return;
    }
    // This may raise EInOutError, in which case nothing is started.
    const TProgramaRelacionado programa = ProgramaRelacionado(label);
    TShellLauncher::StartProgram(programa.Anfitrion, programa.Argumentos,
                                 QStringLiteral("abrir el programa relacionado \"%1\"").arg(link->LinkKey));
}

bool TVInfoAyuda::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested first because the cast to QMouseEvent is valid only for mouse events.
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        auto* label = qobject_cast<QLabel*>(watched);
        if (label && Find(label)) {
            Application->Dispatch([this, label] { Abrir(label); });
            // Returning true ends the event here, so the label does not handle the press itself.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// The pointer leads into FEnlaces and holds only until that list changes. The null test matters
// because the entry of a destroyed label would otherwise match a null argument.
TVInfoAyuda::TEnlace* TVInfoAyuda::Find(QLabel* label)
{
    for (TEnlace& link : FEnlaces)
        if (label && link.Label == label) return &link;
    return nullptr;
}

const TVInfoAyuda::TEnlace* TVInfoAyuda::Find(QLabel* label) const
{
    for (const TEnlace& link : FEnlaces)
        if (label && link.Label == label) return &link;
    return nullptr;
}

// Gives the label back its own look.
void TVInfoAyuda::Release(TEnlace& link)
{
    QLabel* label = link.Label;
    if (!label) return;
    label->removeEventFilter(this);
    QFont font = label->font();
    font.setUnderline(link.WasUnderlined);
    label->setFont(font);
    // A label that had no cursor of its own goes back to inheriting its parent's, which setting
    // the saved shape would prevent.
    if (link.HadCursor) label->setCursor(link.Cursor);
    else label->unsetCursor();
}
