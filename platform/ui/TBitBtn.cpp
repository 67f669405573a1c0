/*
 * Turns a click by mouse, key or code into three steps: write the focused data edit's pending
 * change, run OnClick, then give the modal result to the nearest enclosing form. A failed write
 * stops the rest.
 */
#include "platform/ui/TBitBtn.h"

#include "platform/ui/TApplication.h"
#include "platform/ui/TDBEdit.h"
#include "platform/ui/TForm.h"

#include <QMouseEvent>
#include <QPointer>

TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent), TComponent(nullptr)
{
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { Clicked(); });
}

void TBitBtn::mousePressEvent(QMouseEvent* event)
{
    // The press first moved the focus: when the edit refused to let it go, no click follows.
    if ((focusPolicy() & Qt::ClickFocus) && TDBEdit::FocusedWithPendingChange()) {
        event->accept();
        return;
    }
    QPushButton::mousePressEvent(event);
}

void TBitBtn::Clicked()
{
    if (TDBEdit* edit = TDBEdit::FocusedWithPendingChange())
        if (!edit->CommitPending()) return;
    QPointer<TBitBtn> self(this);
    if (OnClick) {
        // The copy keeps the callable alive if the handler reassigns OnClick or deletes the
        // button.
        TNotifyEvent handler = OnClick;
        Application->Dispatch([&] { handler(this); });
    }
    // The guard is tested first, since the handler may have deleted this button and its fields.
    if (!self || FModalResult == mrNone) return;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* form = dynamic_cast<TForm*>(w)) {
            form->SetModalResult(FModalResult);
            break;
        }
}
