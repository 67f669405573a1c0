#pragma once
// The dialog of TVSDBQbe: one row per field that can be queried (its label, an operator from the
// fixed list that suits the field's type, a value). A row with a value and no operator means "=";
// a row whose operator needs a value and has none adds no condition. Aceptar (also Enter) checks
// the conditions first (Validar) and stays open, showing why, when they are refused; Limpiar
// empties every row; Cancelar or Esc closes with mrCancel. Tab walks operator and value row by row.

#include "platform/components/TVSDBQbe.h"
#include "platform/ui/TForm.h"
#include "ui_TVSDBQbeDialogo.h"

#include <functional>
#include <vector>

class QComboBox;
class QLineEdit;

// The controls come from TVSDBQbeDialogo.ui.
class TVSDBQbeDialogo : public TForm, public Ui::TVSDBQbeDialogo {
    Q_OBJECT
public:
    explicit TVSDBQbeDialogo(TComponent* AOwner = nullptr);

    // The rows: one per field, showing the conditions given for those fields.
    void Cargar(const std::vector<TField*>& campos, const std::vector<TQbeCondicion>& condiciones);

    int Filas() const;
    int FilaDeCampo(const QString& fieldName) const;  // -1 when the field has no row
    QString CampoDeFila(int row) const;
    // Fills the row of a field as a user would; false when the field has no row or the operator
    // does not suit it.
    bool SetCondicion(const QString& fieldName, TQbeOperador op, const QString& value);
    bool SetCondicion(const QString& fieldName, const QString& value);  // value without an operator
    void Limpiar();
    std::vector<TQbeCondicion> Condiciones() const;

    std::function<void(const std::vector<TQbeCondicion>&)> Validar;

    QComboBox* Operador(int row) const;
    QLineEdit* Valor(int row) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Aceptar();
};
