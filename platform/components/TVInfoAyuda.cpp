/*
 * Turns labels into links that open a URL or file carrying values of the current record.
 * Registration saves a label's look, restyles it and installs this object as its event filter; a
 * left press then runs through eventFilter, Abrir and Enlace, which builds the address from the
 * dataset as it stands at that moment. AsignarEventosMouseDown must run before
 * CrearLlavesInformacion, because it starts new links without query items.
 */
#include "platform/components/TVInfoAyuda.h"

#include "platform/data/TDataSet.h"
#include "platform/data/TDataSource.h"
#include "platform/data/TField.h"
#include "platform/system/TShellLauncher.h"
#include "platform/system/TWindowsPaths.h"
#include "platform/ui/TApplication.h"
#include "platform/ui/TDBEdit.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QUrlQuery>

#include <algorithm>
#include <optional>

namespace {

// The launcher hook of TShellLauncher, read by swapping it out and back (it has no getter).
bool OpenUrl(const QUrl& url)
{
    const TShellLauncher::Launcher current = TShellLauncher::SetLauncher({});
    TShellLauncher::SetLauncher(current);
    if (current.OpenUrl) return current.OpenUrl(url);
    return QDesktopServices::openUrl(url);
}

// The empty optional means that the field cannot be reached from the label. A field that is found
// but holds empty text still yields a value, so Enlace adds its item.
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

TVInfoAyuda::TVInfoAyuda(TComponent* AOwner) : QObject(nullptr), TComponent(AOwner) {}

TVInfoAyuda::~TVInfoAyuda()
{
    for (TEnlace& link : FEnlaces) Release(link);
}

void TVInfoAyuda::AsignarEventosMouseDown(const QList<QLabel*>& labels, const Variant& linkKeys)
{
    // Read every key first: an unreadable array leaves the earlier links as they were.
    QList<TEnlace> links;
    // The shorter list decides: three labels with two keys give at most two links, and a value
    // that is not an array gives none.
    const int count = linkKeys.IsArray() ? linkKeys.ArrayCount() : 0;
    for (int i = 0; i < labels.size() && i < count; ++i) {
        const QString key = linkKeys[i].AsString();
        if (!labels[i] || key.isEmpty()) continue;
        // A label listed twice keeps its first key. A second entry would save the underline and
        // cursor set by the first as the label's own look.
        if (std::any_of(links.cbegin(), links.cend(), [&](const TEnlace& l) { return l.Label == labels[i]; })) continue;
        TEnlace link;
        link.Label = labels[i];
        link.LinkKey = key;
        links << link;
    }

    // Old links are released before the new ones are styled, so a label in both lists has its own
    // font and cursor back when they are saved below.
    for (TEnlace& link : FEnlaces) Release(link);
    FEnlaces = links;
    for (TEnlace& link : FEnlaces) {
        QLabel* label = link.Label;
        QFont font = label->font();
        link.WasUnderlined = font.underline();
        font.setUnderline(true);
        label->setFont(font);
        link.HadCursor = label->testAttribute(Qt::WA_SetCursor);
        link.Cursor = label->cursor().shape();
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
    }
}

void TVInfoAyuda::CrearLlavesInformacion(const UnicodeString& llave, const UnicodeString& campo, QLabel* label)
{
    TEnlace* link = Find(label);
    if (!link) return;
    // Repeating a llave changes its campo in place, so the query does not carry the item twice.
    for (TLlave& item : link->Llaves) {
        if (item.Llave == llave) {
            item.Campo = campo;
            return;
        }
    }
    link->Llaves << TLlave{llave, campo};
}

QList<QLabel*> TVInfoAyuda::Etiquetas() const
{
    QList<QLabel*> labels;
    for (const TEnlace& link : FEnlaces)
        if (link.Label) labels << link.Label.data();
    return labels;
}

UnicodeString TVInfoAyuda::LlaveEnlace(QLabel* label) const
{
    const TEnlace* link = Find(label);
    return link ? link->LinkKey : UnicodeString();
}

QUrl TVInfoAyuda::Enlace(QLabel* label) const
{
    const TEnlace* link = Find(label);
    if (!link) return QUrl();
    // A scheme of one letter is a Windows drive, not a URL.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    static const QRegularExpression windowsDrive(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    QUrl url;
    if (scheme.match(link->LinkKey).hasMatch())
        url = QUrl(link->LinkKey);
    else if (windowsDrive.match(link->LinkKey).hasMatch())
        url = QUrl::fromLocalFile(TWindowsPaths::Map(link->LinkKey));
    else
        url = QUrl::fromLocalFile(QFileInfo(link->LinkKey).absoluteFilePath());
    // Starting from the URL's own query keeps items already in the link key: x=1 plus llave id
    // with value 7 gives x=1&id=7.
    QUrlQuery query(url);
    for (const TLlave& item : link->Llaves) {
        // Encoding first keeps separators inside the value: A&B goes in as A%26B instead of ending
        // the item at the ampersand.
        if (const std::optional<QString> value = FieldValue(label, item.Campo))
            query.addQueryItem(item.Llave, QString(QUrl::toPercentEncoding(*value)));
    }
    url.setQuery(query);
    return url;
}

void TVInfoAyuda::Abrir(QLabel* label)
{
    if (!Find(label)) return;
    OpenUrl(Enlace(label));
}

bool TVInfoAyuda::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        auto* label = qobject_cast<QLabel*>(watched);
        if (label && Find(label)) {
            Application->Dispatch([this, label] { Abrir(label); });
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

TVInfoAyuda::TEnlace* TVInfoAyuda::Find(QLabel* label)
{
    // Label is a QPointer and turns null when its label is destroyed. Testing the argument stops a
    // null label from matching such an entry.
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
    // unsetCursor lets the label follow its parent's cursor again, where setting an arrow would
    // pin one on it.
    if (link.HadCursor) label->setCursor(link.Cursor);
    else label->unsetCursor();
}
