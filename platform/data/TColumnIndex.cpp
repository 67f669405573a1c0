/*
 * Copies one column in a single pass and answers first-match searches from the copy. Texts go into
 * one long string with the start of each beside it and are scanned in order; numbers go into a
 * hash table with linear probing. Positions are those the caller counted by, so the index is valid
 * only while the rows keep their order.
 */
#include "platform/data/TColumnIndex.h"

#include "platform/runtime/Exceptions.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {
// The slot a number starts its probe at (0 and -0 are one value, as == has them).
size_t SlotOf(double d, size_t mask)
{
    // Both zeros get the same bits here and so the same slot; otherwise two equal keys could start
    // their probes apart.
    if (d == 0) d = 0;
    uint64_t x;
    std::memcpy(&x, &d, sizeof x);
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    return size_t(x) & mask;
}
}  // namespace

std::unique_ptr<TColumnIndex> TColumnIndex::Build(TKind kind, int count,
                                                  const std::function<const Variant&(int)>& valueAt)
{
    std::unique_ptr<TColumnIndex> index(new TColumnIndex(kind));
    index->FNull.resize(size_t(count > 0 ? count : 0), 0);
    if (kind == TKind::Text) index->FStart.reserve(index->FNull.size() + 1);
    else {
        // The capacity is the first power of two, from 16 up, that is at least twice the row
        // count: 300 rows need 600 and get 1024. At most half the slots fill, so a probe always
        // meets an empty one and ends.
        size_t capacity = 16;
        while (capacity < 2 * index->FNull.size()) capacity *= 2;
        index->FSlotValue.assign(capacity, 0.0);
        index->FSlotPos.assign(capacity, -1);
        index->FMask = capacity - 1;
    }
    try {
        for (int i = 0; i < count; ++i) {
            const Variant& v = valueAt(i);
            // Pushed before the null test, so rows without a value have a start too: "ab", Null,
            // "c" give 0, 2, 2 and, after the loop, 3.
            if (kind == TKind::Text) index->FStart.push_back(index->FChars.size());
            if (v.IsEmptyOrNull()) {
                index->FNull[size_t(i)] = 1;
                if (index->FFirstNull < 0) index->FFirstNull = i;
                continue;
            }
            ++index->FValues;
            if (kind == TKind::Text) {
                index->FChars += v.AsString();
            } else {
                const double d = v.AsDouble();
                if (std::isnan(d)) continue;  // equal to no key
                size_t k = SlotOf(d, index->FMask);
                while (index->FSlotPos[k] >= 0 && index->FSlotValue[k] != d) k = (k + 1) & index->FMask;
                if (index->FSlotPos[k] < 0) {  // the first position of the value stays
                    index->FSlotValue[k] = d;
                    index->FSlotPos[k] = i;
                }
            }
        }
    } catch (const Exception&) {
        return nullptr;
    }
    if (kind == TKind::Text) index->FStart.push_back(index->FChars.size());
    return index;
}

int TColumnIndex::FirstNull() const
{
    return FFirstNull;
}

int TColumnIndex::FindNumber(double key) const
{
    // A text index has no slots, and NaN equals nothing.
    if (FSlotPos.empty() || std::isnan(key)) return -1;
    for (size_t k = SlotOf(key, FMask);; k = (k + 1) & FMask) {
        if (FSlotPos[k] < 0) return -1;
        if (FSlotValue[k] == key) return FSlotPos[k];
    }
}

int TColumnIndex::FindText(const QString& key, bool partial, Qt::CaseSensitivity cs) const
{
    if (FStart.empty()) return -1;
    const size_t n = FStart.size() - 1;
    const unsigned char* null = FNull.data();
    const qsizetype* start = FStart.data();
    const QStringView chars(FChars);
    const QStringView k(key);
    if (partial) {
        for (size_t i = 0; i < n; ++i)
            if (!null[i] && start[i + 1] - start[i] >= k.size()
                && chars.mid(start[i], start[i + 1] - start[i]).startsWith(k, cs))
                return int(i);
    } else {
        for (size_t i = 0; i < n; ++i)
            if (!null[i] && chars.mid(start[i], start[i + 1] - start[i]).compare(k, cs) == 0) return int(i);
    }
    return -1;
}
