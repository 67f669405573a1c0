/*
 * The line edit's text is the sole store of the number: Value parses it at each call, and SetValue
 * writes back a clamped one. Changing the range leaves the text alone, so a typed or earlier
 * number may lie outside it until the next SetValue or step.
 */
#include "platform/ui/TSpinEdit.h"

#include "platform/runtime/SysUtils.h"
#include "platform/ui/TApplication.h"

#include <QFocusEvent>
#include <QLineEdit>

#include <algorithm>

TSpinEdit::TSpinEdit(QWidget* parent) : QAbstractSpinBox(parent), TComponent(nullptr)
{
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SetValue(0);
}

void TSpinEdit::SetMinValue(int value)
{
    FMinValue = value;
    // The repaint asks stepEnabled again, so the arrows follow the new limit.
    update();
}

void TSpinEdit::SetMaxValue(int value)
{
    FMaxValue = value;
    update();
}

int TSpinEdit::Clamp(int value) const
{
    // A range with MaxValue below MinValue limits nothing, as in the VCL.
    if (FMaxValue < FMinValue) return value;
    return std::clamp(value, FMinValue, FMaxValue);
}

int TSpinEdit::Value() const
{
    int32_t value = 0;
    return TryStrToInt(text(), value) ? value : FMinValue;
}

void TSpinEdit::SetValue(int value)
{
    SetText(IntToStr(Clamp(value)));
}

void TSpinEdit::SetText(const QString& text)
{
    lineEdit()->setText(text);
    update();
}

void TSpinEdit::stepBy(int steps)
{
    // The sum is clamped by SetValue: 98 with an increment of 5 and a maximum of 100 gives 100.
    // Text that is no integer steps from MinValue.
    SetValue(Value() + steps * FIncrement);
    lineEdit()->selectAll();
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const
{
    if (isReadOnly()) return StepNone;
    const int value = Value();
    StepEnabled enabled = StepNone;
    // A typed 150 under a maximum of 100 leaves only the down arrow live, and one step down lands
    // on 100.
    if (FMaxValue < FMinValue || value < FMaxValue) enabled |= StepUpEnabled;
    if (FMaxValue < FMinValue || value > FMinValue) enabled |= StepDownEnabled;
    return enabled;
}

QValidator::State TSpinEdit::validate(QString& input, int&) const
{
    // The characters the VCL's spin edit takes; whether they make an integer is the reader's affair.
    const QChar decimal = FormatSettings().DecimalSeparator;
    for (QChar c : input)
        if ((c < u'0' || c > u'9') && c != u'+' && c != u'-' && c != decimal) return QValidator::Invalid;
    return QValidator::Acceptable;
}

void TSpinEdit::fixup(QString&) const { }

void TSpinEdit::focusOutEvent(QFocusEvent* event)
{
    QAbstractSpinBox::focusOutEvent(event);
    // A message box or a menu taking the window's activation is no exit.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) return;
    if (!OnExit) return;
    // The copy keeps the running handler alive if it reassigns OnExit.
    TNotifyEvent handler = OnExit;
    Application->Dispatch([&] { handler(this); });
}
