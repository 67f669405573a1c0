#pragma once
// The note window of TVNotas: the heading (screen and key), the note's text, Aceptar (mrOk,
// also Ctrl+Enter) and Cancelar (mrCancel, also Esc).

#include "platform/ui/TForm.h"
#include "ui_TVNotasDialogo.h"

// The controls come from TVNotasDialogo.ui.
class TVNotasDialogo : public TForm, public Ui::TVNotasDialogo {
    Q_OBJECT
public:
    explicit TVNotasDialogo(TComponent* AOwner = nullptr);

    QString Texto() const;
    void SetTexto(const QString& text);
    QString Encabezado() const;
    void SetEncabezado(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
