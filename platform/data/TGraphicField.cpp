/*
 * Tags a blob field as ftGraphic and leaves the rest to TBlobField.
 */
#include "platform/data/TGraphicField.h"

TGraphicField::TGraphicField(TDataSet* dataSet, const QString& fieldName, TFieldKind kind)
    : TBlobField(dataSet, fieldName, ftGraphic, kind)
{
}
