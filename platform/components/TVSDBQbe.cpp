/*
 * Narrows a dataset's SELECT by conditions picked in a dialog and turns them into SQL text plus
 * typed parameters. A click commits the focused edit, then Run shows the dialog and hands the
 * accepted conditions to AplicarCondiciones, which composes the statement, swaps it into the
 * dataset and puts the old one back on failure. The shared state is FBase, the statement without
 * conditions, and FCondiciones, the last set applied, which fills the next dialog. Composing
 * starts from FBase, so successive queries replace each other instead of piling up. The helpers at
 * the top read the select list of FBase to find the real column behind each field name.
 */
#include "platform/components/TVSDBQbe.h"

#include "platform/components/ComponentGlyphs.h"
#include "platform/components/PendingEdit.h"
#include "platform/components/TVSDBQbeDialogo.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TField.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/SysUtils.h"
#include "platform/ui/TApplication.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// Gate for both the field list of the dialog and ComponerSentencia. A type that is not text goes
// on to ReadFieldText there, so a type added here must be one that function can read from typed
// text.
bool IsQueryableType(TFieldType t)
{
    switch (t) {
    case ftString:
    case ftFixedChar:
    case ftMemo:
    case ftSmallint:
    case ftInteger:
    case ftByte:
    case ftLargeint:
    case ftFloat:
    case ftCurrency:
    case ftDateTime:
    case ftBoolean:
        return true;
    default:
        return false;
    }
}

// A field name goes into the SQL as text, not as a parameter, so only letters, digits and
// underscores pass, with no digit in front. An empty name fails, and so does "COD EMPL".
bool IsIdentifier(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(s).hasMatch();
}

// The items of the first top-level select list, split at top-level commas; empty when the
// statement has none that can be read.
QStringList SelectItems(const QString& sql)
{
    // One pass over the text: quoted text and anything inside parentheses is skipped, so only
    // top-level commas and keywords count. "SELECT A.X, NVL(B.Y, 0) Z FROM T" gives "A.X" and
    // "NVL(B.Y, 0) Z".
    QStringList items;
    int depth = 0;
    QChar quote;
    qsizetype start = -1;  // first character of the current item
    // Matches a whole word only: a letter, digit or underscore on either side rules it out, so a
    // column called FROM_DATE does not end the list.
    auto wordAt = [&](qsizetype i, QLatin1StringView word) {
        if (sql.mid(i, word.size()).compare(word, Qt::CaseInsensitive) != 0) return false;
        const bool before = i == 0 || !(sql.at(i - 1).isLetterOrNumber() || sql.at(i - 1) == u'_');
        const qsizetype end = i + word.size();
        const bool after = end >= sql.size() || !(sql.at(end).isLetterOrNumber() || sql.at(end) == u'_');
        return before && after;
    };
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            // A doubled quote inside a literal closes it here and the next character opens it
            // again, so 'O''Brien' is still skipped as a whole.
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            continue;
        }
        if (c == u'(') ++depth;
        else if (c == u')') --depth;
        if (depth != 0) continue;
        if (start < 0) {
            // The 6 is the length of SELECT; the first item starts right after it. A SELECT inside
            // parentheses is not seen, because depth is not 0 there.
            if (wordAt(i, QLatin1StringView("SELECT"))) start = i + 6;
            continue;
        }
        if (c == u',') {
            items << sql.mid(start, i - start).trimmed();
            start = i + 1;
        } else if (wordAt(i, QLatin1StringView("FROM"))) {
            items << sql.mid(start, i - start).trimmed();
            return items;
        }
    }
    // Without a top-level FROM the items gathered so far are dropped, and callers fall back to
    // plain field names.
    return {};
}

// Output column name (upper case) -> the qualified column the select list reads it from, for the
// items that are a plain column: "A.COD_EMPL", "B.COD_INTE AS DtfCodInte", "COD_EMPR".
QHash<QString, QString> PlainColumns(const QString& sql)
{
    // Left in place, "DISTINCT COD_EMPL" would match the item pattern as a column DISTINCT with
    // the alias COD_EMPL.
    static const QRegularExpression distinct(QStringLiteral("^(DISTINCT|ALL)\\s+"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression item(
        QStringLiteral(
            "^([A-Za-z_][A-Za-z0-9_]*(?:\\.[A-Za-z_][A-Za-z0-9_]*)?)(?:\\s+(?:AS\\s+)?([A-Za-z_][A-Za-z0-9_]*))?$"),
        QRegularExpression::CaseInsensitiveOption);
    QHash<QString, QString> columns;
    QStringList items = SelectItems(sql);
    if (!items.isEmpty()) items.first().remove(distinct);
    for (const QString& text : items) {
        const QRegularExpressionMatch m = item.match(text);
        if (!m.hasMatch()) continue;
        const QString column = m.captured(1);
        QString name = m.captured(2);
        // With no alias the output name is the part after the dot: "A.COD_EMPL" is stored as
        // COD_EMPL -> A.COD_EMPL. Where there is no dot, lastIndexOf gives -1 and the whole name
        // is kept.
        if (name.isEmpty()) name = column.mid(column.lastIndexOf(u'.') + 1);
        // An item ending in a bare AS matches with "AS" as its alias, which names no column.
        if (name.compare(QLatin1String("AS"), Qt::CaseInsensitive) == 0) continue;
        columns.insert(name.toUpper(), column);
    }
    return columns;
}

// Puts '!' before each LIKE wildcard and before '!' itself, so "50%_a!" becomes "50!%!_a!!". It
// depends on the ESCAPE '!' clause that ComponerSentencia adds; the two must change together.
QString EscapeLike(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        if (c == u'!' || c == u'%' || c == u'_') out += u'!';
        out += c;
    }
    return out;
}

// The process's short date format replaced for the span of one conversion.
class TDateFormatScope {
public:
    explicit TDateFormatScope(const QString& format) : FOld(FormatSettings().ShortDateFormat)
    {
        // A blank format leaves the process's own in force; the destructor then just writes the
        // same value back.
        if (!Trim(format).isEmpty()) FormatSettings().ShortDateFormat = format;
    }
    // Runs on an exception too, so a failed conversion cannot leave the process with the replaced
    // format.
    ~TDateFormatScope() { FormatSettings().ShortDateFormat = FOld; }
    TDateFormatScope(const TDateFormatScope&) = delete;
    TDateFormatScope& operator=(const TDateFormatScope&) = delete;

private:
    QString FOld;
};

[[noreturn]] void BadValue(const QString& value, const TField* f)
{
    throw EConvertError(QStringLiteral("'%1' no es un valor válido para el campo '%2'").arg(value, f->DisplayLabel()));
}

}  // namespace

// Serves two uses: the label in the dialog, and for the six comparisons the operator written into
// the SQL. Those six texts must therefore stay valid SQL and cannot be translated.
QString QbeOperadorTexto(TQbeOperador op)
{
    switch (op) {
    case TQbeOperador::Igual:
        return QStringLiteral("=");
    case TQbeOperador::Distinto:
        return QStringLiteral("<>");
    case TQbeOperador::Menor:
        return QStringLiteral("<");
    case TQbeOperador::MenorIgual:
        return QStringLiteral("<=");
    case TQbeOperador::Mayor:
        return QStringLiteral(">");
    case TQbeOperador::MayorIgual:
        return QStringLiteral(">=");
    case TQbeOperador::Contiene:
        return QStringLiteral("contiene");
    case TQbeOperador::ComienzaPor:
        return QStringLiteral("comienza por");
    case TQbeOperador::EsNulo:
        return QStringLiteral("es nulo");
    case TQbeOperador::NoEsNulo:
        return QStringLiteral("no es nulo");
    }
    return QString();
}

bool QbeOperadorLlevaValor(TQbeOperador op)
{
    return op != TQbeOperador::EsNulo && op != TQbeOperador::NoEsNulo;
}

TVSDBQbe::TVSDBQbe(QWidget* parent) : QToolButton(parent), TComponent(nullptr)
{
    setIcon(GlyphIcon(TGlyph::Query));
    setText(QStringLiteral("Consulta"));
    setToolTip(QStringLiteral("Consulta por ejemplo"));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(this, &QToolButton::clicked, this, [this] { Click(); });
}

// Binding a null dataset is allowed: the base becomes empty, and Vquery, Run and
// AplicarCondiciones then return without doing anything.
void TVSDBQbe::SetDataset(TClientDataSet* dataset)
{
    FDataset = dataset;
    FBase = dataset ? dataset->CommandText() : QString();
    FCondiciones.clear();
}

// CommandText is taken as it stands, conditions of an earlier query included, so the caller sets
// its own statement before calling this.
void TVSDBQbe::Inicializar(bool Reabrir)
{
    FCondiciones.clear();
    FBase = FDataset ? FDataset->CommandText() : QString();
    if (Reabrir && FDataset) Reopen();
}

// Needs a bound dataset; Inicializar checks that before the call.
void TVSDBQbe::Reopen()
{
    FDataset->Close();
    FDataset->Open();
}

// The text is appended as is, so it must bring its own leading space and keyword. FBase and
// FCondiciones do not change, and the dataset is opened whatever Refrescar says.
void TVSDBQbe::Vquery(const QString& condicion)
{
    if (!FDataset) return;
    FDataset->Close();
    FDataset->SetCommandText(FBase + condicion);
    FDataset->Open();
}

// Applies the same three tests as ComponerSentencia, so the dialog offers no field that composing
// would then refuse. The pointers still belong to the dataset.
std::vector<TField*> TVSDBQbe::CamposConsultables() const
{
    std::vector<TField*> fields;
    if (!FDataset) return fields;
    for (TField* f : FDataset->Fields())
        if (f->FieldKind() == fkData && IsQueryableType(f->DataType()) && IsIdentifier(f->FieldName()))
            fields.push_back(f);
    return fields;
}

// A WHERE clause cannot rely on a select-list alias, so for "B.COD_INTE AS DtfCodInte" the field
// DtfCodInte yields B.COD_INTE. Computed items are not in the map and yield the field name itself.
QString TVSDBQbe::ColumnExpression(const QString& fieldName) const
{
    const QHash<QString, QString> columns = PlainColumns(FBase);
    return columns.value(fieldName.toUpper(), fieldName);
}

QString TVSDBQbe::ComponerSentencia(const std::vector<TQbeCondicion>& condiciones, TParams& params) const
{
    // Emptied first, so params holds just the parameters of this call. If a condition is refused
    // midway, those made before it remain, and the caller must discard them.
    params.Clear();
    if (condiciones.empty()) return FBase;
    QStringList parts;
    int n = 0;
    for (const TQbeCondicion& c : condiciones) {
        // With no dataset bound there is no field, so any condition at all is refused.
        TField* f = FDataset ? FDataset->FindField(c.Campo) : nullptr;
        if (!f || f->FieldKind() != fkData || !IsQueryableType(f->DataType()) || !IsIdentifier(f->FieldName()))
            throw EDatabaseError(QStringLiteral("El campo '%1' no se puede consultar").arg(c.Campo));
        const QString column = ColumnExpression(f->FieldName());
        const bool text = IsTextFieldType(f->DataType());
        if (c.Operador == TQbeOperador::EsNulo) {
            parts << column + QStringLiteral(" IS NULL");
            continue;
        }
        if (c.Operador == TQbeOperador::NoEsNulo) {
            parts << column + QStringLiteral(" IS NOT NULL");
            continue;
        }
        const bool like = c.Operador == TQbeOperador::Contiene || c.Operador == TQbeOperador::ComienzaPor;
        if (like && !text)
            throw EDatabaseError(QStringLiteral("El operador '%1' no aplica al campo '%2'")
                                     .arg(QbeOperadorTexto(c.Operador), f->DisplayLabel()));
        // Spaces count as a value for text fields, which are compared exactly as typed; for other
        // types they count as empty.
        if ((text ? c.Valor : Trim(c.Valor)).isEmpty())
            throw EConvertError(QStringLiteral("Digite un valor para el campo '%1'").arg(f->DisplayLabel()));

        // Null tests have already gone on to the next condition, so they use up no number: "A IS
        // NULL" followed by B = 5 still gives :QBE_1.
        const QString name = QStringLiteral("QBE_%1").arg(++n);
        TParam& p = params.CreateParam(f->DataType(), name);
        if (text) {
            p.DataType = ftString;
            if (c.Operador == TQbeOperador::Contiene)
                p.Value = Variant(QStringLiteral("%") + EscapeLike(c.Valor) + u'%');
            else if (c.Operador == TQbeOperador::ComienzaPor) p.Value = Variant(EscapeLike(c.Valor) + u'%');
            else p.Value = Variant(c.Valor);
        } else {
            TTextRead read;
            {
                // The inner block keeps the replaced date format to this one conversion; it is
                // restored before an error is raised.
                const TDateFormatScope scope(FUsarFormatoFecha ? FFormatoFecha : QString());
                read = ReadFieldText(f->DataType(), Trim(c.Valor), p.Value);
            }
            if (read != TTextRead::Ok) BadValue(c.Valor, f);
            if (f->DataType() == ftCurrency) p.DataType = ftFloat;
        }

        // With SQLUpperCase, "Ana" under Contiene on A.NOM becomes UPPER(A.NOM) LIKE UPPER(:QBE_1)
        // ESCAPE '!' with the value %Ana%. UPPER leaves the wildcards and the escape character as
        // they are.
        const QString marker = u':' + name;
        const bool upper = text && FSQLUpperCase;
        const QString lhs = upper ? QStringLiteral("UPPER(%1)").arg(column) : column;
        const QString rhs = upper ? QStringLiteral("UPPER(%1)").arg(marker) : marker;
        if (like) parts << lhs + QStringLiteral(" LIKE ") + rhs + QStringLiteral(" ESCAPE '!'");
        else parts << lhs + u' ' + QbeOperadorTexto(c.Operador) + u' ' + rhs;
    }
    return FBase + (Tag == 1 ? QStringLiteral(" AND ") : QStringLiteral(" WHERE "))
        + parts.join(QStringLiteral(" AND "));
}

void TVSDBQbe::AplicarCondiciones(const std::vector<TQbeCondicion>& condiciones)
{
    if (!FDataset) return;
    TParams added;
    // Composed before the dataset is touched: a refused condition throws here and leaves it open
    // with its current statement.
    const QString sql = ComponerSentencia(condiciones, added);
    const QString oldSql = FDataset->CommandText();
    const TParams oldParams = FDataset->Params();
    const bool wasActive = FDataset->Active();
    FDataset->Close();
    try {
        FDataset->SetCommandText(sql);
        for (const TParam& p : added) {
            TParam& target = FDataset->ParamByName(p.Name);
            target.DataType = p.DataType;
            target.Value = p.Value;
        }
        // With Refrescar off the server has not seen the statement yet, so an error in it surfaces
        // at the owner's Open, outside this rollback.
        if (FRefrescar) FDataset->Open();
    } catch (...) {
        // The server refused it: back to the statement that was shown.
        FDataset->Close();
        FDataset->SetCommandText(oldSql);
        FDataset->Params() = oldParams;
        if (wasActive) {
            // A second failure while reopening is swallowed, so the caller receives the first
            // error, the one that explains the refusal.
            try {
                FDataset->Open();
            } catch (...) {
            }
        }
        throw;
    }
    // Reached only on success, so the next dialog starts from the conditions really in force.
    FCondiciones = condiciones;
}

bool TVSDBQbe::Click()
{
    // If the pending edit cannot be committed, the dialog does not open and the result is false.
    if (!CommitFocusedEdit()) return false;
    return Application->Dispatch([this] { Run(); });
}

void TVSDBQbe::Run()
{
    if (!FDataset) return;
    TVSDBQbeDialogo dialog;
    dialog.Cargar(CamposConsultables(), FCondiciones);
    // Composes into throwaway parameters just for the exceptions, so a bad value is reported while
    // the dialog is still open to correct it.
    dialog.Validar = [this](const std::vector<TQbeCondicion>& conditions) {
        TParams params;
        ComponerSentencia(conditions, params);
    };
    if (Application->ShowModal(dialog) != mrOk) return;
    AplicarCondiciones(dialog.Condiciones());
}
