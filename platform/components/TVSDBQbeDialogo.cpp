/*
 * Shows one grid row per queryable field, with an operator list and a value box, and turns the
 * filled rows into conditions. Cargar builds the rows and must run before the rest, since the
 * other methods work on the widgets it puts in the cells. The grid itself holds the state:
 * Condiciones reads it afresh each time, and Aceptar passes the result to the Validar callback
 * before closing with mrOk. The caller reads Condiciones again after the dialog closes.
 */
#include "platform/components/TVSDBQbeDialogo.h"

#include "platform/data/TField.h"
#include "platform/ui/TApplication.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>

namespace {
// Positions in GrdCondiciones, whose columns are laid out in the .ui file; a change of order there
// must be repeated here.
constexpr int kColCampo = 0;
constexpr int kColOperador = 1;
constexpr int kColValor = 2;

bool IsText(TFieldType t)
{
    return t == ftString || t == ftFixedChar || t == ftMemo;
}

// Contiene and ComienzaPor are offered for text only, because ComponerSentencia throws for them on
// any other type. The order here is the order shown in the list.
std::vector<TQbeOperador> OperatorsFor(TFieldType type)
{
    std::vector<TQbeOperador> ops = {TQbeOperador::Igual,      TQbeOperador::Distinto, TQbeOperador::Menor,
                                     TQbeOperador::MenorIgual, TQbeOperador::Mayor,    TQbeOperador::MayorIgual};
    if (IsText(type)) {
        ops.push_back(TQbeOperador::Contiene);
        ops.push_back(TQbeOperador::ComienzaPor);
    }
    ops.push_back(TQbeOperador::EsNulo);
    ops.push_back(TQbeOperador::NoEsNulo);
    return ops;
}
}  // namespace

TVSDBQbeDialogo::TVSDBQbeDialogo(TComponent* AOwner) : TForm(AOwner)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Designer has no resize mode per column.
    GrdCondiciones->horizontalHeader()->setSectionResizeMode(kColCampo, QHeaderView::ResizeToContents);
    GrdCondiciones->horizontalHeader()->setSectionResizeMode(kColOperador, QHeaderView::ResizeToContents);
    // The box orders its buttons as the desktop does; Designer cannot give it buttons of our texts.
    bbxBotones->addButton(btnLimpiar, QDialogButtonBox::ResetRole);
    bbxBotones->addButton(btnAceptar, QDialogButtonBox::AcceptRole);
    bbxBotones->addButton(btnCancelar, QDialogButtonBox::RejectRole);
    // Limpiar leaves the dialog open. Accepting afterwards yields no conditions, which brings back
    // the base statement.
    connect(btnLimpiar, &QPushButton::clicked, this, [this] { Limpiar(); });
    connect(btnAceptar, &QPushButton::clicked, this, [this] { Aceptar(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] { SetModalResult(mrCancel); });
}

// Null for a row whose cell has no list yet. The methods that use the result directly rely on
// Cargar having filled each row.
QComboBox* TVSDBQbeDialogo::Operador(int row) const
{
    return qobject_cast<QComboBox*>(GrdCondiciones->cellWidget(row, kColOperador));
}

QLineEdit* TVSDBQbeDialogo::Valor(int row) const
{
    return qobject_cast<QLineEdit*>(GrdCondiciones->cellWidget(row, kColValor));
}

bool TVSDBQbeDialogo::eventFilter(QObject* watched, QEvent* event)
{
    // Moving by Tab can reach a row that is scrolled out of sight, so the row gaining the focus is
    // brought into view. The event is not consumed. Comparing with null cells is harmless while
    // Cargar is still filling rows.
    if (event->type() == QEvent::FocusIn)
        for (int row = 0; row < Filas(); ++row)
            if (watched == Operador(row) || watched == Valor(row))
                GrdCondiciones->scrollToItem(GrdCondiciones->item(row, kColCampo));
    return TForm::eventFilter(watched, event);
}

void TVSDBQbeDialogo::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Outside a QDialog buttons ignore Enter: the one with the focus is pressed, else Aceptar.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget())) button->click();
        else Aceptar();
        return;
    }
    TForm::keyPressEvent(event);
}

void TVSDBQbeDialogo::Cargar(const std::vector<TField*>& campos, const std::vector<TQbeCondicion>& condiciones)
{
    // Going through zero rows discards the items and cell widgets of an earlier load, so nothing
    // typed before survives in a reused row.
    GrdCondiciones->setRowCount(0);
    GrdCondiciones->setRowCount(int(campos.size()));
    for (int row = 0; row < int(campos.size()); ++row) {
        TField* f = campos[size_t(row)];
        auto* label = new QTableWidgetItem(f->DisplayLabel());
        // The cell shows the display label, while conditions need the field name, so the name
        // travels in the item's user data, where CampoDeFila reads it.
        label->setData(Qt::UserRole, f->FieldName());
        label->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        GrdCondiciones->setItem(row, kColCampo, label);
        auto* ops = new QComboBox(GrdCondiciones);
        // The blank first entry carries -1, which no operator uses, and stands for "none chosen".
        // Limpiar and the two-argument SetCondicion count on it being at index 0.
        ops->addItem(QString(), -1);
        for (TQbeOperador op : OperatorsFor(f->DataType())) ops->addItem(QbeOperadorTexto(op), int(op));
        ops->setAccessibleName(QStringLiteral("Operador de %1").arg(f->DisplayLabel()));
        // Takes the focus by Tab or click but not by the mouse wheel, which would otherwise move
        // it while the grid is being scrolled.
        ops->setFocusPolicy(Qt::StrongFocus);
        ops->installEventFilter(this);
        GrdCondiciones->setCellWidget(row, kColOperador, ops);
        auto* value = new QLineEdit(GrdCondiciones);
        value->setAccessibleName(QStringLiteral("Valor de %1").arg(f->DisplayLabel()));
        value->setFrame(false);
        value->installEventFilter(this);  // brings its row into view; Enter goes on to the form (Aceptar)
        GrdCondiciones->setCellWidget(row, kColValor, value);
    }
    // The result is ignored on purpose of the loop: a condition whose field is not in the grid is
    // dropped. With two conditions on one field the later one stays, as each field has a single
    // row.
    for (const TQbeCondicion& c : condiciones) SetCondicion(c.Campo, c.Operador, c.Valor);
    QWidget* previous = nullptr;
    for (int row = 0; row < Filas(); ++row)
        for (QWidget* w : {static_cast<QWidget*>(Operador(row)), static_cast<QWidget*>(Valor(row))}) {
            // Chains operator, value, next row's operator and so on, ending at btnLimpiar, so Tab
            // follows the grid as it is read.
            if (previous) QWidget::setTabOrder(previous, w);
            previous = w;
        }
    // Still null when there are no fields; Valor(0) would then be null as well.
    if (previous) {
        QWidget::setTabOrder(previous, btnLimpiar);
        Valor(0)->setFocus();
    }
}

int TVSDBQbeDialogo::Filas() const
{
    return GrdCondiciones->rowCount();
}

QString TVSDBQbeDialogo::CampoDeFila(int row) const
{
    const QTableWidgetItem* item = GrdCondiciones->item(row, kColCampo);
    return item ? item->data(Qt::UserRole).toString() : QString();
}

// Ignores case and returns the first match, or -1 when the field has no row.
int TVSDBQbeDialogo::FilaDeCampo(const QString& fieldName) const
{
    for (int row = 0; row < Filas(); ++row)
        if (CampoDeFila(row).compare(fieldName, Qt::CaseInsensitive) == 0) return row;
    return -1;
}

bool TVSDBQbeDialogo::SetCondicion(const QString& fieldName, TQbeOperador op, const QString& value)
{
    const int row = FilaDeCampo(fieldName);
    if (row < 0) return false;
    QComboBox* ops = Operador(row);
    const int index = ops->findData(int(op));
    // The operator is missing from the list when the field's type does not allow it, such as
    // Contiene on a date. The row then stays as it was.
    if (index < 0) return false;
    ops->setCurrentIndex(index);
    // The null tests take no value, so any text passed with them is dropped instead of being
    // shown.
    Valor(row)->setText(QbeOperadorLlevaValor(op) ? value : QString());
    return true;
}

// Leaves the operator blank; Condiciones reads such a row as Igual when the value is not empty.
bool TVSDBQbeDialogo::SetCondicion(const QString& fieldName, const QString& value)
{
    const int row = FilaDeCampo(fieldName);
    if (row < 0) return false;
    Operador(row)->setCurrentIndex(0);
    Valor(row)->setText(value);
    return true;
}

void TVSDBQbeDialogo::Limpiar()
{
    for (int row = 0; row < Filas(); ++row) {
        Operador(row)->setCurrentIndex(0);
        Valor(row)->clear();
    }
}

// Rows with nothing to say are skipped. A blank operator with "5" gives Igual 5, Mayor with no
// value gives nothing, and EsNulo counts with an empty Valor. The result follows row order, which
// also sets the order of the QBE_ parameters.
std::vector<TQbeCondicion> TVSDBQbeDialogo::Condiciones() const
{
    std::vector<TQbeCondicion> out;
    for (int row = 0; row < Filas(); ++row) {
        const int data = Operador(row)->currentData().toInt();
        const QString value = Valor(row)->text();
        TQbeCondicion c;
        c.Campo = CampoDeFila(row);
        if (data < 0) {
            // Only a truly empty box is skipped; spaces pass as a value and are judged by
            // ComponerSentencia according to the field's type.
            if (value.isEmpty()) continue;
            c.Operador = TQbeOperador::Igual;
        } else {
            c.Operador = TQbeOperador(data);
            if (QbeOperadorLlevaValor(c.Operador) && value.isEmpty()) continue;
        }
        if (QbeOperadorLlevaValor(c.Operador)) c.Valor = value;
        out.push_back(c);
    }
    return out;
}

void TVSDBQbeDialogo::Aceptar()
{
    const std::vector<TQbeCondicion> conditions = Condiciones();
    // When Validar throws, Dispatch returns false and the dialog stays open with everything typed
    // still in place. With no callback set, the conditions are accepted unchecked.
    if (Validar && !Application->Dispatch([&] { Validar(conditions); })) return;
    SetModalResult(mrOk);
}
