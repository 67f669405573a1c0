#pragma once
// The calendar that TVsFecha opens: a month calendar in Spanish. Enter or a double click on a day,
// or Aceptar, accepts (mrOk); Esc or Cancelar cancels (mrCancel); "Hoy" goes to today.

#include "platform/ui/TForm.h"

#include <QDate>

class QCalendarWidget;

class TVsFechaDialogo : public TForm {
    Q_OBJECT
public:
    explicit TVsFechaDialogo(TComponent* AOwner = nullptr);

    QDate Fecha() const;
    void SetFecha(const QDate& date);

    QCalendarWidget* Calendario = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
