#pragma once
// One column of a dataset's visible rows, copied out in their order for the searches that look
// at that column alone (Locate, Lookup): its texts one after the other, or its numbers with the
// first position of each in an open-addressing table. A text search then reads one compact column
// instead of every row and variant, and a number is found without a scan. The dataset builds it
// at the first search and drops it whenever its rows or its filter change.

#include "platform/runtime/Variant.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TColumnIndex {
public:
    enum class TKind {
        Text,  // compared as texts, whole or by their beginning, with or without letter case
        Number,  // compared by their value as numbers (dates by their date-time value)
    };

    // The values at positions 0 .. count-1. Nullptr when a value does not convert to the kind:
    // the caller then compares the rows as they are.
    static std::unique_ptr<TColumnIndex> Build(TKind kind, int count,
                                               const std::function<const Variant&(int)>& valueAt);

    TKind Kind() const { return FKind; }
    int Count() const { return int(FNull.size()); }

    int FirstNull() const;  // the first position without a value; -1 when none
    // The first position whose number equals `key`; -1 when none.
    int FindNumber(double key) const;
    // The first position whose text equals `key`, or begins with it when `partial`; -1 when none.
    int FindText(const QString& key, bool partial, Qt::CaseSensitivity cs) const;
    bool HasValues() const { return FValues > 0; }  // some position holds a value

private:
    explicit TColumnIndex(TKind kind) : FKind(kind) { }

    TKind FKind;
    std::vector<unsigned char> FNull;  // 1 where the row has no value
    QString FChars;  // Text: the values one after the other
    std::vector<qsizetype> FStart;  // Text: where value i begins in FChars; one more at the end
    // Number: slots of (value, first position), a power of two of them; position -1: empty.
    std::vector<double> FSlotValue;
    std::vector<int> FSlotPos;
    size_t FMask = 0;
    int FFirstNull = -1;
    int FValues = 0;
};
