/*
 * Keeps a combo box and a dataset field in step, translating between item texts and codes by
 * position. ShowField carries the field to the box and runs after every change of link, lists or
 * dataset state; Choose carries the user's pick to the field and then calls ShowField again. The
 * field is the authority: the box keeps no pending value of its own.
 */
#include "platform/components/TDBCmbCodigoBox.h"

#include "platform/data/TField.h"
#include "platform/runtime/SysUtils.h"
#include "platform/ui/TApplication.h"
#include "platform/ui/TFieldDataLink.h"

#include <QSignalBlocker>

TDBCmbCodigoBox::TDBCmbCodigoBox(QWidget* parent)
    : QComboBox(parent), TComponent(nullptr), FLink(std::make_unique<TFieldDataLink>())
{
    setEditable(false);
    FLink->OnDataChange = [this] { ShowField(); };
    FLink->OnActiveChange = [this] { ShowField(); };
    FLink->OnEditingChange = [this] { ShowField(); };
    // QComboBox emits activated only for a choice by the user, so the setCurrentIndex in ShowField
    // does not lead back into Choose.
    connect(this, &QComboBox::activated, this, [this](int index) { Choose(index); });
    ShowField();
}

TDBCmbCodigoBox::~TDBCmbCodigoBox()
{
    // Ends the link before the item and code lists are destroyed, as its callbacks run ShowField,
    // which reads both.
    FLink.reset();
}

TDataSource* TDBCmbCodigoBox::DataSource() const
{
    return FLink->DataSource();
}

void TDBCmbCodigoBox::SetDataSource(TDataSource* source)
{
    FLink->SetDataSource(source);
    ShowField();
}

QString TDBCmbCodigoBox::DataField() const
{
    return FLink->FieldName();
}

void TDBCmbCodigoBox::SetDataField(const QString& fieldName)
{
    FLink->SetFieldName(fieldName);
    ShowField();
}

TField* TDBCmbCodigoBox::Field() const
{
    return FLink->Field();
}

void TDBCmbCodigoBox::SetItems(const QStringList& items)
{
    FItems = items;
    // clear and addItems move the current index; the blocker hides those passing values from
    // listeners until ShowField picks the right one.
    const QSignalBlocker block(this);
    clear();
    addItems(items);
    ShowField();
}

void TDBCmbCodigoBox::SetCodigos(const QStringList& codes)
{
    FCodigos = codes;
    ShowField();
}

bool TDBCmbCodigoBox::ReadOnly() const
{
    return FLink->ReadOnly();
}

void TDBCmbCodigoBox::SetReadOnly(bool readOnly)
{
    FLink->SetReadOnly(readOnly);
    ShowField();
}

QString TDBCmbCodigoBox::CodeAt(int index) const
{
    if (index < 0 || index >= FItems.size()) return QString();
    // With items A, B, C and codes 1, 2, index 2 gives C. Surplus codes are unreachable, because
    // the index is limited by the items.
    return index < FCodigos.size() ? FCodigos.at(index) : FItems.at(index);
}

QString TDBCmbCodigoBox::Codigo() const
{
    return CodeAt(currentIndex());
}

void TDBCmbCodigoBox::ShowField()
{
    TField* field = FLink->Field();
    // -1 stays for no field, a null value or an unknown code and leaves the box blank. When two
    // items share a code, the first is shown.
    int shown = -1;
    if (field && !field->IsNull()) {
        const QString value = Trim(field->AsString());
        for (int i = 0; i < FItems.size(); ++i)
            if (SameText(Trim(CodeAt(i)), value)) {
                shown = i;
                break;
            }
    }
    const QSignalBlocker block(this);
    setCurrentIndex(shown);
    setEnabled(FLink->CanModify());
}

void TDBCmbCodigoBox::Choose(int index)
{
    Application->Dispatch([&] {
        TField* field = FLink->Field();
        // Edit has to succeed before the write; when it returns false the field is left as it was.
        if (!field || index < 0 || !FLink->Edit()) return;
        field->SetAsString(CodeAt(index));
    });
    ShowField();  // the field as it now stands, also after a refusal
}
