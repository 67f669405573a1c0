/*
 * Passes ftSmallint to TIntegerField, whose constructor takes its limits from it.
 */
#include "platform/data/TSmallintField.h"

TSmallintField::TSmallintField(TDataSet* dataSet, const QString& fieldName, TFieldKind kind)
    : TIntegerField(dataSet, fieldName, ftSmallint, kind)
{
}
