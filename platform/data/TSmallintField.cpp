/*
 * Passes the 16-bit limits to the integer field, whose range check runs before MakeValue narrows
 * an assigned value.
 */
#include "platform/data/TSmallintField.h"

TSmallintField::TSmallintField(TDataSet* dataSet, const QString& fieldName, TFieldKind kind)
    : TIntegerField(dataSet, fieldName, ftSmallint, INT16_MIN, INT16_MAX, kind)
{
}

Variant TSmallintField::MakeValue(int64_t value) const { return Variant(int16_t(value)); }
