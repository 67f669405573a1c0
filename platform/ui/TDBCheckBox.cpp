/*
 * Shows one field as a check mark and writes a click straight into it. The mark is recomputed from
 * the field by ShowField after link notifications, binding or value changes and clicks, so a click
 * only proposes a new state.
 */
#include "platform/ui/TDBCheckBox.h"

#include "platform/data/TField.h"
#include "platform/runtime/SysUtils.h"
#include "platform/ui/TApplication.h"

TDBCheckBox::TDBCheckBox(QWidget* parent) : QCheckBox(parent), TComponent(nullptr)
{
    FLink.OnDataChange = [this] { ShowField(); };
}

TDBCheckBox::~TDBCheckBox()
{
    // Cleared first, so that unbinding cannot call ShowField on a box being destroyed.
    FLink.OnDataChange = nullptr;
    FLink.SetDataSource(nullptr);
}

void TDBCheckBox::SetDataSource(TDataSource* source)
{
    FLink.SetDataSource(source);
    ShowField();
}

void TDBCheckBox::SetDataField(const QString& name)
{
    FLink.SetFieldName(name);
    ShowField();
}

void TDBCheckBox::SetValueChecked(const QString& value)
{
    FValueChecked = value;
    ShowField();
}

void TDBCheckBox::SetValueUnchecked(const QString& value)
{
    FValueUnchecked = value;
    ShowField();
}

void TDBCheckBox::SetReadOnly(bool readOnly)
{
    FReadOnly = readOnly;
    FLink.SetReadOnly(readOnly);
}

void TDBCheckBox::ShowField()
{
    const TField* field = FLink.Field();
    setChecked(field && !field->IsNull() && SameText(field->AsString(), FValueChecked));
}

void TDBCheckBox::nextCheckState()
{
    // Nothing has toggled yet, so the negation is the state the click asks for; the base class is
    // not called.
    const bool checked = !isChecked();
    Application->Dispatch([&] {
        if (!FLink.Edit()) return;
        FLink.Field()->SetAsString(checked ? FValueChecked : FValueUnchecked);
    });
    ShowField();  // the field's value as it now stands, whether or not the write went through
}
