/*
 * Drives a progress display for a caller that keeps the thread busy: each operation updates the
 * counters and widgets, then goes through Refresh so the change is painted before the caller
 * continues. Inicializar starts a run and disables the close button, the per-employee calls
 * advance the bar and the error count, and Finalizar fills the bar and enables the button.
 */
#include "platform/suite/TFrmInfoP50.h"

#include <QCoreApplication>

#include <cmath>

TFrmInfoP50::TFrmInfoP50(TComponent* AOwner) : TForm(AOwner)
{
    setupUi(this);
    // A progress window has no close button of its own: Cerrar closes it once the run is over.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    connect(BtnCerrar, &QPushButton::clicked, this, [this] { hide(); });
    Inicializar(1, false);
}

void TFrmInfoP50::Refresh()
{
    if (!isVisible()) return;
    // Paint now; the caller keeps the thread until its run ends.
    repaint();
    // Timers and posted events still run here, so other code can execute inside any operation of a
    // visible window.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFrmInfoP50::Inicializar(int Total, bool Mostrar)
{
    FTerminados = 0;
    FErrores = 0;
    FFinalizado = false;
    // A range of 0 to 0 would turn the bar into Qt's busy indicator, so a Total of 0 becomes a
    // range of 0 to 1.
    PgbAvance->setRange(0, Total < 1 ? 1 : Total);
    PgbAvance->setValue(0);
    LblProceso->setText(QStringLiteral("Iniciando el proceso..."));
    LblEmpleado->clear();
    LblAvance->setText(QStringLiteral("Empleados procesados: 0"));
    LblError->clear();
    BtnCerrar->setEnabled(false);
    if (Mostrar) {
        show();
        raise();
    }
    Refresh();
}

void TFrmInfoP50::MensajeDelProceso(const UnicodeString& Mensaje)
{
    LblProceso->setText(Mensaje);
    Refresh();
}

void TFrmInfoP50::EmpleadoActual(long double Codigo, const UnicodeString& Nombre)
{
    const double code = double(Codigo);
    // Whole codes print without decimals or exponent (1234567 stays "1234567"); others keep up to
    // 15 significant digits (12.5 gives "12.5").
    const QString text = std::floor(code) == code ? QString::number(code, 'f', 0) : QString::number(code, 'g', 15);
    LblEmpleado->setText(QStringLiteral("Empleado: %1 - %2").arg(text, Nombre.trimmed()));
    Refresh();
}

void TFrmInfoP50::EmpleadoActualTerminado()
{
    ++FTerminados;
    // QProgressBar ignores a value above its maximum: with Total 3, the fourth employee first
    // raises the maximum to 4.
    if (FTerminados > PgbAvance->maximum()) PgbAvance->setMaximum(FTerminados);
    PgbAvance->setValue(FTerminados);
    LblAvance->setText(QStringLiteral("Empleados procesados: %1").arg(FTerminados));
    Refresh();
}

void TFrmInfoP50::UltimoError(const UnicodeString& Error)
{
    ++FErrores;
    // The error text goes in last, so a "%1" inside it is left as it is.
    LblError->setText(QStringLiteral("Último error (%1 en total): %2").arg(FErrores).arg(Error));
    Refresh();
}

void TFrmInfoP50::Finalizar()
{
    FFinalizado = true;
    LblProceso->setText(QStringLiteral("Proceso terminado"));
    PgbAvance->setValue(PgbAvance->maximum());
    BtnCerrar->setEnabled(true);
    Refresh();
}
