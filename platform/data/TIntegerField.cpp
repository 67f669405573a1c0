/*
 * Reads and writes integer values for a field whose exact width is given by its data type. The
 * constructor fetches the limits of that type once, and FromInteger and FromFloat test against
 * them before IntegerFieldValue makes the Variant, since that function does not check.
 */
#include "platform/data/TIntegerField.h"

#include "platform/data/DBConsts.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/SysUtils.h"

#include <cmath>

TIntegerField::TIntegerField(TDataSet* dataSet, const QString& fieldName, TFieldKind kind)
    : TIntegerField(dataSet, fieldName, ftInteger, kind)
{
}

TIntegerField::TIntegerField(TDataSet* dataSet, const QString& fieldName, TFieldType type, TFieldKind kind)
    : TField(dataSet, fieldName, type, 0, kind)
{
    // The type must be an integer type, as the limits come from it: Smallint gives -32768..32767.
    IntegerFieldRange(type, FMinValue, FMaxValue);
}

QString TIntegerField::GetAsString(const Variant& value) const
{
    return IntToStr(value.AsInt64());
}
int32_t TIntegerField::GetAsInteger(const Variant& value) const
{
    return value.AsInteger();
}
double TIntegerField::GetAsFloat(const Variant& value) const
{
    return value.AsDouble();
}
Variant TIntegerField::GetAsVariant(const Variant& value) const
{
    return IntegerFieldValue(DataType(), value.AsInt64());
}

QString TIntegerField::GetDisplayText(const Variant& value) const
{
    if (value.IsEmptyOrNull()) return QString();
    if (DisplayFormat().isEmpty()) return GetAsString(value);
    return FormatFloat(DisplayFormat(), value.AsDouble());
}

void TIntegerField::CheckRange(int64_t value) const
{
    if (value < FMinValue || value > FMaxValue)
        throw EDatabaseError(
            DBConsts::FieldRangeError(IntToStr(value), DisplayLabel(), IntToStr(FMinValue), IntToStr(FMaxValue)));
}

Variant TIntegerField::FromInteger(int32_t value) const
{
    CheckRange(value);
    return IntegerFieldValue(DataType(), value);
}

// Rounds half to even, as the runtime's Round does.
Variant TIntegerField::FromFloat(double value) const
{
    const double r = std::nearbyint(value);
    // The rounded value is tested: for a Smallint 32767.4 becomes 32767 and passes, while 32767.5
    // becomes 32768 and is refused. The negated form also refuses NaN, for which both comparisons
    // are false. The message shows the value before rounding.
    if (!(r >= double(FMinValue) && r <= double(FMaxValue)))
        throw EDatabaseError(
            DBConsts::FieldRangeError(FloatToStr(value), DisplayLabel(), IntToStr(FMinValue), IntToStr(FMaxValue)));
    return IntegerFieldValue(DataType(), int64_t(r));
}
