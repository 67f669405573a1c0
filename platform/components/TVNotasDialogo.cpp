#include "platform/components/TVNotasDialogo.h"

#include <QKeyEvent>
#include <QShortcut>

TVNotasDialogo::TVNotasDialogo(TComponent* AOwner) : TForm(AOwner)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The box orders its buttons as the desktop does; Designer cannot give it buttons of our texts.
    bbxBotones->addButton(btnAceptar, QDialogButtonBox::AcceptRole);
    bbxBotones->addButton(btnCancelar, QDialogButtonBox::RejectRole);
    connect(btnAceptar, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    auto* accept = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
    connect(accept, &QShortcut::activated, this, [this] { SetModalResult(mrOk); });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] { SetModalResult(mrCancel); });
    MemNota->setFocus();
}

QString TVNotasDialogo::Texto() const
{
    return MemNota->toPlainText();
}

// Replaces the whole text; setPlainText also drops the undo history, so the user cannot undo back
// past the loaded note.
void TVNotasDialogo::SetTexto(const QString& text)
{
    MemNota->setPlainText(text);
}

QString TVNotasDialogo::Encabezado() const
{
    return LblEncabezado->text();
}

void TVNotasDialogo::SetEncabezado(const QString& text)
{
    LblEncabezado->setText(text);
}

void TVNotasDialogo::keyPressEvent(QKeyEvent* event)
{
    // Outside a QDialog buttons ignore Enter; the note itself takes it as a new line.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A focused button is clicked as if by mouse, so Enter on Cancelar cancels. The return
        // keeps the same key press from also reaching TForm.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
            button->click();
            return;
        }
    }
    TForm::keyPressEvent(event);
}
