#pragma once
// A picture field (the VCL's TGraphicField): the image file's bytes; grids show "(GRAPHIC)".

#include "platform/data/TBlobField.h"

class TGraphicField : public TBlobField {
public:
    TGraphicField(TDataSet* dataSet, const QString& fieldName, TFieldKind kind = fkData);
};
