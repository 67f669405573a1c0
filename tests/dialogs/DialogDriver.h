#pragma once
// Runs the credential dialog modally, as the decision processing does, while a "user" acts on it
// from inside its modal loop: typing, pressing keys, clicking. When the user is done and the
// dialog is still open, it is ended with mrAbort so that no test can hang in the loop.

#include "dialogs/UUsuario.h"

#include <QApplication>
#include <QMetaObject>
#include <QTest>

#include <functional>

struct TDrivenShowing {
    TModalResult Result = mrNone;
    bool LeftOpen = false;  // the dialog was still open when the user was done
};

inline TDrivenShowing ShowDriven(TFrmUsuario& form, const std::function<void()>& user)
{
    TDrivenShowing showing;
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            // Keys go where the focus is once the window is active, as at a real keyboard.
            if (!form.isActiveWindow()) {
                form.activateWindow();
                (void)QTest::qWaitForWindowActive(&form);
            }
            user();
            if (form.IsModal() && form.ModalResult() == mrNone) {
                showing.LeftOpen = true;
                form.SetModalResult(mrAbort);
            }
        },
        Qt::QueuedConnection);
    showing.Result = form.ShowModal();
    return showing;
}

// Types the text into the widget that has the focus, one key per character; a character
// outside ASCII comes as the text of a key without a key code, as a keyboard layout sends it.
inline void TypeText(const QString& text)
{
    for (const QChar c : text) {
        QWidget* target = QApplication::focusWidget();
        if (c.unicode() < 128) QTest::keyClick(target, char(c.unicode()));
        else QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Presses a key on the widget that has the focus.
inline void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}
