#include "dialogs/UUsuario.h"

#include "platform/runtime/Exceptions.h"
#include "platform/system/TLogonCheck.h"
#include "platform/ui/TApplication.h"
#include "platform/ui/TwoStateGlyph.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>

#include <functional>

TFrmUsuario* FrmUsuario = nullptr;

namespace {

const QChar CR(13);
const QChar LF(10);

constexpr int kGlyphSize = 16;

// The whole form uses Tahoma 8 pt; without Tahoma, a sans-serif of about its width.
QFont DialogFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    return font;
}

// A button image in the two states of a bitmap button: the glyph in its colour, and the disabled
// one embossed in grey over a white shadow.
QIcon Glyph(const QColor& colour, const std::function<void(QPainterPath&)>& shape)
{
    QPainterPath path;
    shape(path);
    return TwoStateGlyph(
        kGlyphSize,
        [&path](QPainter& painter, const QColor& ink) {
            painter.setPen(QPen(ink, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPath(path);
        },
        colour);
}

QIcon CheckGlyph()
{
    return Glyph(QColor(0, 128, 0), [](QPainterPath& path) {
        path.moveTo(3, 8.5);
        path.lineTo(6.5, 12);
        path.lineTo(13, 4);
    });
}

QIcon CrossGlyph()
{
    return Glyph(QColor(192, 0, 0), [](QPainterPath& path) {
        path.moveTo(4, 4);
        path.lineTo(12, 12);
        path.moveTo(12, 4);
        path.lineTo(4, 12);
    });
}

}  // namespace

TFrmUsuario::TFrmUsuario(TComponent* AOwner) : TForm(AOwner)
{
    Name = QStringLiteral("FrmUsuario");
    // A dialog without title-bar buttons, at its designed place.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    SetCaption(QStringLiteral("Validación de Usuario"));
    setFont(DialogFont());
    setFixedSize(209, 174);
    move(0, 0);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setGeometry(4, 2, 197, 124);

    Label1 = new QLabel(QStringLiteral("Usuario Windows"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(24, 16);
    Label1->adjustSize();

    Label2 = new QLabel(QStringLiteral("Contraseña"), Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->move(24, 64);
    Label2->adjustSize();

    EdtPass = new QLineEdit(Panel1);
    EdtPass->setObjectName(QStringLiteral("EdtPass"));
    EdtPass->setEchoMode(QLineEdit::Password);
    EdtPass->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // "*", whatever the style's own
    EdtPass->setGeometry(24, 83, 150, 21);

    BitBtnAprobar = new QPushButton(CheckGlyph(), QStringLiteral("Aceptar"), this);
    BitBtnAprobar->setObjectName(QStringLiteral("BitBtnAprobar"));
    BitBtnAprobar->setIconSize(QSize(kGlyphSize, kGlyphSize));
    BitBtnAprobar->setGeometry(12, 132, 85, 32);
    BitBtnAprobar->setDefault(true);

    BitBtnRechazo = new QPushButton(CrossGlyph(), QStringLiteral("Cancelar"), this);
    BitBtnRechazo->setObjectName(QStringLiteral("BitBtnRechazo"));
    BitBtnRechazo->setIconSize(QSize(kGlyphSize, kGlyphSize));
    BitBtnRechazo->setGeometry(109, 132, 85, 32);
    BitBtnRechazo->setToolTip(QStringLiteral("Rechazo"));

    EdtUsuario = new QLineEdit(Panel1);
    EdtUsuario->setObjectName(QStringLiteral("EdtUsuario"));
    EdtUsuario->setReadOnly(true);
    EdtUsuario->setGeometry(24, 35, 150, 21);
    // cl3DLight: the system's light bevel colour.
    QPalette palette = EdtUsuario->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Midlight));
    EdtUsuario->setPalette(palette);

    setTabOrder(EdtPass, EdtUsuario);
    setTabOrder(EdtUsuario, BitBtnAprobar);
    setTabOrder(BitBtnAprobar, BitBtnRechazo);
    EdtPass->setFocus();  // taken when the window first becomes active

    connect(BitBtnAprobar, &QPushButton::clicked, this,
            [this] { Application->Dispatch([this] { BitBtnAprobarClick(this); }); });
    connect(BitBtnRechazo, &QPushButton::clicked, this,
            [this] { Application->Dispatch([this] { SetModalResult(mrCancel); }); });
}

// Proves the password by a logon of the account in the configured domain. Neither the password
// nor anything made from it goes into the message.
void TFrmUsuario::BitBtnAprobarClick(TObject* /*Sender*/)
{
    const UnicodeString password = EdtPass->text();
    const UnicodeString account = EdtUsuario->text();
    UnicodeString errorText;
    if (!TLogonCheck().Check(account, password, errorText)) {
        throw Exception(QStringLiteral("Error de inicio de Sesión ") + CR + LF + errorText + CR
                        + QStringLiteral("Por favor verifique..."));
    }
    SetModalResult(mrOk);
}

// Each showing refreshes the user name only; the password field keeps what it held.
void TFrmUsuario::FormShow(TObject* /*Sender*/)
{
    EdtUsuario->setText(CuentaWindows ? CuentaWindows() : QString());
}

void TFrmUsuario::showEvent(QShowEvent* event)
{
    TForm::showEvent(event);
    // The window system's own show events (after a restore, say) are no new showing.
    if (!event->spontaneous()) Application->Dispatch([this] { FormShow(this); });
}

// Enter presses the focused button, and "Aceptar" from anywhere else. Escape does nothing.
void TFrmUsuario::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (event->modifiers() & ~Qt::KeypadModifier) == 0) {
        auto* button = qobject_cast<QPushButton*>(focusWidget());
        if (button == nullptr) button = BitBtnAprobar;
        event->accept();
        if (button->isEnabled()) button->click();
        return;
    }
    TForm::keyPressEvent(event);
}

// No close button: the dialog closes only through its two buttons.
void TFrmUsuario::closeEvent(QCloseEvent* event)
{
    event->ignore();
}
