#pragma once
// A 32-bit integer field (the VCL's TIntegerField); a written value outside its range is refused.

#include "platform/data/TField.h"

class TIntegerField : public TField {
public:
    TIntegerField(TDataSet* dataSet, const QString& fieldName, TFieldKind kind = fkData);

protected:
    TIntegerField(TDataSet* dataSet, const QString& fieldName, TFieldType type, int64_t minValue,
                  int64_t maxValue, TFieldKind kind);

    QString GetAsString(const Variant& value) const override;
    int32_t GetAsInteger(const Variant& value) const override;
    double GetAsFloat(const Variant& value) const override;
    Variant GetAsVariant(const Variant& value) const override;
    QString GetDisplayText(const Variant& value) const override;
    Variant FromString(const QString& value) const override;
    Variant FromInteger(int32_t value) const override;
    Variant FromFloat(double value) const override;

    // EDatabaseError DBConsts::FieldRangeError.
    void CheckRange(int64_t value) const;
    virtual Variant MakeValue(int64_t value) const;

private:
    int64_t FMinValue;
    int64_t FMaxValue;
};
