#pragma once
// The dataset (the VCL's TDataSet): rows held in memory, a current record, the states, navigation,
// editing with the VCL's events in the VCL's order, the filter, Locate and Lookup, calculated and
// lookup fields, and the notifications through which data sources follow it. Subclasses say where
// the rows come from (InternalOpen) and where posted changes go (StoreRecord).
//
// Event order:
//   Open     BeforeOpen, AfterOpen, AfterScroll (when a row is visible)
//   Close    BeforeClose, AfterClose (a pending edit or insertion is dropped)
//   Append   BeforeInsert, BeforeScroll, OnNewRecord, AfterInsert, AfterScroll  (Insert the same)
//   Edit     BeforeEdit, AfterEdit (Edit of an empty dataset inserts, as the VCL does)
//   Post     BeforePost, StoreRecord (the row reaches the server), AfterPost
//   Cancel   BeforeCancel, [BeforeScroll], AfterCancel, [AfterScroll]  ([..] for an insertion)
//   Delete   BeforeDelete, BeforeScroll, StoreRecord, AfterDelete, AfterScroll
//   moves    BeforeScroll, AfterScroll (Locate: AfterScroll only when a row was found)
// A move, an insertion or a close first posts a pending modified edit (or cancels an unmodified one).
//
// Failures: an exception in a Before... event stops the operation and leaves state and values as
// they were. One in OnNewRecord drops the new record and leaves browse (the handler may call
// Cancel itself first). One in BeforePost or StoreRecord leaves the record in edit or insert with
// every value. An After... event runs when the operation is complete.
//
// Calculated and lookup fields of the current record are emptied and computed (lookups, then
// OnCalcFields, in state dsCalcFields) when a record becomes current (open, every successful
// move, Locate, Cancel, Delete, Refresh, a filter change, a post that moves the current record)
// and after each change of a data field while editing or inserting. A new record starts with them
// empty. Rows read for display other than the current one are computed on each read. Nothing else
// computes them; OnCalcFields is not called when the dataset has no calculated or lookup field.

#include "platform/data/TField.h"
#include "platform/data/TFieldDef.h"
#include "platform/runtime/Variant.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TColumnIndex;
class TDataSource;
class TFilterExpression;

enum TDataSetState {
    dsInactive,
    dsBrowse,
    dsEdit,
    dsInsert,
    dsCalcFields,  // while calculated fields are computed
};

enum TLocateOption : unsigned {
    loCaseInsensitive = 1u,  // texts compared ignoring letter case
    loPartialKey = 2u,  // a text field matches when its value begins with the key
};
using TLocateOptions = unsigned;

// What a dataset tells its data sources.
enum TDataEvent {
    deFieldChange,  // a field of the current record changed (the field is given)
    deRecordChange,  // the current record was re-read as a whole (editing started)
    deDataSetChange,  // the rows changed: opened, refreshed, filtered, posted, cancelled, deleted, inserting
    deDataSetScroll,  // another record became current; the rows are the same
    deUpdateState,  // the state changed (includes opening and closing)
    deUpdateRecord,  // a post is under way: controls write their pending values now
};

class TDataSet {
public:
    using TRow = std::vector<Variant>;
    using TDataSetNotifyEvent = std::function<void(TDataSet* DataSet)>;

    explicit TDataSet(const QString& name = QString());
    virtual ~TDataSet();
    TDataSet(const TDataSet&) = delete;
    TDataSet& operator=(const TDataSet&) = delete;

    const QString& Name() const { return FName; }
    void SetName(const QString& name) { FName = name; }

    // ---- state
    TDataSetState State() const { return FState; }
    bool Active() const { return FState != dsInactive; }
    void SetActive(bool active);
    void Open();
    void Close();
    bool Modified() const { return FModified; }  // a data field changed since editing or inserting began

    // ---- navigation, over the rows that pass the filter
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);  // rows actually moved
    bool Bof() const { return !Active() || FBof; }
    bool Eof() const { return !Active() || FEof; }
    int RecNo() const;  // 1-based position of the current record; 0 when none (or inserting)
    void SetRecNo(int recNo);  // moves there (clamped to the rows)
    int RecordCount() const;  // rows that pass the filter; 0 when closed
    bool IsEmpty() const;  // no current record (a record being inserted counts as one)

    // ---- editing
    void Append();
    void Insert();  // before the current record
    void Edit();
    void Post();  // EDatabaseError DBConsts::NotEditing in browse
    void Cancel();
    void Delete();
    void Refresh();  // reads the rows again, keeping the current record by its key where it can
    void CheckBrowseMode();
    // Reads the lookup fields of the current record again from their lookup datasets (one that was
    // opened or moved to other rows after the record was read) and tells the controls of each.
    void RefreshLookupFields();

    // ---- fields
    const std::vector<TField*>& Fields() const { return FFields; }
    int FieldCount() const { return int(FFields.size()); }
    TField* FieldByName(const QString& name) const;  // letter case ignored; EDatabaseError DBConsts::FieldNotFound
    TField* FindField(const QString& name) const;  // nullptr when missing

    // ---- filter: "FIELD op constant" joined by AND / OR, with parentheses; op one of = <> < > <= >=;
    // the constant a number or a quoted text ('it''s'). A null value fails every comparison.
    const QString& Filter() const { return FFilter; }
    void SetFilter(const QString& filter);
    bool Filtered() const { return FFiltered; }
    void SetFiltered(bool filtered);

    // ---- search. `keyFields` are names separated by ';'; `keyValues` the value, or an array of
    // one value per field. Non-text fields compare by value (the key converted to the field's type).
    bool Locate(const QString& keyFields, const Variant& keyValues, TLocateOptions options = 0);
    // The value of `resultField` in the first row whose key fields equal the values; Null when none.
    // Does not move the current record.
    Variant Lookup(const QString& keyFields, const Variant& keyValues, const QString& resultField);

    // ---- rows as a grid shows them: the rows that pass the filter, with the record being
    // inserted at its place. A grid asks only for the rows it shows.
    int DisplayRowCount() const;
    int DisplayCurrentRow() const;  // -1 when there is none
    // Makes display row `row` readable through the fields while `reader` runs, without moving the
    // current record and without events: its calculated and lookup fields are computed for it
    // (the current row gives the current record as it stands). Fields must not be written there.
    void ReadDisplayRow(int row, const std::function<void()>& reader);
    QStringList DisplayTexts(int row);  // DisplayText of every field, in field order

    // ---- events; assignable at any time
    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, OnNewRecord, AfterInsert;
    TDataSetNotifyEvent BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost;
    TDataSetNotifyEvent BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete;
    TDataSetNotifyEvent BeforeScroll, AfterScroll;
    TDataSetNotifyEvent OnCalcFields;

protected:
    enum class TRecordChange { Insert, Modify, Delete };

    // Fetches the rows for Open: must call SetData.
    virtual void InternalOpen() = 0;
    // Fetches the rows again for Refresh (calls SetData); false when there is nothing to fetch.
    virtual bool InternalRefresh() { return false; }
    virtual void InternalClose() { }
    // Stores a posted insertion or edit, or a deletion, before the dataset keeps it; raising refuses it.
    virtual void StoreRecord(TRecordChange change, const TRow* oldRow, const TRow* newRow);

    // The columns and the rows (each one value per column); the rows are moved in, not copied.
    void SetData(std::vector<TFieldDef> columns, std::vector<TRow>&& rows);
    const std::vector<TFieldDef>& Columns() const { return FColumns; }
    static int FieldColumn(const TField* field) { return field->FFieldKind == fkData ? field->FFieldNo : -1; }

    [[noreturn]] static void ErrorNotEditing();
    void CheckActive() const;

private:
    friend class TField;
    friend class TDataSource;

    void AddField(TField* field);
    void RemoveField(TField* field);
    void BindFields();
    void UnbindFields();
    void ReleaseData();
    TField* CreateDynamicField(const TFieldDef& def);

    const Variant& ValueOf(const TField* field) const;
    void SetFieldValue(TField* field, Variant&& value);
    const TRow* CurrentRow() const;
    int ViewCount() const { return FUseView ? int(FView.size()) : int(FRows.size()); }
    int Phys(int viewPos) const { return FUseView ? FView[size_t(viewPos)] : viewPos; }
    const TRow* DisplayRowData(int row) const;

    void SetState(TDataSetState state);
    void DataEvent(TDataEvent event, TField* field = nullptr);
    void Fire(const TDataSetNotifyEvent& event);
    void BeginInsert(bool append);
    void DropPendingRecord();
    void CheckRequiredFields() const;
    void CalculateFields(const TRow* row, std::vector<Variant>& calc);
    Variant LookupValue(const TField* field);
    void CalculateCurrent();
    void MoveTo(int viewPos, bool bof, bool eof);
    void RebuildView();
    std::unique_ptr<TFilterExpression> CompileFilter(const QString& text) const;
    void ApplyFilter(bool filtered, const QString& text);
    bool PassesFilter(const TRow& row) const;
    std::vector<TField*> ResolveFields(const QString& names) const;
    bool MatchRow(const TRow& row, const std::vector<TField*>& fields, const std::vector<Variant>& keys,
                  TLocateOptions options) const;
    int FindRow(const QString& keyFields, const Variant& keyValues, TLocateOptions options,
                std::vector<TField*>* found);
    bool FindByIndex(const TField* field, const Variant& key, TLocateOptions options, int& pos);
    void DropIndexes();
    void AttachDataSource(TDataSource* source);
    void DetachDataSource(TDataSource* source);

    QString FName;
    TDataSetState FState = dsInactive;
    std::vector<TField*> FFields;
    int FCalcCount = 0;  // calculated and lookup fields
    std::vector<TFieldDef> FColumns;
    std::vector<TRow> FRows;  // every row, filtered or not
    std::vector<int> FView;  // rows that pass the filter, while one is applied
    bool FUseView = false;
    int FCur = -1;  // current position among the visible rows
    bool FBof = true;
    bool FEof = true;
    TRow FEditRow;  // the record being edited or inserted
    int FInsertPos = -1;  // display position of the record being inserted
    bool FModified = false;
    std::vector<Variant> FCurCalc;  // calculated values of the current record
    // While set, fields read this row and these calculated values (calculation and display reads).
    const TRow* FOverRow = nullptr;
    std::vector<Variant>* FOverCalc = nullptr;
    bool FOverride = false;
    int FDisplayDepth = 0;
    QString FFilter;
    bool FFiltered = false;
    std::unique_ptr<TFilterExpression> FFilterExpr;
    std::vector<TDataSource*> FDataSources;
    bool FDestroying = false;
    // Single-column searches of the visible rows, by column; dropped when the rows or the view change.
    struct TIndexSlot {
        bool Tried = false;  // built, or found not to be buildable
        std::unique_ptr<TColumnIndex> Index;
    };
    std::vector<TIndexSlot> FIndexes;

    class TOverrideScope;
};
