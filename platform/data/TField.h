#pragma once
// A column of a dataset's record (the VCL's TField): name, labels, flags, typed reads and writes
// of the current record's value, and the change event. Subclasses give the data types.

#include "platform/data/TFieldType.h"
#include "platform/runtime/TDateTime.h"
#include "platform/runtime/Variant.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

class TDataSet;

// Where a field's value comes from.
enum TFieldKind {
    fkData,  // a column of the dataset's rows
    fkCalculated,  // computed by the dataset's OnCalcFields, never stored
    fkLookup,  // read from a lookup dataset by key, never stored
};

// How a field takes part in the updates sent to the server.
enum TProviderFlag : unsigned {
    pfInUpdate = 1u,  // written by insertions and edits
    pfInWhere = 2u,
    pfInKey = 4u,  // part of the key that finds the row to change or delete
    pfHidden = 8u,
};
using TProviderFlags = unsigned;

class TField {
public:
    using TFieldNotifyEvent = std::function<void(TField* Sender)>;

    virtual ~TField();
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;

    TDataSet* DataSet() const { return FDataSet; }
    const QString& FieldName() const { return FFieldName; }
    TFieldType DataType() const { return FDataType; }
    TFieldKind FieldKind() const { return FFieldKind; }
    int Index() const { return FIndex; }  // position in the dataset's Fields

    // The label shown in grids and messages; the field name when none was given.
    QString DisplayLabel() const { return FDisplayLabel.isEmpty() ? FFieldName : FDisplayLabel; }
    void SetDisplayLabel(const QString& label) { FDisplayLabel = label; }
    int Size() const { return FSize; }  // characters of a text field (0: no limit)
    void SetSize(int size) { FSize = size; }
    bool Required() const { return FRequired; }
    void SetRequired(bool required) { FRequired = required; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly) { FReadOnly = readOnly; }
    int Tag() const { return FTag; }
    void SetTag(int tag) { FTag = tag; }
    TProviderFlags ProviderFlags() const { return FProviderFlags; }
    void SetProviderFlags(TProviderFlags flags) { FProviderFlags = flags; }
    // Number or date-time format of DisplayText ("$ #,##0.00", "dd/mm/yyyy"); empty: the default form.
    const QString& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& format) { FDisplayFormat = format; }
    // A number shown as money in the process's currency format (when no DisplayFormat is given).
    bool Currency() const { return FCurrency; }
    void SetCurrency(bool currency) { FCurrency = currency; }

    // Lookup fields: the value is LookupResultField of the LookupDataSet row whose LookupKeyFields
    // equal this record's KeyFields (names separated by ';'). Rows hidden by the lookup dataset's
    // filter are not found; a closed lookup dataset gives null.
    TDataSet* LookupDataSet() const { return FLookupDataSet; }
    void SetLookupDataSet(TDataSet* dataSet) { FLookupDataSet = dataSet; }
    const QString& KeyFields() const { return FKeyFields; }
    void SetKeyFields(const QString& names) { FKeyFields = names; }
    const QString& LookupKeyFields() const { return FLookupKeyFields; }
    void SetLookupKeyFields(const QString& names) { FLookupKeyFields = names; }
    const QString& LookupResultField() const { return FLookupResultField; }
    void SetLookupResultField(const QString& name) { FLookupResultField = name; }

    // Runs after the value of the field has changed in the record being edited or inserted.
    TFieldNotifyEvent OnChange;

    // Reads of the active record. A null value reads as the empty text, as 0 and as date-time 0.
    bool IsNull() const;
    Variant AsVariant() const;  // Null when null; else a variant of the field's type
    QString AsString() const;
    int32_t AsInteger() const;
    double AsFloat() const;
    TDateTime AsDateTime() const;
    QByteArray AsBytes() const;
    QString DisplayText() const;  // with the display format; empty for null

    // Writes: the dataset must be in edit or insert (calculated and lookup fields also while the
    // dataset calculates). A text that does not convert raises EConvertError and the value stays;
    // a text longer than a text field's Size is cut to the Size. An empty text makes a non-text field null.
    void SetAsVariant(const Variant& value);
    void SetAsString(const QString& value);
    void SetAsInteger(int32_t value);
    void SetAsFloat(double value);
    void SetAsDateTime(TDateTime value);
    void SetAsBytes(const QByteArray& value);
    void Clear();  // makes the value null

protected:
    // Registers the field with its dataset, which owns it. The dataset must be closed.
    TField(TDataSet* dataSet, const QString& fieldName, TFieldType dataType, int size, TFieldKind kind);

    // Conversions of a stored, non-null value.
    virtual QString GetAsString(const Variant& value) const;
    virtual int32_t GetAsInteger(const Variant& value) const;
    virtual double GetAsFloat(const Variant& value) const;
    virtual TDateTime GetAsDateTime(const Variant& value) const;
    virtual QByteArray GetAsBytes(const Variant& value) const;
    virtual Variant GetAsVariant(const Variant& value) const;
    virtual QString GetDisplayText(const Variant& value) const;  // value may be null

    // Conversions of a written value to the stored form; raise when it does not convert.
    virtual Variant FromVariant(const Variant& value) const;  // by the variant's type, to the ones below
    virtual Variant FromString(const QString& value) const;  // FieldValueOfText of the field's type
    virtual Variant FromInteger(int32_t value) const;
    virtual Variant FromFloat(double value) const;
    virtual Variant FromDateTime(TDateTime value) const;
    virtual Variant FromBytes(const QByteArray& value) const;

    void SetDataType(TFieldType type) { FDataType = type; }
    [[noreturn]] void AccessError(const char* typeName) const;  // DBConsts::FieldAccessError
    const Variant& RawValue() const;

private:
    friend class TDataSet;
    void Store(Variant&& value);

    TDataSet* FDataSet;
    QString FFieldName;
    TFieldType FDataType;
    TFieldKind FFieldKind;
    int FIndex = -1;
    int FFieldNo = -1;  // column in the rows (data fields, while open); slot in the calculated values otherwise
    bool FDynamic = false;  // created by the dataset from the columns; freed on close
    QString FDisplayLabel;
    int FSize = 0;
    bool FRequired = false;
    bool FReadOnly = false;
    int FTag = 0;
    TProviderFlags FProviderFlags = pfInUpdate | pfInWhere;
    QString FDisplayFormat;
    bool FCurrency = false;
    TDataSet* FLookupDataSet = nullptr;
    QString FKeyFields;
    QString FLookupKeyFields;
    QString FLookupResultField;
};
