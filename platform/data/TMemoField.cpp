#include "platform/data/TMemoField.h"

TMemoField::TMemoField(TDataSet* dataSet, const QString& fieldName, TFieldKind kind)
    : TField(dataSet, fieldName, ftMemo, 0, kind)
{
}

QString TMemoField::GetAsString(const Variant& value) const
{
    return value.AsString();
}
Variant TMemoField::GetAsVariant(const Variant& value) const
{
    return Variant(value.AsString());
}

// Grids show the kind of the value, not the long text itself.
QString TMemoField::GetDisplayText(const Variant& value) const
{
    return value.IsEmptyOrNull() ? QStringLiteral("(Memo)") : QStringLiteral("(MEMO)");
}
