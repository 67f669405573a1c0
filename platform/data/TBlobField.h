#pragma once
// A bytes field (the VCL's TBlobField); grids show "(BLOB)".

#include "platform/data/TField.h"

class TBlobField : public TField {
public:
    TBlobField(TDataSet* dataSet, const QString& fieldName, TFieldKind kind = fkData);

protected:
    TBlobField(TDataSet* dataSet, const QString& fieldName, TFieldType type, TFieldKind kind);

    QString GetAsString(const Variant& value) const override;  // the bytes as 8-bit characters
    QByteArray GetAsBytes(const Variant& value) const override;
    Variant GetAsVariant(const Variant& value) const override;
    QString GetDisplayText(const Variant& value) const override;
    Variant FromBytes(const QByteArray& value) const override;
};
