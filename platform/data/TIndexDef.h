#pragma once
// Index definitions of a client dataset (the VCL's TIndexDefs): a name, the fields it covers in
// order ("A;B;C") and its options. A stored definition describes the rows' key; it sorts nothing.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <vector>

enum TIndexOption { ixPrimary, ixUnique, ixDescending, ixCaseInsensitive, ixExpression, ixNonMaintained };

// A set of index options: {ixPrimary, ixUnique}.
class TIndexOptions {
public:
    TIndexOptions() = default;
    TIndexOptions(std::initializer_list<TIndexOption> options)
    {
        for (TIndexOption o : options) FBits |= Bit(o);
    }
    bool Contains(TIndexOption o) const { return (FBits & Bit(o)) != 0; }
    bool operator==(const TIndexOptions& other) const { return FBits == other.FBits; }

private:
    static uint32_t Bit(TIndexOption o) { return uint32_t(1) << unsigned(o); }
    uint32_t FBits = 0;
};

struct TIndexDef {
    QString Name;
    QString Fields;  // field names in order, separated by ";"
    TIndexOptions Options;

    QStringList FieldList() const { return Fields.split(u';', Qt::SkipEmptyParts); }
};

class TIndexDefs {
public:
    TIndexDef& Add(const QString& name, const QString& fields, const TIndexOptions& options)
    {
        FItems.push_back({name, fields, options});
        return FItems.back();
    }
    int Count() const { return int(FItems.size()); }
    const TIndexDef& Items(int index) const { return FItems.at(size_t(index)); }
    // Letter case ignored, as the VCL finds them; nullptr when missing.
    const TIndexDef* Find(const QString& name) const
    {
        for (const TIndexDef& d : FItems)
            if (d.Name.compare(name, Qt::CaseInsensitive) == 0) return &d;
        return nullptr;
    }

private:
    std::vector<TIndexDef> FItems;
};
