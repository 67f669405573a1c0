// The extra-parameter tokenizer on any text: it ends, no item keeps a quote or untrimmed ends,
// no item that begins with "AND" stays in the list, and the text left is such an item or empty.

#include "FuzzTarget.h"

#include "host/CNmRuvel.h"
#include "platform/runtime/TStringList.h"
#include "platform/suite/Ugnnorma.h"

namespace {

bool BeginsWithAnd(const QString& s)
{
    if (s.size() < 3) return false;
    for (int i = 0; i < 3; ++i) {
        const char16_t c = s.at(i).unicode();
        const char16_t upper = (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
        if (upper != u"AND"[i]) return false;
    }
    return true;
}

bool Trimmed(const QString& s)
{
    return s.isEmpty() || (s.front().unicode() > 32 && s.back().unicode() > 32);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    UnicodeString s = FuzzText(data, size);
    SepararParametros(s);
    VNM_FUZZ_CHECK(s.isEmpty() || BeginsWithAnd(s));
    VNM_FUZZ_CHECK(!s.contains(u'"'));
    VNM_FUZZ_CHECK(gSlParams != nullptr);
    for (const QString& item : gSlParams->List()) {
        VNM_FUZZ_CHECK(!item.contains(u'"'));
        VNM_FUZZ_CHECK(!BeginsWithAnd(item));
        VNM_FUZZ_CHECK(Trimmed(item));
    }
    return 0;
}
