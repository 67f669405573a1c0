/*
 * Appends column definitions in order and finds them by name with a linear search.
 */
#include "platform/data/TFieldDef.h"

TFieldDef& TFieldDefs::Add(const QString& name, TFieldType type, int size, bool required)
{
    FItems.emplace_back(name, type, size, required);
    // The reference holds only until the next Add, which may move the items.
    return FItems.back();
}

int TFieldDefs::IndexOf(const QString& name) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].Name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}
