#pragma once
// The Windows-credential dialog "Validación de Usuario": the deciding user proves the password of
// their Windows account before the decision processing uploads a document with it.

#include "platform/runtime/UnicodeString.h"
#include "platform/ui/TForm.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class TFrmUsuario : public TForm {
public:
    explicit TFrmUsuario(TComponent* AOwner);

    QFrame* Panel1;
    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* EdtPass;
    QPushButton* BitBtnAprobar;
    QPushButton* BitBtnRechazo;
    QLineEdit* EdtUsuario;

    void BitBtnAprobarClick(TObject* Sender);
    void FormShow(TObject* Sender);

    // The Windows account that each showing puts in EdtUsuario: the payment data module, which
    // holds the user's row, sets the answer when it is made; empty while nothing answers.
    using TCuentaWindows = UnicodeString (*)();
    static inline TCuentaWindows CuentaWindows = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

extern TFrmUsuario* FrmUsuario;
