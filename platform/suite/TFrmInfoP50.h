#pragma once
// The suite's progress window (unit Uinfop50): a small non-modal window that shows what a long
// run is doing. Made per run and owned by the application object; its creator releases it. Each
// operation shows its text at once and lets the window paint (user input is not processed), so
// the window stays readable while the caller keeps the thread busy.
//
//   Inicializar(Total, Mostrar)   a new run: counters to zero; Total employees expected (the bar's
//                                 range; at least 1, and it grows when more are finished);
//                                 Mostrar shows the window
//   MensajeDelProceso(text)       what the run is doing now
//   EmpleadoActual(code, name)    the employee being handled: "<code> - <name>"
//   EmpleadoActualTerminado()     that employee is done: one more on the bar
//   UltimoError(text)             the latest error, in red, with the count of errors
//   Finalizar()                   the run ended: "Proceso terminado", the bar full, Cerrar enabled

#include "platform/runtime/UnicodeString.h"
#include "platform/ui/TForm.h"

class QLabel;
class QProgressBar;
class QPushButton;

class TFrmInfoP50 : public TForm {
    Q_OBJECT
public:
    explicit TFrmInfoP50(TComponent* AOwner);

    void Inicializar(int Total, bool Mostrar);
    void MensajeDelProceso(const UnicodeString& Mensaje);
    void EmpleadoActual(long double Codigo, const UnicodeString& Nombre);
    void EmpleadoActualTerminado();
    void UltimoError(const UnicodeString& Error);
    void Finalizar();

    int Terminados() const { return FTerminados; }
    int Errores() const { return FErrores; }
    bool Finalizado() const { return FFinalizado; }

    QLabel* LblProceso = nullptr;
    QLabel* LblEmpleado = nullptr;
    QProgressBar* PgbAvance = nullptr;
    QLabel* LblAvance = nullptr;
    QLabel* LblError = nullptr;
    QPushButton* BtnCerrar = nullptr;

private:
    void Refresh();

    int FTerminados = 0;
    int FErrores = 0;
    bool FFinalizado = false;
};
