/*
 * Relates field types to names, Variant types and integer ranges, and reads text into the Variant
 * that a type stores. ReadFieldText() parses and reports failure through its result;
 * FieldValueOfText() calls it and turns each failure into an exception that fits the type. The two
 * integer helpers belong together: the range from IntegerFieldRange() must be tested before
 * IntegerFieldValue() narrows the number.
 */
#include "platform/data/TFieldType.h"

#include "platform/data/DBConsts.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/SysConst.h"
#include "platform/runtime/SysUtils.h"

const char* FieldTypeName(TFieldType type)
{
    switch (type) {
    case ftUnknown:
        return "Unknown";
    case ftString:
        return "String";
    case ftFixedChar:
        return "FixedChar";
    case ftSmallint:
        return "Smallint";
    case ftInteger:
        return "Integer";
    case ftByte:
        return "Byte";
    case ftLargeint:
        return "Largeint";
    case ftFloat:
        return "Float";
    case ftCurrency:
        return "Currency";
    case ftBoolean:
        return "Boolean";
    case ftDateTime:
        return "DateTime";
    case ftMemo:
        return "Memo";
    case ftBlob:
        return "Blob";
    case ftGraphic:
        return "Graphic";
    }
    return "Unknown";
}

TFieldType FieldTypeOfVarType(TVarType type)
{
    switch (type) {
    case varSmallint:
        return ftSmallint;
    case varInteger:
        return ftInteger;
    case varByte:
        return ftByte;
    case varInt64:
        return ftLargeint;
    case varDouble:
        return ftFloat;
    case varDate:
        return ftDateTime;
    case varBoolean:
        return ftBoolean;
    case varString:
        return ftString;
    case varBytes:
        return ftBlob;
    case varEmpty:
    case varNull:
    case varArray:
        break;
    }
    // Empty, null and array variants have no matching field type.
    return ftUnknown;
}

// Returns false for a type that is not an integer and then leaves min and max unset, so the caller
// must not read them.
bool IntegerFieldRange(TFieldType type, int64_t& min, int64_t& max)
{
    switch (type) {
    case ftSmallint:
        min = INT16_MIN, max = INT16_MAX;
        return true;
    case ftByte:
        min = 0, max = UINT8_MAX;
        return true;
    case ftInteger:
        min = INT32_MIN, max = INT32_MAX;
        return true;
    case ftLargeint:
        min = INT64_MIN, max = INT64_MAX;
        return true;
    default:
        return false;
    }
}

// The casts do not check the range: 300 given for ftByte would come out as 44. ftLargeint takes
// the default and keeps all 64 bits.
Variant IntegerFieldValue(TFieldType type, int64_t value)
{
    switch (type) {
    case ftSmallint:
        return Variant(int16_t(value));
    case ftByte:
        return Variant(uint8_t(value));
    case ftInteger:
        return Variant(int32_t(value));
    default:
        return Variant(value);
    }
}

TTextRead ReadFieldText(TFieldType type, const QString& text, Variant& value)
{
    switch (type) {
    case ftSmallint:
    case ftByte:
    case ftInteger:
    case ftLargeint: {
        int64_t n, min, max;
        // Parsing at 64 bits first lets a number too big for the field be told apart from a text
        // that is no number. On NotAValue the caller's value is left untouched.
        if (!TryStrToInt64(text, n)) return TTextRead::NotAValue;
        IntegerFieldRange(type, min, max);
        if (n < min || n > max) {
            // For ftByte, "300" exceeds 255; the full number is handed back so that the error
            // message can quote it.
            value = Variant(n);
            return TTextRead::OutOfRange;
        }
        value = IntegerFieldValue(type, n);
        return TTextRead::Ok;
    }
    case ftFloat:
    case ftCurrency: {
        double d;
        if (!TryStrToFloat(text, d)) return TTextRead::NotAValue;
        value = Variant(d);
        return TTextRead::Ok;
    }
    case ftDateTime: {
        TDateTime t;
        if (!TryStrToDateTime(text, t)) return TTextRead::NotAValue;
        value = Variant(t);
        return TTextRead::Ok;
    }
    case ftBoolean: {
        bool b;
        if (!TryStrToBool(text, b)) return TTextRead::NotAValue;
        value = Variant(b);
        return TTextRead::Ok;
    }
    case ftBlob:
    case ftGraphic:
        // One byte per character, so this cannot fail.
        value = Variant(text.toLatin1());
        return TTextRead::Ok;
    case ftUnknown:
    case ftString:
    case ftFixedChar:
    case ftMemo:
        break;
    }
    // Text types accept the text as it is. The field's size is not known here, so no length is
    // applied.
    value = Variant(text);
    return TTextRead::Ok;
}

Variant FieldValueOfText(TFieldType type, const QString& text, const QString& label)
{
    Variant value;
    switch (ReadFieldText(type, text, value)) {
    case TTextRead::Ok:
        return value;
    case TTextRead::OutOfRange: {
        int64_t min, max;
        // OutOfRange arises for integer types alone, so this call does set both limits.
        IntegerFieldRange(type, min, max);
        throw EDatabaseError(DBConsts::FieldRangeError(IntToStr(value.AsInt64()), label, IntToStr(min), IntToStr(max)));
    }
    case TTextRead::NotAValue:
        break;
    }
    switch (type) {
    case ftFloat:
    case ftCurrency:
        throw EConvertError(SysConst::InvalidFloat(text));
    case ftDateTime:
        throw EConvertError(SysConst::InvalidDateTime(text));
    case ftBoolean:
        throw EVariantError(
            SysConst::InvalidVarCast(QLatin1String(Variant::TypeName(varString)), QStringLiteral("Boolean")));
    // Text and blob types never give NotAValue, which leaves the integer types for this case.
    default:
        throw EConvertError(SysConst::InvalidInteger(text));
    }
}
