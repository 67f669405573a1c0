/*
 * Gives bytes fields their conversions: the value is handled as bytes, and text goes to bytes and
 * back through Latin-1, one character per byte, so all 256 byte values survive the round trip.
 */
#include "platform/data/TBlobField.h"

TBlobField::TBlobField(TDataSet* dataSet, const QString& fieldName, TFieldKind kind)
    : TBlobField(dataSet, fieldName, ftBlob, kind)
{
}

TBlobField::TBlobField(TDataSet* dataSet, const QString& fieldName, TFieldType type, TFieldKind kind)
    : TField(dataSet, fieldName, type, 0, kind)
{
}

QString TBlobField::GetAsString(const Variant& value) const
{
    return QString::fromLatin1(GetAsBytes(value));
}

QByteArray TBlobField::GetAsBytes(const Variant& value) const
{
    // Characters outside Latin-1 have no byte of their own and are lost here.
    return value.VarType() == varString ? value.AsString().toLatin1() : value.AsBytes();
}

Variant TBlobField::GetAsVariant(const Variant& value) const
{
    return Variant(GetAsBytes(value));
}

// Grids show the kind of the value: "(Blob)" when empty, "(BLOB)" with data.
QString TBlobField::GetDisplayText(const Variant& value) const
{
    // A graphic shows "(Graphic)" when empty and "(GRAPHIC)" with data.
    const QString name = DataType() == ftGraphic ? QStringLiteral("Graphic") : QStringLiteral("Blob");
    return value.IsEmptyOrNull() ? u'(' + name + u')' : u'(' + name.toUpper() + u')';
}

Variant TBlobField::FromBytes(const QByteArray& value) const
{
    return Variant(value);
}
