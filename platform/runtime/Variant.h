/*
 * Holds one runtime value in a std::variant and lets callers ask for its kind or read it as
 * another type. The constructors pick the kind from the C++ type of the argument, and VarType()
 * reads it back from the position of the active alternative. The enumeration and the list of
 * alternatives therefore act as one table and have to change together.
 */
#pragma once
// The runtime's variant: Empty (unassigned) and Null are distinct states, beside typed values
// and arrays indexed from 0. Conversions follow the runtime's rules; an impossible one raises EVariantError.

#include "platform/runtime/TDateTime.h"
#include "platform/runtime/UnicodeString.h"

#include <QByteArray>
#include <QVariant>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <variant>
#include <vector>

// The order must match the alternatives of Data, because VarType() casts the index: an int32_t is
// alternative 3, which is varInteger.
enum TVarType {
    varEmpty,
    varNull,
    varSmallint,  // 16-bit signed
    varInteger,  // 32-bit signed
    varByte,  // 8-bit unsigned
    varInt64,
    varDouble,
    varDate,
    varBoolean,
    varString,
    varBytes,
    varArray,
};

class Variant {
public:
    struct NullTag { };
    using Array = std::vector<Variant>;

    Variant() = default;
    Variant(const Variant& other);
    // A moved-from array still reports varArray although its pointer is now null, so assign a new
    // value before reading it again.
    Variant(Variant&& other) noexcept = default;
    Variant& operator=(const Variant& other);
    Variant& operator=(Variant&& other) noexcept = default;
    ~Variant() = default;

    Variant(int16_t v) : FData(v) { }
    Variant(int32_t v) : FData(v) { }
    Variant(uint8_t v) : FData(v) { }
    Variant(int64_t v) : FData(v) { }
    Variant(double v) : FData(v) { }
    Variant(TDateTime v) : FData(v) { }
    Variant(bool v) : FData(v) { }
    Variant(const QString& v) : FData(v) { }
    Variant(const char16_t* v) : FData(QString::fromUtf16(v)) { }
    // Without the two pointer overloads a literal would become a varBoolean, since pointer to bool
    // is a built-in conversion and wins over one through QString. A null pointer gives an empty
    // varString, not Null.
    Variant(const char* v) : FData(QString::fromUtf8(v)) { }
    Variant(const QByteArray& v) : FData(v) { }
    Variant(const Array& items) : FData(std::make_unique<Array>(items)) { }

    static Variant Null()
    {
        Variant v;
        v.FData = NullTag {};
        return v;
    }
    static Variant Empty() { return Variant(); }

    TVarType VarType() const { return TVarType(FData.index()); }
    bool IsEmpty() const { return VarType() == varEmpty; }
    bool IsNull() const { return VarType() == varNull; }
    // Relies on varEmpty (0) and varNull (1) standing before the typed kinds.
    bool IsEmptyOrNull() const { return VarType() <= varNull; }
    bool IsArray() const { return VarType() == varArray; }
    bool IsNumeric() const;

    QString AsString() const;
    int32_t AsInteger() const;
    int64_t AsInt64() const;
    double AsDouble() const;
    TDateTime AsDateTime() const;
    bool AsBoolean() const;
    QByteArray AsBytes() const;

    // Arrays
    int ArrayCount() const;  // elements of an array; EVariantError otherwise
    const Variant& operator[](int index) const;
    Variant& operator[](int index);
    const Array& Items() const;

    bool operator==(const Variant& other) const;
    bool operator!=(const Variant& other) const { return !(*this == other); }

    QVariant ToQVariant() const;
    static const char* TypeName(TVarType type);

private:
    using Data = std::variant<std::monostate, NullTag, int16_t, int32_t, uint8_t, int64_t, double, TDateTime, bool,
                              QString, QByteArray, std::unique_ptr<Array>>;
    [[noreturn]] void CastError(const char* target) const;
    Data FData;
};

// Builds a variant array from the given values (the runtime's VarArrayOf).
Variant VarArrayOf(std::initializer_list<Variant> items);
