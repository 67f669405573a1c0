#pragma once
// The calendar that TVsFecha opens: a month calendar in Spanish. Enter or a double click on a day,
// or Aceptar, accepts (mrOk); Esc or Cancelar cancels (mrCancel); "Hoy" goes to today.

#include "platform/ui/TForm.h"
#include "ui_TVsFechaDialogo.h"

#include <QDate>

// The controls come from TVsFechaDialogo.ui.
class TVsFechaDialogo : public TForm, public Ui::TVsFechaDialogo {
    Q_OBJECT
public:
    explicit TVsFechaDialogo(TComponent* AOwner = nullptr);

    QDate Fecha() const;
    void SetFecha(const QDate& date);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
