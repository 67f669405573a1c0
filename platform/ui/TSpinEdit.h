#pragma once
// A spin edit (the VCL's TSpinEdit), not data-bound: a text box with up and down arrows that step
// an integer between MinValue and MaxValue. The text itself is free (digits, signs and the
// decimal separator may be typed), so a handler may read a value outside the range or no
// integer at all, as the VCL allows.
//
//   MinValue/SetMinValue, MaxValue/SetMaxValue, Increment/SetIncrement (the arrows' step)
//   Value()     the text as an integer; MinValue when it is none
//   SetValue(v) shows v brought into the range
//   Text()/SetText(t)   the text as it stands
//   OnExit      the focus left the spin edit for another control, through Application->Dispatch
//   Enabled/SetEnabled, TabStop/SetTabStop, SetFocus()

#include "platform/ui/TComponent.h"
#include "platform/ui/TNotifyEvent.h"

#include <QAbstractSpinBox>

class TSpinEdit : public QAbstractSpinBox, public TComponent {
    Q_OBJECT
    // Set from a window's Designer file (stdset="0") under the VCL names.
    Q_PROPERTY(int MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(int MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(int Value READ Value WRITE SetValue)
    Q_PROPERTY(int Increment READ Increment WRITE SetIncrement)
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
public:
    explicit TSpinEdit(QWidget* parent = nullptr);

    int MinValue() const { return FMinValue; }
    void SetMinValue(int value);
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int value);
    int Increment() const { return FIncrement; }
    void SetIncrement(int value) { FIncrement = value; }
    int Value() const;
    void SetValue(int value);
    QString Text() const { return text(); }
    void SetText(const QString& text);

    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }
    bool TabStop() const { return focusPolicy() != Qt::ClickFocus && focusPolicy() != Qt::NoFocus; }
    void SetTabStop(bool tabStop) { setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus); }
    void SetFocus() { setFocus(Qt::OtherFocusReason); }

    TNotifyEvent OnExit;

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

protected:
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int Clamp(int value) const;

    int FMinValue = 0;
    int FMaxValue = 100;
    int FIncrement = 1;
};
