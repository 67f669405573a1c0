#pragma once
// Column definitions of a dataset: what a provider's answer or a local table declares for each column.

#include "platform/data/TFieldType.h"

#include <QString>
#include <vector>

class TFieldDef {
public:
    TFieldDef() = default;
    TFieldDef(const QString& name, TFieldType type, int size = 0, bool required = false, bool inKey = false)
        : Name(name), DataType(type), Size(size), Required(required), InKey(inKey)
    {
    }

    QString Name;
    TFieldType DataType = ftUnknown;
    int Size = 0;  // characters of a text column; 0: no limit / not a text
    bool Required = false;
    bool InKey = false;  // part of the main table's key
};

// The ordered column definitions of a dataset.
class TFieldDefs {
public:
    int Count() const { return int(FItems.size()); }
    const TFieldDef& Items(int index) const { return FItems.at(size_t(index)); }
    TFieldDef& Add(const QString& name, TFieldType type, int size = 0, bool required = false);
    int IndexOf(const QString& name) const;  // letter case ignored; -1 when missing
    void Clear() { FItems.clear(); }

    std::vector<TFieldDef>::const_iterator begin() const { return FItems.begin(); }
    std::vector<TFieldDef>::const_iterator end() const { return FItems.end(); }
    const std::vector<TFieldDef>& List() const { return FItems; }

private:
    std::vector<TFieldDef> FItems;
};
