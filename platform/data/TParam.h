#pragma once
// Statement parameters: one per marker name of the statement text, each with a data type and a value.

#include "platform/data/TFieldType.h"
#include "platform/runtime/Variant.h"

#include <QString>
#include <QStringList>
#include <vector>

class TParam {
public:
    TParam() = default;
    TParam(const QString& name, TFieldType type = ftUnknown) : Name(name), DataType(type) { }

    QString Name;
    TFieldType DataType = ftUnknown;
    Variant Value;  // Empty until assigned; Null when cleared

    bool IsNull() const { return Value.IsEmptyOrNull(); }
    void Clear() { Value = Variant::Null(); }

    void SetAsSmallInt(int16_t v)
    {
        DataType = ftSmallint;
        Value = Variant(v);
    }
    void SetAsInteger(int32_t v)
    {
        DataType = ftInteger;
        Value = Variant(v);
    }
    void SetAsByte(uint8_t v)
    {
        DataType = ftByte;
        Value = Variant(v);
    }
    void SetAsFloat(double v)
    {
        DataType = ftFloat;
        Value = Variant(v);
    }
    void SetAsString(const QString& v)
    {
        DataType = ftString;
        Value = Variant(v);
    }
    void SetAsDateTime(TDateTime v)
    {
        DataType = ftDateTime;
        Value = Variant(v);
    }
    void SetValue(const Variant& v);  // keeps a set data type; else takes the variant's

    QString AsString() const { return Value.IsEmptyOrNull() ? QString() : Value.AsString(); }
    int32_t AsInteger() const { return Value.IsEmptyOrNull() ? 0 : Value.AsInteger(); }
    double AsFloat() const { return Value.IsEmptyOrNull() ? 0.0 : Value.AsDouble(); }
};

class TParams {
public:
    int Count() const { return int(FItems.size()); }
    TParam& Items(int index) { return FItems.at(size_t(index)); }
    const TParam& Items(int index) const { return FItems.at(size_t(index)); }
    TParam* FindParam(const QString& name);  // letter case ignored; nullptr when missing
    const TParam* FindParam(const QString& name) const;
    TParam& ParamByName(const QString& name);  // EDatabaseError DBConsts::ParameterNotFound
    const TParam& ParamByName(const QString& name) const;
    TParam& CreateParam(TFieldType type, const QString& name);
    void Clear() { FItems.clear(); }

    // Replaces the list with one parameter per distinct marker name of the statement,
    // keeping the type and value of parameters whose name stays.
    void ParseSQL(const QString& statement);

    std::vector<TParam>::const_iterator begin() const { return FItems.begin(); }
    std::vector<TParam>::const_iterator end() const { return FItems.end(); }

private:
    std::vector<TParam> FItems;
};

// One ":NAME" marker of a statement: where it starts (at the colon), its length with the colon,
// and its name.
struct TSqlMarker {
    qsizetype Start = 0;
    qsizetype Length = 0;
    QString Name;
};

// The markers of a statement, in order of appearance, repeats included. Markers inside quoted
// literals ('...' and "...", a doubled quote staying inside) and "::" casts are not markers.
// The one scanner of marker syntax: the parameters of a dataset and the statements that the
// application server prepares both come from here.
std::vector<TSqlMarker> ScanMarkers(const QString& statement);

// The names of ScanMarkers, in the same order.
QStringList ParseMarkers(const QString& statement);
