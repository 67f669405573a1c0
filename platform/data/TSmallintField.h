#pragma once
// A 16-bit integer field (the VCL's TSmallintField).

#include "platform/data/TIntegerField.h"

class TSmallintField : public TIntegerField {
public:
    TSmallintField(TDataSet* dataSet, const QString& fieldName, TFieldKind kind = fkData);
};
