/*
 * Lets a Qt action stand as a component: a click or a call to Click() fires the action's triggered
 * signal, which runs OnClick through the application. The action is held by a guarded pointer, so
 * once it is destroyed the getters return empty values or false and the setters do nothing.
 */
#include "platform/suite/TMenuItem.h"

#include "platform/ui/TApplication.h"

#include <QAction>

TMenuItem::TMenuItem(QAction* action, TComponent* AOwner) : TComponent(AOwner), FAction(action)
{
    FTriggered = QObject::connect(action, &QAction::triggered, action, [this] {
        if (!OnClick) return;
        // Runs a copy, so a handler may reassign or clear OnClick while it is running.
        TNotifyEvent handler = OnClick;
        Application->Dispatch([&] { handler(this); });
    });
}

TMenuItem::~TMenuItem()
{
    // The action can outlive this item, and the connected lambda holds a bare pointer to it.
    QObject::disconnect(FTriggered);
}

QString TMenuItem::Caption() const
{
    return FAction ? FAction->text() : QString();
}

void TMenuItem::SetCaption(const QString& caption)
{
    if (FAction) FAction->setText(caption);
}

QKeySequence TMenuItem::ShortCut() const
{
    return FAction ? FAction->shortcut() : QKeySequence();
}

void TMenuItem::SetShortCut(const QKeySequence& key)
{
    if (FAction) FAction->setShortcut(key);
}

bool TMenuItem::Enabled() const
{
    return FAction && FAction->isEnabled();
}

void TMenuItem::SetEnabled(bool enabled)
{
    if (FAction) FAction->setEnabled(enabled);
}

void TMenuItem::Click()
{
    if (FAction) FAction->trigger();
}

QObject* TMenuItem::NameObject()
{
    return FAction;
}
