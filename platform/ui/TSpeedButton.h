#pragma once
// A speed button (the VCL's TSpeedButton): a QToolButton that never takes the focus.
//
//   Caption/SetCaption, Hint/SetHint (shown as the tool tip), Flat/SetFlat (raised only under the
//   mouse), Glyph/SetGlyph, Enabled/SetEnabled
//   OnClick     runs through Application->Dispatch. The focus stays where it was, so a pending
//               change in the focused data edit is written first, as leaving it would; when that
//               write fails (the error is shown) the click does nothing.
//               SetWritesPendingEdit(false) leaves the edit alone (a button that cancels).
//   Click()     clicks it as the user would

#include "platform/ui/TComponent.h"
#include "platform/ui/TNotifyEvent.h"

#include <QIcon>
#include <QToolButton>

class TSpeedButton : public QToolButton, public TComponent {
    Q_OBJECT
    // Set from a window's Designer file (stdset="0") under the VCL names.
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)
public:
    explicit TSpeedButton(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);
    QString Hint() const { return toolTip(); }
    void SetHint(const QString& hint) { setToolTip(hint); }
    bool Flat() const { return autoRaise(); }
    void SetFlat(bool flat) { setAutoRaise(flat); }
    QIcon Glyph() const { return icon(); }
    void SetGlyph(const QIcon& glyph);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }

    bool WritesPendingEdit() const { return FWritesPendingEdit; }
    void SetWritesPendingEdit(bool writes) { FWritesPendingEdit = writes; }

    void Click() { click(); }

    TNotifyEvent OnClick;

private:
    void Clicked();

    bool FWritesPendingEdit = true;
};
