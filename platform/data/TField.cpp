/*
 * Converts between the Variant a dataset holds and the type a caller asks for. A read fetches
 * RawValue(), answers null itself and hands other values to a virtual GetAs method; a write runs a
 * virtual From method and passes the result to Store(). Subclasses override the conversions their
 * type supports, while several base versions just raise an access error. The field keeps no value
 * of its own: reads and writes both go through the dataset.
 */
#include "platform/data/TField.h"

#include "platform/data/DBConsts.h"
#include "platform/data/TDataSet.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/SysUtils.h"

TField::TField(TDataSet* dataSet, const QString& fieldName, TFieldType dataType, int size, TFieldKind kind)
    : FDataSet(dataSet), FFieldName(fieldName), FDataType(dataType), FFieldKind(kind), FSize(size)
{
    // Tested before registration. A constructor that throws runs no destructor, so RemoveField()
    // would not follow.
    if (!dataSet) throw EDatabaseError(DBConsts::FieldWithoutDataSet(fieldName));
    dataSet->AddField(this);
}

TField::~TField()
{
    if (FDataSet) FDataSet->RemoveField(this);
}

void TField::AccessError(const char* typeName) const
{
    throw EDatabaseError(DBConsts::FieldAccessError(DisplayLabel(), QLatin1String(typeName)));
}

const Variant& TField::RawValue() const
{
    return FDataSet->ValueOf(this);
}

// The argument is converted before this call, so a From method that raises leaves the stored value
// as it was.
void TField::Store(Variant&& value)
{
    FDataSet->SetFieldValue(this, std::move(value));
}

// ---- reads

bool TField::IsNull() const
{
    return RawValue().IsEmptyOrNull();
}

Variant TField::AsVariant() const
{
    const Variant& v = RawValue();
    return v.IsEmptyOrNull() ? Variant::Null() : GetAsVariant(v);
}

QString TField::AsString() const
{
    const Variant& v = RawValue();
    return v.IsEmptyOrNull() ? QString() : GetAsString(v);
}

int32_t TField::AsInteger() const
{
    const Variant& v = RawValue();
    return v.IsEmptyOrNull() ? 0 : GetAsInteger(v);
}

double TField::AsFloat() const
{
    const Variant& v = RawValue();
    return v.IsEmptyOrNull() ? 0.0 : GetAsFloat(v);
}

TDateTime TField::AsDateTime() const
{
    const Variant& v = RawValue();
    return v.IsEmptyOrNull() ? TDateTime(0.0) : GetAsDateTime(v);
}

QByteArray TField::AsBytes() const
{
    const Variant& v = RawValue();
    return v.IsEmptyOrNull() ? QByteArray() : GetAsBytes(v);
}

QString TField::DisplayText() const
{
    // Unlike the other reads, this one does not filter null, so each override of GetDisplayText()
    // must accept it.
    return GetDisplayText(RawValue());
}

// ---- writes

void TField::SetAsVariant(const Variant& value)
{
    Store(FromVariant(value));
}

void TField::SetAsString(const QString& value)
{
    Store(FromString(value));
}
void TField::SetAsInteger(int32_t value)
{
    Store(FromInteger(value));
}
void TField::SetAsFloat(double value)
{
    Store(FromFloat(value));
}
void TField::SetAsDateTime(TDateTime value)
{
    Store(FromDateTime(value));
}
void TField::SetAsBytes(const QByteArray& value)
{
    Store(FromBytes(value));
}
void TField::Clear()
{
    // Skips the From conversions, so it also works for types whose conversions raise.
    Store(Variant::Null());
}

// ---- default conversions: those a type does not give are access errors

QString TField::GetAsString(const Variant& value) const
{
    return value.AsString();
}
int32_t TField::GetAsInteger(const Variant&) const
{
    AccessError("Integer");
}
double TField::GetAsFloat(const Variant&) const
{
    AccessError("Float");
}
TDateTime TField::GetAsDateTime(const Variant&) const
{
    AccessError("DateTime");
}
QByteArray TField::GetAsBytes(const Variant& value) const
{
    return GetAsString(value).toLatin1();
}
Variant TField::GetAsVariant(const Variant& value) const
{
    return value;
}

QString TField::GetDisplayText(const Variant& value) const
{
    return value.IsEmptyOrNull() ? QString() : GetAsString(value);
}

Variant TField::FromVariant(const Variant& value) const
{
    switch (value.VarType()) {
    case varEmpty:
    case varNull:
        return Variant::Null();
    case varString:
        return FromString(value.AsString());
    case varSmallint:
    case varInteger:
    case varByte:
    case varBoolean:
        return FromInteger(value.AsInteger());
    case varInt64: {
        const int64_t v = value.AsInt64();
        // There is no 64-bit conversion among the From methods. 7 goes on as an integer, while
        // 3000000000 is above INT32_MAX (2147483647) and goes on as a double.
        return (v >= INT32_MIN && v <= INT32_MAX) ? FromInteger(int32_t(v)) : FromFloat(double(v));
    }
    case varDouble:
        return FromFloat(value.AsDouble());
    case varDate:
        return FromDateTime(value.AsDateTime());
    case varBytes:
        return FromBytes(value.AsBytes());
    case varArray:
        // Arrays leave the switch and raise below. AccessError() does not return, so no value is
        // needed after it.
        break;
    }
    AccessError("Array");
}

// The one reading of a text for every type; a number or a date left empty is null.
Variant TField::FromString(const QString& value) const
{
    // An empty text gives null in an integer field but stays an empty text in a string field. A
    // single blank is not empty and goes to the parser.
    if (value.isEmpty() && (IsNumericFieldType(FDataType) || FDataType == ftDateTime || FDataType == ftBoolean))
        return Variant::Null();
    return FieldValueOfText(FDataType, value, DisplayLabel());
}

Variant TField::FromInteger(int32_t) const
{
    AccessError("Integer");
}
Variant TField::FromFloat(double) const
{
    AccessError("Float");
}
Variant TField::FromDateTime(TDateTime) const
{
    AccessError("DateTime");
}
Variant TField::FromBytes(const QByteArray& value) const
{
    // Each byte becomes one Latin-1 character and is then read as text, so the bytes "12" written
    // to an integer field store 12.
    return FromString(QString::fromLatin1(value));
}
