#pragma once
// Buttons of the package do not take the focus when clicked: the data edit that has it may still
// hold what the user typed. Writes it first, as leaving the edit would; false when it did not
// convert (the edit has shown why), and the click then does nothing.

#include "platform/ui/TDBEdit.h"

#include <QApplication>

inline bool CommitFocusedEdit()
{
    if (auto* edit = dynamic_cast<TDBEdit*>(QApplication::focusWidget())) return edit->CommitPending();
    return true;
}
