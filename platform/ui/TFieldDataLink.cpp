#include "platform/ui/TFieldDataLink.h"

#include "platform/data/TDataSet.h"
#include "platform/data/TField.h"

void TFieldDataLink::SetFieldName(const QString& name)
{
    if (name == FFieldName) return;
    FFieldName = name;
    ResolveField();
    FModified = false;
    Notify(OnDataChange);
}

void TFieldDataLink::SetReadOnly(bool readOnly)
{
    FReadOnly = readOnly;
}

bool TFieldDataLink::CanModify() const
{
    const TField* field = Field();
    return !FReadOnly && field && !field->ReadOnly() && field->FieldKind() == fkData;
}

bool TFieldDataLink::Edit()
{
    if (!CanModify()) return false;
    TDataSet* ds = DataSet();
    if (ds->State() == dsBrowse) ds->Edit();
    return Editing();
}

void TFieldDataLink::Reset()
{
    FModified = false;
    Notify(OnDataChange);
}

void TFieldDataLink::UpdateRecord()
{
    if (!FModified) return;
    // The control writes; a value that does not convert raises and the change stays pending.
    Notify(OnUpdateData);
    FModified = false;
}

void TFieldDataLink::ResolveField()
{
    // Dynamic fields are made anew at each open: never keep a pointer across a close.
    TDataSet* ds = DataSet();
    FField = (Active() && ds && !FFieldName.isEmpty()) ? ds->FindField(FFieldName) : nullptr;
}

void TFieldDataLink::Notify(const THandler& handler)
{
    if (!handler) return;
    THandler copy = handler;  // the handler may reassign itself
    copy();
}

void TFieldDataLink::ActiveChanged()
{
    ResolveField();
    FModified = false;
    FEditing = Editing();
    Notify(OnActiveChange);
    Notify(OnDataChange);
}

void TFieldDataLink::StateChanged()
{
    const bool editing = Editing();
    if (editing == FEditing) return;
    FEditing = editing;
    Notify(OnEditingChange);
}

void TFieldDataLink::DataSetChanged()
{
    if (!FField) ResolveField();
    RecordChanged(nullptr);
}

void TFieldDataLink::DataSetScrolled()
{
    RecordChanged(nullptr);
}

void TFieldDataLink::RecordChanged(TField* field)
{
    // A calculated or lookup field is computed anew after each change of a data field: its
    // control follows every change of the record.
    const bool derived = FField && FField->FieldKind() != fkData;
    if (field && field != FField && !derived) return;
    FModified = false;
    Notify(OnDataChange);
}

void TFieldDataLink::UpdateData()
{
    // A post is under way: a conversion error stops it with the record still in edit.
    UpdateRecord();
}
