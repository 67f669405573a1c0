/*
 * Builds the calendar window in code and ends its modal run by setting a modal result, whichever
 * button, key or day the user picks. The date lives in the calendar widget alone: Fecha and
 * SetFecha read and write its selection, so a caller sets it before showing the dialog and reads
 * it afterwards.
 */
#include "platform/components/TVsFechaDialogo.h"

#include "platform/runtime/Clock.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QLocale>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

TVsFechaDialogo::TVsFechaDialogo(TComponent* AOwner) : TForm(AOwner)
{
    Name = QStringLiteral("VsFechaDialogo");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetCaption(QStringLiteral("Seleccione la fecha"));
    auto* layout = new QVBoxLayout(this);
    Calendario = new QCalendarWidget(this);
    Calendario->setLocale(QLocale(QLocale::Spanish, QLocale::Colombia));
    Calendario->setFirstDayOfWeek(Qt::Monday);
    Calendario->setGridVisible(true);
    Calendario->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    layout->addWidget(Calendario);

    auto* buttons = new QDialogButtonBox(this);
    // The reset role neither accepts nor rejects: a click only moves the selection and the dialog
    // stays open.
    QPushButton* today = buttons->addButton(QStringLiteral("&Hoy"), QDialogButtonBox::ResetRole);
    QPushButton* ok = buttons->addButton(QStringLiteral("&Aceptar"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    layout->addWidget(buttons);

    connect(today, &QPushButton::clicked, this, [this] { SetFecha(Clock::Today()); });
    connect(ok, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(cancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(Calendario, &QCalendarWidget::activated, this, [this] { SetModalResult(mrOk); });
    // A shortcut works for the whole window, whichever control has the focus, so Esc does not
    // depend on a child passing the key up to keyPressEvent.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] { SetModalResult(mrCancel); });
    // With the focus here, the arrow keys move the date as soon as the dialog opens.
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
