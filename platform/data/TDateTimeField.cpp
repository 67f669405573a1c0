/*
 * Supplies the date-time conversions behind TField's typed reads and writes; the float form is the
 * day number, so 1.5 is noon on 1899-12-31.
 */
#include "platform/data/TDateTimeField.h"

#include "platform/runtime/SysUtils.h"

TDateTimeField::TDateTimeField(TDataSet* dataSet, const QString& fieldName, TFieldKind kind)
    : TField(dataSet, fieldName, ftDateTime, 0, kind)
{
}

QString TDateTimeField::GetAsString(const Variant& value) const
{
    return DateTimeToStr(value.AsDateTime());
}
double TDateTimeField::GetAsFloat(const Variant& value) const
{
    return value.AsDateTime().Val;
}
TDateTime TDateTimeField::GetAsDateTime(const Variant& value) const
{
    return value.AsDateTime();
}
Variant TDateTimeField::GetAsVariant(const Variant& value) const
{
    return Variant(value.AsDateTime());
}

QString TDateTimeField::GetDisplayText(const Variant& value) const
{
    // TField::DisplayText() passes the raw value without a null test, so null has to be answered
    // before AsDateTime() is called.
    if (value.IsEmptyOrNull()) return QString();
    if (DisplayFormat().isEmpty()) return GetAsString(value);
    return FormatDateTime(DisplayFormat(), value.AsDateTime());
}

Variant TDateTimeField::FromFloat(double value) const
{
    return Variant(TDateTime(value));
}
Variant TDateTimeField::FromDateTime(TDateTime value) const
{
    return Variant(value);
}
