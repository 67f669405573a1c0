#pragma once
// The binding of one data-aware control to one field of a data source (the VCL's TFieldDataLink).
// A control is an ordinary Qt widget that owns one of these; the dataset knows nothing of widgets.
//
//   SetDataSource / SetFieldName   what the control shows; Field() is resolved at every open
//   OnDataChange       show Field() anew (record moved, rows changed, this field changed, opened/closed;
//                      for a calculated or lookup field, any field of the record changed)
//   OnEditingChange    the dataset entered or left edit/insert
//   OnUpdateData       write the control's pending value into Field() now (leaving, Enter, a post)
//   OnActiveChange     the dataset opened or closed
//   CanModify()        a user may change the field: active, field present and of kind fkData,
//                      neither the field nor the link read-only
//   Edit()             before a user change: puts a browsing dataset into edit; true when the
//                      field may now be written (an exception of BeforeEdit passes on)
//   Modified()         the control holds a change not yet written; Reset() drops it and shows the
//                      field again; UpdateRecord() writes it (through OnUpdateData) and clears it,
//                      letting a conversion error pass on with the change still pending

#include "platform/data/TDataLink.h"

#include <QString>

#include <functional>

class TField;

class TFieldDataLink : public TDataLink {
public:
    using THandler = std::function<void()>;

    TFieldDataLink() = default;

    const QString& FieldName() const { return FFieldName; }
    void SetFieldName(const QString& name);
    // nullptr while inactive (also once the source or its dataset is gone) or when no such field.
    TField* Field() const { return Active() ? FField : nullptr; }

    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly);
    bool CanModify() const;

    bool Edit();
    void Modified() { FModified = true; }
    bool IsModified() const { return FModified; }
    void Reset();
    void UpdateRecord();

    THandler OnDataChange;
    THandler OnEditingChange;
    THandler OnUpdateData;
    THandler OnActiveChange;

protected:
    void ActiveChanged() override;
    void StateChanged() override;
    void DataSetChanged() override;
    void DataSetScrolled() override;
    void RecordChanged(TField* field) override;
    void UpdateData() override;

private:
    void ResolveField();
    void Notify(const THandler& handler);

    QString FFieldName;
    TField* FField = nullptr;
    bool FReadOnly = false;
    bool FModified = false;
    bool FEditing = false;
};
