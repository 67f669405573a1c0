#pragma once
// A data link (the VCL's TDataLink): the observer through which a data-aware control or a grid
// model follows a data source. Subclass it and override the notifications it needs.
//
//   ActiveChanged    the dataset opened or closed (or the source changed dataset or was enabled);
//                    dynamic fields are made anew at each open: drop field pointers here
//   StateChanged     the state changed (browse, edit, insert...)
//   DataSetChanged   the rows changed: re-read the row count, the current row and what is shown
//   DataSetScrolled  another record became current; the rows are the same
//   RecordChanged    a field of the current record changed (`field`), or the whole record (nullptr)
//   UpdateData       a post is under way: write a pending edit into the field now
//
// The rows a grid shows come from the dataset: DisplayRowCount, DisplayCurrentRow and
// ReadDisplayRow / DisplayTexts.

#include "platform/data/TDataSource.h"

class TDataLink {
public:
    TDataLink() = default;
    virtual ~TDataLink();
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;

    TDataSource* DataSource() const { return FDataSource; }
    void SetDataSource(TDataSource* source);
    TDataSet* DataSet() const { return FDataSource ? FDataSource->DataSet() : nullptr; }
    bool Active() const;  // the source is enabled and its dataset open
    bool Editing() const;  // the dataset is in edit or insert

protected:
    virtual void ActiveChanged() { }
    virtual void StateChanged() { }
    virtual void DataSetChanged() { }
    virtual void DataSetScrolled() { }
    virtual void RecordChanged(TField* field) { (void)field; }
    virtual void UpdateData() { }

private:
    friend class TDataSource;
    TDataSource* FDataSource = nullptr;
};
