#pragma once
// A date-time field (the VCL's TDateTimeField): days since 1899-12-30, the fraction the time of day.

#include "platform/data/TField.h"

class TDateTimeField : public TField {
public:
    TDateTimeField(TDataSet* dataSet, const QString& fieldName, TFieldKind kind = fkData);

protected:
    QString GetAsString(const Variant& value) const override;
    double GetAsFloat(const Variant& value) const override;
    TDateTime GetAsDateTime(const Variant& value) const override;
    Variant GetAsVariant(const Variant& value) const override;
    QString GetDisplayText(const Variant& value) const override;
    Variant FromFloat(double value) const override;
    Variant FromDateTime(TDateTime value) const override;
};
