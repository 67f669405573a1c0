#pragma once
// A menu item (the VCL's TMenuItem) over an action of a window's Designer file: the action
// keeps the text, the key and the object name; a click runs OnClick through Application->Dispatch.

#include "platform/ui/TComponent.h"
#include "platform/ui/TNotifyEvent.h"

#include <QKeySequence>
#include <QMetaObject>
#include <QPointer>

class QAction;

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(QAction* action, TComponent* AOwner = nullptr);
    ~TMenuItem() override;

    QAction* Action() const { return FAction; }
    QString Caption() const;
    void SetCaption(const QString& caption);
    QKeySequence ShortCut() const;
    void SetShortCut(const QKeySequence& key);
    bool Enabled() const;
    void SetEnabled(bool enabled);

    void Click();

    TNotifyEvent OnClick;

protected:
    QObject* NameObject() override;

private:
    QPointer<QAction> FAction;
    QMetaObject::Connection FTriggered;
};
