#pragma once
// Watches the module's objects from the outside: a spy component owned by an object is released
// with it and writes the owner's name in a log.

#include "platform/ui/TComponent.h"

#include <QStringList>

class ReleaseSpy : public TComponent {
public:
    ReleaseSpy(TComponent* owner, QStringList& log) : TComponent(owner), FOwnerName(owner->Name), FLog(log) { }
    ~ReleaseSpy() override { FLog.append(FOwnerName); }

private:
    QString FOwnerName;
    QStringList& FLog;
};
