#pragma once
// Data types of fields and parameters, as the dataset framework and the application server name them.

enum TFieldType {
    ftUnknown,
    ftString,     // text of a size
    ftFixedChar,  // fixed text of a size
    ftSmallint,   // 16-bit integer
    ftInteger,    // 32-bit integer
    ftByte,       // 8-bit unsigned integer
    ftLargeint,   // 64-bit integer
    ftFloat,      // double
    ftCurrency,   // double shown as money
    ftBoolean,
    ftDateTime,
    ftMemo,       // long text
    ftBlob,       // bytes
    ftGraphic,    // picture bytes
};

const char* FieldTypeName(TFieldType type);

// Integers and floats; controls align their values to the right.
inline bool IsNumericFieldType(TFieldType type)
{
    switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftByte:
    case ftLargeint:
    case ftFloat:
    case ftCurrency: return true;
    default: return false;
    }
}
