/*
 * Passes values through a dataset field that declares no type. Reads ask the Variant itself to
 * convert to the requested type; typed writes wrap the given value in a Variant of that value's
 * own type. The base is built with ftUnknown and size 0, so no declared type or length stands
 * behind the conversions.
 */
#include "platform/data/TVariantField.h"

TVariantField::TVariantField(TDataSet* dataSet, const QString& fieldName, TFieldKind kind)
    : TField(dataSet, fieldName, ftUnknown, 0, kind)
{
}

QString TVariantField::GetAsString(const Variant& value) const
{
    return value.AsString();
}
int32_t TVariantField::GetAsInteger(const Variant& value) const
{
    return value.AsInteger();
}
double TVariantField::GetAsFloat(const Variant& value) const
{
    return value.AsDouble();
}
TDateTime TVariantField::GetAsDateTime(const Variant& value) const
{
    return value.AsDateTime();
}
QByteArray TVariantField::GetAsBytes(const Variant& value) const
{
    return value.AsBytes();
}
// Kept as given: the column has no type to convert to.
Variant TVariantField::FromVariant(const Variant& value) const
{
    // Empty and Null both come out as Null, before the array test looks at the value.
    if (value.IsEmptyOrNull()) return Variant::Null();
    if (value.IsArray()) AccessError("Array");
    return value;
}

Variant TVariantField::FromInteger(int32_t value) const
{
    return Variant(value);
}
Variant TVariantField::FromFloat(double value) const
{
    return Variant(value);
}
Variant TVariantField::FromDateTime(TDateTime value) const
{
    return Variant(value);
}
Variant TVariantField::FromBytes(const QByteArray& value) const
{
    return Variant(value);
}
