// The comma-text reader on any text: it ends with at most one item per character and one more,
// and a list written as comma text reads back as the same list.

#include "FuzzTarget.h"

#include "platform/runtime/TStringList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = FuzzText(data, size);
    const QStringList items = SplitCommaText(text);
    VNM_FUZZ_CHECK(items.size() <= text.size() + 1);

    TStringList list;
    list.SetCommaText(text);
    VNM_FUZZ_CHECK(list.List() == items);
    TStringList again;
    again.SetCommaText(list.CommaText());
    VNM_FUZZ_CHECK(again.List() == items);
    return 0;
}
