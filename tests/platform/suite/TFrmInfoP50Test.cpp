// The progress window: its operations in the order a run calls them, and what each one shows.

#include "platform/suite/TFrmInfoP50.h"
#include "platform/ui/TApplication.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <ostream>

// Kept outside the unnamed namespace: GoogleTest finds PrintTo by argument-dependent lookup, which
// searches the namespace of QString, the global one.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

class InfoP50 : public ::testing::Test {
protected:
    // Qt widgets cannot be built before the application object exists, and the fixture's
    // constructor runs ahead of the test body.
    InfoP50() { TApplication::EnsureQtApplication(); }
};

TEST_F(InfoP50, ShowsEachStepOfARunInOrder)
{
    TFrmInfoP50* info = nullptr;
    Application->CreateForm(info);
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(static_cast<TComponent*>(GetApplication()), info->Owner());
    EXPECT_FALSE(info->isVisible());

    // Announces one employee. Two are finished further down, which is what makes the bar's maximum
    // move from 1 to 2.
    info->Inicializar(1, true);
    EXPECT_TRUE(info->isVisible());
    EXPECT_FALSE(info->IsModal());
    EXPECT_EQ(QStringLiteral("Iniciando el proceso..."), info->LblProceso->text());
    EXPECT_EQ(0, info->PgbAvance->value());
    EXPECT_FALSE(info->BtnCerrar->isEnabled());

    info->MensajeDelProceso(QStringLiteral("Procesando decisiones"));
    EXPECT_EQ(QStringLiteral("Procesando decisiones"), info->LblProceso->text());

    // The code is a long double but shows no decimals when it has none, and the name's trailing
    // space is dropped.
    info->EmpleadoActual(79845123.0L, QStringLiteral("PÉREZ GÓMEZ JUAN "));
    EXPECT_EQ(QStringLiteral("Empleado: 79845123 - PÉREZ GÓMEZ JUAN"), info->LblEmpleado->text());
    info->EmpleadoActualTerminado();
    EXPECT_EQ(1, info->Terminados());
    EXPECT_EQ(QStringLiteral("Empleados procesados: 1"), info->LblAvance->text());

    info->EmpleadoActual(101.0L, QStringLiteral("GOMEZ ANA"));
    info->UltimoError(QStringLiteral("No se pudo enviar el correo"));
    EXPECT_EQ(QStringLiteral("Último error (1 en total): No se pudo enviar el correo"), info->LblError->text());
    // An employee with an error still counts as finished: the run ends with 2 finished and 1
    // error.
    info->EmpleadoActualTerminado();
    EXPECT_EQ(2, info->Terminados());
    EXPECT_EQ(2, info->PgbAvance->maximum());  // more than announced: the bar grows
    EXPECT_EQ(2, info->PgbAvance->value());

    info->Finalizar();
    EXPECT_TRUE(info->Finalizado());
    EXPECT_EQ(QStringLiteral("Proceso terminado"), info->LblProceso->text());
    EXPECT_TRUE(info->BtnCerrar->isEnabled());
    EXPECT_EQ(1, info->Errores());

    // A new run starts clean.
    info->Inicializar(5, false);
    EXPECT_EQ(0, info->Terminados());
    EXPECT_EQ(5, info->PgbAvance->maximum());
    EXPECT_EQ(QString(), info->LblError->text());
    EXPECT_EQ(QString(), info->LblEmpleado->text());

    // The application is still the owner here, so the destructor has to take the form off its
    // component list; a dead entry would be deleted again later. The search gives -1 when no such
    // form is left.
    delete info;  // released by its creator
    EXPECT_EQ(-1, [] {
        for (int i = 0; i < GetApplication()->ComponentCount(); ++i)
            if (dynamic_cast<TFrmInfoP50*>(GetApplication()->Components(i))) return i;
        return -1;
    }());
}

TEST_F(InfoP50, AFractionalCodeIsShownInFull)
{
    // On the stack and without an owner, so nothing else tries to delete it.
    TFrmInfoP50 info(nullptr);
    info.EmpleadoActual(12.5L, QStringLiteral("X"));
    EXPECT_EQ(QStringLiteral("Empleado: 12.5 - X"), info.LblEmpleado->text());
}

}  // namespace
