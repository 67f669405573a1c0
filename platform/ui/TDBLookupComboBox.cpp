/*
 * Shows a field's value as an item picked from another dataset, and writes the picked item's key
 * back. One data link fills the list and the other follows the edited field; FKeys runs parallel
 * to the items, so an index means the same in both. A pick goes through Choose into the field, and
 * ShowField then selects whatever the field holds.
 */
#include "platform/ui/TDBLookupComboBox.h"

#include "platform/data/TDataLink.h"
#include "platform/data/TDataSet.h"
#include "platform/data/TField.h"
#include "platform/ui/TApplication.h"

#include <QKeyEvent>
#include <QWheelEvent>

class TDBLookupComboBox::TListLink : public TDataLink {
public:
    explicit TListLink(TDBLookupComboBox* combo) : FCombo(combo) { }

protected:
    void ActiveChanged() override { FCombo->LoadList(); }
    void DataSetChanged() override { FCombo->LoadList(); }
    void RecordChanged(TField*) override { FCombo->LoadList(); }

private:
    TDBLookupComboBox* FCombo;
};

namespace {
// Keys match by value: numbers as numbers (a smallint field and an integer key are alike),
// anything else by its text.
bool SameKey(const Variant& a, const Variant& b)
{
    // An empty key matches nothing, not even another empty one, so an empty field leaves the combo
    // without a selection.
    if (a.IsEmptyOrNull() || b.IsEmptyOrNull()) return false;
    if (a.IsNumeric() && b.IsNumeric()) return a.AsDouble() == b.AsDouble();
    return a.AsString() == b.AsString();
}
}  // namespace

TDBLookupComboBox::TDBLookupComboBox(QWidget* parent)
    : QComboBox(parent), TComponent(nullptr), FListLink(std::make_unique<TListLink>(this))
{
    setEditable(false);
    FLink.OnDataChange = [this] { ShowField(); };
    // Qt emits activated only for a choice by the user, so setting the index from the field does
    // not write back.
    connect(this, &QComboBox::activated, this, [this](int index) { Choose(index); });
}

TDBLookupComboBox::~TDBLookupComboBox()
{
    // The callback goes first, so that unbinding cannot call ShowField on a combo being destroyed.
    FLink.OnDataChange = nullptr;
    FLink.SetDataSource(nullptr);
    FListLink.reset();
}

void TDBLookupComboBox::SetDataSource(TDataSource* source)
{
    FLink.SetDataSource(source);
    ShowField();
}

void TDBLookupComboBox::SetDataField(const QString& name)
{
    FLink.SetFieldName(name);
    ShowField();
}

TDataSource* TDBLookupComboBox::ListSource() const
{
    return FListLink->DataSource();
}

void TDBLookupComboBox::SetListSource(TDataSource* source)
{
    FListLink->SetDataSource(source);
    LoadList();
}

void TDBLookupComboBox::SetKeyField(const QString& name)
{
    FKeyField = name;
    LoadList();
}

void TDBLookupComboBox::SetListField(const QString& name)
{
    FListField = name;
    LoadList();
}

void TDBLookupComboBox::SetReadOnly(bool readOnly)
{
    FReadOnly = readOnly;
    // The link needs the flag as well: the popup, key and wheel handlers ask its CanModify, not
    // FReadOnly.
    FLink.SetReadOnly(readOnly);
}

Variant TDBLookupComboBox::KeyValue() const
{
    const int i = currentIndex();
    return i >= 0 && i < int(FKeys.size()) ? FKeys[size_t(i)] : Variant::Null();
}

void TDBLookupComboBox::LoadList()
{
    FShowing = true;
    clear();
    FKeys.clear();
    TDataSet* ds = FListLink->DataSet();
    TField* key = FListLink->Active() && !FKeyField.isEmpty() ? ds->FindField(FKeyField) : nullptr;
    TField* list = FListLink->Active() && !FListField.isEmpty() ? ds->FindField(FListField) : nullptr;
    // The list stays empty until source, key field and list field are all set and found, so they
    // can be set in any order.
    if (key && list) {
        const int count = ds->DisplayRowCount();
        for (int row = 0; row < count; ++row) {
            ds->ReadDisplayRow(row, [&] {
                // Key and text are added together to keep both lists in step.
                FKeys.push_back(key->AsVariant());
                addItem(list->DisplayText());
            });
        }
    }
    FShowing = false;
    // Qt makes the first item added to an empty combo current; this puts the field's own item
    // back.
    ShowField();
}

void TDBLookupComboBox::ShowField()
{
    const TField* field = FLink.Field();
    int shown = -1;
    if (field) {
        const Variant value = field->AsVariant();
        // The first match wins: with keys 10, 20, 20 and a field value of 20, item 1 is shown.
        // Without a match the index stays -1, no selection.
        for (size_t i = 0; i < FKeys.size(); ++i)
            if (SameKey(FKeys[i], value)) {
                shown = int(i);
                break;
            }
    }
    FShowing = true;
    setCurrentIndex(shown);
    FShowing = false;
}

void TDBLookupComboBox::Choose(int index)
{
    if (FShowing || index < 0 || index >= int(FKeys.size())) return;
    // A copy, since the edit may lead to LoadList, which clears FKeys.
    const Variant key = FKeys[size_t(index)];
    Application->Dispatch([&] {
        if (!FLink.Edit()) return;
        FLink.Field()->SetAsVariant(key);
    });
    ShowField();  // the field's value as it now stands, whether or not the write went through
}

void TDBLookupComboBox::showPopup()
{
    if (FLink.CanModify()) QComboBox::showPopup();
}

void TDBLookupComboBox::keyPressEvent(QKeyEvent* event)
{
    // Keys that would pick another item go nowhere when the field cannot change.
    if (!FLink.CanModify() && event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab) {
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void TDBLookupComboBox::wheelEvent(QWheelEvent* event)
{
    if (!FLink.CanModify()) {
        // An ignored wheel event goes on to the parent widget, which may scroll instead.
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}
