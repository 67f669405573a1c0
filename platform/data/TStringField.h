/*
 * A text field that also accepts and returns numbers and date-times through their text form. The
 * size given at construction limits what is stored, and the fixed-width mark lives in the field's
 * data type.
 */
#pragma once
// A text field of a size (the VCL's TStringField); FixedChar marks a fixed-width column.

#include "platform/data/TField.h"

class TStringField : public TField {
public:
    // The size counts QString's UTF-16 units; 0 or less turns the limit off.
    TStringField(TDataSet* dataSet, const QString& fieldName, int size, TFieldKind kind = fkData);

    bool FixedChar() const { return DataType() == ftFixedChar; }
    // Passing false restores ftString, so the mark can be switched both ways.
    void SetFixedChar(bool fixed);

protected:
    QString GetAsString(const Variant& value) const override;
    int32_t GetAsInteger(const Variant& value) const override;
    double GetAsFloat(const Variant& value) const override;
    TDateTime GetAsDateTime(const Variant& value) const override;
    Variant GetAsVariant(const Variant& value) const override;
    Variant FromString(const QString& value) const override;
    Variant FromInteger(int32_t value) const override;
    Variant FromFloat(double value) const override;
    Variant FromDateTime(TDateTime value) const override;
};
