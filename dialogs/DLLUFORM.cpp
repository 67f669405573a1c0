#include "dialogs/DLLUFORM.h"

#include "platform/components/ComponentGlyphs.h"
#include "platform/components/SClientDataSet.h"
#include "platform/components/TVNavegador.h"
#include "platform/components/TVPField.h"
#include "platform/components/TVSDBQbe.h"
#include "platform/components/TVelkorDBgrid.h"
#include "platform/components/TVsCmbCodigo.h"
#include "platform/data/TDataSource.h"
#include "platform/data/TField.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/SysUtils.h"
#include "platform/ui/TApplication.h"
#include "platform/ui/TBitBtn.h"
#include "platform/ui/TSpeedButton.h"
#include "platform/ui/TwoStateGlyph.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>
#include <cmath>

// Both entry functions use this pointer without a test, so the dialog must have been created and
// stored here before a lookup starts.
TCaptura* Captura = nullptr;

namespace {

// The unit's state, alive as long as the module: what the running lookup reads and writes.
QPointer<TVPField> gBoton;  // the current lookup button
const TStringList* gTitulos = nullptr;  // the button's Titulos, by reference
bool gDobleClick = false;  // a double click accepted and closed the dialog
QString gUltimoTexto;  // the search text before the latest key or value search

const QColor kNavy(0, 0, 128);

// Qt takes the first family that is installed. The size is in pixels, so the text keeps to the
// fixed pixel layout of the dialog on screens of other densities.
QFont PixelFont(const QStringList& families, int pixels, bool bold = false, bool italic = false)
{
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QFont ArialFont(int pixels, bool bold = false, bool italic = false)
{
    // Liberation Sans has Arial's metrics.
    return PixelFont({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")},
                     pixels, bold, italic);
}

// The search by value: a magnifier over a line of text.
QIcon ValueSearchGlyph()
{
    return TwoStateGlyph(
        20,
        [](QPainter& p, const QColor& ink) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
            p.drawEllipse(QRectF(3, 3, 9, 9));
            p.drawLine(QPointF(11, 11), QPointF(16, 16));
            p.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(3, 18.5), QPointF(17, 18.5));
        },
        QColor(0, 0, 160));
}

QIcon HelpGlyph()
{
    return TwoStateGlyph(
        16,
        [](QPainter& p, const QColor& ink) {
            p.setPen(ink);
            p.setFont(ArialFont(14, true));
            p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
        },
        QColor(0, 0, 160));
}

// The product logo, drawn here: a navy band with the product name and a rising mark.
QPixmap VelkorLogo()
{
    // Equals the size of ImgVelkor, so its scaled contents show the drawing without stretching.
    const QSize size(138, 48);
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, 0, size.height());
    band.setColorAt(0, QColor(40, 70, 160));
    band.setColorAt(1, kNavy);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(1, 1, size.width() - 2, size.height() - 2), 6, 6);
    p.fillPath(frame, band);
    QPainterPath mark;
    mark.moveTo(10, 34);
    mark.lineTo(18, 12);
    mark.lineTo(24, 26);
    mark.lineTo(30, 14);
    p.setPen(QPen(QColor(255, 200, 40), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(mark);
    p.setPen(Qt::white);
    p.setFont(ArialFont(22, true, true));
    p.drawText(QRectF(36, 4, size.width() - 40, size.height() - 8), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("Velkor"));
    return pixmap;
}

// The typed text as a value of the search column's type; false when it is none. The column's
// value in the current row decides the type, its declared type when that value is null. Small
// integers are searched as 32-bit ones, and, as the runtime's variants read a text, a number with
// a fraction stands for the integer it rounds to (half to even).
bool SearchValue(const TField* field, const QString& text, Variant& value)
{
    TFieldType type = field->IsNull() ? field->DataType() : FieldTypeOfVarType(field->AsVariant().VarType());
    switch (type) {
    case ftSmallint:
    case ftByte:
    case ftInteger:
        type = ftInteger;
        break;
    case ftLargeint:
    case ftFloat:
    case ftCurrency:
    case ftDateTime:
    case ftBoolean:
        break;
    default:
        value = Variant(text);
        return true;
    }
    const TTextRead read = ReadFieldText(type, text, value);
    if (read != TTextRead::NotAValue || !IsIntegerFieldType(type)) return read == TTextRead::Ok;
    Variant number;
    if (ReadFieldText(ftFloat, text, number) != TTextRead::Ok) return false;
    const double rounded = std::nearbyint(number.AsDouble());
    int64_t min, max;
    IntegerFieldRange(type, min, max);
    // The bounds as doubles: -2^63 is exact, 2^63 - 1 rounds up to 2^63, which no int64 holds.
    if (!(rounded >= double(min) && (type == ftLargeint ? rounded < double(max) : rounded <= double(max))))
        return false;
    value = IntegerFieldValue(type, int64_t(rounded));
    return true;
}

void ShowMessage(const QString& text)
{
    Application->MessageDlg(text, mtCustom, {mbOK});
}

// Raises a field's Tag by 1000 for the span of one assignment, so its change handler can tell a
// lookup from a user's edit.
class TTagRaise {
public:
    // The destructor puts the Tag back, so it is restored also when the assignment throws. A field
    // with Tag 5 shows 1005 to its change handler and 5 afterwards.
    explicit TTagRaise(TField* field) : FField(field), FTag(field->Tag()) { FField->SetTag(FTag + 1000); }
    ~TTagRaise() { FField->SetTag(FTag); }
    TTagRaise(const TTagRaise&) = delete;
    TTagRaise& operator=(const TTagRaise&) = delete;

private:
    TField* FField;
    int FTag;
};

}  // namespace

TCaptura::TCaptura(TComponent* AOwner)
    : TForm(AOwner),
      CdsTmp(std::make_unique<SClientDataSet>(QStringLiteral("CdsTmp"))),
      Datos1(std::make_unique<TDataSource>(CdsTmp.get()))
{
    setupUi(this);

    // A fixed-size dialog whose caption bar has no system menu and no buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The layout's fonts are in pixels, which a Designer file cannot give; clBtnFace, clInfoBk and
    // clHighlight are the system's colours, which it cannot name.
    setFont(PixelFont(
        {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}, 11));
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));  // clBtnFace
    setPalette(face);
    Label1->setFont(ArialFont(11));
    LblVersion->setFont(ArialFont(9));
    LblNmVersion->setFont(ArialFont(9, true, true));
    DBGrid1->SetColorFilaA(Qt::white);
    DBGrid1->SetColorFilaB(palette().color(QPalette::ToolTipBase));  // clInfoBk
    DBGrid1->SetColorFoco(palette().color(QPalette::Highlight));
    // Labels size themselves to their text.
    for (QLabel* label : {Label3, Label4, Label5, Label1, LblVersion, LblNmVersion}) label->adjustSize();
    // The glyphs and the logo are drawn.
    SpeedButton1->SetGlyph(ValueSearchGlyph());
    BitBtnAceptar->SetGlyph(GlyphIcon(TGlyph::Post));
    BitBtn2->SetGlyph(GlyphIcon(TGlyph::Cancel));
    BitBtn3->SetGlyph(HelpGlyph());
    ImgVelkor->setPixmap(VelkorLogo());

    VNavegador1->SetVisibleButtons({nbFirst, nbPrior, nbNext, nbLast});
    BitBtnAceptar->SetModalResult(mrOk);  // drawn as the default; Enter is handled by keyPressEvent
    BitBtn2->SetModalResult(mrCancel);
    DBGrid1->SetDataSource(Datos1.get());
    VNavegador1->SetDataSource(Datos1.get());
    CdsTmp->SetProviderName(QStringLiteral("DtsPTemporal"));
    CdsTmp->SetCompany(0);
    CdsTmp->SetSAuditFields(false);

    // The handlers, as the layout binds them.
    CdsTmp->AfterOpen = [this](TDataSet* DataSet) { CdsTmpAfterOpen(DataSet); };
    Datos1->OnDataChange = [this](TDataSource*, TField* Field) { Datos1DataChange(nullptr, Field); };
    CmbCampos->OnClick = [this](TObject* Sender) { CmbCamposClick(Sender); };
    SpeedButton1->OnClick = [this](TObject* Sender) { SpeedButton1Click(Sender); };
    DBGrid1->OnDblClick = [this](TObject* Sender) { DBGrid1DblClick(Sender); };
    BitBtnAceptar->OnClick = [this](TObject* Sender) { BitBtnAceptarClick(Sender); };
    connect(edtBusqueda, &QLineEdit::textChanged, this,
            [this] { Application->Dispatch([this] { edtBusquedaChange(nullptr); }); });
    edtBusqueda->installEventFilter(this);

    Datos1DataChange(nullptr, nullptr);
}

TCaptura::~TCaptura()
{
    // The controls go before the data source and the dataset they are bound to.
    const QList<QWidget*> children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // Direct children only: the buttons inside the panels are deleted with their panel. Left to
    // the base class, the children would go after the members, when Datos1 and CdsTmp are gone.
    qDeleteAll(children);
    // The handlers touch controls that are deleted by now, so they are removed before the dataset
    // and the data source are destroyed.
    CdsTmp->AfterOpen = nullptr;
    Datos1->OnDataChange = nullptr;
    // The unit's state goes with its one dialog (the module's unload).
    gBoton = nullptr;
    gTitulos = nullptr;
    gDobleClick = false;
    gUltimoTexto.clear();
}

void TCaptura::showEvent(QShowEvent* event)
{
    TForm::showEvent(event);
    if (event->spontaneous()) return;  // a restore by the window system is no new showing
    // Centred on the screen.
    if (QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
    // Runs on each showing by the program, so the one dialog is queried and refilled for the next
    // lookup.
    Application->Dispatch([this] { FormShow(this); });
}

// Enter presses the focused button, and Aceptar (the default button) from anywhere else; Esc
// presses Cancelar (the cancel button). The controls pass both keys on to the dialog.
void TCaptura::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // The keypad modifier is ignored so that the keypad's Enter counts; with Ctrl, Shift or Alt
    // the key goes on to TForm.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == 0;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && plain) {
        event->accept();
        auto* button = qobject_cast<QPushButton*>(focusWidget());
        if (button == nullptr) button = BitBtnAceptar;
        // A disabled button swallows the key without effect: with no rows, Enter cannot accept
        // through Aceptar.
        if (button->isEnabled()) button->click();
        return;
    }
    if (key == Qt::Key_Escape && plain) {
        event->accept();
        if (BitBtn2->isEnabled()) BitBtn2->click();
        return;
    }
    TForm::keyPressEvent(event);
}

// The search box's key press, before the key reaches the box.
bool TCaptura::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != edtBusqueda) return TForm::eventFilter(watched, event);
    auto keyPress = [this](wchar_t& key) { Application->Dispatch([&] { edtBusquedaKeyPress(nullptr, key); }); };
    if (event->type() == QEvent::KeyPress) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        const QString text = keyEvent->text();
        // Only keys that type a character (Backspace included, Delete not), as a key press event
        // sees them; and the paste keys, which reach it as the character Ctrl+V (22).
        wchar_t key = 0;
        if (keyEvent->matches(QKeySequence::Paste)) key = 22;
        else if (!text.isEmpty() && text.at(0).unicode() != 127
                 && (text.at(0).unicode() >= 32 || text.at(0).unicode() == 8))
            key = wchar_t(text.at(0).unicode());
        if (key != 0) {
            keyPress(key);
            if (key == 0) return true;  // the handler swallowed the key
        }
    } else if (event->type() == QEvent::ContextMenu || event->type() == QEvent::Drop
               || (event->type() == QEvent::MouseButtonRelease
                   && static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)) {
        // The other ways a text is pasted into the box (its menu, dropping, the selection): the
        // last good text is taken before them as before a key.
        wchar_t key = 22;
        keyPress(key);
    }
    return TForm::eventFilter(watched, event);
}

void TCaptura::FormShow(TObject* /*Sender*/)
{
    VSDBQbe1->SetFlat(false);
    const QDate today = Clock::Today();
    LblVersion->setText(QStringLiteral("Versión ") + QString::number(today.year()).right(2) + QStringLiteral(".0 ")
                        + QString::number(today.year()));
    LblVersion->adjustSize();

    if (FBoAbrir) VSDBQbe1->Vquery(QString());
    else VSDBQbe1->Click();

    CmbCampos->Codigos().clear();
    CmbCampos->ClearItems();
    const bool titulos = gTitulos != nullptr && gTitulos->Count() > 0;
    const std::vector<TField*>& fields = CdsTmp->Fields();
    for (size_t i = 0; i < fields.size(); ++i) {
        CmbCampos->Codigos().append(fields[i]->FieldName());
        // Titulos may be shorter than the columns (reported when the dataset opened): the field
        // name stands in for a missing title.
        const bool hasTitle = titulos && int(i) < gTitulos->Count();
        CmbCampos->AddItem(hasTitle ? gTitulos->Strings(int(i)) : fields[i]->FieldName());
    }
    CmbCampos->SetItemIndex(0);

    edtBusqueda->clear();
    edtValor->clear();
}

// Runs at every open of CdsTmp: first the empty one in EjecutarCaptura, then those started through
// VSDBQbe1. Titles are set as column labels when their number equals the number of columns;
// otherwise a message is shown and the labels stay as they are.
void TCaptura::CdsTmpAfterOpen(TDataSet* /*DataSet*/)
{
    const int columns = CdsTmp->FieldCount();
    if (gTitulos != nullptr && gTitulos->Count() > 0) {
        if (gTitulos->Count() != columns) {
            ShowMessage(QStringLiteral("[Error en TITULOS][Falta definicion de titulos]"));
        } else {
            for (int i = 0; i < columns; ++i) CdsTmp->Fields()[size_t(i)]->SetDisplayLabel(gTitulos->Strings(i));
        }
    }
    // A width change, and our grid's own re-layout: the column widths fit the new titles.
    DBGrid1->resize(DBGrid1->width() + 1, DBGrid1->height());
    DBGrid1->resize(DBGrid1->width() - 1, DBGrid1->height());
    DBGrid1->ClearColumns();
}

// Runs on a data change and once from the constructor, so Aceptar can be pressed just while there
// are records.
void TCaptura::Datos1DataChange(TObject* /*Sender*/, TField* /*Field*/)
{
    BitBtnAceptar->SetEnabled(CdsTmp->RecordCount() > 0);
}

void TCaptura::BitBtnAceptarClick(TObject* /*Sender*/)
{
    // Each acceptance gathers afresh: one that failed before (a double click) leaves nothing behind.
    FValores.Clear();
    for (int i = 0; i < FVariables.Count(); ++i) {
        const QString v = UpperCase(Trim(FVariables.Strings(i)));
        FVariables.SetStrings(i, v);
        if (v.isEmpty()) {
            ShowMessage(QStringLiteral("[Error en VARIABLES][Linea (") + IntToStr(i + 1) + QStringLiteral(") vacia ]"));
            return;
        }
        if (FDataSet != nullptr) {
            bool found = false;
            for (const TField* f : CdsTmp->Fields())
                if (UpperCase(Trim(f->FieldName())) == v) {
                    found = true;
                    break;
                }
            if (!found) {
                ShowMessage(QStringLiteral("[Error en VARIABLES][no existe variable <") + v
                            + QStringLiteral("> en Query ]"));
                return;
            }
        }
        TField* source = CdsTmp->FieldByName(v);
        FValores.Add(source->AsString());
        if (FDataSet == nullptr) continue;

        const QString d = UpperCase(Trim(FDestino.Strings(i)));
        FDestino.SetStrings(i, d);
        if (d.isEmpty()) {
            ShowMessage(QStringLiteral("[Error en DESTINO][Linea (") + IntToStr(i + 1) + QStringLiteral(") vacia ]"));
            return;
        }
        if (FDataSet->State() != dsEdit && FDataSet->State() != dsInsert) continue;

        if (gBoton != nullptr) {
            const QString lookUpField = gBoton->LookUpField();
            if (!FLookUpEscrito) FLookUpOriginal = gBoton->LookUpValue();
            if (!lookUpField.isEmpty()) {
                if (TField* key = CdsTmp->FindField(Trim(lookUpField))) {
                    FLookUpEscrito = true;
                    gBoton->SetLookUpValue(key->AsString());
                } else {
                    Application->MessageDlg(QStringLiteral(" Error de parametrización de componente [") + gBoton->Name
                                                + QStringLiteral("] campo LookUpField [") + lookUpField
                                                + QStringLiteral("] no encontrado en query de consulta "),
                                            mtError, {mbOK});
                }
            } else {
                FLookUpEscrito = true;
                gBoton->SetLookUpValue(QString());
            }
        }

        TField* target = FDataSet->FieldByName(d);
        const bool known = std::any_of(FOriginales.begin(), FOriginales.end(),
                                       [target](const TOriginal& o) { return o.Field == target; });
        if (!known) FOriginales.push_back({target, target->AsVariant()});
        const TTagRaise raise(target);
        target->SetAsString(source->AsString());
    }
}

void TCaptura::RestaurarDestinos()
{
    if (FLookUpEscrito && gBoton != nullptr) gBoton->SetLookUpValue(FLookUpOriginal);
    FLookUpEscrito = false;
    std::vector<TOriginal> originales;
    originales.swap(FOriginales);
    if (FDataSet == nullptr || (FDataSet->State() != dsEdit && FDataSet->State() != dsInsert)) return;
    // Latest first, each written as the acceptance writes (Tag raised), so its change handler
    // sees the lookup at work.
    for (auto it = originales.rbegin(); it != originales.rend(); ++it) {
        const TTagRaise raise(it->Field);
        it->Field->SetAsVariant(it->Value);
    }
}

void TCaptura::DBGrid1DblClick(TObject* Sender)
{
    if (CdsTmp->RecordCount() <= 0) return;
    BitBtnAceptarClick(Sender);
    Close();  // a modal form closes with the cancel result; the flag counts it as accepted
    // Read by EjecutarCaptura after ShowModal returns, so setting it after Close is in time.
    gDobleClick = true;
}

void TCaptura::CmbCamposClick(TObject* /*Sender*/)
{
    // The old text was typed for another column; the emptied box starts no search.
    edtBusqueda->clear();
    edtValor->clear();
}

void TCaptura::edtBusquedaKeyPress(TObject* /*Sender*/, wchar_t& /*Key*/)
{
    // Runs before the box applies the key: after "12", typing "a" saves "12", the text to go back
    // to when "12a" is no number.
    gUltimoTexto = edtBusqueda->text();
}

void TCaptura::edtBusquedaChange(TObject* /*Sender*/)
{
    const QString text = edtBusqueda->text();
    if (text.isEmpty()) return;
    TField* field = CdsTmp->FieldByName(CmbCampos->Codigo());
    Variant value;
    if (!SearchValue(field, text, value)) {
        edtBusqueda->setText(gUltimoTexto);  // runs the search again with the last good text
        edtValor->clear();
        return;
    }
    CdsTmp->Locate(field->FieldName(), value, loCaseInsensitive | loPartialKey);
}

void TCaptura::SpeedButton1Click(TObject* /*Sender*/)
{
    // Saved by hand because no key press precedes this change; a value that does not convert then
    // falls back to this text.
    gUltimoTexto = edtBusqueda->text();
    edtBusqueda->setText(edtValor->text());
}

int AbrirCaptura(TVPField* VPField)
{
    Captura->FBoAbrir = VPField->Tag == 0;
    gBoton = VPField;
    // gBoton and FBoAbrir must be set before this call, since the dialog reads them while
    // ShowModal runs.
    return EjecutarCaptura(VPField->RemoteServerName(), VPField->DataSet(), VPField->SQL(), VPField->Variables(),
                           VPField->Destino(), VPField->Valores(), VPField->Titulos(), VPField->Titulo());
}

int EjecutarCaptura(const QString& RemoteServerName, TDataSet* DataSet, const TStringList& SQL,
                    const TStringList& Variables, const TStringList& Destino, TStringList& Valores,
                    TStringList& Titulos, const QString& Titulo)
{
    TCaptura& c = *Captura;
    // 1
    int result = 0;
    gDobleClick = false;
    // 2
    c.FVariables.Clear();
    c.FValores.Clear();
    c.FDestino.Clear();
    for (const QString& line : Variables.List()) c.FVariables.Add(line);
    for (const QString& line : Destino.List()) c.FDestino.Add(line);
    c.FDataSet = DataSet;
    c.FOriginales.clear();
    c.FLookUpEscrito = false;
    // 3
    c.SetCaption(Titulo);
    // 4
    c.CdsTmp->SetRemoteServerName(RemoteServerName);
    // 5
    c.CdsTmp->SetCommandText(QString());
    c.CdsTmp->SetCommandText(SQL.Text());
    // 6
    c.VSDBQbe1->SetDataset(c.CdsTmp.get());
    // 7
    gTitulos = &Titulos;
    // 8: the word may stand anywhere in a line, also inside a longer word.
    bool where = false;
    for (const QString& line : SQL.List())
        if (UpperCase(line).contains(QLatin1String("WHERE"))) {
            where = true;
            break;
        }
    c.VSDBQbe1->Tag = where ? 1 : 0;
    // 9: from here on the whole process reads and writes dates with it.
    if (Trim(FormatSettings().ShortDateFormat).isEmpty())
        FormatSettings().ShortDateFormat = QStringLiteral("dd/MM/yyyy");
    // 10
    c.VSDBQbe1->SetFormatoFecha(FormatSettings().ShortDateFormat);
    c.VSDBQbe1->SetUsarFormatoFecha(true);
    c.VSDBQbe1->Inicializar(false);
    // 11: open with the statement's columns and no row.
    c.VSDBQbe1->Vquery(c.VSDBQbe1->Tag == 1 ? QStringLiteral(" AND 1=0") : QStringLiteral(" WHERE 1=0"));
    // 12
    c.DBGrid1->SetEnabled(true);
    // 13
    if (c.ShowModal() == mrOk) result = 1;
    if (gDobleClick) result = 1;
    // 14: a lookup that was not accepted hands nothing back and puts back what it wrote.
    if (result == 0) {
        try {
            c.RestaurarDestinos();
        } catch (...) {
            c.CdsTmp->Close();
            throw;
        }
    } else if (c.FValores.Count() > 0) {
        Valores.Clear();
        for (const QString& value : c.FValores.List()) Valores.Add(value);
    }
    c.FOriginales.clear();
    c.FLookUpEscrito = false;
    // 15
    c.CdsTmp->Close();
    return result;
}
