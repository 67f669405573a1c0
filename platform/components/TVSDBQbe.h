#pragma once
// The component package's query-by-example button. Bound to a client dataset, it remembers the
// dataset's statement as its base statement and narrows it by conditions that the user composes
// in its dialog (TVSDBQbeDialogo, modal through the application object), then reopens the dataset.
//
// What a condition can do to the statement is fixed here: its column is one of the dataset's own
// data fields (a plain identifier; where the base statement's select list names the column as
// "T.COLUMN" or "T.COLUMN AS NAME", that qualified column is used), its operator one of
// TQbeOperador, and its value reaches the server only as a parameter QBE_1, QBE_2, ... typed by
// the field (texts as String, integers by the field's integer type, numbers as Float, dates as
// DateTime). Conditions are joined by AND and added to the base statement after " WHERE ", or
// after " AND " when Tag is 1 (the base statement already has a WHERE clause):
//     base + " WHERE " + "UPPER(NOM_EMPL) = UPPER(:QBE_1) AND ANO_PAGO >= :QBE_2"
// With SQLUpperCase, texts compare through UPPER on both sides. "contiene" and "comienza por"
// are LIKE with ESCAPE '!' and the value's % _ ! escaped, so they match the typed text literally.
// No conditions: the base statement as it stands. The base statement must end with its FROM or
// WHERE clause (nothing such as ORDER BY after it), as Vquery appends too.
//
//   SetDataset(ds)          binds and starts afresh (base statement := ds's CommandText)
//   Inicializar(Reabrir)    starts afresh: no conditions, base statement := the dataset's current
//                           CommandText; Reabrir true also reopens the dataset with it
//   Vquery(condicion)       CommandText := base statement + condicion (the program's own text,
//                           e.g. " WHERE 1=0", " AND 1=0", ""), then closes and opens the dataset
//   Click()                 the dialog, through Application->Dispatch; accepted, AplicarCondiciones
//   AplicarCondiciones(c)   composes, sets CommandText and the QBE_ parameters (the base
//                           statement's own parameters keep their values) and reopens; when the
//                           server refuses it the previous statement is put back and reopened
//   ComponerSentencia(c, params)  the statement and parameters for c, without touching the dataset;
//                           EConvertError / EDatabaseError for a value, operator or column it refuses
//   FormatoFecha / UsarFormatoFecha   with UsarFormatoFecha, typed dates are read with
//                           FormatoFecha (runtime tokens, "dd/MM/yyyy"); otherwise, or when it is
//                           blank, with the process's short date format
//   Refrescar               true (default): reopen after a query; false: the statement is set and
//                           the dataset left closed, for its owner to open
//   PermiteFiltro           kept as the layout sets it; conditions always go to the server
//   SQLUpperCase, Flat, SetCaption/SetHint

#include "platform/ui/TComponent.h"

#include <QString>
#include <QToolButton>

#include <vector>

class TClientDataSet;
class TField;
class TParams;

enum class TQbeOperador {
    Igual,
    Distinto,
    Menor,
    MenorIgual,
    Mayor,
    MayorIgual,
    Contiene,
    ComienzaPor,
    EsNulo,
    NoEsNulo
};

QString QbeOperadorTexto(
    TQbeOperador op);  // "=", "<>", "<", "<=", ">", ">=", "contiene", "comienza por", "es nulo", "no es nulo"
bool QbeOperadorLlevaValor(TQbeOperador op);  // all but the two null tests

struct TQbeCondicion {
    QString Campo;  // field name
    TQbeOperador Operador = TQbeOperador::Igual;
    QString Valor;  // as typed; unused by the null tests
    bool operator==(const TQbeCondicion& o) const
    {
        return Campo == o.Campo && Operador == o.Operador && Valor == o.Valor;
    }
};

class TVSDBQbe : public QToolButton, public TComponent {
    Q_OBJECT
    // Set from a window's Designer file (stdset="0") under the VCL names.
    Q_PROPERTY(bool SQLUpperCase READ SQLUpperCase WRITE SetSQLUpperCase)
    Q_PROPERTY(QString FormatoFecha READ FormatoFecha WRITE SetFormatoFecha)
    Q_PROPERTY(bool UsarFormatoFecha READ UsarFormatoFecha WRITE SetUsarFormatoFecha)
    Q_PROPERTY(bool PermiteFiltro READ PermiteFiltro WRITE SetPermiteFiltro)
    Q_PROPERTY(bool Refrescar READ Refrescar WRITE SetRefrescar)
    Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
public:
    explicit TVSDBQbe(QWidget* parent = nullptr);

    TClientDataSet* Dataset() const { return FDataset; }
    void SetDataset(TClientDataSet* dataset);

    const QString& FormatoFecha() const { return FFormatoFecha; }
    void SetFormatoFecha(const QString& format) { FFormatoFecha = format; }
    bool UsarFormatoFecha() const { return FUsarFormatoFecha; }
    void SetUsarFormatoFecha(bool use) { FUsarFormatoFecha = use; }
    bool PermiteFiltro() const { return FPermiteFiltro; }
    void SetPermiteFiltro(bool allow) { FPermiteFiltro = allow; }
    bool Refrescar() const { return FRefrescar; }
    void SetRefrescar(bool refresh) { FRefrescar = refresh; }
    bool SQLUpperCase() const { return FSQLUpperCase; }
    void SetSQLUpperCase(bool upper) { FSQLUpperCase = upper; }
    bool Flat() const { return autoRaise(); }
    void SetFlat(bool flat) { setAutoRaise(flat); }
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    QString Hint() const { return toolTip(); }
    void SetHint(const QString& hint) { setToolTip(hint); }

    void Inicializar(bool Reabrir);
    void Vquery(const QString& condicion);

    const QString& SentenciaBase() const { return FBase; }
    const std::vector<TQbeCondicion>& Condiciones() const { return FCondiciones; }
    // The data fields a condition may use, in field order.
    std::vector<TField*> CamposConsultables() const;

    QString ComponerSentencia(const std::vector<TQbeCondicion>& condiciones, TParams& params) const;
    void AplicarCondiciones(const std::vector<TQbeCondicion>& condiciones);

    bool Click();  // true when it ran to its end (also when the dialog was cancelled)

private:
    void Run();
    QString ColumnExpression(const QString& fieldName) const;
    void Reopen();

    TClientDataSet* FDataset = nullptr;
    QString FBase;
    std::vector<TQbeCondicion> FCondiciones;
    QString FFormatoFecha;
    bool FUsarFormatoFecha = false;
    bool FPermiteFiltro = true;
    bool FRefrescar = true;
    bool FSQLUpperCase = false;
};
