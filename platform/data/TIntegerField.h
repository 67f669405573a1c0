#pragma once
// A 32-bit integer field (the VCL's TIntegerField); a written value outside its range is refused.

#include "platform/data/TField.h"

class TIntegerField : public TField {
public:
    TIntegerField(TDataSet* dataSet, const QString& fieldName, TFieldKind kind = fkData);

protected:
    TIntegerField(TDataSet* dataSet, const QString& fieldName, TFieldType type,
                  TFieldKind kind);  // Smallint or Integer

    QString GetAsString(const Variant& value) const override;
    int32_t GetAsInteger(const Variant& value) const override;
    double GetAsFloat(const Variant& value) const override;
    Variant GetAsVariant(const Variant& value) const override;
    QString GetDisplayText(const Variant& value) const override;
    Variant FromInteger(int32_t value) const override;
    Variant FromFloat(double value) const override;

    // EDatabaseError DBConsts::FieldRangeError.
    void CheckRange(int64_t value) const;

private:
    int64_t FMinValue = 0;  // of the type
    int64_t FMaxValue = 0;
};
