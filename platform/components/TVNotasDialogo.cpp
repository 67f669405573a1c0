/*
 * Builds a small note-editing window in code and reports the user's decision as a modal result.
 * The buttons and both shortcuts end in SetModalResult; nothing here stores the text. A caller
 * sets the heading and text before showing the window and reads Texto() afterwards, when the
 * result is mrOk.
 */
#include "platform/components/TVNotasDialogo.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

TVNotasDialogo::TVNotasDialogo(TComponent* AOwner) : TForm(AOwner)
{
    Name = QStringLiteral("VNotasDialogo");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetCaption(QStringLiteral("Notas"));
    resize(460, 300);
    auto* layout = new QVBoxLayout(this);
    LblEncabezado = new QLabel(this);
    LblEncabezado->setWordWrap(true);
    QFont bold = LblEncabezado->font();
    bold.setBold(true);
    LblEncabezado->setFont(bold);
    layout->addWidget(LblEncabezado);
    auto* label = new QLabel(QStringLiteral("&Nota:"), this);
    MemNota = new QPlainTextEdit(this);
    // Tab moves on to the buttons instead of entering a tab character, so the keyboard can leave
    // the memo.
    MemNota->setTabChangesFocus(true);
    label->setBuddy(MemNota);
    layout->addWidget(label);
    layout->addWidget(MemNota, 1);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("&Aceptar"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(cancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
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
