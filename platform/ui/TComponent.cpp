/*
 * Keeps both sides of ownership in step: a component's FOwner and its entry in that owner's list
 * change together, so either of the two may be destroyed first.
 */
#include "platform/ui/TComponent.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/SysConst.h"

#include <QObject>

TComponentName& TComponentName::operator=(const QString& name)
{
    if (QObject* object = FComponent.NameObject()) object->setObjectName(name);
    else FName = name;
    return *this;
}

TComponentName::operator QString() const
{
    if (const QObject* object = FComponent.NameObject()) return object->objectName();
    return FName;
}

QObject* TComponent::NameObject()
{
    // A cross cast: it finds the QObject base of a control that derives from both classes, and
    // gives null for a plain component.
    return dynamic_cast<QObject*>(this);
}

TComponent::TComponent(TComponent* AOwner)
{
    if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    DestroyComponents();
    if (FOwner) FOwner->RemoveComponent(this);
}

TComponent* TComponent::Components(int index) const
{
    if (index < 0 || index >= ComponentCount()) throw EListError(SysConst::ListIndexError(index));
    return FComponents.at(index);
}

void TComponent::InsertComponent(TComponent* component)
{
    if (!component || component->FOwner == this) return;
    // Leaving the former owner first keeps a component from being in two lists and deleted twice.
    if (component->FOwner) component->FOwner->RemoveComponent(component);
    FComponents.append(component);
    component->FOwner = this;
}

void TComponent::RemoveComponent(TComponent* component)
{
    if (!component || component->FOwner != this) return;
    FComponents.removeOne(component);
    component->FOwner = nullptr;
}

void TComponent::DestroyComponents()
{
    while (!FComponents.isEmpty()) {
        TComponent* last = FComponents.takeLast();
        // Already unlisted and detached, so its destructor does not call back into this list.
        last->FOwner = nullptr;
        delete last;
    }
}
