#include "platform/components/TVsFechaDialogo.h"

#include "platform/runtime/Clock.h"

#include <QKeyEvent>
#include <QShortcut>

TVsFechaDialogo::TVsFechaDialogo(TComponent* AOwner) : TForm(AOwner)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The box orders its buttons as the desktop does; Designer cannot give it buttons of our texts.
    bbxBotones->addButton(btnHoy, QDialogButtonBox::ResetRole);
    bbxBotones->addButton(btnAceptar, QDialogButtonBox::AcceptRole);
    bbxBotones->addButton(btnCancelar, QDialogButtonBox::RejectRole);

    connect(btnHoy, &QPushButton::clicked, this, [this] { SetFecha(Clock::Today()); });
    connect(btnAceptar, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(Calendario, &QCalendarWidget::activated, this, [this] { SetModalResult(mrOk); });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] { SetModalResult(mrCancel); });
    Calendario->setFocus();
}

QDate TVsFechaDialogo::Fecha() const
{
    return Calendario->selectedDate();
}

void TVsFechaDialogo::SetFecha(const QDate& date)
{
    Calendario->setSelectedDate(date);
}

void TVsFechaDialogo::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Outside a QDialog buttons ignore Enter: the one with the focus is pressed, else Aceptar.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget())) button->click();
        else SetModalResult(mrOk);
        return;
    }
    TForm::keyPressEvent(event);
}
