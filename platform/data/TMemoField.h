#pragma once
// A long text field (the VCL's TMemoField): no size limit; grids show "(MEMO)".

#include "platform/data/TField.h"

class TMemoField : public TField {
public:
    TMemoField(TDataSet* dataSet, const QString& fieldName, TFieldKind kind = fkData);

protected:
    QString GetAsString(const Variant& value) const override;
    Variant GetAsVariant(const Variant& value) const override;
    QString GetDisplayText(const Variant& value) const override;
};
