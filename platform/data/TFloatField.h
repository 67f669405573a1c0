/*
 * Declares the conversions that TField leaves to a field type. The GetAs methods and
 * GetDisplayText take a raw value and read it by way of a double; the From methods go the other
 * way and return a Variant that holds a double.
 */
#pragma once
// A double field (the VCL's TFloatField); Currency shows it as money, DisplayFormat as given.

#include "platform/data/TField.h"

class TFloatField : public TField {
public:
    TFloatField(TDataSet* dataSet, const QString& fieldName, TFieldKind kind = fkData);

protected:
    QString GetAsString(const Variant& value) const override;
    int32_t GetAsInteger(const Variant& value) const override;
    double GetAsFloat(const Variant& value) const override;
    TDateTime GetAsDateTime(const Variant& value) const override;
    Variant GetAsVariant(const Variant& value) const override;
    QString GetDisplayText(const Variant& value) const override;
    Variant FromInteger(int32_t value) const override;
    Variant FromFloat(double value) const override;
    Variant FromDateTime(TDateTime value) const override;
};
