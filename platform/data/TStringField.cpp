/*
 * Stores values as text and converts on the way in and out. Reading as a number or date parses the
 * text, with an empty one giving zero, and the From methods for numbers and dates format the value
 * and pass it to FromString, so the size limit applies to them as well.
 */
#include "platform/data/TStringField.h"

#include "platform/runtime/SysUtils.h"

TStringField::TStringField(TDataSet* dataSet, const QString& fieldName, int size, TFieldKind kind)
    : TField(dataSet, fieldName, ftString, size, kind)
{
}

// Changes only the data type; Size stays as it was.
void TStringField::SetFixedChar(bool fixed)
{
    SetDataType(fixed ? ftFixedChar : ftString);
}

QString TStringField::GetAsString(const Variant& value) const
{
    return value.AsString();
}

// An empty text reads as 0, like a null one; any other text must be a number.
int32_t TStringField::GetAsInteger(const Variant& value) const
{
    const QString s = value.AsString();
    return s.isEmpty() ? 0 : StrToInt(s);
}

double TStringField::GetAsFloat(const Variant& value) const
{
    const QString s = value.AsString();
    return s.isEmpty() ? 0.0 : StrToFloat(s);
}

TDateTime TStringField::GetAsDateTime(const Variant& value) const
{
    const QString s = value.AsString();
    return s.isEmpty() ? TDateTime(0.0) : StrToDateTime(s);
}

Variant TStringField::GetAsVariant(const Variant& value) const
{
    return Variant(value.AsString());
}

// Cuts a longer text to Size characters without an error: with size 3, "abcd" is stored as "abc".
// A size of 0 means no limit.
Variant TStringField::FromString(const QString& value) const
{
    return TField::FromString(Size() > 0 && value.size() > Size() ? value.left(Size()) : value);
}

Variant TStringField::FromInteger(int32_t value) const
{
    return FromString(IntToStr(value));
}
Variant TStringField::FromFloat(double value) const
{
    return FromString(FloatToStr(value));
}
Variant TStringField::FromDateTime(TDateTime value) const
{
    return FromString(DateTimeToStr(value));
}
