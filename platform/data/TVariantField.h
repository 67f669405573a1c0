#pragma once
// A field of no declared type (the VCL's TVariantField): holds the server's value as it comes,
// for columns whose type the server cannot tell (an expression such as MAX(...)).

#include "platform/data/TField.h"

class TVariantField : public TField {
public:
    TVariantField(TDataSet* dataSet, const QString& fieldName, TFieldKind kind = fkData);

protected:
    QString GetAsString(const Variant& value) const override;
    int32_t GetAsInteger(const Variant& value) const override;
    double GetAsFloat(const Variant& value) const override;
    TDateTime GetAsDateTime(const Variant& value) const override;
    QByteArray GetAsBytes(const Variant& value) const override;
    Variant FromVariant(const Variant& value) const override;
    Variant FromInteger(int32_t value) const override;
    Variant FromFloat(double value) const override;
    Variant FromDateTime(TDateTime value) const override;
    Variant FromBytes(const QByteArray& value) const override;
};
