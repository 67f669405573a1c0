#pragma once
// Data types of fields and parameters, as the dataset framework and the application server name
// them, with the one reading of a text as a value of a type.

#include "platform/runtime/Variant.h"

#include <QString>
#include <cstdint>

enum TFieldType {
    ftUnknown,
    ftString,  // text of a size
    ftFixedChar,  // fixed text of a size
    ftSmallint,  // 16-bit integer
    ftInteger,  // 32-bit integer
    ftByte,  // 8-bit unsigned integer
    ftLargeint,  // 64-bit integer
    ftFloat,  // double
    ftCurrency,  // double shown as money
    ftBoolean,
    ftDateTime,
    ftMemo,  // long text
    ftBlob,  // bytes
    ftGraphic,  // picture bytes
};

const char* FieldTypeName(TFieldType type);

// The type of a variant's value: varSmallint is Smallint, varString String, varBytes Blob...;
// Unknown for Empty, Null and arrays.
TFieldType FieldTypeOfVarType(TVarType type);

// Integers and floats; controls align their values to the right.
inline bool IsNumericFieldType(TFieldType type)
{
    switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftByte:
    case ftLargeint:
    case ftFloat:
    case ftCurrency:
        return true;
    default:
        return false;
    }
}

inline bool IsIntegerFieldType(TFieldType type)
{
    return type == ftSmallint || type == ftInteger || type == ftByte || type == ftLargeint;
}

inline bool IsTextFieldType(TFieldType type)
{
    return type == ftString || type == ftFixedChar || type == ftMemo;
}

// The values an integer type holds (Smallint -32768..32767, Byte 0..255, Integer 32 bits,
// Largeint 64 bits); false for the other types.
bool IntegerFieldRange(TFieldType type, int64_t& min, int64_t& max);
// The value as the variant of an integer type (int16, uint8, int32, int64), unchecked.
Variant IntegerFieldValue(TFieldType type, int64_t value);

// How a text read as a value of a type came out.
enum class TTextRead { Ok, NotAValue, OutOfRange };

// Reads the text, as it stands (the caller drops blanks if it wants), as a value of the type:
//   String, FixedChar, Memo, Unknown  the text itself
//   Smallint, Byte, Integer, Largeint an optional sign and decimal digits (or $ or 0x and hex
//                                     digits), blanks before them only; OutOfRange when the type
//                                     cannot hold the number, which `value` then holds as int64
//   Float, Currency                   a number with the decimal separator of the format settings
//   DateTime                          a date in the order of the short date format, then a time
//   Boolean                           "true" or "false" in any letter case, or a number (not 0: true)
//   Blob, Graphic                     the characters as bytes, one each (Latin-1)
// The value is the type's variant (int16, uint8, int32, int64, double, TDateTime, bool, text or
// bytes). `value` is unchanged when the text is no value.
TTextRead ReadFieldText(TFieldType type, const QString& text, Variant& value);

// ReadFieldText, with the runtime's errors: EConvertError SysConst::InvalidInteger, InvalidFloat
// or InvalidDateTime for a text that is no value of the type (EVariantError
// SysConst::InvalidVarCast for a Boolean), EDatabaseError DBConsts::FieldRangeError naming `label`
// for a number outside the type.
Variant FieldValueOfText(TFieldType type, const QString& text, const QString& label);
