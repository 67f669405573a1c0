/*
 * Runs OnClick, when one is set, through Application->Dispatch each time the action is triggered.
 */
#include "platform/suite/TMenuItem.h"

#include "platform/ui/TApplication.h"

TMenuItem::TMenuItem(QObject* parent) : QAction(parent), TComponent(nullptr)
{
    connect(this, &QAction::triggered, this, [this] {
        if (!OnClick) return;
        // The copy keeps the running handler alive even if it assigns OnClick.
        TNotifyEvent handler = OnClick;
        Application->Dispatch([&] { handler(this); });
    });
}
