#include "platform/data/TColumnIndex.h"

#include "platform/runtime/Exceptions.h"

#include <cmath>

std::unique_ptr<TColumnIndex> TColumnIndex::Build(TKind kind, int count,
                                                  const std::function<const Variant&(int)>& valueAt)
{
    std::unique_ptr<TColumnIndex> index(new TColumnIndex(kind));
    index->FNull.resize(size_t(count > 0 ? count : 0), 0);
    if (kind == TKind::Text) index->FStart.reserve(index->FNull.size() + 1);
    else index->FFirst.reserve(index->FNull.size());
    try {
        for (int i = 0; i < count; ++i) {
            const Variant& v = valueAt(i);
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
                if (!std::isnan(d)) index->FFirst.emplace(d, i);  // keeps the first position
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
    const auto it = FFirst.find(key);
    return it == FFirst.end() ? -1 : it->second;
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
            if (!null[i] && start[i + 1] - start[i] >= k.size() && chars.mid(start[i], start[i + 1] - start[i]).startsWith(k, cs))
                return int(i);
    } else {
        for (size_t i = 0; i < n; ++i)
            if (!null[i] && chars.mid(start[i], start[i + 1] - start[i]).compare(k, cs) == 0) return int(i);
    }
    return -1;
}
