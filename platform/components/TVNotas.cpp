/*
 * Keeps one free text note for each combination of screen, field, field value and user. The button
 * watches its dataset through a private data source and link, and Usable decides when it is
 * enabled. A press commits the focused edit and dispatches Run, which reads the note, shows the
 * dialog and passes a changed text to GrabarNota. That method looks for the row again and deletes,
 * updates or inserts accordingly. Reads and writes both go through the application server that
 * Server() finds.
 */
#include "platform/components/TVNotas.h"

#include "platform/components/ComponentGlyphs.h"
#include "platform/components/PendingEdit.h"
#include "platform/components/SClientDataSet.h"
#include "platform/components/SDCOMConnection.h"
#include "platform/components/TVNotasDialogo.h"
#include "platform/data/TDataLink.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/SysUtils.h"
#include "platform/ui/TApplication.h"

namespace {
// Shared by the read, the update and the delete. Writes pass their values without names, so the
// key array in GrabarNota must follow the order of these four parameters.
const QString kKeyCondition = QStringLiteral(
    "NOM_FORM = :P_NOM_FORM AND NOM_CAMP = :P_NOM_CAMP AND VAL_CAMP = :P_VAL_CAMP AND COD_USUA = :P_COD_USUA");

// An empty key value is stored as the empty text: a null text would bind as NULL.
QString NotNull(const QString& s)
{
    return s.isNull() ? QStringLiteral("") : s;
}

// Runs one statement with its values through EjecutarSQL; the server's error text on failure.
void Execute(TAppServer& server, const QString& sql, const Variant::Array& values)
{
    // The request holds the statement first and then its values in the order of the parameters; a
    // delete therefore sends five items, the text and the four key values.
    Variant::Array items;
    items.reserve(values.size() + 1);
    items.emplace_back(sql);
    for (const Variant& v : values) items.push_back(v);
    Variant request(items);
    Variant output;
    WideString error;
    // A result of 1 is treated as failure and becomes an exception, so callers need not check
    // anything.
    if (server.EjecutarSQL(request, output, error) == 1) throw EDatabaseError(error);
}
}  // namespace

class TVNotas::TLink : public TDataLink {
public:
    explicit TLink(TVNotas* owner) : FOwner(owner) { }

protected:
    void ActiveChanged() override { FOwner->UpdateEnabled(); }
    void StateChanged() override { FOwner->UpdateEnabled(); }
    void DataSetChanged() override { FOwner->UpdateEnabled(); }
    void DataSetScrolled() override { FOwner->UpdateEnabled(); }

private:
    TVNotas* FOwner;
};

TVNotas::TVNotas(QWidget* parent)
    : QToolButton(parent),
      TComponent(nullptr),
      FSource(std::make_unique<TDataSource>()),
      FLink(std::make_unique<TLink>(this))
{
    // The link stays on this private source for good; SetDataSet changes only the dataset behind
    // the source.
    FLink->SetDataSource(FSource.get());
    setIcon(GlyphIcon(TGlyph::Notes));
    setToolTip(QStringLiteral("Notas"));
    setAccessibleName(QStringLiteral("Notas"));
    connect(this, &QToolButton::clicked, this, [this] { Click(); });
    UpdateEnabled();
}

TVNotas::~TVNotas()
{
    // The link points at the source, so it has to go before it.
    FLink.reset();
    FSource.reset();
}

TDataSet* TVNotas::DataSet() const
{
    return FSource->DataSet();
}

void TVNotas::SetDataSet(TDataSet* dataSet)
{
    FSource->SetDataSet(dataSet);
    UpdateEnabled();
}

void TVNotas::SetCampo(const QString& fieldName)
{
    FCampo = fieldName;
    UpdateEnabled();
}

SDCOMConnection* TVNotas::RemoteServer() const
{
    // FRemoteServer is a plain pointer that this class does not own, so it is used only after
    // Exists confirms it. Otherwise the dataset's own connection is tried.
    if (FRemoteServer && SDCOMConnection::Exists(FRemoteServer)) return FRemoteServer;
    if (auto* ds = dynamic_cast<SClientDataSet*>(FSource->DataSet())) return ds->RemoteServer();
    return nullptr;
}

bool TVNotas::Usable() const
{
    // A note for the whole screen needs no record, so the dataset is not looked at.
    if (FCampo.isEmpty()) return true;
    // A note hangs on a stored key: none while there is no record or one is being edited.
    TDataSet* ds = FSource->DataSet();
    return ds && ds->State() == dsBrowse && !ds->IsEmpty() && ds->FindField(FCampo);
}

void TVNotas::UpdateEnabled()
{
    setEnabled(Usable());
}

QString TVNotas::ValorLlave() const
{
    if (FCampo.isEmpty()) return QString();
    TDataSet* ds = FSource->DataSet();
    if (!ds) return QString();
    // Trimming makes "AB" and "AB  " the same key. Reading and storing both come through here, so
    // they agree on it.
    return Trim(ds->FieldByName(FCampo)->AsString());
}

TAppServer& TVNotas::Server() const
{
    SDCOMConnection* connection = RemoteServer();
    if (!connection)
        throw EDatabaseError(QStringLiteral("Las notas no tienen conexión con el servidor de aplicaciones"));
    return *connection->AppServer();
}

// The result tells whether the row exists, not whether it has text: a row with a null note gives
// true and an empty text. Without a row, text is left as it was.
bool TVNotas::Read(QString& text)
{
    const QString sql = QStringLiteral("SELECT TXT_NOTA FROM GN_NOTAS WHERE ") + kKeyCondition;
    TParams params;
    // Parsing creates the parameters from the names in the statement, so it must come before
    // ParamByName.
    params.ParseSQL(sql);
    params.ParamByName(QStringLiteral("P_NOM_FORM")).SetAsString(NotNull(FForma));
    params.ParamByName(QStringLiteral("P_NOM_CAMP")).SetAsString(NotNull(FCampo));
    params.ParamByName(QStringLiteral("P_VAL_CAMP")).SetAsString(NotNull(ValorLlave()));
    params.ParamByName(QStringLiteral("P_COD_USUA")).SetAsString(NotNull(FUsuario));
    const TDataPacket packet = Server().GetRecords(QStringLiteral("DtsPTemporal"), sql, params);
    if (packet.Rows.empty()) return false;
    // The statement selects a single column, so the first value of the first row is the note.
    const Variant& v = packet.Rows.front().front();
    text = v.IsEmptyOrNull() ? QString() : v.AsString();
    return true;
}

QString TVNotas::LeerNota()
{
    QString text;
    Read(text);
    return text;
}

void TVNotas::GrabarNota(const QString& text)
{
    QString old;
    // Looked up at the moment of storing, so the choice between update and insert does not rest on
    // what was read when the dialog opened.
    const bool exists = Read(old);
    TAppServer& server = Server();
    const Variant::Array key = {Variant(NotNull(FForma)), Variant(NotNull(FCampo)), Variant(NotNull(ValorLlave())),
                                Variant(NotNull(FUsuario))};
    if (Trim(text).isEmpty()) {
        // With no stored row a blank text has nothing to remove, and no statement is sent.
        if (exists) Execute(server, QStringLiteral("DELETE FROM GN_NOTAS WHERE ") + kKeyCondition, key);
        return;
    }
    const Variant now(TDateTime::Now());
    if (exists) {
        // Text and time come before the key here, because SET precedes WHERE in the statement.
        Variant::Array values = {Variant(text), now};
        values.insert(values.end(), key.begin(), key.end());
        Execute(server,
                QStringLiteral("UPDATE GN_NOTAS SET TXT_NOTA = :P_TXT_NOTA, ACT_HORA = :P_ACT_HORA WHERE ")
                    + kKeyCondition,
                values);
    } else {
        // The insert lists the key columns first, so the order is the reverse of the update's.
        Variant::Array values = key;
        values.push_back(Variant(text));
        values.push_back(now);
        Execute(server,
                QStringLiteral("INSERT INTO GN_NOTAS (NOM_FORM, NOM_CAMP, VAL_CAMP, COD_USUA, TXT_NOTA, ACT_HORA) "
                               "VALUES (:P_NOM_FORM, :P_NOM_CAMP, :P_VAL_CAMP, :P_COD_USUA, :P_TXT_NOTA, :P_ACT_HORA)"),
                values);
    }
}

bool TVNotas::Click()
{
    if (!CommitFocusedEdit()) return false;
    return Application->Dispatch([this] { Run(); });
}

void TVNotas::Run()
{
    // Click can also be called from code while the button is disabled, so the condition is tested
    // again before the key is read.
    if (!Usable()) return;
    const QString old = LeerNota();
    TVNotasDialogo dialog;
    dialog.SetCaption(FTituloForma.isEmpty() ? QStringLiteral("Notas") : QStringLiteral("Notas - ") + FTituloForma);
    QString heading = FTituloForma;
    if (!FCampo.isEmpty()) {
        // With the title "Empleados", the label "Código" and the value 15, the heading is
        // "Empleados — Código: 15"; without a title it is just "Código: 15". Filling both places
        // in one call keeps a "%2" inside the label as plain text.
        const QString key = QStringLiteral("%1: %2").arg(DataSet()->FieldByName(FCampo)->DisplayLabel(), ValorLlave());
        heading = heading.isEmpty() ? key : heading + QStringLiteral(" — ") + key;
    }
    dialog.SetEncabezado(heading);
    dialog.SetTexto(old);
    if (Application->ShowModal(dialog) != mrOk) return;
    // An accepted but unchanged text writes nothing, so ACT_HORA keeps its earlier time.
    if (dialog.Texto() == old) return;
    GrabarNota(dialog.Texto());
}
