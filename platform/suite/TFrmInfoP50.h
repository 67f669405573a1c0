#pragma once
// The suite's progress window (unit Uinfop50): a small non-modal window that shows what a long
// run is doing. Made per run and owned by the application object; its creator releases it. Each
// operation shows its text at once and lets the window paint (user input is not processed), so
// the window stays readable while the caller keeps the thread busy.

#include "platform/runtime/UnicodeString.h"
#include "platform/ui/TForm.h"

#include "ui_TFrmInfoP50.h"

class TFrmInfoP50 : public TForm, public Ui::FrmInfoP50 {
    Q_OBJECT
public:
    explicit TFrmInfoP50(TComponent* AOwner);

    // A new run: the counters to zero; Total employees expected (at least 1; the bar grows when
    // more are finished); Mostrar shows the window.
    void Inicializar(int Total, bool Mostrar);
    void MensajeDelProceso(const UnicodeString& Mensaje);
    void EmpleadoActual(long double Codigo, const UnicodeString& Nombre);
    void EmpleadoActualTerminado();
    void UltimoError(const UnicodeString& Error);
    void Finalizar();

    int Terminados() const { return FTerminados; }
    int Errores() const { return FErrores; }
    bool Finalizado() const { return FFinalizado; }

private:
    void Refresh();

    int FTerminados = 0;
    int FErrores = 0;
    bool FFinalizado = false;
};
