#pragma once
// VCL ownership: a component owns the components created with it as owner, keeps them in
// creation order, and releases them when it is released.

#include "platform/ui/TObject.h"

#include <QList>
#include <QString>

#include <string>

class QObject;
class TComponent;

// A component's name. A component that is also a Qt object (a form, a control) keeps its name
// as the object name, so that the name a window's Designer file gives and findChild agree.
class TComponentName {
public:
    explicit TComponentName(TComponent& component) : FComponent(component) { }
    TComponentName(const TComponentName&) = delete;
    TComponentName& operator=(const TComponentName& other) { return *this = QString(other); }
    TComponentName& operator=(const QString& name);

    operator QString() const;
    bool isEmpty() const { return QString(*this).isEmpty(); }
    std::string toStdString() const { return QString(*this).toStdString(); }
    friend bool operator==(const TComponentName& a, const QString& b) { return QString(a) == b; }

private:
    TComponent& FComponent;
    QString FName;  // for a component that is no Qt object
};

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

    TComponentName Name {*this};
    NativeInt Tag = 0;

protected:
    friend class TComponentName;
    // The Qt object that carries the name: the component itself when it is one.
    virtual QObject* NameObject();

private:
    TComponent* FOwner = nullptr;
    QList<TComponent*> FComponents;
};
