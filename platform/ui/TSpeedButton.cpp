/*
 * Keeps the button's style in step with its text and icon, and turns a Qt click into OnClick after
 * any pending edit is written.
 */
#include "platform/ui/TSpeedButton.h"

#include "platform/ui/TApplication.h"
#include "platform/ui/TDBEdit.h"

TSpeedButton::TSpeedButton(QWidget* parent) : QToolButton(parent), TComponent(nullptr)
{
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(this, &QToolButton::clicked, this, [this] { Clicked(); });
}

void TSpeedButton::SetCaption(const QString& caption)
{
    setText(caption);
    // Sets the same icon again only to have the style chosen anew for the new text.
    SetGlyph(icon());
}

void TSpeedButton::SetGlyph(const QIcon& glyph)
{
    setIcon(glyph);
    if (glyph.isNull()) setToolButtonStyle(Qt::ToolButtonTextOnly);
    else setToolButtonStyle(text().isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
}

void TSpeedButton::Clicked()
{
    // The button does not take the focus: the edit that has it still holds what the user typed.
    if (FWritesPendingEdit)
        if (TDBEdit* edit = TDBEdit::FocusedWithPendingChange())
            if (!edit->CommitPending()) return;
    if (!OnClick) return;
    // Runs a copy, so the handler may replace OnClick while it runs.
    TNotifyEvent handler = OnClick;
    Application->Dispatch([&] { handler(this); });
}
