/*
 * Adds AsLargeInt to the usual field conversions, because the integer reading they offer is 32
 * bits wide. FromVariant is overridden as well, so that a 64-bit value can be stored without
 * passing through a double.
 */
#pragma once
// A 64-bit integer field (the VCL's TLargeintField), for columns the server reports as such.

#include "platform/data/TField.h"

class TLargeintField : public TField {
public:
    TLargeintField(TDataSet* dataSet, const QString& fieldName, TFieldKind kind = fkData);

    int64_t AsLargeInt() const;

protected:
    QString GetAsString(const Variant& value) const override;
    int32_t GetAsInteger(const Variant& value) const override;
    double GetAsFloat(const Variant& value) const override;
    Variant GetAsVariant(const Variant& value) const override;
    QString GetDisplayText(const Variant& value) const override;
    Variant FromVariant(const Variant& value) const override;
    Variant FromInteger(int32_t value) const override;
    Variant FromFloat(double value) const override;
};
