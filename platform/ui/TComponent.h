#pragma once
// VCL ownership: a component owns the components created with it as owner, keeps them in
// creation order, and releases them when it is released.

#include "platform/ui/TObject.h"

#include <QList>
#include <QString>

class TComponent : public TObject {
public:
    // Joins the owner's list before the derived constructors run, as the VCL does; a derived
    // constructor that throws leaves the list again through this class's destructor.
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    TComponent* Owner() const { return FOwner; }
    int ComponentCount() const { return int(FComponents.size()); }
    TComponent* Components(int index) const;  // EListError SysConst::ListIndexError

    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    void DestroyComponents();  // releases every owned component, the last created first

    QString Name;
    NativeInt Tag = 0;

private:
    TComponent* FOwner = nullptr;
    QList<TComponent*> FComponents;
};
