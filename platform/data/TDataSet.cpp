/*
 * Holds rows in memory and moves a current record through the states inactive, browse, edit and
 * insert, with a passing one for calculation. FCur is a position among the visible rows, which
 * Phys turns into an index in FRows; with a filter, FView lists the visible ones. Edits go to the
 * copy FEditRow until Post moves it into FRows. Data sources hear of changes through DataEvent,
 * the program through the Before, After and On events. Column indexes hold view positions, so they
 * are dropped when the rows or the view change.
 */
#include "platform/data/TDataSet.h"

#include "platform/data/DBConsts.h"
#include "platform/data/TBlobField.h"
#include "platform/data/TColumnIndex.h"
#include "platform/data/TDataSource.h"
#include "platform/data/TDateTimeField.h"
#include "platform/data/TFilterExpression.h"
#include "platform/data/TFloatField.h"
#include "platform/data/TGraphicField.h"
#include "platform/data/TIntegerField.h"
#include "platform/data/TLargeintField.h"
#include "platform/data/TMemoField.h"
#include "platform/data/TSmallintField.h"
#include "platform/data/TStringField.h"
#include "platform/data/TVariantField.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/SysUtils.h"

#include <algorithm>

namespace {
// One shared Null, so that ValueOf and MatchRow can return or bind a reference when no stored
// value stands behind a field.
const Variant& NullValue()
{
    static const Variant kNull = Variant::Null();
    return kNull;
}

[[noreturn]] void ErrorClosed()
{
    throw EDatabaseError(DBConsts::DataSetClosed());
}

// Decides whether a search compares texts or numbers. MatchRow and FindByIndex both ask it; if
// they split the types differently, the same search would give other results on large datasets
// than on small ones.
bool IsTextField(const TField* field)
{
    const TFieldType t = field->DataType();
    return t == ftString || t == ftFixedChar || t == ftMemo;
}
}  // namespace

// Points the fields at another row (a record being calculated or read for display) and restores
// the previous view and state on every path.
class TDataSet::TOverrideScope {
public:
    // Only pointers are kept, so the row and the calculated values must outlive the scope. The old
    // pointers are saved, not cleared, so scopes nest: an inner one gives the fields back to the
    // outer one.
    TOverrideScope(TDataSet* ds, const TRow* row, std::vector<Variant>* calc, bool calcState, bool display)
        : FDs(ds),
          FRow(ds->FOverRow),
          FCalc(ds->FOverCalc),
          FOverride(ds->FOverride),
          FState(ds->FState),
          FDisplay(display)
    {
        ds->FOverRow = row;
        ds->FOverCalc = calc;
        ds->FOverride = true;
        // Assigned directly, not by SetState, so data sources are not told of this passing state.
        if (calcState) ds->FState = dsCalcFields;
        // A counter, because reads can nest: SetFieldValue refuses to write to the pending record
        // while it is above zero, and the end of an inner read must not lift that for the outer
        // one.
        if (display) ++ds->FDisplayDepth;
    }
    ~TOverrideScope()
    {
        FDs->FOverRow = FRow;
        FDs->FOverCalc = FCalc;
        FDs->FOverride = FOverride;
        FDs->FState = FState;
        if (FDisplay) --FDs->FDisplayDepth;
    }
    TOverrideScope(const TOverrideScope&) = delete;
    TOverrideScope& operator=(const TOverrideScope&) = delete;

private:
    TDataSet* FDs;
    const TRow* FRow;
    std::vector<Variant>* FCalc;
    bool FOverride;
    TDataSetState FState;
    bool FDisplay;
};

TDataSet::TDataSet(const QString& name) : FName(name) { }

TDataSet::~TDataSet()
{
    // With this flag RemoveField returns at once, so FFields cannot shrink under the loop that
    // deletes the fields.
    FDestroying = true;
    ReleaseData();
    FState = dsInactive;
    // The list is copied and emptied before the sources are told, so a source that detaches itself
    // in reply does not disturb the loop.
    const std::vector<TDataSource*> sources = FDataSources;
    FDataSources.clear();
    for (TDataSource* source : sources) source->DataSetDestroyed();
    for (TField* field : FFields) {
        field->FDataSet = nullptr;
        delete field;
    }
    FFields.clear();
}

// ------------------------------------------------------------------ errors and small helpers

void TDataSet::ErrorNotEditing()
{
    throw EDatabaseError(DBConsts::NotEditing());
}

void TDataSet::CheckActive() const
{
    if (!Active()) ErrorClosed();
}

void TDataSet::Fire(const TDataSetNotifyEvent& event)
{
    if (!event) return;
    TDataSetNotifyEvent handler = event;  // the handler may reassign the event
    handler(this);
}

void TDataSet::SetState(TDataSetState state)
{
    if (FState == state) return;
    // The new state is in place before the event, so listeners that ask for it read the new one.
    FState = state;
    DataEvent(deUpdateState);
}

void TDataSet::DataEvent(TDataEvent event, TField* field)
{
    if (FDataSources.empty()) return;
    // A source may attach or detach others while it handles the event. The copy keeps the loop
    // valid, and the search before each call skips sources that have left since, whose pointers
    // may no longer be good.
    const std::vector<TDataSource*> sources = FDataSources;
    for (TDataSource* source : sources)
        if (std::find(FDataSources.begin(), FDataSources.end(), source) != FDataSources.end())
            source->DataEvent(event, field);
}

void TDataSet::AttachDataSource(TDataSource* source)
{
    if (std::find(FDataSources.begin(), FDataSources.end(), source) == FDataSources.end())
        FDataSources.push_back(source);
}

void TDataSet::DetachDataSource(TDataSource* source)
{
    FDataSources.erase(std::remove(FDataSources.begin(), FDataSources.end(), source), FDataSources.end());
}

// ------------------------------------------------------------------ fields

void TDataSet::AddField(TField* field)
{
    if (Active()) throw EDatabaseError(DBConsts::DataSetOpen());
    if (FindField(field->FieldName())) throw EDatabaseError(DBConsts::DuplicateFieldName(field->FieldName()));
    field->FIndex = int(FFields.size());
    FFields.push_back(field);
    // For a calculated or lookup field FFieldNo is a slot in the calculated values, counted apart
    // from the columns. A data field gets its column number later, in BindFields.
    if (field->FieldKind() != fkData) field->FFieldNo = FCalcCount++;
}

// Closes up both numberings: with calculated slots 0, 1 and 2, removing the field of slot 1 leaves
// 0 and 1. Since slots move, the current calculated values are reset to Null instead of being read
// under the wrong fields.
void TDataSet::RemoveField(TField* field)
{
    if (FDestroying) return;
    FFields.erase(std::remove(FFields.begin(), FFields.end(), field), FFields.end());
    FCalcCount = 0;
    for (size_t i = 0; i < FFields.size(); ++i) {
        FFields[i]->FIndex = int(i);
        if (FFields[i]->FieldKind() != fkData) FFields[i]->FFieldNo = FCalcCount++;
    }
    FCurCalc.assign(Active() ? size_t(FCalcCount) : 0, Variant::Null());
}

// Ignores letter case, and AddField uses it to refuse duplicates, so two names that differ only in
// case cannot both be in the dataset.
TField* TDataSet::FindField(const QString& name) const
{
    for (TField* field : FFields)
        if (field->FieldName().compare(name, Qt::CaseInsensitive) == 0) return field;
    return nullptr;
}

TField* TDataSet::FieldByName(const QString& name) const
{
    TField* field = FindField(name);
    if (!field) throw EDatabaseError(DBConsts::FieldNotFound(name));
    return field;
}

TField* TDataSet::CreateDynamicField(const TFieldDef& def)
{
    TField* field = nullptr;
    switch (def.DataType) {
    case ftString:
        field = new TStringField(this, def.Name, def.Size);
        break;
    case ftFixedChar: {
        auto* f = new TStringField(this, def.Name, def.Size);
        f->SetFixedChar(true);
        field = f;
        break;
    }
    case ftSmallint:
    case ftByte:
        field = new TSmallintField(this, def.Name);
        break;
    case ftInteger:
        field = new TIntegerField(this, def.Name);
        break;
    case ftLargeint:
        field = new TLargeintField(this, def.Name);
        break;
    case ftFloat:
        field = new TFloatField(this, def.Name);
        break;
    case ftCurrency: {
        auto* f = new TFloatField(this, def.Name);
        f->SetCurrency(true);
        field = f;
        break;
    }
    case ftDateTime:
        field = new TDateTimeField(this, def.Name);
        break;
    case ftMemo:
        field = new TMemoField(this, def.Name);
        break;
    case ftBlob:
        field = new TBlobField(this, def.Name);
        break;
    case ftGraphic:
        field = new TGraphicField(this, def.Name);
        break;
    case ftUnknown:
    case ftBoolean:
        field = new TVariantField(this, def.Name);
        break;
    }
    // UnbindFields deletes the fields that carry this mark; persistent ones stay and lose only
    // their column number.
    field->FDynamic = true;
    field->SetRequired(def.Required);
    return field;
}

// Data fields find their columns by name; without persistent fields, the columns make the fields.
void TDataSet::BindFields()
{
    if (FFields.empty()) {
        for (const TFieldDef& def : FColumns) CreateDynamicField(def);
    }
    for (TField* field : FFields) {
        if (field->FieldKind() != fkData) continue;
        int column = -1;
        for (size_t i = 0; i < FColumns.size(); ++i)
            if (FColumns[i].Name.compare(field->FieldName(), Qt::CaseInsensitive) == 0) {
                column = int(i);
                break;
            }
        // A persistent field without a column makes the open fail. The reverse is allowed: a
        // column that no field names stays in the rows, out of reach of the fields.
        if (column < 0) throw EDatabaseError(DBConsts::FieldNotFound(field->FieldName()));
        field->FFieldNo = column;
        // The key mark is only ever added here; a persistent field already marked keeps it even if
        // the column is not a key.
        if (FColumns[size_t(column)].InKey) field->SetProviderFlags(field->ProviderFlags() | pfInKey);
    }
}

void TDataSet::UnbindFields()
{
    // Gathered first, because deleting a field can take it out of FFields, which would break a
    // loop running over that list.
    std::vector<TField*> dynamic;
    for (TField* field : FFields) {
        if (field->FDynamic) dynamic.push_back(field);
        else if (field->FieldKind() == fkData) field->FFieldNo = -1;
    }
    for (TField* field : dynamic) delete field;
}

// Swapping with an empty vector gives the memory back, which clear alone does not. FFilter and
// FFiltered are left alone, so the next Open compiles the same filter again.
void TDataSet::ReleaseData()
{
    DropIndexes();
    std::vector<TRow>().swap(FRows);
    std::vector<int>().swap(FView);
    TRow().swap(FEditRow);
    FCurCalc.clear();
    FColumns.clear();
    FFilterExpr.reset();
    FUseView = false;
    FCur = -1;
    FBof = FEof = true;
    FInsertPos = -1;
    FModified = false;
}

// ------------------------------------------------------------------ values

const TDataSet::TRow* TDataSet::CurrentRow() const
{
    // In edit and insert the pending copy stands for the record, so fields read what has been
    // typed before it is posted. While calculating there is no current row here: the row comes
    // from the override scope.
    switch (FState) {
    case dsBrowse:
        return FCur >= 0 ? &FRows[size_t(Phys(FCur))] : nullptr;
    case dsEdit:
    case dsInsert:
        return &FEditRow;
    default:
        return nullptr;
    }
}

// Data fields read a row by column number, the others read the calculated values by slot. Under an
// override both come from the scope, even when its pointers are null, and the current record is
// not consulted. What has no place to read from gives Null.
const Variant& TDataSet::ValueOf(const TField* field) const
{
    if (field->FFieldKind == fkData) {
        const TRow* row = FOverride ? FOverRow : CurrentRow();
        if (!row || field->FFieldNo < 0) return NullValue();
        return (*row)[size_t(field->FFieldNo)];
    }
    const std::vector<Variant>* calc = FOverride ? FOverCalc : &FCurCalc;
    if (!calc || size_t(field->FFieldNo) >= calc->size()) return NullValue();
    return (*calc)[size_t(field->FFieldNo)];
}

void TDataSet::SetFieldValue(TField* field, Variant&& value)
{
    // During calculation only calculated and lookup fields may be written, straight into the array
    // being filled, with no event and no mark of modification.
    if (FState == dsCalcFields) {
        if (field->FieldKind() == fkData || !FOverCalc) ErrorNotEditing();
        (*FOverCalc)[size_t(field->FFieldNo)] = std::move(value);
        return;
    }
    if ((FState != dsEdit && FState != dsInsert) || FDisplayDepth > 0) ErrorNotEditing();
    if (field->ReadOnly()) throw EDatabaseError(DBConsts::FieldReadOnly(field->DisplayLabel()));
    if (field->FieldKind() == fkData) {
        if (field->FFieldNo < 0) throw EDatabaseError(DBConsts::FieldNotFound(field->FieldName()));
        FEditRow[size_t(field->FFieldNo)] = std::move(value);
        FModified = true;
        // Done before the event, so whoever reacts to the change already reads calculated values
        // that fit it.
        CalculateCurrent();
    } else {
        // FModified stays as it was: a record where only such a field was written still counts as
        // untouched, and CheckBrowseMode would cancel it. The next write to a data field also
        // calculates these values anew.
        FCurCalc[size_t(field->FFieldNo)] = std::move(value);
    }
    DataEvent(deFieldChange, field);
    if (field->OnChange) {
        TField::TFieldNotifyEvent handler = field->OnChange;
        handler(field);
    }
}

// ------------------------------------------------------------------ calculated fields

void TDataSet::CalculateFields(const TRow* row, std::vector<Variant>& calc)
{
    if (FCalcCount == 0) return;
    // Starts from Null, so a value the handler does not set cannot remain from the record before.
    calc.assign(size_t(FCalcCount), Variant::Null());
    if (!row) return;
    TOverrideScope scope(this, row, &calc, true, false);
    // Lookups come before OnCalcFields so that the handler can read them. They are filled in field
    // order: a lookup whose key is another lookup must stand after it, or it reads that key as
    // Null.
    for (TField* field : FFields)
        if (field->FieldKind() == fkLookup) calc[size_t(field->FFieldNo)] = LookupValue(field);
    Fire(OnCalcFields);
}

// The value of a lookup field for the record read through the fields; Null while its lookup
// dataset is closed.
Variant TDataSet::LookupValue(const TField* field)
{
    TDataSet* source = field->LookupDataSet();
    if (!source || !source->Active() || field->KeyFields().isEmpty()) return Variant::Null();
    const std::vector<TField*> keys = ResolveFields(field->KeyFields());
    Variant keyValues;
    // FindRow takes a plain value for one field but wants an array with one entry per field for
    // several, so keys "A;B" travel as an array of two.
    if (keys.size() == 1) {
        keyValues = keys[0]->AsVariant();
    } else {
        Variant::Array items;
        for (TField* key : keys) items.push_back(key->AsVariant());
        keyValues = Variant(items);
    }
    // The value found has the type of the other dataset's field; this field converts it to its
    // own.
    return field->FromVariant(source->Lookup(field->LookupKeyFields(), keyValues, field->LookupResultField()));
}

void TDataSet::RefreshLookupFields()
{
    if (!Active() || !CurrentRow() || FCalcCount == 0) return;
    // Resized, not reassigned: calculated fields keep their values, since OnCalcFields is not
    // fired here and only the lookup slots are written.
    FCurCalc.resize(size_t(FCalcCount), Variant::Null());
    for (TField* field : FFields) {
        if (field->FieldKind() != fkLookup) continue;
        FCurCalc[size_t(field->FFieldNo)] = LookupValue(field);
        DataEvent(deFieldChange, field);
    }
}

void TDataSet::CalculateCurrent()
{
    if (FCalcCount == 0) return;
    CalculateFields(CurrentRow(), FCurCalc);
}

// ------------------------------------------------------------------ open and close

void TDataSet::SetActive(bool active)
{
    if (active) Open();
    else Close();
}

void TDataSet::SetData(std::vector<TFieldDef> columns, std::vector<TRow>&& rows)
{
    // Checked before anything is replaced, so a bad packet leaves the old data in place. Later
    // code indexes rows by column number without testing, and relies on one value per column.
    for (const TRow& row : rows)
        if (row.size() != columns.size()) throw EDatabaseError(DBConsts::RowsOfWrongWidth(FName));
    DropIndexes();
    FColumns = std::move(columns);
    FRows = std::move(rows);
}

void TDataSet::Open()
{
    if (Active()) return;
    Fire(BeforeOpen);
    // Each step needs the one before: binding needs the columns, compiling the filter needs the
    // bound column numbers, and the view needs the compiled filter.
    try {
        InternalOpen();
        BindFields();
        if (FFiltered) FFilterExpr = CompileFilter(FFilter);
        RebuildView();
    } catch (...) {
        // Also runs when InternalOpen itself failed, so an InternalClose must bear a dataset that
        // was only partly opened. The state has not left dsInactive, so data sources get no state
        // event.
        InternalClose();
        ReleaseData();
        UnbindFields();
        throw;
    }
    FCurCalc.assign(size_t(FCalcCount), Variant::Null());
    const int count = ViewCount();
    FCur = count > 0 ? 0 : -1;
    FBof = true;
    FEof = count == 0;
    // FCur and the end flags are set first, because listeners to the state event may read the
    // current record at once.
    SetState(dsBrowse);
    CalculateCurrent();
    DataEvent(deDataSetChange);
    Fire(AfterOpen);
    if (!IsEmpty()) Fire(AfterScroll);
}

// A record being edited is dropped, not posted: nothing here calls CheckBrowseMode. BeforeClose
// fires while the rows can still be read, so a handler can save it.
void TDataSet::Close()
{
    if (!Active()) return;
    Fire(BeforeClose);
    InternalClose();
    ReleaseData();
    UnbindFields();
    SetState(dsInactive);
    Fire(AfterClose);
}

// ------------------------------------------------------------------ filter

bool TDataSet::PassesFilter(const TRow& row) const
{
    return !FFilterExpr || FFilterExpr->Matches(row);
}

// Without a filter no list is kept and view positions equal row indexes. With five rows of which 1
// and 3 match, FView is {1, 3}, and FCur 1 means FRows[3].
void TDataSet::RebuildView()
{
    DropIndexes();
    if (!FFilterExpr) {
        FUseView = false;
        std::vector<int>().swap(FView);
        return;
    }
    FUseView = true;
    FView.clear();
    FView.reserve(FRows.size());
    for (size_t i = 0; i < FRows.size(); ++i)
        if (FFilterExpr->Matches(FRows[i])) FView.push_back(int(i));
}

std::unique_ptr<TFilterExpression> TDataSet::CompileFilter(const QString& text) const
{
    // Blank text means no filter at all, so every row stays visible.
    if (text.trimmed().isEmpty()) return nullptr;
    return TFilterExpression::Compile(text, [this](const QString& name, int& column, TFieldType& type) {
        TField* f = FieldByName(name);
        // The expression is matched against stored rows, so it can use only fields that have a
        // column. It keeps column numbers, which is why Refresh compiles it again after binding
        // the fields anew.
        if (f->FieldKind() != fkData) throw EDatabaseError(DBConsts::FieldNotFound(name));
        column = f->FFieldNo;
        type = f->DataType();
    });
}

// Applies a filter to the open dataset; the first visible row becomes current. A filter that
// does not compile changes nothing.
void TDataSet::ApplyFilter(bool filtered, const QString& text)
{
    CheckBrowseMode();
    std::unique_ptr<TFilterExpression> expr = filtered ? CompileFilter(text) : nullptr;
    FFilterExpr = std::move(expr);
    RebuildView();
    const int count = ViewCount();
    FCur = count > 0 ? 0 : -1;
    FBof = true;
    FEof = count == 0;
    CalculateCurrent();
    DataEvent(deDataSetChange);
}

void TDataSet::SetFilter(const QString& filter)
{
    if (filter == FFilter) return;
    // FFilter changes only afterwards: if the text does not compile, the exception leaves the old
    // text, which still describes the filter in force. SetFiltered follows the same order.
    if (Active() && FFiltered) ApplyFilter(true, filter);
    FFilter = filter;
}

void TDataSet::SetFiltered(bool filtered)
{
    if (filtered == FFiltered) return;
    if (Active()) ApplyFilter(filtered, FFilter);
    FFiltered = filtered;
}

// ------------------------------------------------------------------ navigation

int TDataSet::RecordCount() const
{
    return Active() ? ViewCount() : 0;
}

bool TDataSet::IsEmpty() const
{
    if (!Active()) return true;
    // The record being inserted counts although it is not in the view yet.
    if (FState == dsInsert) return false;
    return ViewCount() == 0;
}

// Counts from 1; 0 means closed, inserting or no visible row.
int TDataSet::RecNo() const
{
    if (!Active() || FState == dsInsert || FCur < 0) return 0;
    return FCur + 1;
}

// Checks nothing and fires no scroll events: the callers give a valid position, or -1 for an empty
// view, and put BeforeScroll and AfterScroll around it.
void TDataSet::MoveTo(int viewPos, bool bof, bool eof)
{
    FCur = viewPos;
    FBof = bof;
    FEof = eof;
    CalculateCurrent();
    DataEvent(deDataSetScroll);
}

void TDataSet::First()
{
    CheckBrowseMode();
    Fire(BeforeScroll);
    const int count = ViewCount();
    MoveTo(count > 0 ? 0 : -1, true, count == 0);
    Fire(AfterScroll);
}

void TDataSet::Last()
{
    CheckBrowseMode();
    Fire(BeforeScroll);
    const int count = ViewCount();
    // On an empty view count - 1 is -1, the value for no current record, and both end flags become
    // true.
    MoveTo(count - 1, count == 0, true);
    Fire(AfterScroll);
}

void TDataSet::Next()
{
    MoveBy(1);
}
void TDataSet::Prior()
{
    MoveBy(-1);
}

int TDataSet::MoveBy(int distance)
{
    CheckBrowseMode();
    Fire(BeforeScroll);
    int moved = 0;
    // Stops at the ends: with 10 rows and FCur 8, a distance of 5 aims at 13, lands on 9, sets
    // FEof and returns 1.
    if ((distance > 0 && !FEof) || (distance < 0 && !FBof)) {
        const int count = ViewCount();
        int target = FCur + distance;
        bool bof = false, eof = false;
        if (target >= count) {
            target = count - 1;
            eof = true;
        }
        if (target < 0) {
            target = count > 0 ? 0 : -1;
            bof = true;
        }
        moved = target - FCur;
        if (moved != 0) {
            MoveTo(target, bof, eof);
        } else {
            // Next on the last row moves nothing but raises FEof here, which is what ends a loop
            // that runs until Eof. No record changed, so no scroll event goes to the data sources.
            FBof = bof;
            FEof = eof;
        }
    }
    Fire(AfterScroll);
    return moved;
}

void TDataSet::SetRecNo(int recNo)
{
    CheckBrowseMode();
    const int count = ViewCount();
    if (count == 0) return;
    // Numbers out of range go to the nearest end: with 10 rows, 0 gives the first and 99 the last.
    // Unlike MoveBy, this leaves both end flags false.
    const int target = std::clamp(recNo, 1, count) - 1;
    if (target == FCur) return;
    Fire(BeforeScroll);
    MoveTo(target, false, false);
    Fire(AfterScroll);
}

// ------------------------------------------------------------------ editing

void TDataSet::CheckBrowseMode()
{
    CheckActive();
    if (FState == dsEdit || FState == dsInsert) {
        DataEvent(deUpdateRecord);
        if (FModified) Post();
        else Cancel();
    }
}

void TDataSet::Append()
{
    BeginInsert(true);
}
void TDataSet::Insert()
{
    BeginInsert(false);
}

void TDataSet::BeginInsert(bool append)
{
    CheckBrowseMode();
    Fire(BeforeInsert);
    Fire(BeforeScroll);
    // Append goes after the last visible row, Insert before the current one; max turns the -1 of
    // an empty view into 0. FRows is not touched until Post.
    FInsertPos = append ? ViewCount() : std::max(FCur, 0);
    FEditRow.assign(FColumns.size(), Variant::Null());
    FCurCalc.assign(size_t(FCalcCount), Variant::Null());
    FModified = false;
    SetState(dsInsert);
    try {
        Fire(OnNewRecord);
    } catch (...) {
        // The state is already dsInsert so that the handler can fill in fields; if it fails, the
        // half-made record is dropped before the error goes on.
        if (FState == dsInsert) DropPendingRecord();
        throw;
    }
    if (FState != dsInsert) return;  // the handler ended the insertion itself
    // Defaults written by OnNewRecord do not count as changes, so a new record the user never
    // touched is cancelled, not stored, when the dataset moves on.
    FModified = false;
    DataEvent(deDataSetChange);
    Fire(AfterInsert);
    Fire(AfterScroll);
}

void TDataSet::Edit()
{
    CheckActive();
    if (FState == dsEdit || FState == dsInsert) return;
    // With no row to edit, editing starts a new record instead.
    if (ViewCount() == 0) {
        Insert();
        return;
    }
    Fire(BeforeEdit);
    // The stored row stays as it is until Post, so cancelling needs only to throw this copy away.
    FEditRow = FRows[size_t(Phys(FCur))];
    FModified = false;
    SetState(dsEdit);
    DataEvent(deRecordChange);
    Fire(AfterEdit);
}

// Reports the first missing field in field order. Post calls it after BeforePost, so a handler can
// still fill values in, and before any row changes, so the record stays open for correction.
void TDataSet::CheckRequiredFields() const
{
    for (const TField* field : FFields) {
        if (field->FieldKind() != fkData || !field->Required() || field->FFieldNo < 0) continue;
        const Variant& value = FEditRow[size_t(field->FFieldNo)];
        // A text of blanks only is no value either.
        if (value.IsEmptyOrNull() || (value.VarType() == varString && Trim(value.AsString()).isEmpty()))
            throw EDatabaseError(DBConsts::FieldRequired(field->DisplayLabel()));
    }
}

// Does nothing in this class. Post and Delete call it before they touch FRows, so an exception at
// this point leaves the rows, the view and the pending record as they were. The old row is null
// for an insertion, the new one for a deletion.
void TDataSet::StoreRecord(TRecordChange, const TRow*, const TRow*) { }

void TDataSet::Post()
{
    CheckActive();
    if (FState != dsEdit && FState != dsInsert) ErrorNotEditing();
    DataEvent(deUpdateRecord);
    Fire(BeforePost);
    if (FState != dsEdit && FState != dsInsert) return;  // the handler cancelled
    CheckRequiredFields();
    bool currentChanged = false;
    if (FState == dsInsert) {
        StoreRecord(TRecordChange::Insert, nullptr, &FEditRow);
        DropIndexes();
        const int pos = FInsertPos;
        // A position past the view means the end of FRows; any other puts the new row right before
        // the visible row now at that position, even with hidden rows around.
        const size_t phys = pos >= ViewCount() ? FRows.size() : size_t(Phys(pos));
        FRows.insert(FRows.begin() + ptrdiff_t(phys), std::move(FEditRow));
        if (FUseView) {
            // Rows behind the new one have moved up by one. Inserting at position 1 of {1, 3}
            // gives index 3, the list becomes {1, 4} and then, if the row passes the filter, {1,
            // 3, 4}.
            for (int& p : FView)
                if (p >= int(phys)) ++p;
            if (PassesFilter(FRows[phys])) {
                FView.insert(FView.begin() + pos, int(phys));
                FCur = pos;
            } else {
                // The row is stored but the filter hides it, so a neighbour becomes current, or
                // none when the view is empty.
                FCur = std::min(pos, ViewCount() - 1);
                currentChanged = true;
            }
        } else {
            FCur = pos;
        }
    } else {
        const size_t phys = size_t(Phys(FCur));
        StoreRecord(TRecordChange::Modify, &FRows[phys], &FEditRow);
        DropIndexes();
        FRows[phys] = std::move(FEditRow);
        // The change may have taken the row out of the filter; it then leaves the view, and the
        // row after it, or the new last one, becomes current.
        if (FUseView && !PassesFilter(FRows[phys])) {
            FView.erase(FView.begin() + FCur);
            FCur = std::min(FCur, ViewCount() - 1);
            currentChanged = true;
        }
    }
    TRow().swap(FEditRow);
    FInsertPos = -1;
    FModified = false;
    FBof = FEof = ViewCount() == 0;
    SetState(dsBrowse);
    // Needed only when another record became current; otherwise the calculated values kept up
    // during the edit are already those of this row.
    if (currentChanged) CalculateCurrent();
    DataEvent(deDataSetChange);
    Fire(AfterPost);
}

// Drops the record being edited or inserted and shows the current record again.
void TDataSet::DropPendingRecord()
{
    TRow().swap(FEditRow);
    FInsertPos = -1;
    FModified = false;
    // FCur did not move while the record was pending, so going back to browse is enough to show
    // the earlier record.
    SetState(dsBrowse);
    CalculateCurrent();
    DataEvent(deDataSetChange);
}

void TDataSet::Cancel()
{
    if (FState != dsEdit && FState != dsInsert) return;
    Fire(BeforeCancel);
    const bool inserting = FState == dsInsert;
    // Only an insertion had left the current record, so only its end counts as a scroll;
    // cancelling an edit stays on the same row.
    if (inserting) Fire(BeforeScroll);
    DropPendingRecord();
    Fire(AfterCancel);
    if (inserting) Fire(AfterScroll);
}

void TDataSet::Delete()
{
    CheckActive();
    // A record being inserted is not in FRows yet, so deleting it is the same as cancelling.
    if (FState == dsInsert) {
        Cancel();
        return;
    }
    if (ViewCount() == 0) throw EDatabaseError(DBConsts::DataSetEmpty());
    Fire(BeforeDelete);
    Fire(BeforeScroll);
    const int phys = Phys(FCur);
    StoreRecord(TRecordChange::Delete, &FRows[size_t(phys)], nullptr);
    DropIndexes();
    FRows.erase(FRows.begin() + phys);
    if (FUseView) {
        // The entry leaves the view and later indexes go down by one: deleting position 1 of {1,
        // 3, 4} removes row 3, leaves {1, 4} and ends as {1, 3}.
        FView.erase(FView.begin() + FCur);
        for (int& p : FView)
            if (p > phys) --p;
    }
    const int count = ViewCount();
    // The next row takes the place of the deleted one; after the last row it is the previous one,
    // and -1 when none is left.
    FCur = std::min(FCur, count - 1);
    FBof = FEof = count == 0;
    TRow().swap(FEditRow);
    FModified = false;
    SetState(dsBrowse);
    CalculateCurrent();
    DataEvent(deDataSetChange);
    Fire(AfterDelete);
    Fire(AfterScroll);
}

void TDataSet::Refresh()
{
    CheckBrowseMode();
    // The current record is found again by its key, or by its position when there is no key.
    std::vector<QString> keyNames;
    std::vector<Variant> keyValues;
    // The key values are copied now, since InternalRefresh may replace the rows they come from.
    if (FCur >= 0)
        for (TField* field : FFields)
            if (field->FieldKind() == fkData && (field->ProviderFlags() & pfInKey)) {
                keyNames.push_back(field->FieldName());
                keyValues.push_back(FRows[size_t(Phys(FCur))][size_t(field->FFieldNo)]);
            }
    const int oldPos = FCur;
    if (InternalRefresh()) {
        try {
            // Dynamic fields are made anew only when the columns changed.
            bool sameColumns = true;
            size_t dynamicCount = 0;
            for (TField* field : FFields)
                if (field->FDynamic) {
                    ++dynamicCount;
                    const int c = field->FFieldNo;
                    if (c < 0 || size_t(c) >= FColumns.size()
                        || FColumns[size_t(c)].Name.compare(field->FieldName(), Qt::CaseInsensitive) != 0)
                        sameColumns = false;
                }
            // The loop above finds columns renamed or moved under a dynamic field; the count also
            // finds columns added at the end.
            if (dynamicCount > 0 && dynamicCount != FColumns.size()) sameColumns = false;
            if (!sameColumns) UnbindFields();
            BindFields();
            FFilterExpr = FFiltered ? CompileFilter(FFilter) : nullptr;
        } catch (...) {
            ReleaseData();
            UnbindFields();
            SetState(dsInactive);
            throw;
        }
    }
    RebuildView();
    std::vector<TField*> keys;
    for (const QString& name : keyNames)
        if (TField* key = FindField(name); key && key->FieldKind() == fkData) keys.push_back(key);
    const int count = ViewCount();
    int pos = -1;
    // The counts differ when a key field has vanished with the new columns; the position then
    // decides. This search ignores the indexes and respects letter case.
    if (!keys.empty() && keys.size() == keyValues.size())
        for (int v = 0; v < count && pos < 0; ++v)
            if (MatchRow(FRows[size_t(Phys(v))], keys, keyValues, 0)) pos = v;
    // With the old position 9 and five rows left, the last one, 4, becomes current; an old -1
    // becomes 0.
    if (pos < 0 && count > 0) pos = std::clamp(oldPos, 0, count - 1);
    FCur = pos;
    FBof = FEof = count == 0;
    CalculateCurrent();
    DataEvent(deDataSetChange);
}

// ------------------------------------------------------------------ search

std::vector<TField*> TDataSet::ResolveFields(const QString& names) const
{
    std::vector<TField*> fields;
    // Names are separated by semicolons, blanks around them are ignored and empty parts skipped,
    // so "A; ;B" gives two fields. The list returned is never empty.
    for (const QString& part : names.split(u';')) {
        const QString name = part.trimmed();
        if (!name.isEmpty()) fields.push_back(FieldByName(name));
    }
    if (fields.empty()) throw EDatabaseError(DBConsts::FieldNotFound(names));
    return fields;
}

bool TDataSet::MatchRow(const TRow& row, const std::vector<TField*>& fields, const std::vector<Variant>& keys,
                        TLocateOptions options) const
{
    for (size_t i = 0; i < fields.size(); ++i) {
        const TField* field = fields[i];
        const Variant& key = keys[i];
        // A calculated or lookup field has no column in a stored row and counts as empty here, so
        // only an empty key can match it.
        const Variant& stored = field->FFieldNo >= 0 && field->FieldKind() == fkData ? row[size_t(field->FFieldNo)]
                                                                                     : NullValue();
        // An empty key looks for a missing value and matches nothing else; below, a missing value
        // never matches a key that has one.
        if (key.IsEmptyOrNull()) {
            if (!stored.IsEmptyOrNull()) return false;
            continue;
        }
        if (stored.IsEmptyOrNull()) return false;
        if (IsTextField(field)) {
            const Qt::CaseSensitivity cs = (options & loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
            const QString a = stored.AsString();
            const QString b = key.AsString();
            const bool equal = (options & loPartialKey) ? a.startsWith(b, cs) : a.compare(b, cs) == 0;
            if (!equal) return false;
        } else if (field->DataType() == ftBlob || field->DataType() == ftGraphic || field->DataType() == ftUnknown) {
            if (!(stored == key)) return false;
        } else {
            // Numbers and dates are compared as doubles, so an integer 5 equals a key of 5.0.
            if (stored.AsDouble() != key.AsDouble()) return false;
        }
    }
    return true;
}

// The first visible row that matches; the keys are converted to the fields' types first.
int TDataSet::FindRow(const QString& keyFields, const Variant& keyValues, TLocateOptions options,
                      std::vector<TField*>* found)
{
    std::vector<TField*> fields = ResolveFields(keyFields);
    std::vector<Variant> keys;
    if (fields.size() == 1 && !keyValues.IsArray()) {
        keys.push_back(keyValues);
    } else {
        // One field takes a plain value or an array of one; "A;B" needs exactly two values, and a
        // single 7 is refused.
        if (!keyValues.IsArray() || keyValues.ArrayCount() != int(fields.size()))
            throw EDatabaseError(DBConsts::ValuesDoNotMatchFields(keyFields));
        keys = keyValues.Items();
    }
    for (size_t i = 0; i < fields.size(); ++i) {
        if (keys[i].IsEmptyOrNull() || IsTextField(fields[i])) continue;
        if (fields[i]->DataType() == ftBlob || fields[i]->DataType() == ftGraphic) continue;
        // Lets a text such as "12" find the number 12 in an integer field; text and bytes keys are
        // left as given.
        keys[i] = fields[i]->FromVariant(keys[i]);
    }
    if (found) *found = fields;
    // The index is only a shortcut: when it cannot serve, the scan below gives the answer.
    if (int pos; fields.size() == 1 && FindByIndex(fields[0], keys[0], options, pos)) return pos;
    const int count = ViewCount();
    for (int v = 0; v < count; ++v)
        if (MatchRow(FRows[size_t(Phys(v))], fields, keys, options)) return v;
    return -1;
}

// Has to be called wherever FRows or FView changes, because an index left over would answer with
// positions of rows that have moved.
void TDataSet::DropIndexes()
{
    std::vector<TIndexSlot>().swap(FIndexes);
}

// A search of one data column through its index, the same comparisons as MatchRow's; false when
// the column has none (few rows, a type compared as it stands, values that do not convert).
bool TDataSet::FindByIndex(const TField* field, const Variant& key, TLocateOptions options, int& pos)
{
    // Below this many rows a scan of the rows costs less than building the index.
    constexpr int kIndexedRows = 256;
    const int count = ViewCount();
    if (count < kIndexedRows || field->FieldKind() != fkData || field->FFieldNo < 0) return false;
    const TFieldType type = field->DataType();
    if (type == ftBlob || type == ftGraphic || type == ftUnknown) return false;
    const size_t column = size_t(field->FFieldNo);
    if (column >= FColumns.size()) return false;
    // One slot per column, made at the first search after the indexes were dropped and filled only
    // for the columns searched.
    if (FIndexes.size() != FColumns.size()) {
        FIndexes.clear();
        FIndexes.resize(FColumns.size());
    }
    TIndexSlot& slot = FIndexes[column];
    if (!slot.Tried) {
        // Set before building, so a column whose values do not convert is not tried again at each
        // search until the indexes are dropped.
        slot.Tried = true;
        slot.Index = TColumnIndex::Build(IsTextField(field) ? TColumnIndex::TKind::Text : TColumnIndex::TKind::Number,
                                         count,
                                         [&](int v) -> const Variant& { return FRows[size_t(Phys(v))][column]; });
    }
    const TColumnIndex* index = slot.Index.get();
    if (!index) return false;
    if (key.IsEmptyOrNull()) {
        pos = index->FirstNull();
    } else if (!index->HasValues()) {
        pos = -1;
    } else if (index->Kind() == TColumnIndex::TKind::Text) {
        const Qt::CaseSensitivity cs = (options & loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
        pos = index->FindText(key.AsString(), (options & loPartialKey) != 0, cs);
    } else {
        pos = index->FindNumber(key.AsDouble());
    }
    return true;
}

bool TDataSet::Locate(const QString& keyFields, const Variant& keyValues, TLocateOptions options)
{
    CheckBrowseMode();
    // Fires before the search, so a search that finds nothing has fired BeforeScroll without
    // AfterScroll, and the record stays current.
    Fire(BeforeScroll);
    const int pos = FindRow(keyFields, keyValues, options, nullptr);
    if (pos < 0) return false;
    MoveTo(pos, false, false);
    Fire(AfterScroll);
    return true;
}

// Leaves the current record and any pending edit alone and fires no events, so other datasets can
// call it while calculating. It reads stored rows only, not what is being edited, and matches
// whole values with letter case. An unknown result field is an error; a calculated one gives Null.
Variant TDataSet::Lookup(const QString& keyFields, const Variant& keyValues, const QString& resultField)
{
    if (!Active()) return Variant::Null();
    TField* result = FieldByName(resultField);
    const int pos = FindRow(keyFields, keyValues, 0, nullptr);
    if (pos < 0 || result->FieldKind() != fkData) return Variant::Null();
    const Variant& v = FRows[size_t(Phys(pos))][size_t(result->FFieldNo)];
    return v.IsEmptyOrNull() ? Variant::Null() : result->GetAsVariant(v);
}

// ------------------------------------------------------------------ display rows

int TDataSet::DisplayRowCount() const
{
    if (!Active()) return 0;
    return ViewCount() + (FState == dsInsert ? 1 : 0);
}

int TDataSet::DisplayCurrentRow() const
{
    if (!Active()) return -1;
    if (FState == dsInsert) return FInsertPos;
    return FCur;
}

const TDataSet::TRow* TDataSet::DisplayRowData(int row) const
{
    // The pending record is shown at its place and pushes later rows down: with FInsertPos 1 and
    // three rows, display rows 0, 2 and 3 are view rows 0, 1 and 2.
    if (FState == dsInsert) {
        if (row == FInsertPos) return &FEditRow;
        if (row > FInsertPos) --row;
    }
    return &FRows[size_t(Phys(row))];
}

void TDataSet::ReadDisplayRow(int row, const std::function<void()>& reader)
{
    CheckActive();
    if (row < 0 || row >= DisplayRowCount()) throw EDatabaseError(DBConsts::RowDoesNotExist(row, FName));
    // The current row uses the calculated values already at hand and shows a pending edit as
    // typed.
    if (row == DisplayCurrentRow()) {
        TOverrideScope scope(this, CurrentRow(), &FCurCalc, false, true);
        reader();
        return;
    }
    const TRow* data = DisplayRowData(row);
    // These values live only until the reader returns, so it must copy what it wants to keep. They
    // are calculated before the display scope begins, because calculation sets up an override of
    // its own.
    std::vector<Variant> calc;
    CalculateFields(data, calc);
    TOverrideScope scope(this, data, &calc, false, true);
    reader();
}

QStringList TDataSet::DisplayTexts(int row)
{
    QStringList texts;
    ReadDisplayRow(row, [&] {
        texts.reserve(qsizetype(FFields.size()));
        // One text per field in field order, calculated and lookup fields included, so a caller
        // can use a field's index to find its text.
        for (const TField* field : FFields) texts << field->DisplayText();
    });
    return texts;
}
